// The default engine against the ngspice library alone: a transient of about a million steps
// with four vectors through Quarn_Start (fake viewer and plug-in with empty callbacks) and
// the same netlist run by libngspice with empty callbacks; the RC example the same way, where
// the start of the engine's worker weighs most; the time from Quarn_Stop to the return of
// Quarn_Start; and the memory of ten runs in a row.
//
// ngspice keeps its callbacks process-wide, so every measurement runs in a child process of
// its own and hands its figure back through a pipe.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "NgspiceAlone.h"
#include "boundary/QuarnEngine.h"
#include "platform/Modules.h"
#include "tests/engine/FakeHostLog.h"

namespace {

namespace platform = halvane::platform;
using namespace bench;

const char* const kWarmUp = "Warm-up\nR1 a 0 1k\nV1 a 0 DC 1\n.op\n.end\n";

std::string writeNetlist(const std::string& name, const char* text) {
  std::filesystem::create_directories(BENCH_OUTPUT_DIR);
  const std::string path = std::string(BENCH_OUTPUT_DIR) + "/" + name;
  std::ofstream(path) << text;
  return path;
}

std::string readExample(const char* name) {
  std::ifstream in(std::string(EXAMPLES_DIR) + "/" + name);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Engine {
  boundary::TQuarn_Start start;
  boundary::TQuarn_Stop stop;
};

// In a child: the fakes loaded under the names the engine looks for, then the engine, warmed
// up so that the first loading of the programs and libraries from disk is not measured. Every
// run starts a worker of its own, which is measured.
Engine loadEngine(bool recording) {
  platform::loadModule(FAKE_KORVEL);
  platform::loadModule(FAKE_DREVAN);
  fakehost::log().recording = recording;
  platform::ModuleHandle module = platform::loadModule(QUARN_ENGINE);
  Engine engine{reinterpret_cast<boundary::TQuarn_Start>(platform::moduleSymbol(module, "Quarn_Start")),
                reinterpret_cast<boundary::TQuarn_Stop>(platform::moduleSymbol(module, "Quarn_Stop"))};
  const std::string warmUp = "NetlistFilename=" + writeNetlist("warmup.nsx", kWarmUp);
  engine.start(warmUp.c_str());
  return engine;
}

double engineRun(const std::string& netlist) {
  const Engine engine = loadEngine(false);
  const std::string parameters = "NetlistFilename=" + netlist;
  const auto start = Clock::now();
  const int code = engine.start(parameters.c_str());
  const double elapsed = seconds(Clock::now() - start);
  return code == 0 && fakehost::log().pointCount > 0 ? elapsed : -1;
}

void engineVersusLibrary(benchmark::State& state, const char* name, const char* text) {
  const std::string netlist = writeNetlist(name, text);
  AgainstLibrary totals;
  for (auto _ : state) {
    const double alone = inChild([&] { return libraryRun(text); });
    const double through = inChild([&] { return engineRun(netlist); });
    if (alone <= 0 || through <= 0) {
      state.SkipWithError("a run failed");
      return;
    }
    totals.add(through, alone);
    state.SetIterationTime(through);
  }
  totals.report(state, "engine_s");
}

void BM_MillionStepTransientEngineVersusLibrary(benchmark::State& state) {
  engineVersusLibrary(state, "million.nsx", kMillionStepTransient);
}
BENCHMARK(BM_MillionStepTransientEngineVersusLibrary)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

// The RC example against the library that has long been initialised, as it was inside a
// host that had run before: extra_s is what a run costs more, the worker's start included.
void BM_RcExampleEngineVersusLibrary(benchmark::State& state) {
  const std::string text = readExample("rc_lowpass.nsx");
  engineVersusLibrary(state, "rc_lowpass.nsx", text.c_str());
}
BENCHMARK(BM_RcExampleEngineVersusLibrary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Quarn_Stop is called from the first progress callback (which lets the host process
// messages, as a "StopSimulator" command would arrive).
double stopToReturn(const std::string& netlist) {
  const Engine engine = loadEngine(true);
  Clock::time_point stopped;
  fakehost::log().onCall = [&](const std::string& call) {
    if (stopped == Clock::time_point() && call.starts_with("drevan: SimAPI_PercentUpdate")) {
      stopped = Clock::now();
      engine.stop();
    }
  };
  const std::string parameters = "NetlistFilename=" + netlist;
  const int code = engine.start(parameters.c_str());
  return code == 13 ? seconds(Clock::now() - stopped) : -1;
}

void BM_StopToReturn(benchmark::State& state) {
  const std::string netlist = writeNetlist("stopped.nsx", kMillionStepTransient);
  StopTimes times;
  for (auto _ : state) {
    const double elapsed = inChild([&] { return stopToReturn(netlist); });
    if (elapsed < 0) {
      state.SkipWithError("the run did not stop");
      return;
    }
    times.add(elapsed);
    state.SetIterationTime(elapsed);
  }
  times.report(state);
}
BENCHMARK(BM_StopToReturn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

long residentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Resident memory after the tenth run minus that after the first, in MB.
double memoryGrowth(const std::string& netlist) {
  const Engine engine = loadEngine(false);
  const std::string parameters = "NetlistFilename=" + netlist;
  long afterFirst = 0;
  for (int run = 1; run <= 10; ++run) {
    if (engine.start(parameters.c_str()) != 0) return -1e9;
    if (run == 1) afterFirst = residentKb();
  }
  return static_cast<double>(residentKb() - afterFirst) / 1024.0;
}

void BM_TenRunsMemoryGrowth(benchmark::State& state) {
  const std::string netlist = writeNetlist("tenruns.nsx",
                                           "Ten runs\nV1 in 0 SIN(0 1 1k)\nR1 in out 1k\nC1 out 0 1u\n"
                                           ".tran 1u 100m 0 1u\n.end\n");
  double growth = 0;
  for (auto _ : state) growth = inChild([&] { return memoryGrowth(netlist); });
  state.counters["growth_MB"] = growth;
}
BENCHMARK(BM_TenRunsMemoryGrowth)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
