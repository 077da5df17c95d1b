// The whole road of a simulation run against the ngspice library alone: the headless host
// runs "Sim:RunSimulator" on a transient of about a million steps with four vectors (Drevan,
// the ngspice engine, the viewer drawing the chart as points arrive), beside the same netlist
// run by libngspice with empty callbacks. Also the time from "StopSimulator" to the return of
// the run, and the resident memory of ten runs in a row in one host.
//
// The host's own start and end (Qt, loading the plug-ins, a worker's start) are measured
// by a host run of a tiny netlist and taken off, so the figure is that of the run itself.
// Beside the elapsed times, the processor time the host and its worker took together against
// the library's: the host's work overlaps ngspice's only while a processor is free for it, so
// on a machine busy with other work the elapsed ratio drifts towards this one.

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "NgspiceAlone.h"

namespace {

namespace fs = std::filesystem;
using namespace bench;

const fs::path kFolder = BENCH_OUTPUT_DIR;

std::string writeNetlist(const std::string& name, const char* text) {
  fs::create_directories(kFolder);
  const std::string path = (kFolder / name).string();
  std::ofstream(path) << text;
  return path;
}

// The plug-in folder the engine expects: Drevan, the viewer and the engine side by side.
std::string pluginFolder() {
  const fs::path folder = kFolder / "plugins";
  if (!fs::exists(folder)) {
    fs::create_directories(folder);
    fs::create_symlink(DREVAN_PLUGIN, folder / "libdrevan.so");
    fs::create_symlink(KORVEL_PLUGIN, folder / "libkorvel.so");
    fs::create_symlink(QUARN_ENGINE, folder / "libquarn.so");
    fs::create_symlink(STOPWATCH_PLUGIN, folder / "libstopwatch.so");
  }
  return folder.string();
}

struct HostOutput {
  bool ok = false;
  double seconds = 0;
  double cpuSeconds = 0;                        // the host's threads and its workers
  std::multimap<std::string, long long> notes;  // "Stopwatch: WHAT VALUE" lines
};

HostOutput runHost(const std::vector<std::string>& lines) {
  QStringList arguments{"--headless", "--plugins", QString::fromStdString(pluginFolder())};
  for (const auto& line : lines) arguments << "-e" << QString::fromStdString(line);
  QProcess process;
  QStringList environment = QProcess::systemEnvironment();
  environment << QString::fromStdString("XDG_DATA_HOME=" + (kFolder / "data").string());
  process.setEnvironment(environment);
  const auto start = Clock::now();
  const double cpuStart = childrenCpuSeconds();
  process.start(HALVANE_EXECUTABLE, arguments);
  HostOutput output;
  if (!process.waitForFinished(600000)) {
    process.kill();
    process.waitForFinished();
    return output;
  }
  output.seconds = seconds(Clock::now() - start);
  output.cpuSeconds = childrenCpuSeconds() - cpuStart;
  output.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  std::istringstream out(process.readAllStandardOutput().toStdString());
  std::string word, what;
  long long value = 0;
  while (out >> word)
    if (word == "Stopwatch:" && out >> what >> value) output.notes.emplace(what, value);
  return output;
}

const char* const kTiny = "Tiny\nV1 a 0 DC 1\nR1 a 0 1k\n.tran 1m 2m\n.end\n";

void BM_WholeRoadVersusLibrary(benchmark::State& state) {
  const std::string million = writeNetlist("million.nsx", kMillionStepTransient);
  const std::string tiny = writeNetlist("tiny.nsx", kTiny);
  AgainstLibrary totals, cpuTotals;
  for (auto _ : state) {
    const RunTimes alone = inChild([] { return libraryRunTimes(kMillionStepTransient); });
    const HostOutput base = runHost({"Sim:RunSimulator|File1=" + tiny});
    const HostOutput whole = runHost({"Sim:RunSimulator|File1=" + million});
    if (alone.elapsed <= 0 || !base.ok || !whole.ok) {
      state.SkipWithError("a run failed");
      return;
    }
    const double run = whole.seconds - base.seconds;
    totals.add(run, alone.elapsed);
    cpuTotals.add(whole.cpuSeconds - base.cpuSeconds, alone.cpu);
    state.SetIterationTime(run);
  }
  totals.report(state, "whole_road_s");
  cpuTotals.report(state, "whole_road_s", "cpu_");
}
BENCHMARK(BM_WholeRoadVersusLibrary)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

// "StopSimulator" arrives in the fifth message pump of the run, as a user's click would.
void BM_WholeRoadStopToReturn(benchmark::State& state) {
  const std::string million = writeNetlist("stopped.nsx", kMillionStepTransient);
  StopTimes times;
  for (auto _ : state) {
    const HostOutput output =
        runHost({"at-pump 5 Stopwatch:Stop", "Sim:RunSimulator|File1=" + million, "Stopwatch:Lap"});
    const auto stop = output.notes.find("stop"), lap = output.notes.find("lap");
    if (!output.ok || stop == output.notes.end() || lap == output.notes.end()) {
      state.SkipWithError("the run did not stop");
      return;
    }
    const double elapsed = static_cast<double>(lap->second - stop->second) * 1e-9;
    times.add(elapsed);
    state.SetIterationTime(elapsed);
  }
  times.report(state);
}
BENCHMARK(BM_WholeRoadStopToReturn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Resident memory after the tenth run minus that after the second (the first warms caches).
void BM_WholeRoadTenRunsMemoryGrowth(benchmark::State& state) {
  const std::string netlist = writeNetlist("tenruns.nsx",
                                           "Ten runs\nV1 in 0 SIN(0 1 1k)\nR1 in out 1k\nC1 out 0 1u\n"
                                           ".tran 1u 100m 0 1u\n.end\n");
  std::vector<std::string> lines;
  for (int run = 1; run <= 10; ++run) {
    lines.push_back("Sim:RunSimulator|File1=" + netlist);
    if (run == 2 || run == 10) lines.push_back("Stopwatch:Memory");
  }
  double growth = 0;
  for (auto _ : state) {
    const HostOutput output = runHost(lines);
    if (!output.ok || output.notes.count("resident_kb") != 2) {
      state.SkipWithError("a run failed");
      return;
    }
    const auto afterSecond = output.notes.find("resident_kb");  // equal keys keep their order
    const auto afterTenth = std::next(afterSecond);
    growth = static_cast<double>(afterTenth->second - afterSecond->second) / 1024.0;
  }
  state.counters["growth_MB"] = growth;
}
BENCHMARK(BM_WholeRoadTenRunsMemoryGrowth)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
