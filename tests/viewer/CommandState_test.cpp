/*
 * Checks the rules that enable, check and show the data window's commands, without creating a
 * window. Situation turns a column letter into a set of facts, Apply runs the rule of one command
 * index on them, and kStateTable holds the expected answer for every pairing. Each result starts
 * from preset values, so the tests can also tell when a rule left an output alone. Two further
 * tests cover the cursor check marks and indexes past the last command.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/Rt_Types.h"
#include "viewer/Editor1CommandState.h"

using korvel::TCommandStateFacts;

namespace {

// The situations each command is tried in, in the order of the columns below.
TCommandStateFacts Situation(char column) {
  TCommandStateFacts f;
  // Sets everything except the table, Fourier and cursor facts. The cases below call it first and
  // then change a single fact, so that a difference from column F is due to that fact alone.
  const auto full = [&f] {
    f.HasChart = f.AnyChart = f.HasPlot = f.HasWave = f.PagedView = true;
    f.CutBufferFilled = f.PrinterInstalled = true;
  };
  switch (column) {
    case 'N':
      break;  // nothing at all
    case 'O':
      full();
      f.HasChart = false;
      break;  // everything but an active chart
    case 'C':
      f.HasChart = f.AnyChart = true;
      break;  // a chart only
    case 'P':
      f.HasChart = f.AnyChart = f.HasPlot = true;
      break;  // a chart and a plot
    // A wave without a plot separates the commands that need a wave from those that need a plot:
    // EditWaveform is enabled here, AddYAxis is not.
    case 'W':
      f.HasChart = f.AnyChart = f.HasWave = true;
      break;  // a chart and a wave
    case 'F':
      full();
      break;  // everything, paged view
    case 'T':
      full();
      f.IsTable = true;
      break;  // a full table chart
    case 'X':
      full();
      f.IsFourier = true;
      break;  // a full FFT chart
    case 'A':
      full();
      f.PagedView = false;
      break;  // everything, all plots stacked
    case 'Q':
      f.HasChart = f.AnyChart = f.IsTable = true;
      break;  // a table chart only
  }
  return f;
}

// The position of a letter is the position of its digit in enabledIn. For Paste, 0000011110 means
// enabled in F, T, X and A only.
constexpr const char* kColumns = "NOCPWFTXAQ";

struct StateRow {
  const char* command;
  const char* enabledIn;  // one digit per column
  bool hidden;
};

// By registration index.
const StateRow kStateTable[] = {
    {"AbortSimulation", "1111111111", false},
    {"AddPlot", "0011110110", false},
    {"AddWaveToPlot", "0001011111", false},
    {"AddYAxis", "0001011110", false},
    {"ChartSettings", "0011111111", false},
    {"Clear", "0001111110", false},
    {"CreateFFTChart", "0011110010", false},
    {"Copy", "0001111110", false},
    {"CopyToClip", "0011111111", false},
    {"CrossProbeChoose", "0000000000", true},
    {"CrossProbeNotify", "0000000000", true},
    {"CursorA", "0000110110", false},
    {"CursorB", "0000110110", false},
    {"Cut", "0001111110", false},
    {"Delete", "0001111110", false},
    {"DeleteChart", "0011111111", false},
    {"EditWaveform", "0000111110", false},
    {"ExportChart", "0011111111", false},
    {"ExportPlot", "0001011110", false},
    {"ExportWaveform", "0000111110", false},
    {"FitWaveforms", "0001011110", false},
    {"FormatWave", "0000111110", false},
    {"ImportWaveforms", "0011111111", false},
    {"InsertCell", "0011111111", false},
    {"ModifyWaveColors", "0001011110", false},
    {"NewChart", "1111111111", false},
    {"Paste", "0000011110", false},
    {"PlotSettings", "0001011110", false},
    {"PrintDocument", "0100011110", false},
    {"RecallWaveform", "0011111111", false},
    {"RemoveWave", "0000111110", false},
    {"RemovePlot", "0001011110", false},
    {"RemoveYAxis", "0000011100", false},
    {"Scroll", "0011111111", false},
    {"SetCurrentAnalysis", "0111111111", false},
    {"SetupDocumentOptions", "1111111111", false},
    {"SetupPrinter", "1111111111", false},
    {"SetupScaling", "0000000000", true},
    {"SourceData", "0011111111", false},
    {"StoreWaveform", "0000111110", false},
    {"YAxisSettings", "0000011100", false},
    {"Zoom", "0011111111", false},
};
// Catches a missing or extra row, but not two rows in the wrong order, since the index alone links
// a row to its command.
static_assert(std::size(kStateTable) == korvel::kKorvelCommandCount);

// Values no rule writes, to see what was left alone.
constexpr std::int32_t kEnabledPreset = 5, kCheckedPreset = 6, kVisiblePreset = 7;

struct Result {
  std::int32_t enabled = kEnabledPreset, checked = kCheckedPreset, visible = kVisiblePreset;
};

Result Apply(std::uint8_t index, const TCommandStateFacts& facts) {
  Result r;
  korvel::ApplyCommandState(index, facts, r.enabled, r.checked, r.visible);
  return r;
}

}  // namespace

TEST(CommandState, EachCommandIsEnabledExactlyWhereItsRuleSaysAndHiddenOnesAreNotShown) {
  for (std::uint8_t index = 0; index < korvel::kKorvelCommandCount; ++index) {
    const StateRow& row = kStateTable[index];
    for (int column = 0; kColumns[column]; ++column) {
      const Result r = Apply(index, Situation(kColumns[column]));
      const std::string where = std::string(row.command) + " in situation " + kColumns[column];
      EXPECT_EQ(r.enabled, row.enabledIn[column] == '1' ? rt::kTrue : rt::kFalse) << where;
      EXPECT_EQ(r.visible, row.hidden ? rt::kFalse : kVisiblePreset) << where;
      // CursorA and CursorB are left out because they write their check mark whenever they are
      // enabled; the next test covers them.
      if (index != 11 && index != 12) {
        EXPECT_EQ(r.checked, kCheckedPreset) << where;
      }
    }
  }
}

TEST(CommandState, TheCursorCheckMarksFollowTheirCursorOnlyWhileTheCommandIsEnabled) {
  TCommandStateFacts facts = Situation('F');
  // Cursor B is not on the wave, so its mark must be written as false rather than left at the
  // preset.
  facts.CursorAOnWave = true;
  EXPECT_EQ(Apply(11, facts).checked, rt::kTrue);
  EXPECT_EQ(Apply(12, facts).checked, rt::kFalse);
  facts.CursorBOnWave = true;
  facts.CursorAOnWave = false;
  EXPECT_EQ(Apply(11, facts).checked, rt::kFalse);
  EXPECT_EQ(Apply(12, facts).checked, rt::kTrue);

  // The cursor is on the wave again, so a rule that ignored the table would write a true check
  // mark here.
  facts.CursorAOnWave = true;
  facts.IsTable = true;  // no cursors on tables: disabled, the check mark stays as preset
  for (std::uint8_t index : {11, 12}) {
    const Result r = Apply(index, facts);
    EXPECT_EQ(r.enabled, rt::kFalse);
    EXPECT_EQ(r.checked, kCheckedPreset);
  }
}

TEST(CommandState, AnIndexBeyondTheTableChangesNothing) {
  // The valid indexes are 0 to 41, which makes 42 the first one outside, and 255 is the largest
  // value the index type can hold.
  for (std::uint8_t index : {42, 100, 255}) {
    const Result r = Apply(index, Situation('F'));
    EXPECT_EQ(r.enabled, kEnabledPreset);
    EXPECT_EQ(r.checked, kCheckedPreset);
    EXPECT_EQ(r.visible, kVisiblePreset);
  }
}
