/*
 * Checks the document format from both sides: what a data window writes, and what a fresh window
 * makes of a file that was saved, built by hand or cut short. Such a file is lines of text with
 * raw floats between them: a setup block holds the charts' settings and plots, and the chart
 * sections after it hold the waves with their points. The usual path is to fill the fixture's
 * window, save it, load the file into a second window and compare the two. Error boxes are counted
 * by the fixture, so a test that expects one compares the count before and after the call.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <bit>
#include <cstring>

#include "WindowFixture.h"
#include "framework/DecimalSeparator.h"
#include "framework/controls/XPTabs2.h"
#include "viewer/FileIO.h"
#include "viewer/Panel1.h"

using korvel::TWaveChart;

namespace {

// Gives the bytes of the point data as the file stores them: four per value, lowest byte first,
// whatever the byte order of the machine running the test. For example 1.0f has the bits 3F800000
// in hexadecimal and becomes the bytes 00 00 80 3F.
std::string Floats(std::initializer_list<float> values) {
  std::string bytes;
  for (float v : values) {
    const auto bits = std::bit_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
  }
  return bytes;
}

}  // namespace

// Adds nothing to its base; it only gives these tests a suite name of their own. The number test
// below uses another suite name because GoogleTest does not allow TEST and TEST_F in one suite.
class DocumentFile : public DataWindowTest {};

// Both forms carry at most 15 significant digits. The exponent form has a fixed width, with 14
// decimals and a signed exponent of three digits. The general form drops trailing zeros and
// changes to an exponent at the edges shown: 0.00001 stays plain but 0.000001 becomes 1E-6, and
// 123456789012345 stays plain but 1e15, with its 16 digits, becomes 1E15.
TEST(DocumentFileNumbers, ExponentAndGeneralFormsAsTheFileWritesThem) {
  const struct {
    double value;
    const char* exponent;
    const char* general;
  } cases[] = {
      {0.001, "1.00000000000000E-003", "0.001"},
      {0, "0.00000000000000E+000", "0"},
      {-1234.5, "-1.23450000000000E+003", "-1234.5"},
      {1.5e-10, "1.50000000000000E-010", "1.5E-10"},
      {1e20, "1.00000000000000E+020", "1E20"},
      {0.00001, "1.00000000000000E-005", "0.00001"},
      {0.000001, "1.00000000000000E-006", "1E-6"},
      {123456789012345.0, "1.23456789012345E+014", "123456789012345"},
      {1e15, "1.00000000000000E+015", "1E15"},
      {1e-300, "1.00000000000000E-300", "1E-300"},
      {1.0 / 3, "3.33333333333333E-001", "0.333333333333333"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(korvel::FormatFileExponent(c.value), c.exponent) << c.value;
    EXPECT_EQ(korvel::FormatFileGeneral(c.value), c.general) << c.value;
  }
}

// Checked by hand, line by line: the header, the setup block of one chart without plots (the
// X settings forced), the chart section and the wave section with three floats per point.
TEST_F(DocumentFile, ASmallChartWithAComplexWaveIsWrittenByteForByte) {
  TWaveChart* chart = window->AppendChart("AC");
  chart->XMin = 1;
  chart->XMax = 10;
  chart->XDivSize = 1.25;
  chart->XOffset = 0;
  // Each triple is X, real Y and imaginary Y. The values are sums of powers of two, so they fit a
  // float exactly and the expected bytes need no rounding.
  korvel::TSourceWave* wave = AddWave(*chart, "V(out)", {{1, 0.5, -0.25}, {10, 0.125, 2}}, true);
  wave->Hint = "output node";
  const std::string path = PathOf("small.sdf");
  ASSERT_TRUE(korvel::WriteDocumentFile(path, *window));

  // The colours are taken from the chart, so a change of the default colours does not break the
  // test. No ActiveChartName line is expected before the end of the setup block, as no chart was
  // made active. The data is 2 points of 3 floats, 24 bytes, with a line feed after it.
  const std::string expected =
      "SDF: 1.0\n"
      "TotalPoints: 2\n"
      "#ChartSetupsBegin\n"
      "Chart: AC\n"
      "ChartView: 0\n"
      "ChartTitle: \n"
      "ChartBackgroundColor: " +
      std::to_string(chart->BackgroundColor) +
      "\n"
      "ChartForegroundColor: " +
      std::to_string(chart->ForegroundColor) +
      "\n"
      "ChartGridColor: " +
      std::to_string(chart->GridColor) +
      "\n"
      "ChartXDivisions: 8\n"
      "ChartXOffset: 0.00000000000000E+000\n"
      "ChartXDivSize: 1.25000000000000E+000\n"
      "ChartXMin: 1.00000000000000E+000\n"
      "ChartXMax: 1.00000000000000E+001\n"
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
      "ChartCursorAXPos: 0\n"
      "ChartCursorAYPos: 0\n"
      "ChartCursorAXVal: 0.00000000000000E+000\n"
      "ChartCursorAYVal: 0.00000000000000E+000\n"
      "ChartCursorBXPos: 0\n"
      "ChartCursorBYPos: 0\n"
      "ChartCursorBXVal: 0.00000000000000E+000\n"
      "ChartCursorBYVal: 0.00000000000000E+000\n"
      "ChartActiveCellIndex: -1\n"
      "ChartTopCellIndex: -1\n"
      "#ChartSetupsEnd\n"
      "Chart: AC\n"
      "ChartXMinReal: 1.00000000000000E+000\n"
      "ChartXMaxReal: 1.00000000000000E+001\n"
      "Wave: V(out)\n"
      "WaveYUnitStr: V\n"
      "WaveHint: output node\n"
      "WavePoints: 2\n"
      "WaveIsXComplex: FALSE\n"
      "WaveIsYComplex: TRUE\n"
      "WaveType: 0\n"
      "WaveDataStart\n" +
      Floats({1, 0.5f, -0.25f, 10, 0.125f, 2}) + "\n";
  EXPECT_EQ(ReadBytes(path), expected);
}

// A wave kind this viewer has no name for is a number in the file all the same: it comes back
// as it was written.
TEST_F(DocumentFile, AnUnknownWaveTypeNumberIsWrittenBackAsRead) {
  TWaveChart* chart = window->AppendChart("Tran");
  AddWave(*chart, "V(a)", {{0, 1, 0}, {1, 2, 0}});
  const std::string first = PathOf("known.sdf"), second = PathOf("again.sdf");
  ASSERT_TRUE(korvel::WriteDocumentFile(first, *window));
  std::string bytes = ReadBytes(first);
  const std::size_t at = bytes.find("WaveType: 0\n");
  // Must stop the test here: replacing at npos would throw std::out_of_range.
  ASSERT_NE(at, std::string::npos);
  // Old and new text are both 12 characters long, line feed included, so the binary points further
  // on keep their place.
  bytes.replace(at, 12, "WaveType: 7\n");
  WriteBytes(first, bytes);

  korvel::TSimDataWindow loaded(nullptr, nullptr);
  ASSERT_TRUE(loaded.LoadDocument(first));
  // Compared as a number because the enumeration has no name for 7; the loader has to keep the
  // value instead of falling back to a known kind.
  EXPECT_EQ(static_cast<int>(loaded.Charts.at(0)->Waves.at(0)->WaveType), 7);
  ASSERT_TRUE(korvel::WriteDocumentFile(second, loaded));
  EXPECT_NE(ReadBytes(second).find("WaveType: 7\n"), std::string::npos);
}

namespace {

// Two charts, the second active: a plot with a simulation wave and an expression wave of it,
// a generated pulse, and a wave whose X and Y are both complex.
void FillTwoCharts(korvel::TSimDataWindow& window) {
  TWaveChart* tran = window.CreateChart("Tran", "Transient", "s", "Time", false, 0, false, false, true);
  korvel::TSourceWave* in = tran->AddSourceWave("V(in)", false, false, "V");
  // A sawtooth of 100 points one nanosecond apart, rising from 0 to 4.5 in steps of 0.5 and
  // starting again every ten points.
  for (int i = 0; i < 100; ++i) in->AddPoint(i * 1e-9, 0, (i % 10) * 0.5, 0);
  tran->AddWave(in->CreatePlottedWave(), true, false, false);
  // The expression wave is made from its text alone, with no source wave handed over, so after
  // loading it can only get points by evaluating V(in)*2 against the loaded V(in).
  auto doubled = std::make_unique<korvel::TPlottedWave>(tran, "V(in)*2", "V(in)*2", -1, false, false, nullptr);
  tran->AddWave(std::move(doubled), false, false, false);
  korvel::TSourceWave* pulse = tran->AddSourceWave("P1", false, false, "V");
  pulse->WaveType = korvel::TWaveType::Generated;
  pulse->WaveGenType = 1;
  pulse->Cycles = 2;
  pulse->Samples = 50;
  // The test with the decimal comma searches the saved text for a rise time of 1E-10, which comes
  // from these parameters; change both together.
  pulse->GenParams = {0, 5, 1e-9, 1e-10, 1e-10, 5e-9, 1e-8, 0};
  pulse->AddPoint(0, 0, 0, 0);
  pulse->AddPoint(1e-9, 0, 5, 0);

  TWaveChart* ac = window.CreateChart("AC", "", "Hz", "", true, 1, false, true, true);
  korvel::TSourceWave* current = ac->AddSourceWave("I(x)", true, true, "A");
  // The arguments are real X, imaginary X, real Y and imaginary Y, so this point has X = 1 + 0.5i
  // and Y = 0.001 - 0.002i. The waves of the first chart pass 0 for both imaginary parts.
  current->AddPoint(1, 0.5, 1e-3, -2e-3);
  current->AddPoint(10, 1.5, 2e-3, 4e-3);
  // Makes the second chart the active one, so that a loader which simply picks the first chart is
  // caught.
  window.ActivateChart("AC", false);
}

}  // namespace

// Compares the two windows chart by chart, wave by wave and point by point. Counts are asserted
// before they are used as loop limits, so a short result ends the test instead of indexing past
// the end.
TEST_F(DocumentFile, WhatIsSavedLoadsBackIntoAnotherWindow) {
  FillTwoCharts(*window);
  const std::string path = PathOf("round.sdf");
  ASSERT_TRUE(window->SaveDocument(path));
  EXPECT_FALSE(window->Modified);

  korvel::TSimDataWindow loaded(nullptr, nullptr);
  ASSERT_TRUE(loaded.LoadDocument(path));
  EXPECT_FALSE(loaded.Modified);
  EXPECT_EQ(BoxesShown(), 0u);
  ASSERT_EQ(loaded.Charts.size(), 2u);
  EXPECT_EQ(loaded.ActiveChart, loaded.Charts[1].get());
  EXPECT_EQ(loaded.TotalPointCount(), window->TotalPointCount());
  for (std::size_t c = 0; c < 2; ++c) {
    const TWaveChart& a = *window->Charts[c];
    const TWaveChart& b = *loaded.Charts[c];
    EXPECT_EQ(b.ChartName, a.ChartName);
    EXPECT_EQ(b.Title, a.Title);
    EXPECT_EQ(b.XUnitStr, a.XUnitStr);
    ASSERT_EQ(b.Waves.size(), a.Waves.size());
    for (std::size_t w = 0; w < a.Waves.size(); ++w) {
      const korvel::TSourceWave& x = *a.Waves[w];
      const korvel::TSourceWave& y = *b.Waves[w];
      EXPECT_EQ(y.Name, x.Name);
      EXPECT_EQ(y.YUnitStr, x.YUnitStr);
      EXPECT_EQ(y.WaveType, x.WaveType);
      EXPECT_EQ(y.GenParams, x.GenParams);
      EXPECT_EQ(y.IsXComplex(), x.IsXComplex());
      EXPECT_EQ(y.IsYComplex(), x.IsYComplex());
      ASSERT_EQ(y.Points.Count(), x.Points.Count());
      // The stored floats are compared bit for bit, over as many columns as the wave has. No
      // tolerance is needed because the file holds the same 32-bit values as memory.
      for (std::int32_t i = 0; i < x.Points.Count(); ++i)
        EXPECT_EQ(std::memcmp(y.Points[i], x.Points[i], sizeof(float) * static_cast<std::size_t>(x.ColumnCount)), 0)
            << y.Name << " point " << i;
    }
  }
  // The plot comes back from the setup block with both its waves, the expression evaluated.
  const TWaveChart& tran = *loaded.Charts[0];
  // Comes before the comparison of the sizes, which would also pass if neither window had a plot.
  ASSERT_FALSE(tran.Cells.empty());
  EXPECT_EQ(tran.Cells.size(), window->Charts[0]->Cells.size());
  EXPECT_EQ(tran.PlottedWaveCount(), 2);
  EXPECT_TRUE(tran.FindCellByWaveName("V(in)*2"));
  EXPECT_EQ(loaded.Charts[1]->Waves[0]->ComplexFunction, korvel::cfMagnitude);
  // There is one tab for each chart, and the selected tab follows the active chart, here index 1.
  EXPECT_EQ(loaded.TabSet1->Tabs().Count(), 2);
  EXPECT_EQ(loaded.TabSet1->TabIndex(), 1);
}

TEST_F(DocumentFile, ReloadingReplacesTheChartsAndAWindowWithoutActiveChartNamesNone) {
  FillTwoCharts(*window);
  window->ActiveChart = nullptr;
  const std::string path = PathOf("reload.sdf");
  ASSERT_TRUE(window->SaveDocument(path));
  EXPECT_EQ(ReadBytes(path).find("ActiveChartName:"), std::string::npos);
  // A start value that is no valid index, so the 0 expected below proves that the reader sets it
  // when the file names no active chart.
  std::int32_t active = -5;
  korvel::TReadDamage damage;
  korvel::TSimDataWindow loaded(nullptr, nullptr);
  ASSERT_TRUE(korvel::ReadDocumentFile(path, loaded, active, damage));
  EXPECT_EQ(active, 0);
  // The window already holds the two charts from the direct read. Two more loads must replace them
  // each time: appending would leave six charts and extra tabs.
  ASSERT_TRUE(loaded.LoadDocument(path));
  ASSERT_TRUE(loaded.LoadDocument(path));
  EXPECT_EQ(loaded.Charts.size(), 2u);
  EXPECT_EQ(loaded.TabSet1->Tabs().Count(), 2);
}

TEST_F(DocumentFile, NumbersUseAPointWhateverTheSeparatorAndItIsPutBack) {
  // Writing must not depend on the user's separator, and the save must leave the comma in force
  // for the rest of the program, which is checked right after it.
  rt::SetDecimalSeparator(',');
  FillTwoCharts(*window);
  const std::string path = PathOf("comma.sdf");
  ASSERT_TRUE(window->SaveDocument(path));
  EXPECT_EQ(rt::DecimalSeparator(), ',');
  // The separator is shared state, so the comma is taken away again before the next test runs.
  rt::SetDecimalSeparator(0);
  const std::string text = ReadBytes(path);
  EXPECT_NE(text.find("PulseRise: 1E-10\n"), std::string::npos);
  EXPECT_NE(text.find("ChartXMaxReal: "), std::string::npos);
  EXPECT_EQ(text.find("E+000,"), std::string::npos);
  // Looks at each number in exponent form with a small negative exponent. Its mantissa, such as
  // 1.00000000000000, is 16 characters long, so the 16 characters before the E must contain the
  // point. General forms like 1E-10 have no padded exponent and are not matched. The test against
  // 16 keeps the unsigned position from wrapping near the start of the text.
  for (std::size_t at = text.find("E-0"); at != std::string::npos; at = text.find("E-0", at + 1))
    EXPECT_NE(text.substr(at > 16 ? at - 16 : 0, 16).find('.'), std::string::npos);
}

TEST_F(DocumentFile, AFailedSaveIsReportedAndTheDocumentStaysModified) {
  FillTwoCharts(*window);
  // Two ways to fail: the first path cannot be opened because its folder does not exist, while
  // /dev/full on Linux opens normally and then refuses the data as if the disk were full. The
  // second is noticed only if write or close errors are checked.
  for (const char* path : {"/nonexistent-folder/x.sdf", "/dev/full"}) {
    window->Modified = true;
    const std::size_t before = BoxesShown();
    EXPECT_FALSE(window->SaveDocument(path)) << path;
    EXPECT_TRUE(window->Modified) << path;
    EXPECT_EQ(BoxesShown(), before + 1) << path;
  }
}

// SaveDocument returns false here although nothing went wrong, so its result alone does not tell a
// caller that the save failed; the cleared Modified flag and the absent file show the difference.
TEST_F(DocumentFile, AnEmptyWindowWritesNothingAndCountsAsSaved) {
  const std::string path = PathOf("empty.sdf");
  // Clears away a file from an earlier run, which would make the check for absence fail.
  std::filesystem::remove(path);
  window->Modified = true;
  EXPECT_FALSE(window->SaveDocument(path));
  EXPECT_FALSE(window->Modified);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(window->LoadDocument(path));
}

// Damaged files: each is read as far as it goes, shown with an error box, and never crashes.
TEST_F(DocumentFile, DamagedFilesKeepWhatCouldBeRead) {
  const std::string header = "SDF: 1.0\nTotalPoints: 3\n";
  const std::string waveHead = "Chart: T\nWave: V\nWaveYUnitStr: V\n";
  // Three points of X and Y, 8 bytes each, as the wave head declares nothing complex. Cut to 18
  // bytes, the data holds two whole points and 2 bytes of a third, and so two points are expected.
  const std::string points = Floats({0, 1, 1, 2, 2, 3});
  // Loading and damage are separate results. A file without its header lines fails with a box, an
  // empty one fails silently, and a file cut inside its points loads with a box. The count in the
  // file is not relied on: two billion announced points still give the three that are present. A
  // block whose column count differs from the points already read is reported, and the earlier
  // points stay.
  const struct {
    const char* name;
    std::string bytes;
    bool loads;
    std::size_t charts;
    std::int32_t points;  // of the first wave
    bool damaged;
  } cases[] = {
      {"no tag", "XYZ\nTotalPoints: 1\n", false, 0, 0, true},
      {"no total", "SDF: 1.0\nPoints: 1\n", false, 0, 0, true},
      {"empty, not yet written", "", false, 0, 0, false},
      {"header only", header, true, 0, 0, false},
      {"complete", header + waveHead + "WavePoints: 3\nWaveDataStart\n" + points + "\n", true, 1, 3, false},
      {"ends inside a point", header + waveHead + "WavePoints: 3\nWaveDataStart\n" + points.substr(0, 18), true, 1, 2,
       true},
      {"count beyond the data", header + waveHead + "WavePoints: 2000000000\nWaveDataStart\n" + points, true, 1, 3,
       true},
      {"negative count", header + waveHead + "WavePoints: -4\nWaveDataStart\n" + points, true, 1, 0, true},
      {"count not a number", header + waveHead + "WavePoints: many\nWaveDataStart\n" + points, true, 1, 0, true},
      {"points before any wave", header + "WavePoints: 3\nWaveDataStart\n" + points + "\n" + waveHead, true, 1, 0,
       false},
      {"second block with other columns",
       header + waveHead + "WavePoints: 3\nWaveDataStart\n" + points + "\nWaveIsYComplex: TRUE\nWavePoints: 1\n" +
           "WaveDataStart\n" + Floats({5, 6, 7}) + "\n",
       true, 1, 3, true},
      {"ends inside the setup block", header + "#ChartSetupsBegin\nChart: T\nCell: 0\n", true, 0, 0, false},
      {"setup block naming no chart",
       header + "#ChartSetupsBegin\nChart: Other\nCell: 0\nWaveName: X\nActiveChartName: Other\n#ChartSetupsEnd\n" +
           waveHead + "WavePoints: 3\nWaveDataStart\n" + points + "\n",
       true, 1, 3, false},
  };
  for (const auto& c : cases) {
    const std::string path = PathOf("damaged.sdf");
    WriteBytes(path, c.bytes);
    // The count runs on through the cases, so each one looks only at what its own load added.
    const std::size_t before = BoxesShown();
    korvel::TSimDataWindow loaded(nullptr, nullptr);
    EXPECT_EQ(loaded.LoadDocument(path), c.loads) << c.name;
    EXPECT_FALSE(loaded.Modified) << c.name;
    ASSERT_EQ(loaded.Charts.size(), c.charts) << c.name;
    if (c.charts > 0 && !loaded.Charts[0]->Waves.empty()) {
      EXPECT_EQ(loaded.Charts[0]->Waves[0]->Points.Count(), c.points) << c.name;
    }
    EXPECT_EQ(BoxesShown() > before, c.damaged) << c.name;
    // A chart is active whenever one was read, even when the file names no active chart or names
    // one that does not exist.
    EXPECT_EQ(loaded.ActiveChart != nullptr, c.charts > 0) << c.name;
  }
}

// What the user built on the charts comes back with the document: cursors on their waves, the
// selected wave, expression waves, source waves of every kind and the rows of a table chart.
TEST_F(DocumentFile, CursorsSelectionsEveryWaveKindAndTableRowsSurviveSaveAndLoad) {
  TWaveChart* tran = window->CreateChart("Tran", "", "s", "", false, 0, false, false, true);
  const struct {
    const char* name;
    korvel::TWaveType type;
  } kinds[] = {{"V(a)", korvel::TWaveType::Simulation},
               {"S1", korvel::TWaveType::Generated},
               {"U1", korvel::TWaveType::UserPoints},
               {"I1", korvel::TWaveType::Imported}};
  // Adds one plotted wave for each kind, giving them the ids 0 to 3 in this order; the expression
  // wave added after the loop gets id 4. The cursors and the selection below are set through these
  // ids.
  for (const auto& kind : kinds) {
    korvel::TSourceWave* wave = AddWave(*tran, kind.name, {{0, 1, 0}, {1, 3, 0}, {2, 2, 0}});
    wave->WaveType = kind.type;
    tran->AddWave(wave->CreatePlottedWave(),
                  kind.type == korvel::TWaveType::Simulation || kind.type == korvel::TWaveType::UserPoints, false,
                  false);
  }
  tran->Waves[1]->GenParams = {0.5, 2, 1e3, 0, 0, 90, 0, 0};
  tran->Waves[1]->Cycles = 3;
  tran->Waves[1]->Samples = 20;
  tran->AddWave(std::make_unique<korvel::TPlottedWave>(tran, "V(a)+1", "V(a)+1", -1, false, false, nullptr), false,
                false, false);
  tran->RecalculateExpressionWaves();
  tran->CursorA.Wave = tran->WaveById(0);
  tran->CursorA.XVal = 1;
  tran->CursorB.Wave = tran->WaveById(2);
  tran->CursorB.XVal = 2;
  tran->ActiveWave = tran->WaveById(4);

  TWaveChart* table = window->CreateChart("Table", "", "", "", false, 0, true, false, true);
  // The order matters: the rows are expected back as R1, then R2.
  for (const char* name : {"R1", "R2"}) table->AddTableWave(AddWave(*table, name, {{0, 5, 0}})->CreatePlottedWave());
  window->ActivateChart("Tran", false);

  const std::string path = PathOf("kept.sdf");
  ASSERT_TRUE(window->SaveDocument(path));
  korvel::TSimDataWindow loaded(nullptr, nullptr);
  ASSERT_TRUE(loaded.LoadDocument(path));
  ASSERT_EQ(loaded.Charts.size(), 2u);
  const TWaveChart& t = *loaded.Charts[0];
  EXPECT_EQ(loaded.ActiveChart, &t);
  ASSERT_EQ(t.Waves.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(t.Waves[i]->WaveType, kinds[i].type) << kinds[i].name;
  EXPECT_EQ(t.Waves[1]->GenParams, tran->Waves[1]->GenParams);
  EXPECT_EQ(t.Waves[1]->Cycles, 3);
  EXPECT_EQ(t.Waves[1]->Samples, 20);
  ASSERT_EQ(t.Cells.size(), tran->Cells.size());
  ASSERT_EQ(t.PlottedWaveCount(), 5);
  for (std::int32_t id = 0; id < 5; ++id) EXPECT_EQ(t.WaveById(id)->Name, tran->WaveById(id)->Name) << id;
  const korvel::TPlottedWave* expression = t.WaveById(4);
  EXPECT_EQ(expression->Expression, "V(a)+1");
  ASSERT_GT(expression->Points.Count(), 0);
  // V(a) starts at 1, so V(a)+1 starts at 2; the float holds this exactly and can be compared
  // without tolerance.
  EXPECT_EQ(expression->GetY(expression->Points[0]), 2.0f);
  // The cursors and the selection must point to waves of the loaded chart, not merely to equal
  // ones, so pointers are compared.
  EXPECT_EQ(t.CursorA.Wave, t.WaveById(0));
  EXPECT_EQ(t.CursorA.XVal, 1);
  EXPECT_EQ(t.CursorB.Wave, t.WaveById(2));
  EXPECT_EQ(t.CursorB.XVal, 2);
  EXPECT_EQ(t.ActiveWave, expression);

  const TWaveChart& rows = *loaded.Charts[1];
  EXPECT_TRUE(rows.IsTable);
  ASSERT_EQ(rows.TableWaves.size(), 2u);
  EXPECT_EQ(rows.TableWaves[0]->Name, "R1");
  EXPECT_EQ(rows.TableWaves[1]->Name, "R2");
}

// Documents written by hand the way older or other writers may have: sections of two charts
// of one name both go to the first of them, a line before any chart section changes nothing,
// and a Boolean in lower case still reads as true.
TEST_F(DocumentFile, SectionsFindTheFirstChartOfTheirNameAndLinesOutsideASectionAreIgnored) {
  // The point count stands before the line that makes Y complex, so the size of a point can be
  // settled only when the data starts. The six floats are two points of three.
  const std::string wave =
      "Wave: V\nWavePoints: 2\nWaveIsYComplex: true\nWaveDataStart\n" + Floats({0, 1, 0, 1, 2, 0}) + "\n";
  const std::string path = PathOf("hand.sdf");
  // In the setup block both sections named T go to the first chart, while each of the two data
  // sections makes a chart of its own. The later setup section wins: the title ends as "second",
  // and the plots number two, not the three that adding up both sections would give.
  WriteBytes(path,
             "SDF: 1.0\nTotalPoints: 4\n#ChartSetupsBegin\nChartTitle: nobody's\nCell: 0\nWaveName: V\n"
             "Chart: T\nChartTitle: first\nCell: 0\nWaveName: V\n"
             "Chart: T\nChartTitle: second\nCell: 0\nWaveName: V\nCell: 1\nWaveName: V\n"
             "ActiveChartName: T\n#ChartSetupsEnd\nChart: T\n" +
                 wave + "Chart: T\n" + wave);
  korvel::TSimDataWindow loaded(nullptr, nullptr);
  ASSERT_TRUE(loaded.LoadDocument(path));
  ASSERT_EQ(loaded.Charts.size(), 2u);
  const TWaveChart& first = *loaded.Charts[0];
  const TWaveChart& second = *loaded.Charts[1];
  EXPECT_EQ(first.Title, "second");
  EXPECT_EQ(first.Cells.size(), 2u);
  EXPECT_TRUE(second.Title.empty());
  EXPECT_TRUE(second.Cells.empty());
  EXPECT_EQ(loaded.ActiveChart, &first);
  for (const TWaveChart* chart : {&first, &second}) {
    ASSERT_EQ(chart->Waves.size(), 1u);
    EXPECT_TRUE(chart->Waves[0]->IsYComplex());
    EXPECT_EQ(chart->Waves[0]->ComplexFunction, korvel::cfMagnitude);
  }
  EXPECT_EQ(BoxesShown(), 0u);

  // The same block on its own, as the spool holds it, applies as well.
  const std::string spool = PathOf("hand.stp");
  WriteBytes(spool, "#ChartSetupsBegin\nChart: T\nChartTitle: spooled\n#ChartSetupsEnd\n");
  std::int32_t active = 0;
  // The block names T, which leads to the first chart, but only the second is asked for, so
  // nothing is applied. The call still returns true.
  EXPECT_TRUE(korvel::ApplyChartSetups(spool, loaded, active, false, loaded.Charts[1].get()));
  EXPECT_EQ(first.Title, "second");  // only the chart asked for, and the first of the name is not it
  EXPECT_TRUE(second.UseXDefaults);
}

// A file read again starts the panel's cursor readouts afresh, even when it is no document.
TEST_F(DocumentFile, LoadingAnExistingFileResetsThePanelsCursorReadouts) {
  korvel::TSimDataPanel panel(nullptr);
  korvel::TSimDataWindow loaded(nullptr, &panel);
  const std::string path = PathOf("not-a-document.sdf");
  WriteBytes(path, "XYZ\nTotalPoints: 1\n");
  // Fills the readouts and moves the selection off index 0, so that the empty texts and the index
  // 0 expected later can only come from the load.
  for (QLabel* label : {panel.CursorAYLabel, panel.CursorBYLabel, panel.XDeltaLabel, panel.YDeltaLabel})
    label->setText("1.5V");
  panel.DeltaComboBox->setCurrentIndex(1);
  EXPECT_FALSE(loaded.LoadDocument(path));
  for (QLabel* label : {panel.CursorAYLabel, panel.CursorBYLabel, panel.XDeltaLabel, panel.YDeltaLabel})
    EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString();
  EXPECT_EQ(panel.DeltaComboBox->currentIndex(), 0);
}

// The limit of 255 characters is the value's, not the line's: names and expressions of up to
// that length come back whole, in the setup block and in the waves' sections alike.
TEST_F(DocumentFile, NamesAndExpressionsOfUpTo255CharactersComeBackWhole) {
  TWaveChart* tran = window->CreateChart("Tran", "", "s", "", false, 0, false, false, true);
  AddWave(*tran, "V(in)", {{0, 1, 0}, {1, 2, 0}});
  std::vector<std::string> names, expressions;
  // Starts at 246 because a key of ten characters, such as "WaveName: ", then makes a line of 256,
  // one past the limit, while the value itself is still within it.
  for (std::size_t length = 246; length <= 255; ++length) {
    names.push_back(std::string(length - 1, 'n') + std::to_string(length % 10));
    // "V(in)+" takes six characters and zeros fill the rest, so the expression has exactly the
    // wanted length and still has the value of V(in).
    expressions.push_back("V(in)+" + std::string(length - 6, '0'));
    tran->AddWave(AddWave(*tran, names.back(), {{0, 3, 0}, {1, 4, 0}})->CreatePlottedWave(), true, false, false);
    tran->AddWave(
        std::make_unique<korvel::TPlottedWave>(tran, names.back() + "*", expressions.back(), -1, false, false, nullptr),
        false, false, false);
  }
  tran->SetTitle(std::string(255, 't'));
  const std::string path = PathOf("long.sdf");
  ASSERT_TRUE(window->SaveDocument(path));
  korvel::TSimDataWindow loaded(nullptr, nullptr);
  ASSERT_TRUE(loaded.LoadDocument(path));
  ASSERT_EQ(loaded.Charts.size(), 1u);
  const TWaveChart& t = *loaded.Charts[0];
  EXPECT_EQ(t.Title, std::string(255, 't'));
  ASSERT_EQ(t.PlottedWaveCount(), 2 * static_cast<std::int32_t>(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(t.Waves[i + 1]->Name, names[i]) << names[i].size();
    // Each pass of the loop above added a plotted wave and then its expression, so pair i has the
    // ids 2i and 2i + 1. The source waves are shifted by one instead, since V(in) comes first.
    const korvel::TPlottedWave* plotted = t.WaveById(static_cast<std::int32_t>(2 * i));
    EXPECT_EQ(plotted->Name, names[i]) << names[i].size();
    EXPECT_GT(plotted->Points.Count(), 0) << names[i].size();  // still bound to its source wave
    const korvel::TPlottedWave* expression = t.WaveById(static_cast<std::int32_t>(2 * i + 1));
    EXPECT_EQ(expression->Expression, expressions[i]) << expressions[i].size();
    ASSERT_GT(expression->Points.Count(), 0) << expressions[i].size();
    // V(in) starts at 1 and adding zero keeps it there, whereas the long-named waves start at 3;
    // an expression bound to the wrong wave would show.
    EXPECT_EQ(expression->GetY(expression->Points[0]), 1.0f) << expressions[i].size();
  }
}
