/*
 * Turns the engine's progress and status calls into status bar commands for the host. One progress
 * state serves both the SimAPI and the PascalEnd gauge calls, so they share a single gauge. The
 * order is start, advance, finish: the start saves the status bar and the finish restores it,
 * while advances and finishes outside an active gauge do nothing.
 */
#include "DrevanApi.h"

#include <cmath>
#include <string>

#include "framework/RT_API.h"
#include "framework/Rt_Types.h"
#include "platform/BoundaryGuard.h"
#include "platform/EventLoop.h"

namespace drevan {
namespace {
TProgressState& state() {
  static TProgressState s;
  return s;
}

void SetStatus(std::int32_t command, const char* text = "") {
  // Without a client or a GUI manager the command is dropped, so progress is still counted when
  // there is nothing to show it.
  if (!rt::Client) return;
  if (auto gui = rt::Client->GetGUIManager()) gui->SetStatusBarState(command, text ? text : "");
}

std::string MessagePanelText() {
  auto gui = rt::Client ? rt::Client->GetGUIManager() : nullptr;
  const char* text = gui ? gui->GetStatusBarText(2) : nullptr;
  return text ? text : "";
}

void ProcessMessages() { halvane::platform::processPendingEvents(); }
}  // namespace

const TProgressState& ProgressState() { return state(); }

int ProgressPercent(std::int64_t count, std::int64_t total) {
  if (total == 0) return 100;
  // Halves go to the even neighbour in the default rounding mode: 1 of 8 is 12.5 and gives 12, 3
  // of 8 is 37.5 and gives 38.
  const double percent = std::nearbyint(static_cast<double>(count) * 100.0 / static_cast<double>(total));
  return percent > 100 ? 100 : static_cast<int>(percent);
}

void ProgressStart(const char* caption, std::int64_t total) {
  SetStatus(rt::kStatusSave);
  SetStatus(rt::kStatusGaugeStart, caption);
  state() = {true, total, 0, 0};
}

void ProgressAdvance(std::int64_t units) {
  TProgressState& s = state();
  if (!s.Active) return;
  s.Count += units;
  const int percent = ProgressPercent(s.Count, s.Total);
  // The gauge moves one step per command, so the difference is issued singly. With a total of 200,
  // 3 units make 1.5, rounded to 2, and issue two steps; a fourth unit still makes 2 and issues
  // none.
  for (; s.Shown < percent; ++s.Shown) SetStatus(rt::kStatusGaugeStep);
}

void ProgressFinish() {
  // Keeps a finish without a start from restoring a status bar that was never saved.
  if (!state().Active) return;
  SetStatus(rt::kStatusGaugeEnd);
  SetStatus(rt::kStatusRestore);
  state().Active = false;
}

}  // namespace drevan

using namespace drevan;
using halvane::platform::guarded;

RT_EXPORT void SimAPI_PercentInit(std::int32_t total) {
  // The temporary string holding the caption lives until ProgressStart returns, so the pointer
  // stays valid throughout the call.
  guarded([&] { ProgressStart(MessagePanelText().c_str(), total); });
}

RT_EXPORT void SimAPI_PercentUpdate(std::int32_t units) {
  guarded([&] {
    ProgressAdvance(units);
    ProcessMessages();
  });
}

RT_EXPORT void SimAPI_PercentFinish() {
  guarded([] { ProgressFinish(); });
}

RT_EXPORT void SimAPI_StatusBar_PushStatus() {
  guarded([] { SetStatus(rt::kStatusSave); });
}

RT_EXPORT void SimAPI_StatusBar_SetState(const char* text) {
  guarded([&] { SetStatus(2, text); });
}

RT_EXPORT void SimAPI_StatusBar_PopStatus() {
  guarded([] { SetStatus(rt::kStatusRestore); });
}

RT_EXPORT std::int32_t PascalEnd_InitializeGauge(std::int32_t, std::int32_t) {
  // Both arguments are ignored: the total is fixed at 100, so each PascalEnd_UpdateGauge, which
  // adds one unit, is one gauge step.
  guarded([] { ProgressStart(MessagePanelText().c_str(), 100); });
  return 1;
}

RT_EXPORT std::int32_t PascalEnd_UpdateGauge(std::int32_t) {
  guarded([] {
    ProgressAdvance(1);
    ProcessMessages();
  });
  return 1;
}

RT_EXPORT std::int32_t PascalEnd_WriteInMessagesListBox(const char* text) {
  guarded([&] { SetStatus(2, text); });
  return 1;
}
