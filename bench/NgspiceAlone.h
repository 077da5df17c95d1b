#pragma once
// The baseline of the engine benchmarks: a netlist run by the ngspice library alone with empty
// callbacks, synchronously in a process of its own as the engine's worker runs it; the
// child-process measurement that keeps ngspice's process-wide state out of the next figure;
// readings of processor time; and the counters both engine benchmarks report.

#include <ngspice/sharedspice.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <type_traits>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

inline double seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// The processor time of this process's threads so far.
inline double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The processor time of the children waited for so far, their own waited-for children included.
inline double childrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A run's elapsed and processor seconds; negative when it failed.
struct RunTimes {
  double elapsed = -1, cpu = -1;
};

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

// What a measurement in a child answers when it failed: negative figures.
template <class Figure>
Figure failedFigure() {
  if constexpr (std::is_arithmetic_v<Figure>)
    return Figure(-1);
  else
    return Figure{};
}

// Runs `measure` in a child process and answers the figure it produced (negative on failure).
// The figure is copied byte by byte: a number or a plain struct of numbers.
template <class Measure>
auto inChild(Measure measure) {
  using Figure = decltype(measure());
  int channel[2];
  if (pipe(channel) != 0) return failedFigure<Figure>();
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const Figure figure = measure();
    const ssize_t written = write(channel[1], &figure, sizeof figure);
    _exit(written == sizeof figure ? 0 : 1);
  }
  close(channel[1]);
  Figure figure{};
  if (read(channel[0], &figure, sizeof figure) != sizeof figure) figure = failedFigure<Figure>();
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

// The library alone, already initialised: the circuit loaded, run and removed again; the
// elapsed and processor seconds taken. Call it in a child process (ngspice initialises once
// per process).
inline RunTimes libraryRunTimes(const char* netlist) {
  using namespace detail;
  ngSpice_Init(ignoreText, ignoreText, ignoreExit, ignoreData, ignoreInitData, ignoreThread, nullptr);
  ngSpice_Command(const_cast<char*>("set noaskquit"));
  std::vector<std::string> circuit = lines(netlist);
  std::vector<char*> pointers;
  for (std::string& line : circuit) pointers.push_back(line.data());
  pointers.push_back(nullptr);
  const auto start = Clock::now();
  const double cpuStart = processCpuSeconds();
  ngSpice_Circ(pointers.data());
  ngSpice_Command(const_cast<char*>("run"));
  ngSpice_Command(const_cast<char*>("remcirc"));
  ngSpice_Command(const_cast<char*>("destroy all"));
  return {seconds(Clock::now() - start), processCpuSeconds() - cpuStart};
}

inline double libraryRun(const char* netlist) { return libraryRunTimes(netlist).elapsed; }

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

  // The counters' names begin with `prefix` ("cpu_" for processor times).
  void report(benchmark::State& state, const char* measuredName, const std::string& prefix = "") const {
    const double runs = static_cast<double>(state.iterations());
    state.counters[prefix + "library_s"] = library / runs;
    state.counters[prefix + measuredName] = measured / runs;
    state.counters[prefix + "ratio"] = measured / library;
    state.counters[prefix + "fastest_ratio"] = fastestMeasured / fastestLibrary;
    state.counters[prefix + "extra_s"] = (measured - library) / runs;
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
