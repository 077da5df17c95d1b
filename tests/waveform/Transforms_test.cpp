/*
 * Checks the conversions applied to complex values (unwrapped phase, magnitude, decibels, group
 * delay), together with colours, document defaults, name sorting and the colour dialog. The phase
 * functions take a previous phase and return the equivalent angle nearest to it, and the tests
 * feed them points on the unit circle. Group delay needs neighbouring points, so those tests build
 * waves in a TTestChart. The dialog tests depend on rt::Client: a FakeHost installs itself there
 * and supplies the answer text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <type_traits>

#include "FakeHost.h"
#include "TestChart.h"
#include "waveform/WaveUtils.h"

using namespace korvel;

namespace {

constexpr double kPi = std::numbers::pi;

// The previous phase is in radians even when the function under test returns degrees.
double AtDegrees(double degrees, double (*unwrap)(double, TImagPart, TRealPart), double previousRad) {
  const double r = degrees * kPi / 180;
  return unwrap(previousRad, TImagPart{std::sin(r)}, TRealPart{std::cos(r)});
}

TEST(PhaseUnwrapping, ShiftsByWholeTurnsTowardThePreviousPhase) {
  // 3.0 rad is about 172 degrees. From there -170 is 342 degrees away, but one turn up, at 190,
  // only 18.
  EXPECT_NEAR(AtDegrees(-170, UnwrapPhaseDeg, 3.0), 190, 1e-9);
  EXPECT_NEAR(AtDegrees(-170, UnwrapPhaseDeg, 0.0), -170, 1e-9);
  // 0.5 + 6.283 = 6.783 is the candidate closest to 7.
  EXPECT_NEAR(UnwrapPhaseRad(7.0, TImagPart{std::sin(0.5)}, TRealPart{std::cos(0.5)}), 0.5 + 2 * kPi, 1e-12);
  // Against 0 the candidate one turn up lies more than half a turn away: no shift.
  EXPECT_NEAR(UnwrapPhaseRad(0, TImagPart{-0.01}, TRealPart{-1}), std::atan2(-0.01, -1), 1e-12);
  // Many turns away still lands next to the previous phase.
  EXPECT_NEAR(AtDegrees(10, UnwrapPhaseDeg, 100 * 2 * kPi), 36010, 1e-6);
}

TEST(PhaseUnwrapping, ImaginaryPartComesFirstAndMustBeNamed) {
  static_assert(!std::is_invocable_v<decltype(&UnwrapPhaseDeg), double, TRealPart, TImagPart>);
  // Plain doubles do not convert to the named types, so an unnamed pair cannot slip through in
  // either order.
  static_assert(!std::is_invocable_v<decltype(&UnwrapPhaseDeg), double, double, double>);
  static_assert(!std::is_invocable_v<decltype(&ScaledComplexValue), std::uint8_t, std::uint8_t, std::int32_t, TRealPart,
                                     TImagPart>);
  // (re 0, im 1) is +90 degrees; the swapped reading would be 0.
  EXPECT_NEAR(UnwrapPhaseDeg(0, TImagPart{1}, TRealPart{0}), 90, 1e-12);
  // The named wrappers keep the two parts apart: each function picks its own, although the
  // imaginary part is passed first.
  EXPECT_EQ(ScaledComplexValue(cfImaginary, 0, 10, TImagPart{2}, TRealPart{7}), 2.0f);
  EXPECT_EQ(ScaledComplexValue(cfReal, 0, 10, TImagPart{2}, TRealPart{7}), 7.0f);
}

TEST(PhaseTurns, CountsTheTurnAnAngleLiesIn) {
  // A turn excludes its lower end and includes its upper one: turn 0 runs from just above -180 to
  // 180, turn 1 from just above 180 to 540.
  EXPECT_EQ(PhaseTurns(180), 0);
  EXPECT_EQ(PhaseTurns(180.001), 1);
  EXPECT_EQ(PhaseTurns(-180), -1);
  EXPECT_EQ(PhaseTurns(-179), 0);
  EXPECT_EQ(PhaseTurns(540), 1);
  // An angle that is not a number counts as turn 0, so it adds no offset.
  EXPECT_EQ(PhaseTurns(NAN), 0);
}

TEST(ComplexValues, MagnitudeDecibelsAndLogScale) {
  EXPECT_DOUBLE_EQ(Magnitude(TRealPart{3}, TImagPart{4}), 5);
  // Zero has no finite decibel value, so a fixed floor stands in for minus infinity.
  EXPECT_DOUBLE_EQ(MagnitudeDB(TRealPart{0}, TImagPart{0}), -999.9);
  EXPECT_DOUBLE_EQ(MagnitudeDB(TRealPart{0.1}, TImagPart{0}), -20);
  EXPECT_FLOAT_EQ(ScaledComplexValue(cfReal, 1, 10, TImagPart{0}, TRealPart{1000}), 3.0f);
  // On the logarithmic scale a value of zero or less has no logarithm and becomes 1, as SafeLog10
  // returns.
  EXPECT_FLOAT_EQ(ScaledComplexValue(cfReal, 1, 10, TImagPart{0}, TRealPart{-5}), 1.0f);
  EXPECT_FLOAT_EQ(ScaledComplexValue(cfMagnitude, 0, 10, TImagPart{4}, TRealPart{3}), 5.0f);
  EXPECT_FLOAT_EQ(ScaledComplexValue(cfMagnitudeDB, 0, 10, TImagPart{0}, TRealPart{10}), 20.0f);
  // A single point gives 0 for the phase function, though 1 + 1j lies at 45 degrees; this call
  // takes no previous phase to unwrap against.
  EXPECT_EQ(ScaledComplexValue(cfPhaseDeg, 0, 10, TImagPart{1}, TRealPart{1}), 0.0f);
  EXPECT_EQ(ScaledComplexValue(cfReal, 2, 10, TImagPart{0}, TRealPart{5}), 0.0f);
}

TEST(ComplexUnitLabel, FollowsTheFunction) {
  EXPECT_EQ(ComplexUnitLabel("V", 3), "dB");
  EXPECT_EQ(ComplexUnitLabel("V", 2), "V");
  EXPECT_EQ(ComplexUnitLabel("V", 0), "V");
  EXPECT_EQ(ComplexUnitLabel("V", 1), "j");
  EXPECT_EQ(ComplexUnitLabel("V", 4), "Deg");
  EXPECT_EQ(ComplexUnitLabel("V", 5), "Rad");
  EXPECT_EQ(ComplexUnitLabel("V", 6), "s");
  // A number past the known functions gets an empty label instead of the wave's own unit.
  EXPECT_EQ(ComplexUnitLabel("V", 7), "");
}

// A complex wave of a pure delay: phase -360 f tau degrees.
TEST(GroupDelay, IsTheNegativeSlopeOfThePhaseInTurns) {
  TTestChart chart;
  TSourceWave* wave = chart.AddSource("H", true);
  const double tau = 1e-3;
  for (int i = 0; i < 50; ++i) {
    const double f = 10.0 * i;
    // Each step of 10 in f turns the phase by 3.6 degrees, or 0.01 turn, and 0.01 / 10 gives back
    // tau. The last point lies at -176.4 degrees, so the phase never wraps here.
    wave->AddPoint(f, 0, std::cos(-2 * kPi * f * tau), std::sin(-2 * kPi * f * tau));
  }
  // The first and last points have a neighbour on one side only, and must still give the same
  // delay.
  for (int i : {0, 1, 10, 49}) EXPECT_NEAR(GroupDelay(*wave, i), tau, 1e-6) << i;
  TTestChart empty;
  TSourceWave* one = empty.AddSource("H", true);
  one->AddPoint(1, 0, 1, 0);
  // One point has no slope, so the delay is 0.
  EXPECT_EQ(GroupDelay(*one, 0), 0);
}

TEST(GroupDelay, AnInvertingResponseShowsNoSpikeAtItsStart) {
  TTestChart chart;
  TSourceWave* wave = chart.AddSource("H", true);
  // -1 with a small lagging phase: the first point sits at 180 degrees.
  for (int i = 0; i < 4; ++i) wave->AddPoint(i, 0, -std::cos(0.01 * i), -std::sin(0.01 * i));
  // Point 2 lies away from the start and serves as the reference. The phase moves 0.01 rad per
  // step, a delay of about 0.0016 in size, so a false whole turn in the first step would stand out
  // by hundreds of times.
  const double steady = GroupDelay(*wave, 2);
  EXPECT_NEAR(GroupDelay(*wave, 0), steady, 1e-6);
  EXPECT_NEAR(GroupDelay(*wave, 1), steady, 1e-6);
}

TEST(Colours, PalettesFollowTheBackground) {
  EXPECT_EQ(PaletteColor(16, 0xE8FFFF), 0xFF0000);
  EXPECT_EQ(PaletteColor(0, 0x000000), 0xAA77FF);
  EXPECT_EQ(PaletteColor(14, 0x000000), 0x00CC00);
  EXPECT_EQ(PaletteColor(3, 0xFFFFFF), 0x770077);
  // The limit is per channel: 0x87 in all three is still dark, while a single channel at 0x88 is
  // enough to make the colour light.
  EXPECT_TRUE(IsDarkColor(0x878787));
  EXPECT_FALSE(IsDarkColor(0x880000));  // blue channel 0x88
  EXPECT_FALSE(IsDarkColor(0x000088));
}

TEST(Colours, LightenAndDarkenEachChannel) {
  // -1 is passed through unchanged, not split into channels.
  EXPECT_EQ(LightenColor(-1), -1);
  EXPECT_EQ(DarkenColor(-1), -1);
  EXPECT_EQ(LightenColor(0x000000), 0x101010);
  EXPECT_EQ(LightenColor(0xFF8000), 0xFFB510);      // 0 -> 16, 128 -> 181, 255 stays
  EXPECT_EQ(DarkenColor(0xFF8000), 0xFD4000);       // 0 stays, 128 -> 64, 255 -> 253
  EXPECT_EQ(DarkenColor(0x7F000000 | 0x80), 0x40);  // the byte above blue is dropped
}

TEST(DocumentDefaults, InitSetsTheBuiltInOptions) {
  // Give two fields other values first, so that the checks below see InitDocumentDefaults set
  // them. The object is global and stays changed after the test.
  DocumentDefaults.BackgroundColor = 0;
  DocumentDefaults.PlotsVisible = 3;
  InitDocumentDefaults();
  EXPECT_EQ(DocumentDefaults.BackgroundColor, 0xE8FFFF);
  EXPECT_EQ(DocumentDefaults.GridColor, 0x999999);
  EXPECT_EQ(DocumentDefaults.ForegroundColor, 0);
  EXPECT_EQ(DocumentDefaults.PlotsVisible, -1);
  EXPECT_TRUE(DocumentDefaults.ShowChartTitle && DocumentDefaults.ShowPlotTitle && DocumentDefaults.ShowAxisLabels);
  EXPECT_FALSE(DocumentDefaults.BoldWaves || DocumentDefaults.ShowDataPoints || DocumentDefaults.ShowWaveSymbols);
}

TEST(CompareLongestFirst, LongerNamesFirstThenCollation) {
  std::vector<std::string> names = {"V1", "V10", "V2"};
  // The arguments are positions in the list, not names: V10 at 1 is longer than V1 at 0, so it
  // sorts first.
  EXPECT_EQ(CompareLongestFirst(names, 1, 0), -1);
  EXPECT_EQ(CompareLongestFirst(names, 0, 1), 1);
  EXPECT_EQ(CompareLongestFirst(names, 0, 0), 0);
  SortLongestFirst(names);
  EXPECT_EQ(names, (std::vector<std::string>{"V10", "V1", "V2"}));
}

TEST(ShowColorDialog, WithoutAHostTheColourStays) {
  TColor color = 0x123456;
  EXPECT_FALSE(ShowColorDialog(color));
  EXPECT_EQ(color, 0x123456);
}

TEST(ShowColorDialog, TakesTheColourTheHostAnswers) {
  struct Case {
    const char* answer;
    bool chosen;
    TColor color;
  };
  // "True" is accepted in mixed case. The colour changes only if the result is true and the colour
  // is a readable number; a missing or malformed one counts as not chosen.
  for (const Case& c : {Case{"Result=True|Color=255", true, 255}, Case{"Result=FALSE|Color=255", false, 0x123456},
                        Case{"Result=TRUE", false, 0x123456}, Case{"Result=TRUE|Color=red", false, 0x123456},
                        Case{"", false, 0x123456}}) {
    // A new host for each case, so its list of processes starts empty and must hold exactly one
    // entry.
    FakeHost host;
    host.answer = c.answer;
    TColor color = 0x123456;
    EXPECT_EQ(ShowColorDialog(color), c.chosen) << c.answer;
    EXPECT_EQ(color, c.color) << c.answer;
    ASSERT_EQ(host.processes.size(), 1u);
    EXPECT_EQ(host.processes[0].first, "Client:RunCommonDialog");
    // 1193046 is 0x123456 in decimal: the current colour is sent along as the dialog's starting
    // value.
    EXPECT_EQ(host.processes[0].second, "Dialog = Color | Color = 1193046");
  }
}

}  // namespace
