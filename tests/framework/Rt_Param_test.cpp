/*
 * Tests the lookup of values in texts such as "A=1|B=2", first through GetParameterValue, which
 * writes into a caller's string and caches the parsed text, then through TParameterList, which
 * keeps the pairs themselves. The two treat spaces differently: the lookup trims its values, the
 * list leaves them as written.
 */
#include "framework/Rt_Param.h"

#include <gtest/gtest.h>

using rt::GetParameterValue;

struct LookupCase {
  const char* text;
  const char* name;
  bool found;
  std::string value;
};

// GoogleTest finds this overload through the type's namespace and prints the text and name of a
// failing row instead of raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << '"' << c.text << "\" name \"" << c.name << '"'; }

class ParameterLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(ParameterLookup, FindsTheFirstTrimmedValue) {
  const LookupCase& c = GetParam();
  // Filled beforehand so that a failed lookup is seen to clear the string.
  std::string value = "stale";
  EXPECT_EQ(GetParameterValue(c.text, c.name, value), c.found);
  EXPECT_EQ(value, c.value);
}

// The first "=" splits a pair, so " x = y " keeps its inner one. Entries without "=" or without a
// name are skipped, and the first duplicate wins. Case is ignored for ASCII letters only: the
// UTF-8 bytes of a small and a capital a-umlaut do not match.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterLookup,
    testing::Values(LookupCase{"A=1|B=2", "b", true, "2"}, LookupCase{"A=1|B=2", "C", false, ""},
                    LookupCase{"  Name  =  x = y  |", "NAME", true, "x = y"}, LookupCase{"Flag|A=1", "A", true, "1"},
                    LookupCase{"Flag|A=1", "Flag", false, ""}, LookupCase{"=5|A=1", "A", true, "1"},
                    LookupCase{"A=1|A=2", "a", true, "1"}, LookupCase{"A=", "A", true, ""},
                    LookupCase{"A=1|", " A ", true, "1"}, LookupCase{"", "A", false, ""},
                    LookupCase{"\xC3\xA4=1", "\xC3\x84", false, ""}, LookupCase{"\xC3\xA4=1", "\xC3\xA4", true, "1"},
                    LookupCase{"x=a|b", "x", true, "a"}));

// The value has 300 characters. The cut at 255 keeps the 254 v's and the space, and trimming then
// drops the space. In the other order a space would remain.
TEST(ParameterLookupLimits, ValuesAreCutTo255CharactersThenTrimmed) {
  const std::string text = "V=" + std::string(254, 'v') + " " + std::string(45, 'w');
  std::string value;
  ASSERT_TRUE(GetParameterValue(text.c_str(), "V", value));
  EXPECT_EQ(value, std::string(254, 'v'));
  const std::string long_text = "V=" + std::string(100000, 'z');  // longer than the original buffers
  ASSERT_TRUE(GetParameterValue(long_text.c_str(), "V", value));
  EXPECT_EQ(value.size(), 255u);
}

TEST(ParameterLookupCache, ParsesEachNewTextOnce) {
  std::string value;
  GetParameterValue("P=1|Q=2", "P", value);
  // Read after the first call, because earlier tests in the process also raise the counter. Null
  // and empty texts must not raise it.
  const auto parses = rt::ParameterCacheParseCount();
  GetParameterValue("P=1|Q=2", "Q", value);
  EXPECT_EQ(rt::ParameterCacheParseCount(), parses);
  EXPECT_FALSE(GetParameterValue(nullptr, "P", value));
  EXPECT_FALSE(GetParameterValue("", "P", value));
  EXPECT_EQ(rt::ParameterCacheParseCount(), parses);
  GetParameterValue("P=3", "P", value);
  EXPECT_EQ(rt::ParameterCacheParseCount(), parses + 1);
  EXPECT_EQ(value, "3");
}

TEST(ParameterList, KeepsRawValuesAndDropsPairsWithoutNames) {
  rt::TParameterList list;
  // "B" has no "=" and "=x" has no name, so three pairs remain. "C==2" splits at the first "=" and
  // keeps "=2", and both entries named A stay, the first being the one found.
  list.ParseParameters(" A = 1 |B|=x|C==2|A=3");
  ASSERT_EQ(list.Count(), 3u);
  EXPECT_EQ(list[0].Name, "A");
  EXPECT_EQ(list[0].Value, " 1 ");
  EXPECT_EQ(list[1].Value, "=2");
  EXPECT_EQ(list.FindParameter("a")->Value, " 1 ");
  list.AddParameter("  ", "ignored");
  EXPECT_EQ(list.Count(), 3u);
  list.ClearParameters();
  EXPECT_EQ(list.FindParameter("A"), nullptr);
}
