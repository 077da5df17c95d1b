// One-pixel polylines through the canvas layer on a full-HD back buffer: a wave of random
// heights (long steep segments), one already reduced to a point per column, and a zoomed-in
// wave whose X goes back and forth far beyond both edges (only the visible parts cost).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <random>
#include <vector>

#include "platform/CanvasTargets.h"

namespace hp = halvane::platform;

namespace {

std::vector<hp::Point> RandomWave(int count) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> height(0, 1079);
  std::vector<hp::Point> points(count);
  for (int i = 0; i < count; ++i) points[i] = {static_cast<int>(1919LL * i / count), height(random)};
  return points;
}

void DrawPolyline(benchmark::State& state, hp::PenMode mode) {
  hp::Bitmap bitmap(1920, 1080);
  hp::Canvas& canvas = bitmap.canvas();
  canvas.setPen({hp::rgb(0, 0, 255), 1, hp::PenStyle::Solid, mode});
  std::vector<hp::Point> wave = RandomWave(static_cast<int>(state.range(0)));
  for (auto _ : state) canvas.polyline(wave);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same wave drawn by QPainter itself, as the yardstick.
void BM_PolylineQPainter(benchmark::State& state) {
  hp::Bitmap bitmap(1920, 1080);
  auto& canvas = static_cast<hp::PainterCanvas&>(bitmap.canvas());
  canvas.painter().setPen(QPen(QColor(0, 0, 255), 1));
  std::vector<hp::Point> wave = RandomWave(static_cast<int>(state.range(0)));
  QPolygon polygon;
  for (const hp::Point& p : wave) polygon << QPoint(p.x, p.y);
  for (auto _ : state) canvas.painter().drawPolyline(polygon);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PolylineCopy(benchmark::State& state) { DrawPolyline(state, hp::PenMode::Copy); }
void BM_PolylineXor(benchmark::State& state) { DrawPolyline(state, hp::PenMode::Xor); }

}  // namespace

// 200 segments between X = -2e9 and X = 2e9, each crossing the surface.
void BM_PolylineFarBeyondTheEdges(benchmark::State& state) {
  hp::Bitmap bitmap(1920, 1080);
  hp::Canvas& canvas = bitmap.canvas();
  canvas.setPen({hp::rgb(0, 0, 255), 1, hp::PenStyle::Solid, hp::PenMode::Copy});
  std::vector<hp::Point> wave;
  for (int i = 0; i < 200; ++i) wave.push_back({i % 2 == 0 ? -2'000'000'000 : 2'000'000'000, 5 * i});
  for (auto _ : state) canvas.polyline(wave);
  state.SetItemsProcessed(state.iterations() * 200);
}

BENCHMARK(BM_PolylineQPainter)->Arg(3840)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolylineCopy)->Arg(3840)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolylineXor)->Arg(3840)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolylineFarBeyondTheEdges)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
