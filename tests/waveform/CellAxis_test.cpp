/*
 * Checks how a cell's axis picks its scale, holds its waves and builds its unit and caption texts.
 * The tests change the cell's first axis through AddWave, Configure or SetScale and read the
 * resulting range back with GetRange. Plotted waves are made by the chart and handed to the axis,
 * which then owns them. Settings that give no usable scale must fall back to automatic ones.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "TestChart.h"

using namespace korvel;

namespace {

class Axis : public ::testing::Test {
 protected:
  // The order matters: cell takes the chart's address and axis refers into cell, and members are
  // built from the top down and destroyed from the bottom up.
  TTestChart chart;
  TWaveCell cell{&chart, true};
  TCellAxis& axis = *cell.Axes.front();

  void ExpectRange(double minimum, double maximum) const {
    double lo, hi;
    axis.GetRange(lo, hi);
    EXPECT_NEAR(lo, minimum, 1e-12);
    EXPECT_NEAR(hi, maximum, 1e-12);
  }
  // The three flags switch off the automatic minimum, maximum and division size, in that order.
  void Manual(double divSize, double minimum, double maximum) {
    axis.Configure(false, false, false, divSize, minimum, maximum);
  }
};

TEST_F(Axis, DefaultsShowZeroToOne) {
  EXPECT_EQ(axis.Divisions, 8);
  EXPECT_EQ(axis.DivSize, 0.125);
  ExpectRange(0, 1);
  TAxisRange empty = axis.ComputeAutoRange();
  EXPECT_EQ(empty.Minimum, 0);
  EXPECT_EQ(empty.Maximum, 1);
  EXPECT_EQ(empty.Divisions, 8);
}

TEST_F(Axis, FirstWaveWithPointsScalesTheAxis) {
  axis.AddWave(chart.PlottedWithPoints("V1", {{0, -1}, {1, 1}}), true);
  EXPECT_EQ(axis.Divisions, 8);
  EXPECT_DOUBLE_EQ(axis.DivSize, 0.25);
  ExpectRange(-1, 1);
  const TAxisRange fit = axis.ComputeAutoRange();
  EXPECT_DOUBLE_EQ(fit.Minimum, -1);
  EXPECT_DOUBLE_EQ(fit.Maximum, 1);
}

TEST_F(Axis, WavesWithoutPointsLeaveTheScale) {
  axis.AddWave(chart.PlottedWithPoints("V1", {}), true);
  axis.AutoScale();
  ExpectRange(0, 1);
  EXPECT_EQ(axis.ComputeAutoRange().Divisions, 8);
}

TEST_F(Axis, ConstantDataGivesAnOffCentreScale) {
  axis.AddWave(chart.PlottedWithPoints("V1", {{0, 5}, {1, 5}}), true);
  ExpectRange(4.7, 5.1);
}

// 0.5 / 0.1 gives 5 divisions, made even as 6. The extra one goes below, so the maximum stays and
// the minimum drops to -0.1.
TEST_F(Axis, FixedDivisionSizeRoundsUpToAnEvenCount) {
  Manual(0.1, 0, 0.5);
  EXPECT_EQ(axis.Divisions, 6);
  ExpectRange(-0.1, 0.5);
  EXPECT_FALSE(axis.AutoDiv);
}

// 1.55 / 0.1 asks for more than 15 divisions. The fixed size is given up, but the manual ends stay
// exact.
TEST_F(Axis, ThirteenOrMoreFixedDivisionsFallBackToTwelve) {
  Manual(0.1, 0, 1.55);
  EXPECT_TRUE(axis.AutoDiv);
  EXPECT_EQ(axis.Divisions, 12);
  EXPECT_DOUBLE_EQ(axis.DivSize, 1.55 / 12);
  ExpectRange(0, 1.55);
}

// A division size so small that the count saturates at the top of the integer range (odd)
// must not wrap round when it is made even.
TEST_F(Axis, ACountOfDivisionsBeyondTheIntegerRangeFallsBackToTwelve) {
  Manual(1e-300, 0, 1);
  EXPECT_TRUE(axis.AutoDiv);
  EXPECT_EQ(axis.Divisions, 12);
  ExpectRange(0, 1);
}

TEST_F(Axis, UnusableManualScalesFallBackToTheAutomaticOne) {
  // The wave spans -1 to 1, so a fallback to the data can be told from the empty axis's 0 to 1.
  axis.AddWave(chart.PlottedWithPoints("V1", {{0, -1}, {1, 1}}), true);
  // Inverted and zero-width ranges.
  for (auto [lo, hi] : {std::pair{1.0, 0.0}, std::pair{0.3, 0.3}}) {
    axis.Configure(false, false, true, 0.1, lo, hi);
    EXPECT_TRUE(axis.AutoMin && axis.AutoMax);
    ExpectRange(-1, 1);
  }
  // A fixed division size of 0 or less.
  for (double size : {0.0, -0.5}) {
    // Only the division size is replaced here; the manual ends win over the wave's -1 to 1.
    Manual(size, 0, 1);
    EXPECT_TRUE(axis.AutoDiv);
    EXPECT_GT(axis.DivSize, 0);
    ExpectRange(0, 1);
  }
  // A stored scale of no height (as a damaged file gives it).
  axis.DivSize = 0;
  EXPECT_TRUE(axis.RepairScale());
  ExpectRange(-1, 1);
  EXPECT_FALSE(axis.RepairScale());
}

TEST_F(Axis, SetScaleTakesTheMaximumFirst) {
  static_assert(!std::is_invocable_v<decltype(&TCellAxis::SetScale), TCellAxis&, std::int32_t, TRangeMin, TRangeMax>);
  axis.SetScale(4, TRangeMax{3}, TRangeMin{-1});
  EXPECT_DOUBLE_EQ(axis.DivSize, 1);
  ExpectRange(-1, 3);
  // The axis has no waves, so automatic means 0 to 1.
  axis.SetScale(0, TRangeMax{3}, TRangeMin{-1});  // no divisions: back to automatic
  ExpectRange(0, 1);
}

TEST_F(Axis, RefitKeepsManualEndsAndRecomputesAutomaticOnes) {
  axis.AddWave(chart.PlottedWithPoints("V1", {{0, 0}, {1, 1}}), true);
  // The minimum is automatic and the maximum fixed at 4, so V2's low point of -2 may move only the
  // lower end.
  axis.Configure(true, false, true, 0, 0, 4);
  ExpectRange(0, 4);
  axis.AddWave(chart.PlottedWithPoints("V2", {{0, -2}, {1, 0}}), true);
  double lo, hi;
  axis.GetRange(lo, hi);
  EXPECT_EQ(hi, 4);
  EXPECT_LE(lo, -2);
}

TEST_F(Axis, RemoveHandsTheWaveBack) {
  TPlottedWave* wave = axis.AddWave(chart.PlottedWithPoints("V1", {{0, 0}, {1, 1}}), true);
  std::unique_ptr<TPlottedWave> removed = axis.RemoveWave(wave);
  EXPECT_EQ(removed.get(), wave);
  EXPECT_TRUE(axis.Waves.empty());
  // A wave the axis no longer holds gives null; removed still keeps the object alive here.
  EXPECT_EQ(axis.RemoveWave(wave), nullptr);
}

TEST_F(Axis, UnitsAndCaptions) {
  auto volts = chart.PlottedWithPoints("V1", {});
  volts->SetYUnitStr("V");
  auto amps = chart.PlottedWithPoints("I1", {});
  amps->SetYUnitStr("A");
  TPlottedWave* v = axis.AddWave(std::move(volts), false);
  auto more = chart.PlottedWithPoints("V2", {});
  more->SetYUnitStr("V");
  axis.AddWave(std::move(more), false);
  EXPECT_EQ(axis.GetUnitsLabel(nullptr), "V");
  EXPECT_EQ(axis.GetCaption(true, nullptr), "V1, V2 (V)");
  axis.SetLabel("Out");
  EXPECT_EQ(axis.GetCaption(true, nullptr), "V1, V2 : Out (V)");
  EXPECT_EQ(axis.GetCaption(false, nullptr), "Out (V)");
  TPlottedWave* a = axis.AddWave(std::move(amps), false);
  // V and A waves now share the axis, so there is no common unit; asking for one wave still gives
  // its own.
  EXPECT_EQ(axis.GetUnitsLabel(nullptr), "");
  EXPECT_EQ(axis.GetUnitsLabel(a), "A");
  v->ComplexFunction = cfMagnitudeDB;
  EXPECT_EQ(axis.GetUnitsLabel(v), "dB");
  axis.AutoUnits = false;
  axis.SetUnits("mA");
  EXPECT_EQ(axis.GetUnitsLabel(a), "mA");
  auto clone = axis.Clone(&cell);
  EXPECT_FALSE(clone->AutoUnits);
  EXPECT_EQ(clone->Units, "mA");
  EXPECT_EQ(clone->Label, "Out");
  ASSERT_EQ(clone->Waves.size(), 3u);
  EXPECT_EQ(clone->Waves[2]->Name, "I1");
  EXPECT_NE(clone->Waves[2].get(), a);
}

}  // namespace
