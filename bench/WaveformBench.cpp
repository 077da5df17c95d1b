// Speed and memory of the waveform model: appending points to a wave and writing
// engineering numbers (held against std::to_chars of the same values).

#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <vector>

#include "BenchChart.h"
#include "framework/DecimalSeparator.h"
#include "waveform/WaveCollection.h"

namespace {

void BM_AppendRealPoints(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  TBenchChart chart;
  double bytesPerPoint = 0;
  for (auto _ : state) {
    // The wave is built inside the loop so that each pass appends from empty; growing and freeing
    // its storage are part of the measured time.
    korvel::TSourceWave wave(&chart, "V(out)", false, false);
    // y climbs with i: for n = 10,000,000 it runs from 0.5 to just under 1.5.
    for (std::int32_t i = 0; i < n; ++i) wave.AddPoint(i * 1e-9, 0, 0.5 + i * 1e-7, 0);
    benchmark::DoNotOptimize(wave.Points[n - 1]);
    // Storage held divided by the points appended; every pass overwrites it, so the counter shows
    // the last one.
    bytesPerPoint = static_cast<double>(wave.Points.BytesHeld()) / n;
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["bytes_per_point"] = bytesPerPoint;
}
BENCHMARK(BM_AppendRealPoints)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

void BM_AppendComplexPoints(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  TBenchChart chart;
  for (auto _ : state) {
    korvel::TSourceWave wave(&chart, "H", false, true);
    // Cosine and sine of the same angle put the points on the unit circle, with both parts
    // varying.
    for (std::int32_t i = 0; i < n; ++i) wave.AddPoint(i, 0, std::cos(i * 1e-3), std::sin(i * 1e-3));
    benchmark::DoNotOptimize(wave.Points[n - 1]);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AppendComplexPoints)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Making a wave's min/max summaries afresh (a changed first row drops them all).
void BM_SummariseRealPoints(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  TBenchChart chart;
  korvel::TSourceWave wave(&chart, "V(out)", false, false);
  // The wave is filled once, outside the timed loop, so appending does not count here.
  for (std::int32_t i = 0; i < n; ++i) wave.AddPoint(i * 1e-9, 0, std::sin(i * 1e-3), 0);
  for (auto _ : state) {
    // This write must come before the summary is asked for: it discards the summaries of the pass
    // before, and without it later passes would only time fetching finished ones.
    wave.Points[0][1] = 0.5f;
    benchmark::DoNotOptimize(wave.Points.Summary(wave.XCol, wave.YCol).XSorted(wave.Points));
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SummariseRealPoints)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

// Values across the whole engineering range, both signs.
const std::vector<double>& Values() {
  // Built on the first call and shared by both formatting benchmarks, so they work on identical
  // numbers; each calls this before its timed loop, which keeps the generation out of the figures.
  static const std::vector<double> values = [] {
    std::mt19937_64 random(42);
    // A mantissa from 1 up to 10 times a power from -20 up to 17 gives magnitudes from 1e-20 to
    // below 1e18, never zero; odd indices are negative.
    std::uniform_real_distribution<double> exponent(-20, 17), mantissa(1, 10);
    std::vector<double> v(1'000'000);
    for (std::size_t i = 0; i < v.size(); ++i)
      v[i] = (i % 2 ? -1 : 1) * mantissa(random) * std::pow(10.0, exponent(random));
    return v;
  }();
  return values;
}

void BM_FormatEngineering(benchmark::State& state) {
  // Fixes the separator to the point, the one `std::to_chars` writes whatever the locale, so both
  // benchmarks produce comparable text.
  rt::TDecimalSeparatorScope point('.');
  const std::vector<double>& values = Values();
  for (auto _ : state) {
    std::size_t length = 0;
    // Summing the lengths gives every formatted text a use, so the compiler cannot discard the
    // formatting.
    for (double v : values) length += korvel::FormatEngineering(v).size();
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_FormatEngineering)->Unit(benchmark::kMillisecond);

// The yardstick: the shortest round-trip text of the same values.
void BM_ToCharsSameValues(benchmark::State& state) {
  const std::vector<double>& values = Values();
  for (auto _ : state) {
    std::size_t length = 0;
    // The shortest round-trip form of a double takes at most 24 characters, such as
    // -1.2345678901234567e-308, so the conversion cannot run out of room and its error code needs
    // no check.
    char buffer[64];
    for (double v : values)
      length += static_cast<std::size_t>(std::to_chars(buffer, buffer + sizeof buffer, v).ptr - buffer);
    benchmark::DoNotOptimize(length);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_ToCharsSameValues)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
