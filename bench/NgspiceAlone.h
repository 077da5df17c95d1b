#pragma once
// The baseline of the engine benchmarks: a netlist run by the ngspice library alone with empty
// callbacks, synchronously in a process of its own as the engine's worker runs it; the
// child-process measurement that keeps ngspice's process-wide state out of the next figure;
// and the counters both engine benchmarks report.

#include <ngspice/sharedspice.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

inline std::vector<std::string> lines(const char* text) {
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

namespace detail {
inline int ignoreText(char*, int, void*) { return 0; }
inline int ignoreExit(int, NG_BOOL, NG_BOOL, int, void*) { return 0; }
inline int ignoreData(pvecvaluesall, int, int, void*) { return 0; }
inline int ignoreInitData(pvecinfoall, int, void*) { return 0; }
inline int ignoreThread(NG_BOOL, int, void*) { return 0; }
}  // namespace detail

// The library alone, already initialised: the circuit loaded, run and removed again; seconds
// taken. Call it in a child process (ngspice initialises once per process).
inline double libraryRun(const char* netlist) {
  using namespace detail;
  ngSpice_Init(ignoreText, ignoreText, ignoreExit, ignoreData, ignoreInitData, ignoreThread, nullptr);
  ngSpice_Command(const_cast<char*>("set noaskquit"));
  std::vector<std::string> circuit = lines(netlist);
  std::vector<char*> pointers;
  for (std::string& line : circuit) pointers.push_back(line.data());
  pointers.push_back(nullptr);
  const auto start = Clock::now();
  ngSpice_Circ(pointers.data());
  ngSpice_Command(const_cast<char*>("run"));
  ngSpice_Command(const_cast<char*>("remcirc"));
  ngSpice_Command(const_cast<char*>("destroy all"));
  return seconds(Clock::now() - start);
}

// The measured runs against the library alone, reported as counters: mean seconds of each,
// their ratio and the mean time the measured run takes more; and the ratio of the fastest
// runs of each, which a machine busy with other work disturbs least.
struct AgainstLibrary {
  double measured = 0, library = 0;
  double fastestMeasured = 0, fastestLibrary = 0;

  void add(double measuredRun, double libraryRun) {
    measured += measuredRun;
    library += libraryRun;
    if (fastestMeasured == 0 || measuredRun < fastestMeasured) fastestMeasured = measuredRun;
    if (fastestLibrary == 0 || libraryRun < fastestLibrary) fastestLibrary = libraryRun;
  }

  void report(benchmark::State& state, const char* measuredName) const {
    const double runs = static_cast<double>(state.iterations());
    state.counters["library_s"] = library / runs;
    state.counters[measuredName] = measured / runs;
    state.counters["ratio"] = measured / library;
    state.counters["fastest_ratio"] = fastestMeasured / fastestLibrary;
    state.counters["extra_s"] = (measured - library) / runs;
  }
};

// Stop-to-return times: the worst and the mean, reported in milliseconds.
struct StopTimes {
  double worst = 0, total = 0;

  void add(double seconds) {
    worst = std::max(worst, seconds);
    total += seconds;
  }
  void report(benchmark::State& state) const {
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["mean_ms"] = total * 1e3 / static_cast<double>(state.iterations());
  }
};

// About a million time steps with four vectors (time, in, mid, out).
inline constexpr const char* kMillionStepTransient =
    "Four vectors, a million steps\n"
    "V1 in 0 SIN(0 1 1k)\n"
    "R1 in mid 1k\n"
    "C1 mid out 1u\n"
    "R2 out 0 1k\n"
    ".tran 1u 1 0 1u\n"
    ".end\n";

}  // namespace bench
