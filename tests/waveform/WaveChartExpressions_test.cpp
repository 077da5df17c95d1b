/*
 * Checks how expression waves get their points: source waves are resampled onto a common X grid, a
 * postfix instruction list is run over them, and the results are stored in a plotted wave. On a
 * real chart the operands meet on the merged grid; on a complex chart they are paired by point
 * index. Further tests extend expressions step by step while data streams in, and remove waves
 * whose expression fails. The fixture's chart owns the source waves, so the pointers returned by
 * Source are borrowed from it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ChartFixture.h"
#include "waveform/WaveMath.h"

using namespace korvel;

namespace {

class ExpressionWaves : public ChartTest {
 public:
  // Makes a real wave: the zeros passed to AddPoint are the imaginary parts of x and y.
  TSourceWave* Source(const char* name, std::initializer_list<std::pair<double, double>> points) {
    TSourceWave* wave = chart.AddSourceWave(name, false, false, "V");
    for (auto [x, y] : points) wave->AddPoint(x, 0, y, 0);
    return wave;
  }
  // Postfix steps: a source wave's name, an operator, or a number.
  TInstructionListPtr Compile(std::initializer_list<const char*> tokens) {
    TInstructionListPtr list = NewInstructionList();
    for (const std::string token : tokens) {
      auto step = std::make_unique<TInstruction>();
      // A wave name is tried first, then a function, then a number, so a wave named like an
      // operator or a number would win.
      if (TSourceWave* wave = chart.FindWave(token))
        step->SetWave(wave);
      else
        EXPECT_TRUE(step->LookupFunction(token) || step->SetConstant(token)) << token;
      list->push_back(std::move(step));
    }
    return list;
  }
  // Reads the stored values and not the displayed ones, so the wave's complex function has no
  // effect on the comparison.
  static std::vector<std::pair<double, double>> PointsOf(const TWave& wave) {
    std::vector<std::pair<double, double>> points;
    for (std::int32_t i = 0; i < wave.Points.Count(); ++i)
      points.emplace_back(wave.GetX(wave.Points[i]), wave.GetY(wave.Points[i]));
    return points;
  }
  // The text serves as both name and expression. It need not match the steps given to
  // EvaluateExpressionWave, which alone decide the values.
  TPlottedWave Target(const char* expression) { return {&chart, expression, expression, -1, false, false, nullptr}; }
};

using Points = std::vector<std::pair<double, double>>;

TEST_F(ExpressionWaves, ResamplingInterpolatesAndCarriesOnPastTheEnd) {
  const TWave* a = Source("A", {{0, 0}, {1, 10}, {2, 20}, {3, 30}});
  const TWave* b = Source("B", {{0.5, 1}, {1.5, 3}});
  const TWave* one = Source("C", {{1, 7}});
  const TWave* none = Source("D", {});
  // The results come in the order of the inputs, each on the union of all X values: 0, 0.5, 1,
  // 1.5, 2, 3.
  const auto resampled = ResampleWaves(chart, {a, b, one, none});
  ASSERT_EQ(resampled.size(), 4u);
  EXPECT_EQ(resampled[1]->Name, "B");
  // A has no point at 0.5, so it gets 5, halfway between 0 and 10.
  EXPECT_EQ(PointsOf(*resampled[0]), (Points{{0, 0}, {0.5, 5}, {1, 10}, {1.5, 15}, {2, 20}, {3, 30}}));
  // Before its first point from its first segment, past its end along its last one.
  EXPECT_EQ(PointsOf(*resampled[1]), (Points{{0, 0}, {0.5, 1}, {1, 2}, {1.5, 3}, {2, 4}, {3, 6}}));
  // One point gives no slope and is held constant; a wave without points counts as zero.
  EXPECT_EQ(PointsOf(*resampled[2]), (Points{{0, 7}, {0.5, 7}, {1, 7}, {1.5, 7}, {2, 7}, {3, 7}}));
  EXPECT_EQ(PointsOf(*resampled[3]), (Points{{0, 0}, {0.5, 0}, {1, 0}, {1.5, 0}, {2, 0}, {3, 0}}));
}

TEST_F(ExpressionWaves, ResamplingStepsOverXValuesThatAreNoNumber) {
  // NaN compares false with everything, so a merge that waits for the grid to pass such an X would
  // never move on. These points drop out, and only 0 and 1 remain.
  const TWave* a = Source("A", {{0, 1}, {std::nan(""), 2}, {1, 3}});
  const TWave* b = Source("B", {{std::nan(""), 5}});
  const auto resampled = ResampleWaves(chart, {a, b});
  ASSERT_EQ(resampled[0]->Points.Count(), 2);
  EXPECT_EQ(resampled[0]->GetX(resampled[0]->Points[1]), 1);
}

// Copies of a complex wave (for the export) keep its imaginary part, interpolated like the
// real one, and show what the wave shows.
TEST_F(ExpressionWaves, ResamplingAComplexWaveKeepsItsImaginaryPartAndItsDisplay) {
  TSourceWave* a = chart.AddSourceWave("A", false, true, "V");
  a->AddPoint(0, 0, 3, 4);
  a->AddPoint(2, 0, 5, 12);
  a->ComplexFunction = cfMagnitude;
  const TWave* b = Source("B", {{1, 0}});
  const auto resampled = ResampleWaves(chart, {a, b});
  const TWave& copy = *resampled[0];
  ASSERT_EQ(copy.Points.Count(), 3);
  // Halfway between the imaginary parts 4 and 12.
  EXPECT_EQ(copy.GetYIm(copy.Points[1]), 8);
  EXPECT_EQ(copy.ComplexFunction, cfMagnitude);
  // The magnitude of 3 + 4j is 5, and that of 5 + 12j is 13.
  EXPECT_EQ(copy.DisplayY(0), 5);
  EXPECT_EQ(copy.DisplayY(2), 13);
}

TEST_F(ExpressionWaves, OperandsShareOneGridOnARealChart) {
  TSourceWave* a = Source("A", {{0, 0}, {1, 10}, {2, 20}, {3, 30}});
  TSourceWave* b = Source("B", {{0.5, 1}, {1.5, 3}});
  a->Hint = "node a";
  TPlottedWave sum = Target("A");
  EvaluateExpressionWave(chart, Compile({"A", "B", "+"}), {a, b}, sum);
  // At 3, A gives 30 and B, carried on along its slope of 2, gives 6.
  EXPECT_EQ(PointsOf(sum), (Points{{0, 0}, {0.5, 6}, {1, 12}, {1.5, 18}, {2, 24}, {3, 36}}));
  // The hint is found through the expression text "A", although the compiled steps add B as well.
  EXPECT_EQ(sum.Hint, "node a");  // the expression names a source wave
  EXPECT_EQ(sum.YUnitStr, "V");
  EXPECT_EQ(PointsOf(*b), (Points{{0.5, 1}, {1.5, 3}}));  // the sources keep their points
}

TEST_F(ExpressionWaves, AComplexChartStopsAtTheShortestOperand) {
  chart.IsComplex = true;
  TSourceWave* a = Source("A", {{0, 0}, {1, 10}, {2, 20}, {3, 30}});
  TSourceWave* b = Source("B", {{0.5, 1}, {1.5, 3}});
  TPlottedWave sum = Target("A+B");
  EvaluateExpressionWave(chart, Compile({"A", "B", "+"}), {a, b}, sum);
  // Points are paired by index, with X taken from A: 0 + 1 at 0, then 10 + 3 at 1. B's own X
  // values play no part, and its second point is the last pair.
  EXPECT_EQ(PointsOf(sum), (Points{{0, 1}, {1, 13}}));
}

TEST_F(ExpressionWaves, ConstantsGiveALine) {
  TPlottedWave constant = Target("2.5");
  EvaluateExpressionWave(chart, Compile({"2.5"}), {}, constant);
  // Without a source wave to borrow X from, the line gets two points, at 0 and 1.
  EXPECT_EQ(PointsOf(constant), (Points{{0, 2.5}, {1, 2.5}}));
  // With source waves in the chart the first one lends its X values.
  Source("T", {{0, 0}, {5, 1}, {9, 2}});
  EvaluateExpressionWave(chart, Compile({"2.5"}), {}, constant);
  // The same target is evaluated again, and its earlier points are replaced, not added to.
  EXPECT_EQ(PointsOf(constant), (Points{{0, 2.5}, {5, 2.5}, {9, 2.5}}));
  // Nothing compiled: no points.
  EvaluateExpressionWave(chart, TInstructionListPtr{nullptr, nullptr}, {}, constant);
  EXPECT_EQ(constant.Points.Count(), 0);
}

TEST_F(ExpressionWaves, StreamedStepsExtendTheExpressionWavesAtTheLastX) {
  TSourceWave* v = Source("V", {});
  // No source wave is passed (the last argument is null), so the points can only come from
  // evaluating the expression.
  chart.AddWave(std::make_unique<TPlottedWave>(&chart, "V*2", "V*2", -1, false, false, nullptr), true, false, false);
  for (std::int32_t i = 0; i < 3; ++i) {
    v->AddPoint(i * 0.5, 0, i + 1, 0);
    // Set this before ExtendExpressionWaves: the new point takes its X from here, while i selects
    // the source point.
    chart.LastStreamedX = i * 0.5;
    chart.ExtendExpressionWaves(i);
  }
  EXPECT_EQ(PointsOf(*WaveOf(0)), (Points{{0, 2}, {0.5, 4}, {1, 6}}));
  ASSERT_TRUE(chart.SourceNameCache.has_value());
  // The streamed steps leave the list of source names cached on the chart.
  EXPECT_EQ(*chart.SourceNameCache, std::vector<std::string>{"V"});
}

// Waves whose expressions fail take themselves out while the chart walks its waves.
TEST_F(ExpressionWaves, FailedWavesLeaveDuringRecalculationWithoutDanglingReferences) {
  MakePlots(1);
  TWaveCell* plot = Plot(0);
  // The waves added below land in the active plot.
  chart.ActiveCell = plot;
  std::vector<TPlottedWave*> failed;
  for (const char* expression : {"bad1", "P0", "bad2"}) {
    auto wave = std::make_unique<TPlottedWave>(&chart, expression, expression, -1, false, false, nullptr);
    wave->Failed = expression[0] == 'b';
    // The raw pointer stays valid after the move below, since moving a unique_ptr does not move
    // the wave itself.
    if (wave->Failed) failed.push_back(wave.get());
    chart.AddWave(std::move(wave), false, false, false);
  }
  // The active wave and the cursor refer to two different failed waves, so both references have to
  // be cleared when those waves go.
  chart.ActiveWave = failed[0];
  chart.CursorA.Wave = failed[1];
  chart.RecalculateExpressionWaves();
  std::string names;
  for (const TPlottedWave* wave : plot->GetWaves()) names += wave->Name + " ";
  // The plot's own P0 and the added one remain. The failed waves stood on both sides of the good
  // one, so removing the first must not make the walk skip its neighbour.
  EXPECT_EQ(names, "P0 P0 ");
  EXPECT_EQ(chart.ActiveWave, nullptr);
  EXPECT_EQ(chart.CursorA.Wave, nullptr);

  TWaveChart table("Operating Point", &owner);
  table.IsTable = true;
  // Gives the expression "good" a source wave to refer to; the two bad ones have none.
  table.AddSourceWave("good", false, false, "");
  for (const char* expression : {"bad1", "good", "bad2"}) {
    auto wave = std::make_unique<TPlottedWave>(&table, expression, expression, -1, false, false, nullptr);
    wave->Failed = expression[0] == 'b';
    table.AddWave(std::move(wave), false, false, false);
  }
  // A table keeps its waves in TableWaves instead of plots; the active one here is "bad2", which
  // is about to be removed.
  table.ActiveWave = table.TableWaves[2].get();
  table.RecalculateExpressionWaves();
  ASSERT_EQ(table.TableRowCount(), 1);
  EXPECT_EQ(table.TableWaves[0]->Name, "good");
  EXPECT_EQ(table.ActiveWave, nullptr);
}

}  // namespace
