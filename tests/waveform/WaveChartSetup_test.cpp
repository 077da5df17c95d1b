/*
 * Writes a chart's setup as text lines, feeds the lines back through the readers and writes the
 * result again, so that the text stands for the chart's state and two texts can be compared.
 * SetupText produces the text, and ReadSection returns it line by line, carrying the current plot
 * and the current wave from one line to the next. Other tests hand single damaged or oversized
 * lines straight to the readers and check which values change. Several of them start from
 * BuildRichChart, whose values differ from the defaults, so that a value lost or reset on the way
 * shows up.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "ChartFixture.h"
#include "platform/Text.h"

using namespace korvel;

namespace {

// The chart's section as written to a plain file.
std::string SetupText(const TWaveChart& chart, bool forceX) {
  // WriteSetup writes to an open file, so an unnamed temporary one is used and rewound before its
  // text is collected from the start.
  TLineFile file;
  file.Plain = std::tmpfile();
  EXPECT_TRUE(chart.WriteSetup(file, forceX, false));
  std::rewind(file.Plain);
  std::string text;
  // The result of fgetc is kept in an int so that EOF stays distinct from a byte of value 255; a
  // char could not hold both.
  for (int c; (c = std::fgetc(file.Plain)) != EOF;) text += static_cast<char>(c);
  std::fclose(file.Plain);
  return text;
}

// Routes a section's lines as the document's block reader does: "Chart" lines to the chart,
// "Cell" lines to its plots, "WaveName: " makes a wave on the current plot's selected axis
// (or a table row) and the other "Wave" lines go to that wave.
void ReadSection(TWaveChart& chart, const std::string& text, IWaveChartOwner* owner) {
  // The section is started before any of its lines is read. The two pointers are the memory
  // between lines: plot is set through ReadCellLine, wave by the latest WaveName line.
  chart.StartSetupSection();
  TWaveCell* plot = nullptr;
  TPlottedWave* wave = nullptr;
  std::istringstream in(text);
  for (std::string raw; std::getline(in, raw);) {
    const std::string line(halvane::text::trim(raw));
    // The heading "Chart: Transient" also begins with "Chart", so it has to be passed over before
    // the next test would hand it to ReadSetupLine.
    if (line.starts_with("Chart: ")) continue;
    if (line.starts_with("Chart")) {
      chart.ReadSetupLine(line);
    } else if (line.starts_with("Cell")) {
      chart.ReadCellLine(line, owner, plot);
    } else if (line.starts_with("WaveName:")) {
      // The wave starts with an empty expression and colour -1; the WaveEq, WaveColor and
      // WaveYUnitStr lines that follow fill in the rest.
      auto made =
          std::make_unique<TPlottedWave>(&chart, ReadKeyString(line), "", -1, false, chart.HasComplexData(), nullptr);
      // The plain pointer is taken before ownership moves to the table or the axis. Moving the
      // unique_ptr leaves the object where it is, so the pointer stays usable for the lines that
      // follow.
      wave = made.get();
      if (chart.IsTable)
        chart.AddTableWave(std::move(made));
      else if (plot)
        plot->ActiveAxis->AddWave(std::move(made), false);
      else
        wave = nullptr;
    } else if (line.starts_with("Wave") && wave) {
      // wave is null before the first WaveName line and after one that had no plot to go to, so
      // the details of a wave that was dropped are dropped with it.
      wave->ReadSetupLine(line);
    }
  }
  // Set once all lines are in: from then on AutoScaleCells leaves the axis divisions just read as
  // they are.
  chart.SetupsRestored = true;
}

// Uses the expression as the name too, so the wave can be looked up by the text it computes.
std::unique_ptr<TPlottedWave> ExpressionWave(TWaveChart& chart, const char* expression, TColor color) {
  return std::make_unique<TPlottedWave>(&chart, expression, expression, color, false, false, nullptr);
}

class Setup : public ChartTest {
 public:
  // Two plots; the first with two Y axes, one of them showing an expression wave.
  void BuildRichChart() {
    // The active plot steers where the second wave goes: with first active, the expression wave
    // lands on a new axis of that plot. Counted plot by plot and axis by axis, V(out) is wave 0,
    // V(out)*2 is wave 1 and I(R1) is wave 2, which the numbers used below rely on.
    TWaveCell* first = chart.AddWave(Plotted("V(out)", {{0, 0}, {1e-3, 1}}), true, false, false);
    chart.ActiveCell = first;
    chart.AddWave(ExpressionWave(chart, "V(out)*2", 0x00FF00), false, true, true);
    chart.ActiveCell = nullptr;
    TWaveCell* second = chart.AddWave(Plotted("I(R1)", {{0, 1e-6}, {1e-3, -2e-6}}), true, false, false);
    first->Axes[1]->SetLabel("Doubled");
    first->Axes[1]->DivSize = 0.25;
    first->Axes[1]->Offset = -1.5;
    first->Axes[1]->AutoUnits = false;
    first->SelectAxis(1);
    first->SetTitle("Output");
    second->GridStyle = 2;
    second->MinorGrid = false;
    second->Height = 700;
    second->IsScaled = true;
    chart.SetTitle("Run 3");
    chart.SetXLabel("Time");
    chart.SetXUnitStr("s");
    chart.XMin = -0.5;
    chart.XMax = 1.25e-3;
    chart.XDivSize = 1.75e-4;
    chart.XDivisions = 10;
    chart.XOffset = 1e-5;
    chart.AutoXDiv = false;
    chart.XScaleLogBase = 2;
    chart.PrimaryYDataType = 3;
    chart.BoldWaves = true;
    chart.DeltaItem = 2;
    // Choosing the page size also chooses a top plot, so TopCell is assigned after this call; the
    // other way round its value could be replaced.
    chart.SetVisiblePlotCount(2);
    chart.ActiveWave = chart.WaveById(1);
    chart.CursorA.Wave = chart.WaveById(2);
    chart.CursorA.XVal = 3.5e-4;
    chart.CursorA.YVal = -1.25e-6;
    chart.CursorA.XPos = 1200;
    chart.CursorA.YPos = 310;
    // Cursor B gets a position but no wave, so the round trip also covers a cursor that is
    // switched off.
    chart.CursorB.XVal = 7e-4;
    chart.TopCell = second;
    chart.ActiveCell = second;
  }
};

// The text is compared whole because key names, order and number format are all part of the file
// format. Two keys, ChartAutoXDiv and CellTitle, are written without a colon, and the readers
// accept them in that form. Colours are decimal: the grid colour 0x999999 appears as 10066329.
TEST_F(Setup, ASimpleChartIsWrittenWithItsExactKeysAndFormat) {
  chart.AddWave(Plotted("V1", {{0, 0}, {1, 1}}), true, false, false);
  chart.FitX();
  // After FitX the X settings match the fit and would be left out. An offset of 0.5 breaks the
  // match, so the X lines are written in full and can be checked.
  chart.XOffset = 0.5;
  // Each line break character in a title becomes one space, hence the two spaces in "A  B"; a real
  // break would split the title over two lines of the file.
  chart.SetTitle("A\r\nB");
  EXPECT_EQ(SetupText(chart, false),
            "Chart: Transient\n"
            "ChartView: 0\n"
            "ChartTitle: A  B\n"
            "ChartBackgroundColor: 15269887\n"
            "ChartForegroundColor: 0\n"
            "ChartGridColor: 10066329\n"
            "ChartXDivisions: 10\n"
            "ChartXOffset: 5.00000000000000E-001\n"
            "ChartXDivSize: 1.00000000000000E-001\n"
            "ChartXMin: 0.00000000000000E+000\n"
            "ChartXMax: 1.00000000000000E+000\n"
            "ChartAutoXMin: TRUE\n"
            "ChartAutoXMax: TRUE\n"
            "ChartAutoXDiv TRUE\n"
            "ChartUseXDefaults: FALSE\n"
            "ChartXDataType: 0\n"
            "ChartPrimaryYDataType: 0\n"
            "ChartXScaleMode: 0\n"
            "ChartXScaleLogBase: 10\n"
            "ChartYScaleMode: 0\n"
            "ChartBoldWaves: FALSE\n"
            "ChartShowDataPoints: FALSE\n"
            "ChartShowWaveSymbols: FALSE\n"
            "ChartDisplayMeasurements: FALSE\n"
            "ChartFourier: FALSE\n"
            "ChartTable: FALSE\n"
            "ChartXUnitStr: \n"
            "ChartXLabel: \n"
            "ChartDeltaItem: 0\n"
            "Cell: 0\n"
            "CellHeight: 520\n"
            "CellIsScaled: FALSE\n"
            "CellTitle \n"
            "CellXGrid: TRUE\n"
            "CellYGrid: TRUE\n"
            "CellMinorGrid: TRUE\n"
            "CellGridStyle: 0\n"
            "CellAxisDivisions: 10\n"
            "CellAxisLabel: \n"
            "CellAxisUnits: \n"
            "CellAxisAutoMin: TRUE\n"
            "CellAxisAutoMax: TRUE\n"
            "CellAxisAutoDiv: TRUE\n"
            "CellAxisAutoUnits: TRUE\n"
            "CellAxisDivSize: 1.00000000000000E-001\n"
            "CellAxisOffset: -5.00000000000000E-001\n"
            "WaveName: V1\n"
            "WaveEq: V1\n"
            "WaveColor: " +
                std::to_string(PaletteColor(0, chart.BackgroundColor)) +
                "\n"
                "WaveYUnitStr: V\n"
                "CellSelectedAxis: 0\n"
                "ChartCursorAXPos: 0\n"
                "ChartCursorAYPos: 0\n"
                "ChartCursorAXVal: 0.00000000000000E+000\n"
                "ChartCursorAYVal: 0.00000000000000E+000\n"
                "ChartCursorBXPos: 0\n"
                "ChartCursorBYPos: 0\n"
                "ChartCursorBXVal: 0.00000000000000E+000\n"
                "ChartCursorBYVal: 0.00000000000000E+000\n"
                "ChartActiveCellIndex: -1\n"
                "ChartTopCellIndex: 0\n");
}

// The same fitted chart is written twice. Without forceX it only records that X uses the defaults,
// so the range can be worked out again from the data; with forceX the range 0 to 1 is spelled out
// and the defaults flag is FALSE.
TEST_F(Setup, FittedXIsLeftToTheDataExceptInTheDocument) {
  chart.AddWave(Plotted("V1", {{0, 0}, {1, 1}}), true, false, false);
  chart.FitX();
  const std::string spool = SetupText(chart, false);
  EXPECT_NE(spool.find("ChartUseXDefaults: TRUE\n"), std::string::npos);
  EXPECT_EQ(spool.find("ChartXMin:"), std::string::npos);
  const std::string document = SetupText(chart, true);
  EXPECT_NE(document.find("ChartXMin: 0.00000000000000E+000\n"), std::string::npos);
  EXPECT_NE(document.find("ChartUseXDefaults: FALSE\n"), std::string::npos);
}

TEST_F(Setup, ARichChartSurvivesTheRoundTripUnchanged) {
  BuildRichChart();
  const std::string written = SetupText(chart, true);

  // The second chart has its own owner with a width of 6400. The section holds no plot width, so
  // the value found in the plots afterwards has to come from the owner.
  TRecordingOwner readerOwner;
  readerOwner.Width = 6400;
  TWaveChart read("Transient", &readerOwner);
  // The section names the waves but does not carry the source waves themselves, so these are added
  // first; the expression is recalculated once everything has been read.
  for (const auto& source : chart.Waves) read.AddSourceWave(source->Name, false, false, source->YUnitStr);
  ReadSection(read, written, &readerOwner);
  read.RecalculateExpressionWaves();
  EXPECT_EQ(SetupText(read, true), written);

  // Equal texts cannot reveal a value that is missing from both, so the objects and the links
  // between them are checked directly as well.
  ASSERT_EQ(read.Cells.size(), 2u);
  const TWaveCell& first = *read.Cells[0];
  ASSERT_EQ(first.Axes.size(), 2u);
  EXPECT_EQ(first.Axes[1]->Waves.front()->Expression, "V(out)*2");
  EXPECT_EQ(first.Axes[1]->Waves.front()->Color, 0x00FF00);
  EXPECT_EQ(first.ActiveAxis, first.Axes[1].get());
  EXPECT_EQ(first.Width, 6400);
  EXPECT_EQ(read.ActiveWave->Name, "V(out)*2");
  EXPECT_EQ(read.CursorA.Wave->Name, "I(R1)");
  EXPECT_EQ(read.CursorB.Wave, nullptr);
  EXPECT_EQ(read.TopCell, read.Cells[1].get());
  EXPECT_EQ(read.PlotsPerPage, 2);
  EXPECT_EQ(read.XMin, -0.5);
  EXPECT_FALSE(read.AutoXDiv);
}

TEST_F(Setup, ATableChartWritesRowsWithoutColoursAndIgnoresPlotLines) {
  chart.IsTable = true;
  chart.AddWave(Plotted("A"), false, false, false);
  chart.AddWave(ExpressionWave(chart, "A+1", 0x0000FF), false, false, false);
  const std::string written = SetupText(chart, true);
  // The unit line is followed directly by the cursor lines: a table row has no colour, and there
  // is no selected axis to record.
  EXPECT_NE(written.find("WaveName: A+1\nWaveEq: A+1\nWaveYUnitStr: \nChartCursorAXPos"), std::string::npos);
  EXPECT_EQ(written.find("WaveColor:"), std::string::npos);

  TWaveChart read("Transient", &owner);
  read.IsTable = true;
  // Plot lines added to a table's section must not create a plot, or the second text would differ
  // from the first.
  ReadSection(read, written + "Cell: 0\nCellHeight: 99\n", &owner);
  EXPECT_EQ(read.TableRowCount(), 2);
  EXPECT_TRUE(read.Cells.empty());
  EXPECT_EQ(SetupText(read, true), written);
}

TEST_F(Setup, AxisLinesStartANewAxisOnlyAfterTheFirstShowsAWave) {
  // The line with 6 divisions arrives while the axis is still empty, so it overwrites the 5
  // instead of opening an axis. After wave A the value -2 opens the second axis, and after wave B
  // the value 2000000000 opens the third, though both numbers are refused. "CellTitle" with
  // nothing after it reads as an empty title.
  const std::string section =
      "Cell: 0\n"
      "CellAxisDivisions: 5\n"
      "CellAxisLabel: empty first\n"
      "CellAxisDivisions: 6\n"
      "CellAxisLabel: second\n"
      "WaveName: A\n"
      "CellAxisDivisions: -2\n"
      "WaveName: B\n"
      "CellAxisDivisions: 2000000000\n"
      "WaveName: C\n"
      "CellTitle\n"
      "ChartAutoXDiv FALSE\n"
      "CellSelectedAxis: 9\n";
  ReadSection(chart, section, &owner);
  ASSERT_EQ(chart.Cells.size(), 1u);
  const TWaveCell& plot = *chart.Cells[0];
  ASSERT_EQ(plot.Axes.size(), 3u);  // the empty first axis and the second collapse into one
  EXPECT_EQ(plot.Axes[0]->Divisions, 6);
  EXPECT_EQ(plot.Axes[0]->Label, "second");
  EXPECT_EQ(plot.Axes[0]->Waves.front()->Name, "A");
  EXPECT_EQ(plot.Axes[1]->Divisions, 8);  // no divisions would break drawing: the default stays
  EXPECT_EQ(plot.Axes[1]->Waves.front()->Name, "B");
  EXPECT_EQ(plot.Axes[2]->Divisions, 8);           // nor would more than any scale makes
  EXPECT_EQ(plot.ActiveAxis, plot.Axes[2].get());  // an index outside the axes changes nothing
  EXPECT_EQ(plot.Title, "");
  EXPECT_FALSE(chart.AutoXDiv);
}

// Lines a damaged file may hold: each leaves the whole written setup as it was.
class CorruptLine : public Setup, public ::testing::WithParamInterface<const char*> {};

// A rejected line is detected by comparing the whole setup text before and after, so a side effect
// on some other field fails the test too. DataXRangeSet is checked separately, along with the
// number of plots.
TEST_P(CorruptLine, IsIgnoredAndKeepsTheCurrentValue) {
  BuildRichChart();
  chart.DataXRangeSet = true;
  const std::string before = SetupText(chart, true);
  TWaveCell* plot = chart.Cells[0].get();
  const std::string line = GetParam();
  if (line.starts_with("Chart"))
    chart.ReadSetupLine(line);
  else
    chart.ReadCellLine(line, &owner, plot);
  EXPECT_EQ(SetupText(chart, true), before) << line;
  EXPECT_TRUE(chart.DataXRangeSet) << line;
  EXPECT_EQ(chart.Cells.size(), 2u);
}

// Numbers must be complete: "1.5e-3volts", "1,5" and "0x00FF" are refused rather than read up to
// the first odd character. A logarithm base of 1 would divide by log 1, which is 0. For byte
// fields the range check follows the reduction to the low byte: 258 becomes 2 and 263 becomes 7,
// both out of range. Plot index 2 is one past the end, as the chart has two plots.
INSTANTIATE_TEST_SUITE_P(Setup, CorruptLine,
                         ::testing::Values("ChartXDivisions: ten", "ChartXDivisions: 0", "ChartXDivisions: -4",
                                           "ChartXDivisions: 2000000000", "ChartXMin: 1.5e-3volts", "ChartXMin: nan",
                                           "ChartXMin:", "ChartXMax: 1,5", "ChartXScaleLogBase: 1",
                                           "ChartXScaleLogBase: 2000000000", "ChartXScaleLogBase: 0",
                                           "ChartXScaleMode: 2", "ChartXScaleMode: 258", "CellGridStyle: 263",
                                           "ChartXDataType: 4", "ChartPrimaryYDataType: 7", "ChartYScaleMode: -1",
                                           "ChartDeltaItem: 2.5", "ChartView: many", "ChartBackgroundColor: 0x00FF",
                                           "ChartCursorAXVal: left", "ChartCursorBYPos: 12.5", "ChartActiveWaveId: -1",
                                           "ChartActiveWaveId: x", "ChartActiveCellIndex: 2", "ChartTopCellIndex: -1",
                                           "ChartSomethingNew: 1", "CellHeight: tall", "CellGridStyle: 7",
                                           "CellAxisDivSize: wide", "CellSelectedAxis: 5", "CellUnknown: 3", "Chart"));

// A byte field takes the low byte of the number written, then the range drawing needs.
TEST_F(Setup, ByteFieldsKeepTheLowByteOfTheNumber) {
  // The low bytes are 257 - 256 = 1, -255 + 256 = 1, 771 - 768 = 3, 518 - 512 = 6, 300 - 256 = 44
  // and 258 - 256 = 2. The first plot is used because its grid style differs from 2 beforehand.
  BuildRichChart();
  TWaveCell* plot = chart.Cells[0].get();
  for (const char* line : {"ChartXScaleMode: 257", "ChartYScaleMode: -255", "ChartXDataType: 771",
                           "ChartPrimaryYDataType: 518", "ChartDeltaItem: 300", "CellGridStyle: 258"}) {
    if (std::string_view(line).starts_with("Chart"))
      chart.ReadSetupLine(line);
    else
      chart.ReadCellLine(line, &owner, plot);
  }
  EXPECT_EQ(chart.XScaleMode, 1);
  EXPECT_EQ(chart.YScaleMode, 1);
  EXPECT_EQ(chart.XDataType, 3);
  EXPECT_EQ(chart.GetPrimaryYDataType(), 6);
  EXPECT_EQ(chart.DeltaItem, 44);
  EXPECT_EQ(chart.Cells[0]->GridStyle, 2);
}

// The chart has waves 0 to 2, so 3 is the first number without a wave. Such a number clears the
// link, unlike -1 or "x", which leave the current one in place.
TEST_F(Setup, WaveNumbersBeyondTheRebuiltWavesDetach) {
  BuildRichChart();
  chart.ReadSetupLine("ChartActiveWaveId: 3");
  chart.ReadSetupLine("ChartCursorAWaveId: 40");
  EXPECT_EQ(chart.ActiveWave, nullptr);
  EXPECT_EQ(chart.CursorA.Wave, nullptr);
  chart.ReadSetupLine("ChartCursorBWaveId: 0");
  EXPECT_EQ(chart.CursorB.Wave, chart.WaveById(0));
}

// No plot exists until the "Cell:" line, so the height, the axis and wave A are dropped and not
// saved up for it: the new plot has the default height 520 and no wave.
TEST_F(Setup, PlotLinesBeforeTheFirstPlotHaveNowhereToGo) {
  ReadSection(chart, "CellHeight: 900\nCellAxisDivisions: 3\nWaveName: A\nCell: 0\n", &owner);
  ASSERT_EQ(chart.Cells.size(), 1u);
  EXPECT_EQ(chart.Cells[0]->Height, 520);
  EXPECT_EQ(chart.Cells[0]->WaveCount(), 0);
}

}  // namespace
