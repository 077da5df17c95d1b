/*
 * Fixes the rules of the "Name=Value|Name=Value" parameter text, as edited in strings and fixed
 * buffers and as parsed and written by the list, along with a few text helpers. Names match
 * without regard to case, and entries keep their order.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "framework/Rt_Param.h"
#include "framework/Rt_Util.h"

namespace {

TEST(ParameterStrings, SettingReplacesInPlaceOrAppendsAndKeepsTheOrder) {
  std::string start;
  rt::SetParameterValue(start, "KorvelPath", "/p/Drevan.dll");
  // The blanks around a value are trimmed when it is set.
  rt::SetParameterValue(start, "NetlistFilename", " /n/rc.nsx ");
  EXPECT_EQ(start, "KorvelPath=/p/Drevan.dll|NetlistFilename=/n/rc.nsx");

  char buffer[2048] = "A=1|b = 2|C=3";
  // "B" finds "b = 2": the entry keeps its place and its own spelling, but loses the blanks around
  // "=".
  EXPECT_TRUE(rt::SetParameterValue(buffer, sizeof buffer, "B", "two"));
  EXPECT_STREQ(buffer, "A=1|b=two|C=3");
  EXPECT_TRUE(rt::SetParameterValue(buffer, sizeof buffer, "D", "4"));
  EXPECT_STREQ(buffer, "A=1|b=two|C=3|D=4");
  // A blank name changes nothing and still counts as success.
  EXPECT_TRUE(rt::SetParameterValue(buffer, sizeof buffer, "  ", "ignored"));
  EXPECT_STREQ(buffer, "A=1|b=two|C=3|D=4");
}

TEST(ParameterStrings, WritingBackKeepsValuesAsStoredAndGivesEmptyOnesABlank) {
  rt::TParameterList list;
  list.ParseParameters("First= with blanks |Empty=|Last=x");
  EXPECT_EQ(list.Text(), "First= with blanks |Empty= |Last=x");
  list.RemoveParameter("empty");
  list.RemoveParameter("NotThere");
  EXPECT_EQ(list.Text(), "First= with blanks |Last=x");
  std::string value;
  // Trimming happens on reading here; the list itself still holds " with blanks ".
  EXPECT_TRUE(list.GetValue("FIRST", value));
  EXPECT_EQ(value, "with blanks");
  // A failed lookup also clears the value, which held "with blanks" until now.
  EXPECT_FALSE(list.GetValue("Empty", value));
  EXPECT_EQ(value, "");
  EXPECT_EQ(rt::TParameterList().Text(), "");
}

TEST(ParameterStrings, ATooSmallBufferIsCutAndNothingIsWrittenBeyondIt) {
  rt::TParameterList list;
  list.ParseParameters("Name=\xC3\xA9t\xC3\xA9|Other=value");
  char buffer[16];
  std::memset(buffer, '#', sizeof buffer);
  // 9 bytes fit "Name=" and the first two-byte letter, not half of the second.
  EXPECT_FALSE(list.WriteToBuffer(buffer, 10));
  // 5 + 2 + 1 bytes make 8; another two-byte letter would make 10 and leave no room for the
  // terminator.
  EXPECT_STREQ(buffer, "Name=\xC3\xA9t");
  EXPECT_EQ(buffer[10], '#');
}

TEST(Texts, SameTextIgnoresOnlyTheCaseOfAsciiLetters) {
  EXPECT_TRUE(rt::IsSameText(".nsx", ".NSX"));
  EXPECT_FALSE(rt::IsSameText(".nsx", "nsx"));
  EXPECT_FALSE(rt::IsSameText("\xC3\xA9", "\xC3\x89"));
  EXPECT_EQ(rt::IncludeTrailingBackslash("/a/b"), "/a/b/");
  EXPECT_EQ(rt::IncludeTrailingBackslash("/a/b/"), "/a/b/");
  // An empty path stays empty, since adding a separator would turn it into the root folder.
  EXPECT_EQ(rt::IncludeTrailingBackslash(""), "");
}

}  // namespace
