/*
 * Checks how SPICE numbers are written, read and recognised, and how a model's defining line is
 * found in a library text. Most tests run a table of inputs through one function. Formatting and
 * parsing deal with scale suffixes and the decimal separator, while the model tests go from
 * matching a single line to searching a whole file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "models/Rt_Drevan.h"
#include "platform/Locale.h"

using namespace drevan;

TEST(SpiceNumbers, FormatsWithScaleSuffixAndFourDigits) {
  // Rounding to four digits can move a value up to the next suffix: 999.4 stays as it is, but
  // 999.5 becomes 1.000k. From 1e15 upwards and below 1p an exponent replaces the suffix, and
  // 1e-30 is written as zero.
  const std::vector<std::pair<double, std::string>> cases = {
      {1500, "1.500k"},          {47, "47.00"},        {2.2e-7, "220.0n"},   {0.9996, "1.000"},  {999.4, "999.4"},
      {999.5, "1.000k"},         {-0.0022, "-2.200m"}, {1e-30, "0.000"},     {0, "0.000"},       {4.7e6, "4.700meg"},
      {999499, "999.5k"},        {2.5e9, "2.500g"},    {1e12, "1.000t"},     {3e15, "3.000e15"}, {1e18, "1.000e18"},
      {1.5e-15, "1.500e-15"},    {2e-24, "2.000e-24"}, {1.5e22, "1.5E+022"}, {1e22, "1E+022"},   {-3.3e-6, "-3.300u"},
      {9.9949e-13, "999.5e-15"}, {100, "100.0"},       {10, "10.00"},        {1e-12, "1.000p"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(FormatSpiceNumber(value, '.'), expected) << value;
  EXPECT_EQ(FormatSpiceNumber(-HUGE_VAL, '.'), "-inf");
  EXPECT_EQ(FormatSpiceNumber(NAN, '.'), "nan");
}

TEST(SpiceNumbers, ShownNumbersUseTheUserSeparatorStoredOnesAPoint) {
  halvane::platform::setUserDecimalSeparatorForTesting(',');
  EXPECT_EQ(FormatSpiceNumber(1500), "1,500k");
  EXPECT_EQ(NormaliseSpiceNumber("1000"), "1,000k");
  EXPECT_EQ(FormatSpiceNumberForStorage(1500), "1.500k");
  halvane::platform::setUserDecimalSeparatorForTesting('.');
  EXPECT_EQ(NormaliseSpiceNumber("1000"), "1.000k");
  // Empty text stays empty and does not turn into 0.000.
  EXPECT_EQ(NormaliseSpiceNumber(""), "");
  // The separator would outlast this test, so the forced one is replaced at the end.
  halvane::platform::setUserDecimalSeparatorForTesting(0);
}

TEST(SpiceNumbers, ParsesSuffixesSignsAndUnits) {
  // Reading stops at the first character that does not fit: "1.5 k" gives 1.5 and "abc" gives 0. M
  // means milli in either case unless it begins MEG, so 10Mohm is 0.01. An exponent and a suffix
  // multiply, which makes 1e3k a million.
  const std::vector<std::pair<std::string, double>> cases = {
      {"1,5k", 1500}, {"10MEG", 1e7}, {"10meg", 1e7},     {"10m", 0.01},    {"3.3e-6", 3.3e-6}, {"abc", 0},
      {"", 0},        {"5V", 5},      {"-2.2u", -2.2e-6}, {"+4.7k", 4700},  {"1f", 1e-15},      {"2p", 2e-12},
      {"3n", 3e-9},   {"2G", 2e9},    {"1t", 1e12},       {"10Mohm", 0.01}, {"1e3k", 1e6},      {".5", 0.5},
      {"1e", 1},      {"1.5 k", 1.5}, {"2kHz", 2000},     {"-", 0},
  };
  for (const auto& [textValue, expected] : cases) EXPECT_DOUBLE_EQ(ParseSpiceNumber(textValue), expected) << textValue;
}

TEST(SpiceNumbers, TellsNumberTexts) {
  // This test is stricter than the parser, which does read 1,5k and 1.5 k.
  for (const char* good : {"", "4.7k", "-1e-3", "+5", ".5u", "10meg"}) EXPECT_TRUE(IsSpiceNumberText(good)) << good;
  for (const char* bad : {"k47", "4.7 k", "1,5", "x", "5%"}) EXPECT_FALSE(IsSpiceNumberText(bad)) << bad;
  EXPECT_TRUE(IsBlankChar(' '));
  EXPECT_TRUE(IsBlankChar('\t'));
  EXPECT_FALSE(IsBlankChar('!'));
  // Where char is signed this byte is negative, and it must still not count as blank.
  EXPECT_FALSE(IsBlankChar('\xC3'));
}

TEST(ModelLines, MatchesTheNameAfterTheKeyword) {
  struct Case {
    const char* line;
    const char* name;
    bool matches;
  };
  // The keyword has to start the line, and the whole word after it must equal the name. D1N4148A
  // therefore does not match D1N4148, nor does OPAMP further along a line.
  const std::vector<Case> cases = {
      {".model D1N4148 D(IS=2.52n)", "d1n4148", true},
      {".MODEL D1N4148A D", "D1N4148", false},
      {".SUBCKT OPAMP 1 2 3", "opamp", true},
      {".subckt opamp 1 2 3", "OPAMP", true},
      {".model\tQ2N2222\tNPN(BF=200)", "q2n2222", true},
      {".model   R1 RES", "r1", true},
      {".model D D(IS=1n)", "d", true},
      {".model D1 D(IS=1n)", "d", false},
      {".model XD1 D", "D1", false},
      {".model D1", "D1", true},
      {".SUBCKT AMP2 1 2 OPAMP", "OPAMP", false},
      {"* .model D1N4148 D", "d1n4148", false},
      {" .model D1N4148 D", "d1n4148", false},
      {".ENDS OPAMP", "opamp", false},
      {".param D1N4148=1", "d1n4148", false},
      {"", "x", false},
      {".model", "x", false},
  };
  for (const auto& c : cases) {
    int nesting = 0;
    // MatchModelLine is given the name already in capitals; the line itself may be in any case.
    std::string upper = c.name;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(MatchModelLine(c.line, upper, nesting), c.matches) << c.line << " / " << c.name;
  }
}

TEST(ModelLines, EndsLowersTheNestingCounter) {
  // An .ends line changes the counter although it is not a match.
  int nesting = 2;
  EXPECT_FALSE(MatchModelLine(".ends", "X", nesting));
  EXPECT_EQ(nesting, 1);
}

TEST(ModelLines, FindsTheFirstDefiningLineOfAFile) {
  std::istringstream file("* diodes\r\n.SUBCKT OPAMP 1 2 3\r\n.model DX D\r\n.ENDS\r\n.model D1N4148 D(IS=2.52n)\r\n");
  std::vector<std::string> lines;
  ReadTextLines(file, lines);
  // The carriage returns are removed with the line ends. Positions count from zero, so 4 below is
  // the fifth line.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], ".SUBCKT OPAMP 1 2 3");
  EXPECT_EQ(FindModelLine(lines, "d1n4148"), 4);
  EXPECT_EQ(FindModelLine(lines, "opamp"), 1);
  // Lines inside a subcircuit body are tested like any other.
  EXPECT_EQ(FindModelLine(lines, "DX"), 2);
  EXPECT_EQ(FindModelLine(lines, "missing"), -1);
  EXPECT_EQ(FindModelLine(lines, ""), -1);
  // Reading rewinds the file first.
  ReadTextLines(file, lines);
  // The lines are appended to the five already there, so a caller who wants only the new ones has
  // to clear the list first.
  EXPECT_EQ(lines.size(), 10u);
}
