/*
 * Checks text helpers that handle UTF-8 byte by byte: case rules touch ASCII letters alone, and
 * cuts respect whole sequences.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace text = halvane::text;

TEST(Text, CaseRulesChangeOnlyAsciiLetters) {
  EXPECT_EQ(text::asciiUpper("abc\xC3\xA4z"), "ABC\xC3\xA4Z");
  EXPECT_TRUE(text::equalsNoCase("SimData", "SIMDATA"));
  EXPECT_FALSE(text::equalsNoCase("\xC3\xA4", "\xC3\x84"));  // accented letters match only themselves
  EXPECT_TRUE(text::endsWithNoCase("Korvel.DLL", ".dll"));
}

TEST(Text, TrimRemovesBytesUpTo32Only) {
  EXPECT_EQ(text::trim(" \t\x01x y\r\n"), "x y");
  // The byte A0 is a blank in some one-byte character sets but can be part of a letter in UTF-8,
  // so it stays.
  EXPECT_EQ(text::trim("\xA0x\xA0"), "\xA0x\xA0");
  EXPECT_EQ(text::trim("   "), "");
}

TEST(Text, CutsNeverSplitUtf8Sequences) {
  const std::string s = std::string(254, 'a') + "\xC3\xA4" + "b";  // the two-byte letter spans 254..255
  // The limit is 255 bytes, but byte 254 is only the first half of the letter, so the cut moves
  // back to 254.
  EXPECT_EQ(text::shortText(s), std::string(254, 'a'));
  EXPECT_EQ(text::shortText(std::string(300, 'x')).size(), 255u);
  char buffer[4];
  text::copyToBuffer("ab\xE2\x82\xAC", buffer, sizeof buffer);  // a three-byte sign does not fit
  EXPECT_STREQ(buffer, "ab");
}
