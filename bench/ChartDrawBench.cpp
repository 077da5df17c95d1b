// Drawing a full-HD chart of four stacked plots of a million points each, against drawing the
// same waves point by point with QPainter, and streaming with and without incremental drawing.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPolygon>
#include <cmath>

#include "platform/CanvasTargets.h"
#include "tests/waveform/ChartPass.h"
#include "tests/waveform/DenseChart.h"
#include "tests/waveform/StreamedChart.h"

namespace hp = halvane::platform;
using namespace korvel;

namespace {

class TBenchOwner : public IWaveChartOwner {
 public:
  std::int32_t PlotAreaWidth() override { return 10000; }
};

constexpr int kPlots = 4;
constexpr int kPoints = 1'000'000;

struct TDenseBench {
  TBenchOwner owner;
  TWaveChart chart{"Transient", &owner};
  hp::Bitmap bitmap{1920, 1080};

  TDenseBench() {
    // The heights depend on the title metrics of the bitmap's canvas.
    PrepareChartPass(chart, bitmap.canvas());
    FillDenseChart(chart, kPlots, kPoints, chart.ChartHeight);
    PrepareChartPass(chart, bitmap.canvas());
  }
};

void BM_ChartFullRedraw(benchmark::State& state) {
  TDenseBench bench;
  for (auto _ : state) {
    PrepareChartPass(bench.chart, bench.bitmap.canvas());
    bench.chart.Draw(0);
  }
  state.SetItemsProcessed(state.iterations() * kPlots * kPoints);
}

// The yardstick: every point of every wave through QPainter::drawPolyline, with the positions
// computed as the chart computes them.
void BM_WavesPointByPointQPainter(benchmark::State& state) {
  TDenseBench bench;
  TWaveChart& chart = bench.chart;
  chart.Draw(0);
  auto& canvas = static_cast<hp::PainterCanvas&>(bench.bitmap.canvas());
  canvas.painter().setPen(QPen(QColor(0, 0, 255), 1));
  QPolygon polygon(kPoints);
  for (auto _ : state) {
    for (const auto& cell : chart.Cells) {
      const TPlottedWave& wave = *cell->FirstWave();
      for (int i = 0; i < kPoints; ++i) {
        const float* row = wave.Points[i];
        const std::int32_t x = chart.XValueToX(cell->Width, chart.XSpan(), wave.GetX(row)) + cell->Left;
        const std::int32_t y = cell->YToPixel(cell->Height, wave.GetY(row)) + cell->Top;
        polygon[i] = QPoint(RoundToInt(x * chart.ScaleX()), RoundToInt(y * chart.ScaleY()));
      }
      canvas.painter().drawPolyline(polygon);
    }
  }
  state.SetItemsProcessed(state.iterations() * kPlots * kPoints);
}

// Streams a million points into a plotted wave of a visible stacked chart (drawing on) or of
// one without canvases (storing only).
void StreamPoints(benchmark::State& state, bool draw) {
  for (auto _ : state) {
    state.PauseTiming();
    TBenchOwner owner;
    TWaveChart chart("Transient", &owner);
    hp::Bitmap screen(1920, 1080), buffer(1920, 1080);
    TStreamedChart streamed(chart, draw ? &screen.canvas() : nullptr, draw ? &buffer.canvas() : nullptr);
    state.ResumeTiming();
    for (int i = 0; i < kPoints; ++i) {
      const double x = double(i) / kPoints;
      streamed.Stream(i, x, std::sin(2 * M_PI * 5 * x));
    }
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_StreamStoringOnly(benchmark::State& state) { StreamPoints(state, false); }
void BM_StreamDrawingIncrementally(benchmark::State& state) { StreamPoints(state, true); }

}  // namespace

BENCHMARK(BM_ChartFullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WavesPointByPointQPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamStoringOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamDrawingIncrementally)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
