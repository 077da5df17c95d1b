/*
 * Checks the arithmetic behind chart axes: choosing round divisions, offsetting the scale, writing
 * tick labels with engineering suffixes, and the small numeric helpers. Tables of inputs and
 * expected results drive the scale and label tests, while single calls cover the limits. Label
 * texts depend on the decimal separator, so the label tests hold it at a point while they run.
 * Much of what is pinned down here is the result for degenerate input, such as equal ends, a zero
 * division size or a logarithm of zero.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <type_traits>

#include "framework/DecimalSeparator.h"
#include "waveform/WaveUtils.h"

using namespace korvel;

namespace {

// The first four fields are the arguments of NiceScale, the last three the scale it should choose.
struct NiceCase {
  std::int32_t divisions;
  double minimum, maximum;
  bool even;
  double start, size;
  std::int32_t count;
};
void PrintTo(const NiceCase& c, std::ostream* os) {
  *os << c.divisions << " over " << c.minimum << ".." << c.maximum << (c.even ? " even" : "");
}

class NiceScaleCases : public ::testing::TestWithParam<NiceCase> {};

TEST_P(NiceScaleCases, ChoosesStartSizeAndCount) {
  const NiceCase& c = GetParam();
  const TNiceScale s = NiceScale(c.divisions, c.minimum, c.maximum, c.even);
  // The tolerance grows with the expected value but never falls below the one for 1, so an
  // expected start of 0 still has some room.
  EXPECT_NEAR(s.Start, c.start, 1e-9 * std::max(1.0, std::fabs(c.start)));
  EXPECT_NEAR(s.DivSize, c.size, 1e-12 * std::max(1.0, c.size));
  EXPECT_EQ(s.Count, c.count);
}

// Start plus count times size gives the top of the scale: 4.8 + 4 * 0.1 = 5.2 puts constant data
// at 5 inside a real range, and -2 + 4 * 1 = 2 does the same for 0. For 0..1500 six divisions of
// 250 end exactly on the maximum, though ten were asked for.
INSTANTIATE_TEST_SUITE_P(Cases, NiceScaleCases,
                         ::testing::Values(NiceCase{10, 0, 1, true, 0, 0.1, 10}, NiceCase{10, 5, 5, true, 4.8, 0.1, 4},
                                           NiceCase{10, 5, 5, false, 4.8, 0.1, 4}, NiceCase{4, 0, 0, false, -2, 1, 4},
                                           NiceCase{10, -1, 1, true, -1, 0.25, 8},
                                           NiceCase{10, 0, 1, false, 0, 0.1, 10},
                                           NiceCase{10, 0, 1500, true, 0, 250, 6},  // scaled by a thousand
                                           NiceCase{10, 0, 0.003, false, 0, 0.0005, 6},
                                           NiceCase{10, 1e-3, 2e-3, true, 0.001, 0.0001, 10},
                                           NiceCase{2, 0, 1, true, 0, 0.25, 4}));  // at least 4 divisions

// The ten divisions asked for are a wish: the count may land between 4 and 12.
TEST(NiceScale, CountIsEvenWhenAskedAndBounded) {
  for (double max : {0.7, 1.3, 3.7, 9.1, 13.0, 77.0, 0.011}) {
    const TNiceScale even = NiceScale(10, 0, max, true);
    EXPECT_EQ(even.Count % 2, 0) << max;
    EXPECT_GE(even.Count, 4);
    EXPECT_LE(even.Count, 12);
    EXPECT_GT(even.DivSize, 0);
  }
}

// The span is about 2.9e-25, yet the division size must not collapse to zero.
TEST(NiceScale, TinyEndsStillGiveADivisionSize) {
  const TNiceScale s = NiceScale(10, 1e-26, 3e-25, true);
  EXPECT_GT(s.DivSize, 0);
  EXPECT_GE(s.Count, 4);
}

// The middle of 4.8..5.2 is 5, so centring alone would give -5; the expected -4.9 is one division
// of 0.1 away from it. On -0.4..0 centring would give 0.2, and one division less is 0.1.
TEST(ScaleOffset, ArgumentsComeMaximumFirstAndMustBeNamed) {
  // A swapped pair does not compile.
  static_assert(std::is_invocable_v<decltype(&ScaleOffset), std::int32_t, double, TRangeMax, TRangeMin, double>);
  static_assert(!std::is_invocable_v<decltype(&ScaleOffset), std::int32_t, double, TRangeMin, TRangeMax, double>);
  // Bare numbers are refused too, so a caller has to write which end is which.
  static_assert(!std::is_invocable_v<decltype(&ScaleOffset), std::int32_t, double, double, double, double>);
  // -1..1 in 8 divisions of 0.25 from -1: centred.
  EXPECT_DOUBLE_EQ(ScaleOffset(8, 0.25, TRangeMax{1}, TRangeMin{-1}, -1), 0);
  // Constant data at 5 (4.8 .. 5.2): the top division would stay empty, so the scale moves down.
  EXPECT_DOUBLE_EQ(ScaleOffset(4, 0.1, TRangeMax{5}, TRangeMin{5}, 4.8), -4.9);
  // Data 0..0.3 on a scale from -0.4: the lowest division would stay empty, the scale moves up.
  EXPECT_DOUBLE_EQ(ScaleOffset(4, 0.1, TRangeMax{0.3}, TRangeMin{0.0}, -0.4), 0.1);
  // Swapping the ends changes the answer: the order is not symmetric.
  EXPECT_DOUBLE_EQ(ScaleOffset(8, 0.25, TRangeMax{-1}, TRangeMin{1}, -1), 0.25);
  // With no division size there is nothing to shift by, and the offset is 0.
  EXPECT_EQ(ScaleOffset(8, 0, TRangeMax{1}, TRangeMin{0}, 0), 0);
}

struct LabelCase {
  std::uint8_t mode;
  std::int32_t digits;
  double value, minimum, maximum;
  const char* text;
};
void PrintTo(const LabelCase& c, std::ostream* os) {
  *os << "mode " << int(c.mode) << ", " << c.digits << " digits, tick " << c.value;
}

class AxisLabels : public ::testing::TestWithParam<LabelCase> {
 protected:
  // A fixture member, so the separator is set before each test body runs and lasts until it ends.
  rt::TDecimalSeparatorScope point{'.'};
};

TEST_P(AxisLabels, WritesTicks) {
  const LabelCase& c = GetParam();
  EXPECT_EQ(FormatAxisLabel(c.mode, c.digits, 10, c.value, c.minimum, c.maximum), c.text);
}

// The suffix follows the axis range and not the tick: 0.5 on an axis to 2000 is 0.0005k, written
// as 0.001k. Without a suffix a space takes its place. A zero tick gets a leading space as well,
// and 1e-17 on -1..1 counts as zero. In mode 1 the tick is an exponent, so 2 is written as 100.
INSTANTIATE_TEST_SUITE_P(Cases, AxisLabels,
                         ::testing::Values(LabelCase{0, 3, 1e-17, -1, 1, " 0.000 "},
                                           LabelCase{0, 3, 0, 0, 0.005, " 0.000m"},
                                           LabelCase{0, 3, 0.5, 0, 2000, "0.001k"},  // the axis's suffix
                                           LabelCase{0, 3, -0.25, -1, 1, "-0.250 "},
                                           LabelCase{1, 3, 3, 0, 6, "1.000k"},  // an exponent of 10
                                           LabelCase{1, 3, 2, 0, 3, "100.0 "}));

TEST(AxisLabelDigits, FewDigitsForExactTicksMoreForRepeatingOnes) {
  rt::TDecimalSeparatorScope point('.');
  // 0.25 would need only two decimals but gets 3, as 0.125 does; 0.1234 gets the 4 it needs, and
  // 1/3, which never ends, gets 9.
  EXPECT_EQ(AxisLabelDigits(0, 10, 0.25, 0, 1), 3);
  EXPECT_EQ(AxisLabelDigits(0, 10, 1.0 / 3, 0, 1), 9);
  EXPECT_EQ(AxisLabelDigits(0, 10, 0.125, 0, 1), 3);
  EXPECT_EQ(AxisLabelDigits(0, 10, 0.1234, 0, 1), 4);
}

TEST(EngineeringScale, PicksTheFirstFittingEntry) {
  EXPECT_EQ(EngineeringScale(1500).Suffix, "k");
  EXPECT_EQ(EngineeringScale(1e16).Suffix, "e15");
  EXPECT_EQ(EngineeringScale(2e-24).Suffix, "e-24");
  // Zero has no magnitude to scale by, so its entry carries a multiplier of 0.
  EXPECT_EQ(EngineeringScale(0).Multiplier, 0);
  EXPECT_EQ(EngineeringScale(-5).Suffix, " ");
  // The result is the power of ten itself, not its exponent, and the sign is ignored: 2500 lies
  // above 1000.
  EXPECT_EQ(Log10Floor(-2500), 1000);
  EXPECT_EQ(Log10Floor(1e-25), 0);
}

TEST(NumericHelpers, SaturateAndRoundHalfToEven) {
  EXPECT_EQ(SafeTrunc(-2.7), -2);
  EXPECT_EQ(SafeTrunc(1e300), 2147483647);
  // The lower limit is -2147483647, one above the smallest 32-bit value, so negating a saturated
  // result cannot overflow.
  EXPECT_EQ(SafeTrunc(-1e300), -2147483647);
  EXPECT_EQ(SafeCeil(1.2), 2);
  EXPECT_EQ(SafeCeil(-1e20), -2147483647);
  EXPECT_EQ(SafeCeil(1e20), 2147483647);
  EXPECT_EQ(SafeFloor(-1.2), -2);
  EXPECT_EQ(SafeFloor(3e9), 2147483647);
  // Ties go to the even neighbour, so 2.5 goes down and 3.5 goes up.
  EXPECT_EQ(RoundToInt(2.5), 2);
  EXPECT_EQ(RoundToInt(3.5), 4);
  EXPECT_EQ(RoundToInt(-2.5), -2);
  EXPECT_EQ(RoundToInt(2.51), 3);
  EXPECT_EQ(FloorOrSelf(-1.5), -2);
  EXPECT_TRUE(std::isinf(FloorOrSelf(INFINITY)));
  // A span this close to zero is replaced by 1, which keeps it usable as a divisor.
  EXPECT_EQ(NonZeroSpan(1e-22), 1);
  EXPECT_EQ(NonZeroSpan(0.5), 0.5);
  EXPECT_EQ(ClampValue(5, 0, 1), 1);
  EXPECT_EQ(ClampValue(-5, 0, 1), 0);
  // The upper bound is passed first here, and both ends belong to the range.
  EXPECT_TRUE(InRange(0.5, 1, 0));
  EXPECT_TRUE(InRange(1, 1, 0));
  EXPECT_FALSE(InRange(1.01, 1, 0));
  EXPECT_TRUE(InRangeInt(3, 5, 3));
  EXPECT_TRUE(PointInBox(10, 20, 10, 0, 30, 20));  // on the border
  EXPECT_FALSE(PointInBox(9, 20, 10, 0, 30, 20));
  EXPECT_EQ(MakeNormalRect(5, 1, 2, 7), (TRect{2, 1, 5, 7}));
  EXPECT_EQ(LineYAtX(0, 0, 3, 0.5), 2);  // 1.5 rounds to 2
  EXPECT_EQ(LineYAtX(0, 0, 5, 0.5), 2);  // 2.5 rounds to 2
  // A slope of 0 never reaches the height 10, so the line's own x comes back instead of a division
  // by zero.
  EXPECT_EQ(LineXAtY(7, 0, 10, 0), 7);
  EXPECT_EQ(LineXAtY(0, 0, 10, 2), 5);
  // Mode 0 returns the value as it is, mode 1 raises the base to it (2 to the 3rd is 8), and mode
  // 2 gives 0.
  EXPECT_EQ(InverseAxisScale(0, 10, 3), 3);
  EXPECT_DOUBLE_EQ(InverseAxisScale(1, 2, 3), 8);
  EXPECT_EQ(InverseAxisScale(2, 10, 3), 0);
  // The exponent is capped at 200.
  EXPECT_DOUBLE_EQ(PowerOfTen(300), 1e200);
  // A logarithm that does not exist is reported as 1, here and for the negative argument below.
  EXPECT_EQ(SafeLog10(0), 1);
  EXPECT_EQ(SafeLogN(10, -5), 1);
  EXPECT_DOUBLE_EQ(SafeLogN(2, 8), 3);
  EXPECT_TRUE(IsLetterChar('q') && IsUpperChar('Q') && IsLowerChar('q') && IsDigitChar('7'));
  // Bytes above the ASCII range are not letters, whether char is signed or not.
  EXPECT_FALSE(IsLetterChar('\xe9') || IsDigitChar('a'));
}

}  // namespace
