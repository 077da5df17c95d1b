/*
 * Checks measurements on waves built from short point lists whose results can be worked out by
 * hand: extremes, base and top levels, edge times, level crossings and the spectrum. The searches
 * return whether they succeeded and write their results through reference arguments, so the tests
 * assert the return value before reading them. Extremes, levels and the rise and fall pair are
 * sought inside a box given by its low and high corners.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "TestChart.h"

using namespace korvel;

namespace {

// The pointer belongs with the chart passed in, so the chart must live as long as the wave is
// used.
TSourceWave* waveOf(TTestChart& chart, const std::vector<std::pair<double, double>>& points) {
  TSourceWave* w = chart.AddSource("W");
  for (auto [x, y] : points) w->AddPoint(x, 0, y, 0);
  return w;
}

const TCorner kAllLow{-1e30, -1e30};
const TCorner kAllHigh{1e30, 1e30};

TEST(Measurements, MinimumAndMaximumTakeTheFirstOfEqualValues) {
  // In the first case -1 occurs at x = 1 and x = 2, and x = 1 is expected. All its values are
  // negative, so a maximum search starting from 0 would find nothing.
  const std::vector<std::pair<std::vector<std::pair<double, double>>, std::pair<TCorner, TCorner>>> cases = {
      {{{0, -3}, {1, -1}, {2, -1}, {3, -2}}, {{0, -3}, {1, -1}}},
      {{{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {0, 0}}},
      {{{0, 5}, {1, 2}, {2, 2}, {3, 7}}, {{1, 2}, {3, 7}}},
  };
  for (const auto& [points, expected] : cases) {
    TTestChart chart;
    TSourceWave* w = waveOf(chart, points);
    TCorner lowest, highest;
    ASSERT_TRUE(w->FindMinimum(kAllLow, kAllHigh, lowest));
    ASSERT_TRUE(w->FindMaximum(kAllLow, kAllHigh, highest));
    EXPECT_EQ(lowest.X, expected.first.X);
    EXPECT_EQ(lowest.Y, expected.first.Y);
    EXPECT_EQ(highest.X, expected.second.X);
    EXPECT_EQ(highest.Y, expected.second.Y);
  }
  TTestChart chart;
  TSourceWave* w = waveOf(chart, {{0, 1}, {5, 9}});
  TCorner p;
  // The line from (0, 1) to (5, 9) crosses the box, but only stored points count and both lie
  // outside.
  EXPECT_FALSE(w->FindMaximum({1, -100}, {4, 100}, p));  // no point inside the box
}

std::vector<std::pair<double, double>> squareWave(double low, double high) {
  std::vector<std::pair<double, double>> points;
  // Integer division makes ten points low, then ten high, and so on, 50 of each level in all.
  for (int i = 0; i < 100; ++i) points.push_back({i, (i / 10) % 2 ? high : low});
  return points;
}

TEST(Measurements, TopAndBaseOfTwoLevelSignals) {
  // The base is not simply the lower level: with 0 and -5 the base is 0 and the top is -5.
  const std::tuple<double, double, double, double> cases[] = {{0, 5, 0, 5}, {0, -5, 0, -5}, {1, 3, 1, 3}};
  for (const auto& [low, high, base, top] : cases) {
    TTestChart chart;
    TSourceWave* w = waveOf(chart, squareWave(low, high));
    double b = 0, t = 0;
    ASSERT_TRUE(w->MeasureTopBase(kAllLow, kAllHigh, b, t)) << low << " " << high;
    EXPECT_DOUBLE_EQ(b, base);
    EXPECT_DOUBLE_EQ(t, top);
  }
  TTestChart chart;
  double b, t;
  EXPECT_FALSE(waveOf(chart, {{0, 2}, {1, 2}})->MeasureTopBase(kAllLow, kAllHigh, b, t));  // flat
}

TEST(Measurements, RiseAndFallTimes) {
  // Flat at 0 up to x = 1, then rising to 1 at x = 2. The 10% and 90% levels are met at 1.1 and
  // 1.9, so the rise takes 0.8.
  std::vector<std::pair<double, double>> ramp;
  for (int i = 0; i <= 40; ++i) ramp.push_back({i * 0.1, i < 10 ? 0 : i > 20 ? 1 : (i - 10) * 0.1});
  TTestChart chart;
  TSourceWave* rising = waveOf(chart, ramp);
  TCorner p90, p50, p10;
  ASSERT_TRUE(rising->FindRiseEdge(p90, p50, p10, 0, 1, 0, 4));
  EXPECT_NEAR(p90.X - p10.X, 0.8, 1e-6);
  EXPECT_NEAR(p50.X, 1.5, 1e-6);
  double rise = 0, fall = 0;
  EXPECT_FALSE(rising->MeasureRiseFall({0, -1}, {4, 2}, rise, fall));  // one edge only fails as a whole

  // Rises from x = 1 to 2 and falls from 4 to 6. The fall is half as steep, so it takes 1.6
  // instead of 0.8.
  std::vector<std::pair<double, double>> pulse;
  for (int i = 0; i <= 70; ++i)
    pulse.push_back({i * 0.1, i < 10 ? 0 : i <= 20 ? (i - 10) * 0.1 : i < 40 ? 1 : i <= 60 ? 1 - (i - 40) * 0.05 : 0});
  TTestChart chart2;
  ASSERT_TRUE(waveOf(chart2, pulse)->MeasureRiseFall({0, -1}, {7, 2}, rise, fall));
  EXPECT_NEAR(rise, 0.8, 1e-6);
  EXPECT_NEAR(fall, 1.6, 1e-6);
}

TEST(Measurements, ACrossingOnTheLastPointTakesItsX) {
  TTestChart chart;
  // The wave only touches level 1 at its very end and never passes below it.
  TSourceWave* w = waveOf(chart, {{0, 2}, {1, 2}, {2, 1}});
  TLevelCrossing first, last;
  ASSERT_TRUE(w->FindLevelCrossings(1, first, last));
  EXPECT_EQ(first.Index, 2);
  EXPECT_EQ(first.X, 2);
}

TEST(Spectrum, ConstantAndCosine) {
  TTestChart chart;
  TSourceWave* constant = waveOf(chart, {{0, 2}, {1, 2}});
  TSourceWave spectrum(&chart, "FFT", false, false);
  constant->ComputeFFT(spectrum);
  ASSERT_EQ(spectrum.Points.Count(), 64);
  // The constant shows up in bin 0 with its own value, 2, not as a sum over the samples. Two
  // points are enough, as the values between them are filled in.
  EXPECT_NEAR(spectrum.GetY(spectrum.Points[0]), 2, 1e-5);
  for (int k = 1; k < 64; ++k) EXPECT_NEAR(spectrum.GetY(spectrum.Points[k]), 0, 1e-5) << k;

  // 8 whole periods over 128 samples of 1 ms: the tone sits in bin 8, at 62.5 Hz.
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < 1280; ++i) {
    const double x = i * 0.1e-3;
    points.push_back({x, std::cos(2 * std::numbers::pi * 8 * x / 0.128)});
  }
  TSourceWave* cosine = waveOf(chart, points);
  TSourceWave tone(&chart, "FFT", false, false);
  cosine->ComputeFFT(tone);
  int peak = 0;
  for (int k = 1; k < 64; ++k)
    if (tone.GetY(tone.Points[k]) > tone.GetY(tone.Points[peak])) peak = k;
  EXPECT_EQ(peak, 8);
  // The points end at 0.1279 s, not 0.128 s, so the expected frequency is 62.5 * 0.1279 / 0.128,
  // about 62.45 Hz.
  EXPECT_NEAR(tone.GetX(tone.Points[8]), 8 / 0.128 * (0.1279 / 0.128), 0.1);
  // The cosine has amplitude 1, and its bin shows nearly all of it, not the half that a two-sided
  // spectrum would give.
  EXPECT_GT(tone.GetY(tone.Points[8]), 0.9);
}

}  // namespace
