// The fake plug-in's progress and status callbacks.

#include <cstdint>
#include <string>

#include "FakeHostLog.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void call(const std::string& name, const std::string& arguments) {
  fakehost::record("drevan: " + name + "(" + arguments + ")");
}

}  // namespace

EXPORT void SimAPI_PercentInit(std::int32_t total) { call("SimAPI_PercentInit", std::to_string(total)); }
EXPORT void SimAPI_PercentUpdate(std::int32_t units) { call("SimAPI_PercentUpdate", std::to_string(units)); }
EXPORT void SimAPI_PercentFinish() { call("SimAPI_PercentFinish", ""); }
EXPORT void SimAPI_StatusBar_PushStatus() { call("SimAPI_StatusBar_PushStatus", ""); }
EXPORT void SimAPI_StatusBar_SetState(const char* text) { call("SimAPI_StatusBar_SetState", text ? text : ""); }
EXPORT void SimAPI_StatusBar_PopStatus() { call("SimAPI_StatusBar_PopStatus", ""); }
EXPORT std::int32_t PascalEnd_InitializeGauge(std::int32_t, std::int32_t) {
  call("PascalEnd_InitializeGauge", "");
  return 1;
}
EXPORT std::int32_t PascalEnd_UpdateGauge(std::int32_t) {
  call("PascalEnd_UpdateGauge", "");
  return 1;
}
EXPORT std::int32_t PascalEnd_WriteInMessagesListBox(const char* text) {
  call("PascalEnd_WriteInMessagesListBox", text ? text : "");
  return 1;
}
