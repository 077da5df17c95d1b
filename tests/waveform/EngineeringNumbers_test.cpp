/*
 * Checks the conversion of numbers to text with engineering suffixes and back again. Formatting
 * takes the scale from a reference value, which may differ from the value written; parsing removes
 * a trailing suffix and multiplies by it. Both depend on a decimal separator that is shared by the
 * whole program, so tests that rely on it set it through a scope object that puts the old one
 * back. The final test compares many formatted numbers with the standard library's exact
 * conversion.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <charconv>
#include <cmath>
#include <random>

#include "framework/DecimalSeparator.h"
#include "platform/Locale.h"
#include "platform/Text.h"
#include "waveform/WaveUtils.h"

using namespace korvel;

namespace {

// The reference alone chooses the suffix: 5 beside a reference of 2000 is written as 0.005k.
struct FormatCase {
  std::int32_t digits;
  double value;
  double reference;
  const char* text;
};
// GoogleTest finds this by argument lookup and uses it to name the case in its messages instead of
// dumping the bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.digits << " digits, " << c.value << " by " << c.reference << " -> \"" << c.text << "\"";
}

class EngineeringFormat : public ::testing::TestWithParam<FormatCase> {
 protected:
  // Held as a member, so it covers the whole test body and ends with the fixture, whatever
  // separator the user has.
  rt::TDecimalSeparatorScope point{'.'};
};

TEST_P(EngineeringFormat, WritesTheSuffixOfTheReference) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatEngineeringScaled(c.digits, c.value, c.reference), c.text);
}

// With three digits, 2.500 has three decimals, 12.50 two and 500.0 one, so the number keeps its
// width. A blank stands where a suffix would be. The scale is chosen before rounding: 999.96 stays
// unscaled and becomes 1000.0, not 1.000k.
INSTANTIATE_TEST_SUITE_P(Cases, EngineeringFormat,
                         ::testing::Values(FormatCase{3, 1500, 1500, "1.500k"}, FormatCase{3, 12.5, 12.5, "12.50 "},
                                           FormatCase{3, 0.5, 0.5, "500.0m"}, FormatCase{3, -0.002, -0.002, "-2.000m"},
                                           FormatCase{3, 0, 0, "0.000 "}, FormatCase{3, 5, 2000, "0.005k"},
                                           FormatCase{3, 1e-25, 1e-25, "0.000 "},     // below the last scale
                                           FormatCase{3, 999.96, 999.96, "1000.0 "},  // the field overflows
                                           FormatCase{3, 1.5, 1.5, "1.500 "},         // field of digits + 2
                                           FormatCase{0, 5, 5, " 5 "},                // right-aligned in digits + 2
                                           FormatCase{3, 2, 2, "2.000 "}, FormatCase{4, 2.5e20, 2.5e20, "2.5000e20"},
                                           FormatCase{4, -2.5e20, -2.5e20, "-2.5000e20"},
                                           FormatCase{4, 1e100, 1e100, "1.0000e100"},  // three exponent digits stay
                                           FormatCase{4, 3e18, 3e18, "3.0000e18"},
                                           FormatCase{4, 0.5, 1e20, "5.0000E-001"},  // below 1 beside a huge reference
                                           FormatCase{3, 2.5e15, 2.5e15, "2.500e15"},
                                           FormatCase{3, 3.3e-20, 3.3e-20, "33.00e-21"},
                                           FormatCase{3, 0.0025, 0.0025, "2.500m"}, FormatCase{3, 1e6, 1e6, "1.000M"}));

TEST(EngineeringFormatSeparator, UsesTheCurrentSeparatorNotTheLocale) {
  rt::TDecimalSeparatorScope comma(',');
  EXPECT_EQ(FormatEngineering(1500), "1,500k");
  EXPECT_EQ(FormatEngineeringDigits(4, 2.5e20), "2,5000e20");
  EXPECT_EQ(FormatAxisLabel(0, 3, 10, 0, -1, 1), " 0,000 ");
  double v = 0;
  EXPECT_TRUE(TryParseEngineering("1,5k", v));
  EXPECT_DOUBLE_EQ(v, 1500);
  // While the comma is the separator, a point makes the text invalid.
  EXPECT_FALSE(TryParseEngineering("1.5k", v));
  // Files are read with "." whatever the separator.
  ParseFloatText("1.5E-3", v);
  EXPECT_DOUBLE_EQ(v, 1.5e-3);
}

TEST(DecimalSeparator, StartsFromTheUsersAndCanGoBackToIt) {
  halvane::platform::setUserDecimalSeparatorForTesting(',');
  // Zero is no separator but a request for the user's own, here the comma set above.
  rt::SetDecimalSeparator(0);
  EXPECT_EQ(rt::DecimalSeparator(), ',');
  rt::SetDecimalSeparator('.');
  EXPECT_EQ(rt::DecimalSeparator(), '.');
  // Takes the override back, so that later tests see the real user setting.
  halvane::platform::setUserDecimalSeparatorForTesting(0);
}

TEST(DecimalSeparator, ScopeRestoresThePreviousSeparator) {
  rt::SetDecimalSeparator('.');
  {
    rt::TDecimalSeparatorScope comma(',');
    EXPECT_EQ(rt::DecimalSeparator(), ',');
  }
  EXPECT_EQ(rt::DecimalSeparator(), '.');
}

struct ParseCase {
  const char* text;
  bool ok;
  double value;
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << "\"" << c.text << "\""; }

class EngineeringParse : public ::testing::TestWithParam<ParseCase> {
 protected:
  rt::TDecimalSeparatorScope point{'.'};
};

TEST_P(EngineeringParse, ReadsTheTrailingSuffixOnly) {
  const ParseCase& c = GetParam();
  // Starts at a value no case expects, so that the zero written on failure can be told from an
  // untouched variable.
  double value = -1;
  EXPECT_EQ(TryParseEngineering(c.text, value), c.ok) << c.text;
  if (c.ok) {
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    EXPECT_DOUBLE_EQ(ParseEngineering(c.text), c.value) << c.text;
  } else {
    EXPECT_EQ(value, 0);
    // Empty text is left out because the two forms differ there: TryParseEngineering refuses it,
    // while ParseEngineering returns 0 without throwing.
    if (*c.text) {
      EXPECT_THROW(ParseEngineering(c.text), EConvertError) << c.text;
    }
  }
}

// Case matters for M and m, but not for k. A letter that is no suffix, as in 5V, is dropped
// without scaling, and so is the e of 1e. A text ending in a digit has no suffix to remove, so
// 1.5e3 is read with its exponent.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineeringParse,
    ::testing::Values(ParseCase{"10k", true, 10000}, ParseCase{"10K", true, 10000}, ParseCase{"3M", true, 3e6},
                      ParseCase{"3m", true, 0.003}, ParseCase{"5V", true, 5}, ParseCase{"2u", true, 2e-6},
                      ParseCase{"1.5G", true, 1.5e9}, ParseCase{"-4n", true, -4e-9}, ParseCase{"7p", true, 7e-12},
                      ParseCase{"7f", true, 7e-15}, ParseCase{"2t", true, 2e12}, ParseCase{"1.5e3", true, 1500},
                      ParseCase{" 12.50 ", true, 12.5},  // blanks of formatted text
                      ParseCase{"+3", true, 3}, ParseCase{".5", true, 0.5},
                      ParseCase{"1meg", false, 0},  // g is giga, "1me" is no number
                      ParseCase{"k", false, 0}, ParseCase{"", false, 0}, ParseCase{"1..2", false, 0},
                      ParseCase{"inf", false, 0}, ParseCase{"0x10", false, 0}, ParseCase{"1e", true, 1}));

TEST(EngineeringParseEmpty, EmptyTextIsZeroForTheThrowingForm) { EXPECT_EQ(ParseEngineering(""), 0); }

// Six digits leave a relative rounding error of at most about 5e-7, well inside the tolerance of
// 1e-5. For 7.0 the text ends in a blank, which the parser has to accept.
TEST(EngineeringRoundTrip, FormattedTextReadsBackAtItsPrecision) {
  rt::TDecimalSeparatorScope point('.');
  for (double v : {1.234e-13, -4.56e-7, 0.0123, 7.0, 12345.0, 9.87e11, 2.5e14}) {
    const double back = ParseEngineering(FormatEngineeringDigits(6, v));
    EXPECT_NEAR(back, v, std::fabs(v) * 1e-5) << v;
  }
}

// The blank separates number and unit only where no suffix or blank does so already. The single
// character 1 gets none although it is a digit.
TEST(AddUnitSuffix, BlankOnlyAfterADigit) {
  EXPECT_EQ(AddUnitSuffix("1.000k", "V"), "1.000kV");
  EXPECT_EQ(AddUnitSuffix("1.000", "V"), "1.000 V");
  EXPECT_EQ(AddUnitSuffix("1", "V"), "1V");
  EXPECT_EQ(AddUnitSuffix("1.000 ", "V"), "1.000 V");
}

}  // namespace

namespace {

// The number part of a formatted value against the exact fixed conversion of the same value,
// over many values and every precision, ties of the shortest digits included.
TEST(EngineeringFormatPrecision, AgreesWithExactFixedConversion) {
  rt::TDecimalSeparatorScope point('.');
  // A fixed seed, so a failure can be repeated.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<double> values = {0.0025, 0.125, 2.5, 999.9995, 9.9995, 0.0005, 1.0005, 99.95, 0.5};
  // Powers of ten between 1 and 1000, with every third value moved down to between 0.001 and 1.
  for (int i = 0; i < 20000; ++i) values.push_back(std::pow(10.0, 3 * unit(random)) * (i % 3 ? 1 : 0.001));
  // Values up to 100 with four decimals. One like 1.0005 looks like a tie at three decimals, but
  // the stored double lies slightly beside it, and that decides the rounding.
  for (int i = 0; i < 2000; ++i) values.push_back(std::round(unit(random) * 1e6) / 1e4);  // many ties
  for (double v : values)
    for (std::int32_t digits = 1; digits <= 9; ++digits) {
      // A reference of 1 means no scaling, so the text holds the value itself.
      const std::string text = FormatEngineeringScaled(digits, v, 1);
      // Each integer digit after the first costs one decimal. One digit at 100 or more would give
      // -1, hence the lower limit of 0.
      const int decimals = std::max(0, v >= 100 ? digits - 2 : v >= 10 ? digits - 1 : digits);
      char exact[64];
      // to_chars writes a point in any locale and no terminating zero, so the end pointer has to
      // delimit the text.
      const char* end = std::to_chars(exact, exact + sizeof exact, v, std::chars_format::fixed, decimals).ptr;
      // Trimming removes the padding and the blank in the suffix place. ASSERT stops at the first
      // difference, as there are nearly 200000 comparisons.
      ASSERT_EQ(std::string(halvane::text::trim(text)), std::string(static_cast<const char*>(exact), end))
          << v << " " << digits;
    }
}

}  // namespace
