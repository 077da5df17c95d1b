/*
 * Checks the text side of the waveform code: splitting tokens, reading "key: value" lines, reading
 * and writing lines of a C stream, and reporting progress. The token and key tests are pure string
 * calls. The line tests share one temporary stream, whose position carries over from one call to
 * the next, so they rewind it before reading back. The progress test works on global progress
 * state and reads the resulting status-bar calls from a FakeHost.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>

#include "FakeHost.h"
#include "waveform/WaveUtils.h"

using namespace korvel;

namespace {

struct TokenCase {
  const char* text;
  const char* token;
  const char* rest;
};
// The test framework finds this by argument-dependent lookup, so it has to stay in the namespace
// of TokenCase.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << "\"" << c.text << "\""; }

class Tokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Tokens, SplitsAtDelimitersAndQuotes) {
  const TokenCase& c = GetParam();
  // The token starts as "old" to show that it is overwritten even when the text is empty.
  std::string text = c.text, token = "old";
  NextToken(text, token);
  EXPECT_EQ(token, c.token);
  EXPECT_EQ(text, c.rest);
}

// In the first case the quotes protect the inner space, and the comma and space after the closing
// quote are consumed, which leaves "c". An unclosed quote runs to the end of the text.
INSTANTIATE_TEST_SUITE_P(Cases, Tokens,
                         ::testing::Values(TokenCase{"'a b', c", "a b", "c"}, TokenCase{"  one two", "one", "two"},
                                           TokenCase{"a,b", "a", "b"}, TokenCase{"\tx\r\n", "x", ""},
                                           TokenCase{"'open", "open", ""}, TokenCase{"", "", ""},
                                           TokenCase{"key:'q'", "key:", "'q'"},  // a quote ends a token
                                           TokenCase{"' pad '", "pad", ""}));

TEST(KeyReaders, ReadTheValueAfterTheKey) {
  EXPECT_EQ(ReadKeyInt("CellAxisDivisions: 12", 8), 12);
  EXPECT_EQ(ReadKeyInt("CellAxisDivisions: -3", 8), -3);
  // A damaged value keeps the field's default.
  EXPECT_EQ(ReadKeyInt("CellAxisDivisions: twelve", 8), 8);
  // One stray character after the digits rejects the whole number instead of yielding 12.
  EXPECT_EQ(ReadKeyInt("CellAxisDivisions: 12x", 8), 8);
  EXPECT_EQ(ReadKeyInt("CellAxisDivisions:", 8), 8);
  // The value does not fit in 32 bits and falls back to the default; it is not clamped.
  EXPECT_EQ(ReadKeyInt("CellAxisDivisions: 99999999999", 8), 8);
  EXPECT_DOUBLE_EQ(ReadKeyFloat("CellAxisDivSize: 1.5E-3"), 1.5e-3);
  EXPECT_DOUBLE_EQ(ReadKeyFloat("CellAxisOffset: -0.5"), -0.5);
  // The space after the colon goes, but the spaces and the comma inside the value stay.
  EXPECT_EQ(ReadKeyString("CellAxisLabel: Output voltage, V"), "Output voltage, V");
  EXPECT_EQ(ReadKeyString("CellAxisLabel: "), "");
  EXPECT_TRUE(ReadKeyBool("CellAxisAutoMin: true"));
  EXPECT_FALSE(ReadKeyBool("CellAxisAutoMin: FALSE"));
  EXPECT_FALSE(ReadKeyBool("TRUE:"));  // the key itself does not count
  EXPECT_EQ(BoolToText(true), "TRUE");
  EXPECT_EQ(BoolToText(false), "FALSE");
}

class LineFile : public ::testing::Test {
 protected:
  // A fresh temporary stream for each test; closing it in TearDown also deletes the file.
  void SetUp() override { file.Plain = std::tmpfile(); }
  void TearDown() override { std::fclose(file.Plain); }
  void Write(const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), file.Plain);
    // Puts the position back at the first byte; C streams also need a repositioning call between a
    // write and a read.
    std::rewind(file.Plain);
  }
  TLineFile file;
};

TEST_F(LineFile, WrittenLinesEndInALineFeedAndAreCut) {
  EXPECT_TRUE(WriteFileLine(file, "SDF: 1.0", false));
  EXPECT_TRUE(WriteFileLine(file, std::string(300, 'x'), false));
  std::rewind(file.Plain);
  std::string line;
  ASSERT_TRUE(ReadFileLine(file, line, false));
  EXPECT_EQ(line, "SDF: 1.0\n");
  ASSERT_TRUE(ReadFileLine(file, line, false));
  // The 300 characters come back as 255, and the failing read after them shows that the rest does
  // not turn up as another line.
  EXPECT_EQ(line.size(), 255u);
  EXPECT_FALSE(ReadFileLine(file, line, false));
}

TEST_F(LineFile, LastLineWithoutLineFeedEmptyLinesAndZeroBytes) {
  // The length is given because the text holds a zero byte: 1 + 6 + 4 = 11 bytes.
  Write(std::string("\nab\0cd\nlast", 11));
  std::string line;
  ASSERT_TRUE(ReadFileLine(file, line, false));
  EXPECT_EQ(line, "\n");
  ASSERT_TRUE(ReadFileLine(file, line, false));
  // The line ends for the caller at the zero byte, yet "cd" and the line feed are consumed, so the
  // next read starts at "last".
  EXPECT_EQ(line, "ab");
  ASSERT_TRUE(ReadFileLine(file, line, false));
  EXPECT_EQ(line, "last");
  EXPECT_FALSE(ReadFileLine(file, line, false));
}

TEST_F(LineFile, LongLinesAreReadIn2047ByteParts) {
  Write(std::string(3000, 'y') + "\n");
  std::string line;
  ASSERT_TRUE(ReadFileLineStr(file.Plain, line));
  EXPECT_EQ(line.size(), 2047u);
  ASSERT_TRUE(ReadFileLineStr(file.Plain, line));
  // 3000 characters and a line feed make 3001 bytes, so the second part holds 954.
  EXPECT_EQ(line.size(), 3001u - 2047u);
}

TEST(LineFileThroughHost, WithoutTheHostNothingIsRead) {
  TLineFile file;
  std::string line;
  EXPECT_FALSE(ReadFileLine(file, line, true));
  EXPECT_FALSE(WriteFileLine(file, "x", true));
}

TEST(Progress, ShowsEachNewPercentageOnce) {
  // The host must exist before the first ProgressStart, or that call's status-bar entry would not
  // be recorded.
  FakeHost host;
  ProgressStart("Saving", 0);
  ProgressStep(0);
  EXPECT_EQ(ProgressState().LastShown, 100);  // a total of 0 is done at once
  ProgressEnd();
  EXPECT_FALSE(ProgressState().Active);
  ProgressStart("Saving", 200);
  ProgressStep(1);
  EXPECT_EQ(ProgressState().LastShown, 0);  // 0.5 % rounds to 0: never shown
  ProgressStep(2);
  // Steps add up: 1 + 2 = 3 of 200 is 1.5 %, shown as 2.
  EXPECT_EQ(ProgressState().LastShown, 2);
  ProgressStep(500);
  // 503 of 200 would be over 250 %; the display stops at 100.
  EXPECT_EQ(ProgressState().LastShown, 100);
  ProgressEnd();
  ProgressStep(10);
  EXPECT_EQ(ProgressState().Done, 503);  // inactive: nothing counts
  using Call = std::pair<int, std::string>;
  EXPECT_EQ(host.statusBar, (std::vector<Call>{{rt::kStatusSave, ""},
                                               {3, "100%"},
                                               {rt::kStatusRestore, ""},
                                               {rt::kStatusSave, ""},
                                               {3, "2%"},
                                               {3, "100%"},
                                               {rt::kStatusRestore, ""}}));
}

}  // namespace
