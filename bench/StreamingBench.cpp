// A simulator's run streamed through the viewer's exported streaming functions into a shown
// chart: 1 million steps of 4 real waves, with incremental drawing and thinning, and the
// longest gap between the message pumps the run lets the host make.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>

#include "platform/EventLoop.h"
#include "tests/viewer/FakeHost.h"
#include "viewer/API.h"
#include "viewer/Commands.h"
#include "viewer/Editor1.h"

namespace {

constexpr std::int32_t kWaves = 4;

using Clock = std::chrono::steady_clock;

// A viewer module with one result document whose data window is the host's current view.
struct ShownDocument {
  FakeHost host;
  halvane::InterfacePtr<rt::IServerModule> module =
      halvane::InterfacePtr<rt::IServerModule>::adopt(rt::CreateServerModule<korvel::TKorvelServerModule>(&host));
  halvane::InterfacePtr<rt::IServerDocument> document;
  halvane::InterfacePtr<rt::IServerView> view;

  ShownDocument() {
    const std::string file = (std::filesystem::temp_directory_path() / "streaming-bench.sdf").string();
    document = module->CreateDocument("SIMDATA", file.c_str());
    for (std::int32_t i = 0; i < document->GetViewCount(); ++i)
      if (std::string(document->GetView(i)->GetViewName()) == "SimData") view = document->GetView(i);
    host.currentView = view.get();
    korvel::TSimDataWindow* window = document.query<korvel::IKorvelCommands>()->GetWindow();
    window->resize(1200, 800);
    window->show();
    QApplication::processEvents();
  }
  ~ShownDocument() {
    host.currentView = nullptr;
    view.reset();
    module->DestroyDocument(document.get());
  }
};

void BM_StreamRealWaves(benchmark::State& state) {
  const auto steps = static_cast<std::int32_t>(state.range(0));
  ShownDocument shown;
  Clock::time_point lastPump;
  double longestGapMs = 0;
  bool streaming = true;
  halvane::platform::setPumpHook([&] {
    if (!streaming) return;
    const Clock::time_point now = Clock::now();
    longestGapMs = std::max(longestGapMs, std::chrono::duration<double, std::milli>(now - lastPump).count());
    lastPump = now;
  });
  for (auto _ : state) {
    lastPump = Clock::now();
    const auto window = KorvelAPI_GetCurrentWindow();
    KorvelAPI_FlushWindow(window, 0);
    const auto chart = KorvelAPI_Chart_Create(window, "Transient", 0, 0, 0);
    KorvelAPI_InitializeXAxis(window, chart, 0, steps * 1e-9);
    for (std::int32_t w = 0; w < kWaves; ++w)
      KorvelAPI_NewWaveform(window, chart, ("V(n" + std::to_string(w) + ")").c_str(), "", 0, 0, 0, "V");
    KorvelAPI_UpdateChart(window, chart);
    for (std::int32_t i = 0; i < steps; ++i) {
      const double x = i * 1e-9;
      // A sine for three waves, and a square wave whose flat runs thin away.
      for (std::int32_t w = 0; w < kWaves - 1; ++w)
        KorvelAPI_NewDataPoint(window, chart, w, x, 0, std::sin(i * 1e-4 * (w + 1)), 0);
      KorvelAPI_NewDataPoint(window, chart, kWaves - 1, x, 0, (i / 1000) % 2, 0);
    }
    // Completion recalculates and draws everything once; it is not a pump's business.
    streaming = false;
    KorvelAPI_DataComplete(window, 0, "");
    streaming = true;
  }
  halvane::platform::setPumpHook({});
  state.SetItemsProcessed(state.iterations() * steps * kWaves);
  state.counters["longest_pump_gap_ms"] = longestGapMs;
}
BENCHMARK(BM_StreamRealWaves)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
