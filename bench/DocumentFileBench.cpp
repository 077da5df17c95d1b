// Saving and loading a document of 10 real waves of 1 million points each through the host's
// file functions, held against ngspice loading the same waves from its binary raw file; and
// the memory a loaded document takes against its point data.

#include <benchmark/benchmark.h>
#include <ngspice/sharedspice.h>
#include <unistd.h>

#include <QApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/QtBenchMain.h"
#include "viewer/Editor1.h"
#include "viewer/FileIO.h"

namespace {

constexpr std::int32_t kWaves = 10;
constexpr std::int32_t kPoints = 1'000'000;
// Each point counts as two floats, X and Y, so the ten waves hold 10 * 1,000,000 * 2 * 4 =
// 80,000,000 bytes. Both the throughput figures and the memory ratio are based on this number.
constexpr std::int64_t kPointBytes = std::int64_t{kWaves} * kPoints * 2 * sizeof(float);

// The process id in the name keeps benchmark processes running at the same time off each other's
// files. It stays the same for the whole run, so main can rebuild the same paths to delete them.
std::string BenchPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name)).string();
}

// The document and the raw file both take their values from here, so both loaders read the same
// curves. Wave 0 repeats about every 62,832 points, roughly 16 periods in a million; wave 9 runs
// ten times as fast.
double Sample(std::int32_t wave, std::int32_t i) { return std::sin(i * 1e-4 * (wave + 1)); }

std::unique_ptr<korvel::TSimDataWindow> FilledWindow() {
  auto window = std::make_unique<korvel::TSimDataWindow>(nullptr, nullptr);
  korvel::TWaveChart* chart = window->AppendChart("Transient");
  for (std::int32_t w = 0; w < kWaves; ++w) {
    korvel::TSourceWave* wave = chart->AddSourceWave("V(n" + std::to_string(w) + ")", false, false, "V");
    for (std::int32_t i = 0; i < kPoints; ++i) wave->AddPoint(i * 1e-9, 0, Sample(w, i), 0);
  }
  return window;
}

// The file is written on the first call only, and later calls return the same path. It has to
// outlive the benchmark, which the library may call several times, so main removes it.
const std::string& SavedDocument() {
  static const std::string path = [] {
    const std::string file = BenchPath("bench.sdf");
    korvel::WriteDocumentFile(file, *FilledWindow());
    return file;
  }();
  return path;
}

// The first two fields of statm are the total and the resident size in pages, hence the
// multiplication by the page size.
long ResidentBytes() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

void BM_SaveDocument(benchmark::State& state) {
  // Built before the loop, so that only the writing is timed.
  const auto window = FilledWindow();
  const std::string path = BenchPath("save.sdf");
  for (auto _ : state)
    if (!korvel::WriteDocumentFile(path, *window)) state.SkipWithError("the document could not be written");
  std::filesystem::remove(path);
  state.SetBytesProcessed(state.iterations() * kPointBytes);
  state.SetItemsProcessed(state.iterations() * kWaves * kPoints);
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

void BM_LoadDocument(benchmark::State& state) {
  const std::string& path = SavedDocument();
  double growth = 0;
  for (auto _ : state) {
    const long before = ResidentBytes();
    auto window = std::make_unique<korvel::TSimDataWindow>(nullptr, nullptr);
    if (!window->LoadDocument(path)) state.SkipWithError("the document could not be read");
    // Overwritten on each pass, so the counter shows the last load. A result of 1.0 would mean 80
    // MB of added resident memory.
    growth = static_cast<double>(ResidentBytes() - before) / kPointBytes;
    state.PauseTiming();
    // Destroyed here, while the clock is stopped; left to the end of the scope, the teardown would
    // count as loading time.
    window.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * kPointBytes);
  state.SetItemsProcessed(state.iterations() * kWaves * kPoints);
  // The resident memory the loaded document added, as a multiple of its point data.
  state.counters["memory_per_point_data"] = growth;
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);

// A document of many small charts: opening it lays out one tab per chart, which must cost in
// proportion to the number of charts.
void BM_LoadManyCharts(benchmark::State& state) {
  const auto charts = static_cast<std::int32_t>(state.range(0));
  const std::string path = BenchPath("charts.sdf");
  {
    // The inner block closes the stream, so the whole text is on disk before the first load.
    std::ofstream out(path, std::ios::binary);
    out << "SDF: 1.0\nTotalPoints: 0\n";
    for (std::int32_t c = 0; c < charts; ++c) out << "Chart: C" << c << "\n";
  }
  for (auto _ : state) {
    auto window = std::make_unique<korvel::TSimDataWindow>(nullptr, nullptr);
    // The chart count is checked too, so a load that stops early can't pass for a fast one.
    if (!window->LoadDocument(path) || window->Charts.size() != static_cast<std::size_t>(charts))
      state.SkipWithError("the document could not be read");
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove(path);
  // Items are charts here: if the cost is proportional, 1000 and 5000 charts give about the same
  // items per second.
  state.SetItemsProcessed(state.iterations() * charts);
}
BENCHMARK(BM_LoadManyCharts)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same waves as ngspice writes them: a text header, then per point the scale and the
// ten values as doubles.
const std::string& SavedRawFile() {
  static const std::string path = [] {
    const std::string file = BenchPath("bench.raw");
    std::FILE* out = std::fopen(file.c_str(), "wb");
    // The counts must match the rows written below, because the reader takes the layout of the
    // binary part from them. Time is variable 0, so wave w becomes variable w + 1.
    std::string header = "Title: bench\nDate: today\nPlotname: Transient Analysis\nFlags: real\nNo. Variables: " +
                         std::to_string(kWaves + 1) + "\nNo. Points: " + std::to_string(kPoints) +
                         "\nVariables:\n\t0\ttime\ttime\n";
    for (std::int32_t w = 0; w < kWaves; ++w)
      header += "\t" + std::to_string(w + 1) + "\tv(n" + std::to_string(w) + ")\tvoltage\n";
    header += "Binary:\n";
    std::fwrite(header.data(), 1, header.size(), out);
    // One row is 11 doubles, 88 bytes, which makes 88,000,000 bytes for all points.
    std::vector<double> row(kWaves + 1);
    for (std::int32_t i = 0; i < kPoints; ++i) {
      row[0] = i * 1e-9;
      for (std::int32_t w = 0; w < kWaves; ++w) row[static_cast<std::size_t>(w + 1)] = Sample(w, i);
      std::fwrite(row.data(), sizeof(double), row.size(), out);
    }
    std::fclose(out);
    return file;
  }();
  return path;
}

int Quiet(char*, int, void*) { return 0; }
int QuietExit(int, bool, bool, int, void*) { return 0; }

void BM_NgspiceLoadRaw(benchmark::State& state) {
  // A static initialiser, because ngspice must be set up once per process while this function can
  // be called repeatedly.
  static const bool ready = [] {
    ngSpice_Init(Quiet, Quiet, QuietExit, nullptr, nullptr, nullptr, nullptr);
    ngSpice_Command(const_cast<char*>("set noaskquit"));
    ngSpice_Command(const_cast<char*>("set nomoremode"));
    return true;
  }();
  benchmark::DoNotOptimize(ready);
  // Creates the raw file if needed, ahead of the timed loop.
  const std::string load = "load " + SavedRawFile();
  for (auto _ : state) {
    ngSpice_Command(const_cast<char*>(load.c_str()));
    state.PauseTiming();
    // Frees the loaded vectors, which would otherwise pile up with each pass; untimed, like the
    // window's destruction in BM_LoadDocument.
    ngSpice_Command(const_cast<char*>("destroy all"));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kWaves * kPoints);
}
BENCHMARK(BM_NgspiceLoadRaw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RunBenchmarksInApplication<QApplication>(argc, argv);
  // Removing a file that was never written does no harm, as when a filter left out the load
  // benchmarks. The other files are deleted by the benchmarks that write them.
  for (const std::string& file : {BenchPath("bench.sdf"), BenchPath("bench.raw")}) std::filesystem::remove(file);
  return 0;
}
