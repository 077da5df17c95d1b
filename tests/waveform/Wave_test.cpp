/*
 * Checks how waves store, convert and show their points: the column layout, narrowing to float,
 * block storage, phase unwrapping, interpolation, the signal generator and plotted waves. Each
 * test builds its own TTestChart, because a wave takes the chart it belongs to, and chart settings
 * such as the X scale mode or the name change what the wave reports. Source waves are filled by
 * AddPoint or Generate and read back through row pointers. Plotted waves start empty and get
 * points by evaluating an expression over source waves, by streaming or by AddPoint.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <numbers>

#include "TestChart.h"

using namespace korvel;

namespace {

// One expected layout. A column index of -1 means the wave stores no such column.
struct LayoutCase {
  bool xComplex, yComplex;
  std::int32_t columns, xCol, xImCol, yCol, yImCol, phaseCol;
};
void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << (c.xComplex ? "complex" : "real") << " X, " << (c.yComplex ? "complex" : "real") << " Y";
}

class Layouts : public ::testing::TestWithParam<LayoutCase> {};

// Columns are packed in the order X, X imaginary, Y, Y imaginary, phase, so a complex X moves the
// Y columns one place right.
TEST_P(Layouts, ColumnsFollowTheComplexFlags) {
  const LayoutCase& c = GetParam();
  TTestChart chart;
  TSourceWave wave(&chart, "W", c.xComplex, c.yComplex);
  EXPECT_EQ(wave.ColumnCount, c.columns);
  EXPECT_EQ(wave.XCol, c.xCol);
  EXPECT_EQ(wave.XImCol, c.xImCol);
  EXPECT_EQ(wave.YCol, c.yCol);
  EXPECT_EQ(wave.YImCol, c.yImCol);
  EXPECT_EQ(wave.PhaseCol, c.phaseCol);
  // All four parts are passed whatever the layout is. A part without a column is dropped and must
  // read back as 0, not as a neighbouring column.
  wave.AddPoint(1, 2, 3, 4);
  const float* row = wave.Points[0];
  EXPECT_EQ(wave.GetX(row), 1);
  EXPECT_EQ(wave.GetXIm(row), c.xComplex ? 2 : 0);
  EXPECT_EQ(wave.GetY(row), 3);
  EXPECT_EQ(wave.GetYIm(row), c.yComplex ? 4 : 0);
  EXPECT_EQ(wave.IsXComplex(), c.xComplex);
  EXPECT_EQ(wave.IsYComplex(), c.yComplex);
}

// A complex Y costs two columns, imaginary and phase. Real X with complex Y therefore gives 4
// columns and both complex gives 5.
INSTANTIATE_TEST_SUITE_P(All, Layouts,
                         ::testing::Values(LayoutCase{false, false, 2, 0, -1, 1, -1, -1},
                                           LayoutCase{true, false, 3, 0, 1, 2, -1, -1},
                                           LayoutCase{false, true, 4, 0, -1, 1, 2, 3},
                                           LayoutCase{true, true, 5, 0, 1, 2, 3, 4}));

TEST(Narrowing, TinyAndHugeValues) {
  // The smallest positive float is about 1.4e-45, so 1e-46 becomes zero. The comparison also
  // accepts a negative zero.
  EXPECT_EQ(NarrowToSingle(1e-46), 0.0f);
  EXPECT_EQ(NarrowToSingle(-1e-46), 0.0f);
  // Values beyond the float range are clamped to 3.4e38 with their sign instead of becoming
  // infinite.
  EXPECT_EQ(NarrowToSingle(-1e39), -3.4e38f);
  EXPECT_EQ(NarrowToSingle(1e300), 3.4e38f);
  EXPECT_EQ(NarrowToSingle(0.1), 0.1f);
  EXPECT_EQ(NarrowToSingle(1.0 + 0x1p-24), 1.0f);  // a tie rounds to even
  // Floats just above 1 are 2^-23 apart. This value lies midway between 1 + 2^-23 and 1 + 2^-22,
  // and the second has the even last bit.
  EXPECT_EQ(NarrowToSingle(1.0 + 3 * 0x1p-24), 1.0f + 0x1p-22f);
}

TEST(Wave, RowsLiveInBlocksAndSurviveGrowth) {
  TTestChart chart;
  TSourceWave wave(&chart, "W", false, false);
  const int n = 100000;
  for (int i = 0; i < n; ++i) wave.AddPoint(i, 0, -i, 0);
  ASSERT_EQ(wave.Points.Count(), n);
  // 16383 and 16384 are the rows on both sides of the block size used in the limit below. Values
  // up to 100000 are exact in a float, so equality is fair.
  for (int i : {0, 1, 16383, 16384, 50000, n - 1}) {
    EXPECT_EQ(wave.GetX(wave.Points[i]), i);
    EXPECT_EQ(wave.GetY(wave.Points[i]), -i);
  }
  // Eight bytes per point and less than one block besides.
  EXPECT_LT(wave.Points.BytesHeld(), 8u * n + 8u * 16384);
  // Clear must give the memory back, not just reset the count.
  wave.Points.Clear();
  EXPECT_EQ(wave.Points.BytesHeld(), 0u);
}

TEST(Wave, FirstPointKeepsItsOwnPhaseAndLaterOnesUnwrap) {
  TTestChart chart;
  TSourceWave wave(&chart, "W", false, true);
  // The raw phase of -1 + 0i is pi. With no earlier point to continue from, it is stored
  // unchanged.
  wave.AddPoint(1, 0, -1, 0);
  EXPECT_FLOAT_EQ(wave.GetPhase(wave.Points[0]), static_cast<float>(std::numbers::pi));
  wave.AddPoint(2, 0, -1, -0.01);
  // Continues from pi instead of jumping to -3.13.
  EXPECT_NEAR(wave.GetPhase(wave.Points[1]), std::atan2(-0.01, -1) + 2 * std::numbers::pi, 1e-6);
  // The raw phase is 0, but the previous one is about 3.1516. 2 pi is 3.1316 away from that and 0
  // is 3.1516 away, so the nearer turn is 2 pi.
  wave.AddPoint(3, 0, 1, 0);
  EXPECT_NEAR(wave.GetPhase(wave.Points[2]), 2 * std::numbers::pi, 1e-6);
  // The displayed phase in degrees follows the stored phase.
  wave.ComplexFunction = cfPhaseDeg;
  EXPECT_NEAR(wave.DisplayY(1), 180.57, 0.01);
  EXPECT_NEAR(wave.DisplayY(2), 360, 1e-3);
}

TEST(Wave, ExtentsAndValueAt) {
  TTestChart chart;
  TSourceWave wave(&chart, "W", false, false);
  double x0, x1, y0, y1;
  // An empty wave reports a reversed range, minimum above maximum, which a caller can tell from
  // real extents.
  wave.GetExtents(x0, x1, y0, y1);
  EXPECT_EQ(x0, 1e20);
  EXPECT_EQ(x1, -1e20);
  wave.AddPoint(0, 0, 10, 0);
  EXPECT_EQ(wave.ValueAt(0), 0);  // one point: no segment
  wave.AddPoint(1, 0, 20, 0);
  wave.AddPoint(2, 0, 0, 0);
  // Halfway along the segment from (0, 10) to (1, 20). X = 1 belongs to two segments and gives 20
  // from either.
  EXPECT_DOUBLE_EQ(wave.ValueAt(0.5), 15);
  EXPECT_DOUBLE_EQ(wave.ValueAt(1), 20);
  EXPECT_DOUBLE_EQ(wave.ValueAt(1.5), 10);
  // Beyond the last point the value is 0; the last Y is not carried on.
  EXPECT_EQ(wave.ValueAt(3), 0);
  wave.GetExtents(x0, x1, y0, y1);
  EXPECT_EQ(x0, 0);
  EXPECT_EQ(x1, 2);
  EXPECT_EQ(y0, 0);
  EXPECT_EQ(y1, 20);
  // On a logarithmic X axis a point at X = 0 does not stretch the right end.
  chart.XScaleMode = 1;
  // In this mode extents are logarithms of X, so the point at 100 is reported as 2.
  TSourceWave log(&chart, "L", false, false);
  log.AddPoint(100, 0, 1, 0);
  log.AddPoint(0, 0, 1, 0);
  log.GetExtents(x0, x1, y0, y1);
  EXPECT_FLOAT_EQ(x1, 2);
  EXPECT_FLOAT_EQ(x0, 1);  // log of 0 reads as 1
}

TEST(Wave, StepToPointMovesToNeighbours) {
  TTestChart chart;
  TSourceWave wave(&chart, "W", false, false);
  for (double x : {1.0, 2.0, 4.0}) wave.AddPoint(x, 0, 0, 0);
  double x = 2;
  wave.StepToPoint(x, 1);
  EXPECT_EQ(x, 4);
  wave.StepToPoint(x, 1);
  EXPECT_EQ(x, 4);  // beyond the last point: unchanged
  wave.StepToPoint(x, -1);
  EXPECT_EQ(x, 2);
  // No point lies at 0.5, yet direction 0 must not snap to the nearest one.
  x = 0.5;
  wave.StepToPoint(x, 0);
  EXPECT_EQ(x, 0.5);
}

TEST(Interpolation, CrossingsAndInverse) {
  EXPECT_DOUBLE_EQ(Interpolate(0, 0, 10, 1, 5), 0.5);  // (Ya, Xa, Yb, Xb, level)
  // The level is reached on a falling segment: 7.5 of the 10 units down is three quarters of the
  // way from X = 2 to X = 4, so 3.5.
  EXPECT_DOUBLE_EQ(Interpolate(10, 2, 0, 4, 2.5), 3.5);
  EXPECT_DOUBLE_EQ(Interpolate(3, 1, 3, 7, 3), 7);            // flat: Xb
  EXPECT_DOUBLE_EQ(InterpolateInverse(0.25, 8, 1, 0, 0), 2);  // (x, Yb, Xb, Ya, Xa)
  EXPECT_DOUBLE_EQ(InterpolateInverse(0.25, 5, 1, 5, 0), 5);
  // When both values are equal the flag alone decides whether that counts as beyond.
  EXPECT_TRUE(BeyondLevel(true, 1, 1));
  EXPECT_FALSE(BeyondLevel(false, 1, 1));
  EXPECT_TRUE(BeyondLevel(false, 1, 1.1));
  EXPECT_DOUBLE_EQ(AverageOfList({1, 2, 6}), 3);
  EXPECT_EQ(AverageOfList({}), 0);
}

// Shares a real-valued wave between the generator tests. The chart is declared before the wave
// that points to it, so it is built first and destroyed last.
class Generator : public ::testing::Test {
 protected:
  TTestChart chart;
  TSourceWave wave{&chart, "G", false, false};
  std::vector<float> Ys() const {
    std::vector<float> ys;
    for (int i = 0; i < wave.Points.Count(); ++i) ys.push_back(wave.GetY(wave.Points[i]));
    return ys;
  }
  // Generates one pulse cycle between levels 0 and 1, with width 4 and period 8. Eight samples per
  // cycle put them one time unit apart, so the index of a sample is also its time.
  void Pulse(double rise, double fall, double phase) {
    wave.WaveType = korvel::TWaveType::Generated;
    wave.WaveGenType = 1;
    wave.GenParams = {0, 1, 0, rise, fall, 4, 8, phase};
    wave.Cycles = 1;
    wave.Samples = 8;
    wave.Generate();
  }
};

TEST_F(Generator, SineRunsOverWholeCycles) {
  wave.WaveGenType = 0;
  wave.GenParams = {1, 2, 50, 0, 0, 90, 0, 0};  // offset 1, amp 2, 50 Hz, phase 90
  wave.Cycles = 2;
  wave.Samples = 4;
  wave.Generate();
  ASSERT_EQ(wave.Points.Count(), 8);
  // Samples are 0.005 s apart and the end of the last cycle is left out, so the last X is 0.035
  // and not 0.04.
  EXPECT_FLOAT_EQ(wave.GetX(wave.Points[7]), 2 * 0.02f - 0.02f / 4);
  const std::vector<float> ys = Ys();
  // At phase 90 the sine starts at its peak, 1 + 2 = 3. Quarter turns then give 1 and -1, and
  // sample 4 opens the second cycle at 3 again.
  EXPECT_NEAR(ys[0], 3, 1e-6);
  EXPECT_NEAR(ys[1], 1, 1e-6);
  EXPECT_NEAR(ys[2], -1, 1e-6);
  EXPECT_NEAR(ys[4], 3, 1e-6);
}

// WaveGenType is left at its default here, which must select the sine. Until the delay is over the
// wave holds the value of its start phase.
TEST_F(Generator, DampedDelayedSineStartsAtItsPhase) {
  wave.GenParams = {0, 1, 1, 0.5, 2, 0, 0, 0};  // 1 Hz, delay 0.5 s, damping 2/s
  wave.Cycles = 1;
  wave.Samples = 4;
  wave.Generate();
  const std::vector<float> ys = Ys();
  EXPECT_NEAR(ys[0], 0, 1e-6);
  EXPECT_NEAR(ys[2], 0, 1e-6);               // t = 0.5: the delay has just run out
  EXPECT_NEAR(ys[3], std::exp(-0.5), 1e-6);  // a quarter turn later, damped for 0.25 s
}

TEST_F(Generator, PulseWithoutEdgesHasOnlyTwoLevels) {
  // Zero-length edges must not produce values in between. The sample at time 0 is still low and
  // the one at time 4 is low again, which leaves 1 to 3 high.
  Pulse(0, 0, 0);
  EXPECT_EQ(Ys(), (std::vector<float>{0, 1, 1, 1, 0, 0, 0, 0}));  // the pulse ends at Width
}

TEST_F(Generator, PulsePhaseShiftsThePattern) {
  Pulse(0, 0, 180);  // half a period in
  EXPECT_EQ(Ys(), (std::vector<float>{0, 0, 0, 0, 0, 1, 1, 1}));
  Pulse(2, 2, 0);  // edges of two samples each
  // Width counts the flat top only: the rise ends at 2, the top lasts until 6, and the fall is
  // halfway down at 7.
  EXPECT_EQ(Ys(), (std::vector<float>{0, 0.5f, 1, 1, 1, 1, 1, 0.5f}));
}

TEST_F(Generator, UnusablePeriodsMakeNoPoints) {
  for (double period : {0.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    wave.WaveGenType = 1;
    wave.GenParams[gpPulsePeriod] = period;
    wave.Cycles = 3;
    wave.Samples = 10;
    wave.Generate();
    EXPECT_EQ(wave.Points.Count(), 0) << period;
  }
  wave.WaveGenType = 0;
  // A frequency of 0 would mean an infinite period, so it is refused like the pulse periods above.
  wave.GenParams[gpSineFreq] = 0;
  wave.Generate();
  EXPECT_EQ(wave.Points.Count(), 0);
  // The frequency is usable again and Cycles is still 3 from the loop, so only the zero sample
  // count can stop generation.
  wave.GenParams[gpSineFreq] = 1;
  wave.Samples = 0;
  wave.Generate();
  EXPECT_EQ(wave.Points.Count(), 0);
}

// The suffix replaces what follows the last "_", so "A_B_1" keeps its inner underscore. Numbering
// a wave again changes its number instead of adding a second one.
TEST(SourceWave, NameSuffixForCopies) {
  TTestChart chart;
  TSourceWave* w = chart.AddSource("A_B_1");
  w->SetNameSuffix(2);
  EXPECT_EQ(w->Name, "A_B_2");
  TSourceWave* v = chart.AddSource("V1");
  v->SetNameSuffix(1);
  EXPECT_EQ(v->Name, "V1_1");
  v->SetNameSuffix(2);
  EXPECT_EQ(v->Name, "V1_2");
  TSourceWave* plain = chart.AddSource("V1");
  plain->SetNameSuffix(2);  // no "_": the whole name is the base
  EXPECT_EQ(plain->Name, "V1_2");
}

TEST(PlottedWave, ShowsItsSourceAndClones) {
  TTestChart chart;
  // The chart name is what makes the plotted wave a DC sweep below.
  chart.ChartName = "DC Sweep 1";
  TSourceWave* source = chart.AddSource("V1");
  source->Hint = "node 1";
  source->SetYUnitStr("V");
  source->AddPoint(0, 0, 1, 0);
  source->AddPoint(1, 0, 2, 0);
  auto plotted = source->CreatePlottedWave();
  EXPECT_EQ(plotted->Expression, "V1");
  EXPECT_EQ(plotted->Color, -1);
  EXPECT_EQ(plotted->YUnitStr, "V");
  EXPECT_TRUE(plotted->IsDCSweep);
  EXPECT_EQ(plotted->Points.Count(), 0);  // not computed yet
  plotted->Recalculate();
  EXPECT_EQ(plotted->Points.Count(), 2);
  EXPECT_EQ(plotted->Hint, "node 1");
  plotted->Color = 0xFF;
  plotted->ComplexFunction = cfMagnitude;
  auto clone = plotted->Clone();
  // A clone is cut off from its source, but keeps colour, expression, hint and sweep flag. The
  // complex function is not carried over.
  EXPECT_EQ(clone->Source, nullptr);
  EXPECT_EQ(clone->Color, 0xFF);
  EXPECT_EQ(clone->Expression, "V1");
  EXPECT_EQ(clone->Hint, "node 1");
  EXPECT_TRUE(clone->IsDCSweep);
  EXPECT_EQ(clone->ComplexFunction, cfReal);  // starts from the chart default
}

TEST(PlottedWave, ComplexChartsGiveComplexPlottedWaves) {
  TTestChart chart;
  TSourceWave* source = chart.AddSource("H", true);
  source->AddPoint(1, 0, 0, 1);
  auto plotted = source->CreatePlottedWave();
  EXPECT_TRUE(plotted->IsYComplex());
  EXPECT_FALSE(plotted->IsXComplex());
  plotted->Recalculate();
  // Evaluation must carry the imaginary part along; a real plotted wave would read 0 here.
  EXPECT_EQ(plotted->GetYIm(plotted->Points[0]), 1);
}

TEST(PlottedWave, RenameSourceReplacesWholeNamesOnly) {
  TTestChart chart;
  chart.AddSource("V1")->AddPoint(0, 0, 1, 0);
  TPlottedWave wave(&chart, "V1", "V1+V10", 0, false, false, nullptr);
  wave.AppendPoint({"V10", "V1"}, 0, 0);  // compiles: V10 is no wave of the chart
  EXPECT_TRUE(wave.Failed);
  // The known names let the rename see V10 as a name of its own. A plain text replacement would
  // turn it into V20.
  wave.RenameSource("V1", "V2", {"V10", "V1"});
  EXPECT_EQ(wave.Expression, "V2+V10");
  EXPECT_EQ(wave.Name, "V2");
  // The compiled form still refers to the old name, so it must be emptied along with the rename.
  EXPECT_TRUE(wave.EvalExpression.empty());
  // An empty old name is ignored; as a search text it would match everywhere.
  wave.RenameSource("", "X");
  EXPECT_EQ(wave.Expression, "V2+V10");
}

TEST(PlottedWave, ReferencedWavesMatchLongestNamesFirst) {
  TTestChart chart;
  chart.AddSource("V1");
  chart.AddSource("V10");
  chart.AddSource("V2");
  TPlottedWave wave(&chart, "sum", "V10*2", 0, false, false, nullptr);
  std::vector<std::unique_ptr<TPlottedWave>> list;
  wave.AddReferencedWaves(chart.Waves, list);
  ASSERT_EQ(list.size(), 1u);  // V1 inside V10 does not match again
  EXPECT_EQ(list[0]->Name, "V10");
  TPlottedWave both(&chart, "d", "V2-V10", 0, false, false, nullptr);
  // The same list is passed again, so duplicates are avoided across several plotted waves and only
  // V2 is added.
  both.AddReferencedWaves(chart.Waves, list);
  ASSERT_EQ(list.size(), 2u);  // V10 is already listed
  EXPECT_EQ(list[1]->Name, "V2");
}

TEST(PlottedWave, StreamingKeepsTheDirectionOfX) {
  TTestChart chart;
  TPlottedWave rising(&chart, "W", "V1", 0, false, false, nullptr);
  for (double x : {1.0, 2.0}) rising.AddPoint(x, 0, 0, 0);
  EXPECT_FALSE(rising.AcceptsStreamedX(1.5));
  // An X equal to the last one is accepted; only a step against the direction is refused.
  EXPECT_TRUE(rising.AcceptsStreamedX(2));
  EXPECT_TRUE(rising.AcceptsStreamedX(3));
  TPlottedWave falling(&chart, "W", "V1", 0, false, false, nullptr);
  for (double x : {2.0, 1.0}) falling.AddPoint(x, 0, 0, 0);
  EXPECT_FALSE(falling.AcceptsStreamedX(1.5));
  EXPECT_TRUE(falling.AcceptsStreamedX(0.5));
  chart.ChartName = "DC Sweep";
  TPlottedWave sweep(&chart, "W", "V1", 0, false, false, nullptr);
  for (double x : {1.0, 2.0}) sweep.AddPoint(x, 0, 0, 0);
  // X = 0 runs against the direction of 1, 2, yet a DC sweep chart accepts it.
  EXPECT_TRUE(sweep.AcceptsStreamedX(0));
  // A failed wave appends nothing.
  rising.Failed = true;
  rising.AppendPoint({}, 2, 3);
  EXPECT_EQ(rising.Points.Count(), 2);
}

}  // namespace
