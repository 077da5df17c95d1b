// The default engine against the ngspice library alone: a transient of about a million steps
// with four vectors through Quarn_Start (fake viewer and plug-in with empty callbacks) and
// the same netlist run by libngspice with empty callbacks; the time from Quarn_Stop to the
// return of Quarn_Start; and the memory of ten runs in a row.
//
// ngspice keeps its callbacks process-wide, so every measurement runs in a child process of
// its own and hands its figure back through a pipe.

#include <benchmark/benchmark.h>
#include <ngspice/sharedspice.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/shared/BoundaryApi.h"
#include "platform/Modules.h"
#include "tests/engine/FakeHostLog.h"

namespace {

namespace platform = halvane::platform;
using Clock = std::chrono::steady_clock;

const char* const kLongTransient =
    "Four vectors, a million steps\n"
    "V1 in 0 SIN(0 1 1k)\n"
    "R1 in mid 1k\n"
    "C1 mid out 1u\n"
    "R2 out 0 1k\n"
    ".tran 1u 1 0 1u\n"
    ".end\n";

const char* const kWarmUp = "Warm-up\nR1 a 0 1k\nV1 a 0 DC 1\n.op\n.end\n";

std::string writeNetlist(const std::string& name, const char* text) {
  std::filesystem::create_directories(BENCH_OUTPUT_DIR);
  const std::string path = std::string(BENCH_OUTPUT_DIR) + "/" + name;
  std::ofstream(path) << text;
  return path;
}

std::vector<std::string> lines(const char* text) {
  std::vector<std::string> result;
  std::string line;
  for (const char* c = text; *c; ++c) {
    if (*c == '\n')
      result.push_back(std::move(line)), line.clear();
    else
      line += *c;
  }
  return result;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Runs `measure` in a child process and answers the figure it produced (negative on failure).
template <class Measure>
double inChild(Measure measure) {
  int channel[2];
  if (pipe(channel) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const double figure = measure();
    const ssize_t written = write(channel[1], &figure, sizeof figure);
    _exit(written == sizeof figure ? 0 : 1);
  }
  close(channel[1]);
  double figure = -1;
  if (read(channel[0], &figure, sizeof figure) != sizeof figure) figure = -1;
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return figure;
}

struct Engine {
  quarn::QuarnStartFn start;
  quarn::QuarnStopFn stop;
};

// In a child: the fakes loaded under the names the engine looks for, then the engine, warmed
// up so that ngspice's one-time start is not measured.
Engine loadEngine(bool recording) {
  platform::loadModule(FAKE_KORVEL);
  platform::loadModule(FAKE_DREVAN);
  fakehost::log().recording = recording;
  platform::ModuleHandle module = platform::loadModule(QUARN_ENGINE);
  Engine engine{reinterpret_cast<quarn::QuarnStartFn>(platform::moduleSymbol(module, "Quarn_Start")),
                reinterpret_cast<quarn::QuarnStopFn>(platform::moduleSymbol(module, "Quarn_Stop"))};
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

int ignoreText(char*, int, void*) { return 0; }
int ignoreExit(int, NG_BOOL, NG_BOOL, int, void*) { return 0; }
int ignoreData(pvecvaluesall, int, int, void*) { return 0; }
int ignoreInitData(pvecinfoall, int, void*) { return 0; }

std::atomic<bool> backgroundEnded{false};
int noteThreadEnd(NG_BOOL ended, int, void*) {
  if (ended) backgroundEnded = true;
  return 0;
}

// The library alone: the same circuit loaded, run and removed again; synchronously, or on
// ngspice's background thread as the engine runs it (which costs by itself).
double libraryRun(const char* netlist, bool background) {
  ngSpice_Init(ignoreText, ignoreText, ignoreExit, ignoreData, ignoreInitData, noteThreadEnd, nullptr);
  ngSpice_Command(const_cast<char*>("set noaskquit"));
  std::vector<std::string> circuit = lines(netlist);
  std::vector<char*> pointers;
  for (std::string& line : circuit) pointers.push_back(line.data());
  pointers.push_back(nullptr);
  const auto start = Clock::now();
  ngSpice_Circ(pointers.data());
  ngSpice_Command(const_cast<char*>(background ? "bg_run" : "run"));
  while (background && !backgroundEnded) usleep(20000);
  ngSpice_Command(const_cast<char*>("remcirc"));
  ngSpice_Command(const_cast<char*>("destroy all"));
  return seconds(Clock::now() - start);
}

void BM_MillionStepTransientEngineVersusLibrary(benchmark::State& state) {
  const std::string netlist = writeNetlist("million.nsx", kLongTransient);
  double library = 0, libraryBackground = 0, engine = 0;
  for (auto _ : state) {
    const double alone = inChild([] { return libraryRun(kLongTransient, false); });
    const double aloneBackground = inChild([] { return libraryRun(kLongTransient, true); });
    const double through = inChild([&] { return engineRun(netlist); });
    if (alone <= 0 || aloneBackground <= 0 || through <= 0) {
      state.SkipWithError("a run failed");
      return;
    }
    library += alone;
    libraryBackground += aloneBackground;
    engine += through;
    state.SetIterationTime(through);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["library_s"] = library / runs;
  state.counters["library_bg_s"] = libraryBackground / runs;
  state.counters["engine_s"] = engine / runs;
  state.counters["ratio"] = engine / library;
  state.counters["ratio_to_bg"] = engine / libraryBackground;
}
BENCHMARK(BM_MillionStepTransientEngineVersusLibrary)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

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
  const std::string netlist = writeNetlist("stopped.nsx", kLongTransient);
  double worst = 0, total = 0;
  for (auto _ : state) {
    const double elapsed = inChild([&] { return stopToReturn(netlist); });
    if (elapsed < 0) {
      state.SkipWithError("the run did not stop");
      return;
    }
    worst = std::max(worst, elapsed);
    total += elapsed;
    state.SetIterationTime(elapsed);
  }
  state.counters["worst_ms"] = worst * 1e3;
  state.counters["mean_ms"] = total * 1e3 / static_cast<double>(state.iterations());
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
