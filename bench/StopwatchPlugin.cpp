// A plug-in for the whole-road benchmark: "Stopwatch:Stop" notes the time and has the host run
// "Sim:StopSimulator"; "Stopwatch:Lap" notes the time; "Stopwatch:Memory" notes the resident
// memory. Each prints one line "Stopwatch: WHAT VALUE" on standard output.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "framework/RT_API.h"
#include "framework/RT_ServerImplementation.h"

namespace {

class StopwatchModule : public rt::TServerModule {
 public:
  explicit StopwatchModule(rt::IClient* client) : TServerModule(client, "Stopwatch") {}

 protected:
  rt::InterfacePtr<rt::IServerDocument> CreateServerDocument(const std::string&, const std::string&) override {
    return {};
  }
};

long long nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void print(const char* what, long long value) {
  std::printf("Stopwatch: %s %lld\n", what, value);
  std::fflush(stdout);
}

void Stop(rt::IServerView* view, const char*) {
  print("stop", nowNs());
  char parameters[256] = "";
  rt::RunProcess("Sim:StopSimulator", parameters, sizeof parameters, view);
}

void Lap(rt::IServerView*, const char*) { print("lap", nowNs()); }

void Memory(rt::IServerView*, const char*) {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  print("resident_kb", static_cast<long long>(resident) * (sysconf(_SC_PAGESIZE) / 1024));
}

}  // namespace

RT_EXPORT void ServerFactory(rt::IServerModule** module, rt::IClient* client) {
  rt::ServeModule<StopwatchModule>(module, client, [](StopwatchModule& created) {
    rt::TCommandLauncher* launcher = created.CommandLauncher();
    launcher->RegisterCommand("Stop", Stop, nullptr);
    launcher->RegisterCommand("Lap", Lap, nullptr);
    launcher->RegisterCommand("Memory", Memory, nullptr);
  });
}
