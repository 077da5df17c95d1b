// Evaluating an expression over three 1-million-point real waves, point by point as the
// viewer does, held against the same `let` expression in the ngspice command interpreter on
// vectors of the same length.

#include <benchmark/benchmark.h>
#include <ngspice/sharedspice.h>

#include <clocale>
#include <cmath>

#include "BenchChart.h"
#include "waveform/WaveCollection.h"
#include "waveform/WaveMath.h"

namespace {

// Both benchmarks count this many items per pass, so it must stay equal to the literal 1000000 in
// the `vector(...)` command below; changing only one makes the two rates incomparable.
constexpr std::int32_t kPoints = 1'000'000;

void BM_ExpressionOverThreeWaves(benchmark::State& state) {
  TBenchChart chart;
  for (const char* name : {"V1", "V2", "V3"}) {
    chart.Waves.push_back(std::make_unique<korvel::TSourceWave>(&chart, name, false, false));
    // Each x is the plain index, the same values `xs` gets below, so every requested x coincides
    // with a stored point of all three waves.
    for (std::int32_t i = 0; i < kPoints; ++i) chart.Waves.back()->AddPoint(i, 0, std::sin(i * 1e-3), 0);
  }
  std::vector<korvel::TSourceWave*> used;
  // Parsing and compiling happen once, ahead of the timed loop, so only the evaluation is
  // measured.
  auto instructions = korvel::ParseAndCompile(chart, "V1*V2+2*V3", {"V1", "V2", "V3"}, used, false);
  std::vector<double> xs(kPoints);
  for (std::int32_t i = 0; i < kPoints; ++i) xs[static_cast<std::size_t>(i)] = i;
  for (auto _ : state) {
    // A fresh result wave per pass starts without points; its construction and destruction
    // therefore count in the measured time.
    korvel::TPlottedWave result(&chart, "r", "V1*V2+2*V3", 0, false, false, nullptr);
    korvel::EvaluateIntoWave(*instructions, xs, result);
    benchmark::DoNotOptimize(result.Points[kPoints - 1]);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ExpressionOverThreeWaves)->Unit(benchmark::kMillisecond);

// The callbacks drop whatever ngspice reports, so no printing is mixed into the timing.
int quiet(char*, int, void*) { return 0; }
int quietStatus(char*, int, void*) { return 0; }
int quietExit(int, bool, bool, int, void*) { return 0; }

void BM_NgspiceLet(benchmark::State& state) {
  // The library may call this function several times while it settles the iteration count; the
  // static initialiser sets ngspice up on the first call only.
  static const bool ready = [] {
    ngSpice_Init(quiet, quietStatus, quietExit, nullptr, nullptr, nullptr, nullptr);
    ngSpice_Command(const_cast<char*>("set noaskquit"));
    ngSpice_Command(const_cast<char*>("set nomoremode"));
    // A circuit gives the interpreter a plot to keep its vectors in.
    char* circuit[] = {const_cast<char*>("bench"), const_cast<char*>("r1 1 0 1"), const_cast<char*>(".end"), nullptr};
    ngSpice_Circ(circuit);
    ngSpice_Command(const_cast<char*>("op"));
    // `vector(n)` counts 0 to n-1, so v1 holds sin(i * 1e-3), the samples the viewer's waves get
    // above.
    ngSpice_Command(const_cast<char*>("let v1 = sin(vector(1000000) * 1e-3)"));
    ngSpice_Command(const_cast<char*>("let v2 = v1"));
    ngSpice_Command(const_cast<char*>("let v3 = v1"));
    return true;
  }();
  benchmark::DoNotOptimize(ready);
  for (auto _ : state) ngSpice_Command(const_cast<char*>("let r = v1*v2+2*v3"));
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_NgspiceLet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
