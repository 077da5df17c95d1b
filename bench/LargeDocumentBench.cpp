// A document of four real waves of 25 million points each, every wave in its own plot, made
// by the benchmark itself: opening it through the host (its start, reading, first layout and
// drawing) and inside this program (reading, layout and drawing alone), the memory it takes
// against its point data, and redrawing its whole X range and 1 % of it, held against
// reducing the same waves point by point as drawing did before the waves' summaries.
// Streaming and appending stay in streaming_bench, chartdraw_bench and waveform_bench.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/QtBenchMain.h"
#include "platform/CanvasTargets.h"
#include "tests/waveform/ChartPass.h"
#include "viewer/Editor1.h"
#include "viewer/FileIO.h"
#include "waveform/WaveUtils.h"

namespace hp = halvane::platform;
using namespace korvel;

namespace {

constexpr std::int32_t kWaves = 4;
constexpr std::int32_t kPoints = 25'000'000;
constexpr double kPointBytes = double(kWaves) * kPoints * 2 * sizeof(float);
constexpr double kEnd = kPoints * 1e-9;

std::string BenchPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name)).string();
}

long ResidentBytes() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

// Noisy sines of a few periods: every pixel column holds thousands of distinct values.
void FillWaves(TWaveChart& chart) {
  std::uint32_t noise = 12345;
  for (std::int32_t w = 0; w < kWaves; ++w) {
    TSourceWave* wave = chart.AddSourceWave("V(n" + std::to_string(w) + ")", false, false, "V");
    for (std::int32_t i = 0; i < kPoints; ++i) {
      noise = noise * 1664525u + 1013904223u;
      const double jitter = (double(noise >> 8) / double(1u << 24) - 0.5) * 0.1;
      wave->AddPoint(i * 1e-9, 0, std::sin(2 * M_PI * (w + 1) * i / kPoints) + jitter, 0);
    }
  }
}

std::string documentPaths[2];  // without and with plots, once written

// The document as the viewer writes it, with or without a plot for each wave.
const std::string& Document(bool plots) {
  std::string& path = documentPaths[plots];
  if (path.empty()) {
    path = BenchPath(plots ? "large-plots.sdf" : "large-sources.sdf");
    TSimDataWindow window(nullptr, nullptr);
    TWaveChart* chart = window.AppendChart("Transient");
    FillWaves(*chart);
    if (plots)
      for (const auto& source : chart->Waves) chart->AddCell(source->CreatePlottedWave(), window.PlotAreaWidth());
    chart->FitX();  // as the chart stood on the user's screen when it was saved
    if (!WriteDocumentFile(path, window)) path.clear();
  }
  return path;
}

std::unique_ptr<TSimDataWindow> OpenedWindow(const std::string& path) {
  auto window = std::make_unique<TSimDataWindow>(nullptr, nullptr);
  window->resize(1920, 1080);
  if (!window->LoadDocument(path)) return nullptr;
  window->FullRedraw();
  return window;
}

void OpenDocument(benchmark::State& state, bool plots) {
  const std::string& path = Document(plots);
  if (path.empty()) return state.SkipWithError("the document could not be written");
  double growth = 0;
  for (auto _ : state) {
    ::malloc_trim(0);  // rows freed before stay with the allocator otherwise
    const long before = ResidentBytes();
    auto window = OpenedWindow(path);
    if (!window) return state.SkipWithError("the document could not be read");
    growth = static_cast<double>(ResidentBytes() - before) / kPointBytes;
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
  state.counters["memory_per_point_data"] = growth;
  state.SetItemsProcessed(state.iterations() * kWaves * kPoints);
}
void BM_OpenDocumentWithPlots(benchmark::State& state) { OpenDocument(state, true); }
void BM_OpenDocumentSourcesOnly(benchmark::State& state) { OpenDocument(state, false); }

// The host beside this program, run headless as a user's script runs it.
std::string HostPath() { return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "halvane").string(); }

// The host's exit status, or -1 when it could not be started; its peak resident bytes.
int RunHost(const std::vector<std::string>& arguments, long& peakBytes) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO})
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) return -1;
  peakBytes = usage.ru_maxrss * 1024L;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The open as a user meets it: the host starts, loads its plug-ins, reads the document, lays
// it out and draws it (the view rendered into a picture), and ends.
void OpenThroughHost(benchmark::State& state, bool plots) {
  const std::string& path = Document(plots);
  if (path.empty()) return state.SkipWithError("the document could not be written");
  const std::string picture = BenchPath("opened.png");
  const std::vector<std::string> arguments = {HostPath(), "--headless", "-e", "open " + path, "-e", "png " + picture};
  long peak = 0;
  for (auto _ : state)
    if (RunHost(arguments, peak) != 0) return state.SkipWithError("the host did not open and draw the document");
  std::filesystem::remove(picture);
  state.counters["host_peak_memory_per_point_data"] = static_cast<double>(peak) / kPointBytes;
  state.SetItemsProcessed(state.iterations() * kWaves * kPoints);
}
void BM_OpenThroughHostWithPlots(benchmark::State& state) { OpenThroughHost(state, true); }
void BM_OpenThroughHostSourcesOnly(benchmark::State& state) { OpenThroughHost(state, false); }

// The opened document's chart drawn on a full-HD bitmap, over its whole X range or 1 % of it.
struct TRedrawBench {
  std::unique_ptr<TSimDataWindow> Window = OpenedWindow(Document(true));
  hp::Bitmap Bitmap{1920, 1080};

  TWaveChart* Chart() const { return Window ? Window->ActiveChart : nullptr; }
  // The whole X range, or 1 % of it in the middle with the axis moved as the viewer's zoom
  // moves it: the divisions of a nice scale over the range, the offset to its start.
  void SetRange(bool zoomed) const {
    TWaveChart& chart = *Chart();
    chart.FitX();
    if (!zoomed) return;
    const TNiceScale scale = NiceScale(10, 0.495 * kEnd, 0.505 * kEnd, false);
    chart.XOffset = scale.Start - chart.XMin;
    chart.XDivSize = scale.DivSize;
    chart.XDivisions = scale.Count;
  }
};

std::unique_ptr<TRedrawBench> redrawBench;

TRedrawBench& Redraw() {
  if (!redrawBench) redrawBench = std::make_unique<TRedrawBench>();
  return *redrawBench;
}

void BM_Redraw(benchmark::State& state) {
  TRedrawBench& bench = Redraw();
  TWaveChart* chart = bench.Chart();
  if (!chart) return state.SkipWithError("the document could not be opened");
  bench.SetRange(state.range(0) != 0);
  for (auto _ : state) {
    PrepareChartPass(*chart, bench.Bitmap.canvas());
    chart->Draw(0);
  }
  state.SetItemsProcessed(state.iterations() * kWaves * kPoints);
}

// The yardstick: the same drawing with each pixel column's extremes found by reading its
// points, as drawing did before the waves' summaries.
void BM_RedrawReadingEveryPoint(benchmark::State& state) {
  TWaveChart* chart = Redraw().Chart();
  if (chart) chart->ReadEveryPointOfColumns = true;
  BM_Redraw(state);
  if (chart) chart->ReadEveryPointOfColumns = false;
}

}  // namespace

BENCHMARK(BM_OpenThroughHostWithPlots)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_OpenThroughHostSourcesOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_OpenDocumentWithPlots)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenDocumentSourcesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Redraw)->ArgName("zoomed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawReadingEveryPoint)->ArgName("zoomed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  RunBenchmarksInApplication<QApplication>(argc, argv, [] { redrawBench.reset(); });
  for (const std::string& path : documentPaths)
    if (!path.empty()) std::filesystem::remove(path);
  return 0;
}
