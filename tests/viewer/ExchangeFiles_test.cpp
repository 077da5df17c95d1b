/*
 * Checks the two exchange formats at byte level: stored-wave files, which hold one wave, and
 * comma-separated files, which hold several on a common x. The functions receive the window and
 * work on its active chart, so each test makes a chart active, adds waves, writes or prepares a
 * file and compares bytes, points or messages. Numbers pass through a 48-bit real on their way to
 * text, which explains the odd digits expected here. Questions are answered through the responder,
 * and the decimal separator is process-wide.
 */
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "framework/DecimalSeparator.h"
#include "viewer/FileIO.h"

using halvane::platform::ModalAnswer;
using korvel::TSourceWave;
using korvel::TWaveChart;

class ExchangeFiles : public DataWindowTest {
 protected:
  TWaveChart* Chart(const std::string& xUnit, bool complex = false) {
    TWaveChart* chart = window->CreateChart("Tran", "", xUnit, "", complex, 0, false, false, true);
    // The file functions take the window and no chart, so the chart under test has to be the
    // active one.
    window->ActiveChart = chart;
    return chart;
  }
  // Returns x, y and imaginary part for each point. The rows hold floats, so a decimal such as 0.1
  // comes back as the nearest single; tests with such values compare two waves and not a wave with
  // typed numbers.
  static std::vector<std::array<double, 3>> PointsOf(const korvel::TWave& wave) {
    std::vector<std::array<double, 3>> points;
    for (std::int32_t i = 0; i < wave.Points.Count(); ++i) {
      const float* row = wave.Points[i];
      points.push_back({wave.GetX(row), wave.GetY(row), wave.GetYIm(row)});
    }
    return points;
  }
  // Needs at least one dialog to have been shown.
  const std::string& LastText() const { return responder->shown().back().text; }
  // The separator applies to the whole process, so a comma set by one test would change the
  // numbers of the next.
  ~ExchangeFiles() override { rt::SetDecimalSeparator(0); }
};

// ---- Numbers

TEST_F(ExchangeFiles, NumbersPassThroughTheFilesRealAndUseTheUsersSeparator) {
  // The text has up to 15 significant digits, enough to show the rounding: 1.5e-10 cut to 40 bits
  // prints as 1,49999999999905E-10. A value too small for the format becomes 0 and one too large
  // becomes its maximum, so 3e38 prints as 1.70141183460314E38.
  const struct {
    double value;
    char separator;
    const char* text;
  } cases[] = {
      {0.5, '.', "0.5"},
      {-1234.5, ',', "-1234,5"},
      {double(0.1f), '.', "0.100000001490116"},  // the single of the row, not the decimal typed
      {1.5e-10, ',', "1,49999999999905E-10"},    // 40 significant bits
      {2e-39, '.', "0"},                         // below the 48-bit real's smallest
      {3e38, '.', "1.70141183460314E38"},        // its largest
  };
  for (const auto& c : cases) {
    rt::SetDecimalSeparator(c.separator);
    EXPECT_EQ(korvel::FormatExchangeNumber(c.value), c.text) << c.value;
  }
}

// ---- Stored-wave files

TEST_F(ExchangeFiles, StoredWaveFilesOfARealAndAComplexChartAreWrittenByteForByte) {
  // Both cases store the same points. The real chart writes two columns and flag 0, the complex
  // one adds the imaginary column and flag 1. The x of 0.001 shows its single-precision value.
  const struct {
    bool complex;
    const char* bytes;
  } cases[] = {
      {false, "V(out)\r\n2\t0\r\ns\r\nV\r\n0\t0.5\r\n0.00100000004749745\t-0.25\r\n"},
      {true, "V(out)\r\n2\t1\r\ns\r\nV\r\n0\t0.5\t2\r\n0.00100000004749745\t-0.25\t-0.125\r\n"},
  };
  for (const auto& c : cases) {
    TWaveChart* chart = Chart("s", c.complex);
    TSourceWave* wave = AddWave(*chart, "V(out)", {{0, 0.5, 2}, {0.001, -0.25, -0.125}}, c.complex);
    const std::string path = PathOf("out.wdf");
    ASSERT_TRUE(korvel::WriteStoredWave(path, *window, *wave));
    EXPECT_EQ(ReadBytes(path), c.bytes) << c.complex;
    // Frees the waves as well, so chart and wave must not be used after this.
    window->FreeCharts();
  }
}

TEST_F(ExchangeFiles, RecallingAStoredWaveTwiceGivesNumberedNames) {
  TWaveChart* chart = Chart("s", true);
  TSourceWave* wave = AddWave(*chart, "V(out)", {{0, 0.5, 2}, {1, -0.25, -0.125}}, true);
  const std::string path = PathOf("again.wdf");
  ASSERT_TRUE(korvel::WriteStoredWave(path, *window, *wave));
  // The original V(out) stays in the chart, so the first recall is numbered 1. That name is then
  // taken too, so the second gets 2.
  for (const char* expected : {"V(out)_1", "V(out)_2"}) {
    ASSERT_TRUE(korvel::ReadStoredWave(path, true, *window));
    const TSourceWave& recalled = *chart->Waves.back();
    EXPECT_EQ(recalled.Name, expected);
    EXPECT_EQ(recalled.WaveType, korvel::TWaveType::Simulation);
    EXPECT_EQ(recalled.GetYUnitStr(), "V");
    EXPECT_EQ(PointsOf(recalled), PointsOf(*wave));
  }
  // Chart and file agree in x unit and in being complex, so no question is asked.
  EXPECT_EQ(BoxesShown(), 0u);
}

TEST_F(ExchangeFiles, EachDisagreementIsAskedAndADeclineAddsNothing) {
  const struct {
    const char* fileXUnit;
    // The file is written from a chart with the first property and read into one with the second,
    // and each case differs in one respect only, so just one question can come up.
    bool fileComplex, chartComplex;
    const char* question;
  } cases[] = {
      {"s", true, false, "Wave is complex but active chart is real.  Do you wish to continue?"},
      {"s", false, true, "Active Chart is complex but wave is real.  Do you wish to continue?"},
      {"Hz", false, false, "Chart has x-axis: s and wave has x-axis: Hz.  Do you wish to continue?"},
  };
  for (const auto& c : cases) {
    TWaveChart* chart = Chart(c.fileXUnit, c.fileComplex);
    ASSERT_TRUE(korvel::WriteStoredWave(PathOf("ask.wdf"), *window, *AddWave(*chart, "W", {{0, 1, 2}}, c.fileComplex)));
    // Removes the chart that produced the file, so the recall meets only the chart created next.
    window->FreeCharts();
    chart = Chart("s", c.chartComplex);
    // Declining comes first, so the same chart shows that nothing was added before the wave is
    // accepted.
    for (const char* answer : {"No", "Yes"}) {
      responder->queue(ModalAnswer::press(answer));
      const std::size_t before = chart->Waves.size();
      // The comparison is the expected result and, further down, the number of waves added: 0 for
      // No and 1 for Yes.
      EXPECT_EQ(korvel::ReadStoredWave(PathOf("ask.wdf"), c.chartComplex, *window), answer[0] == 'Y');
      EXPECT_EQ(LastText(), c.question);
      EXPECT_EQ(chart->Waves.size(), before + (answer[0] == 'Y')) << c.question;
    }
    // A complex wave recalled into a real chart keeps its real parts only.
    const TSourceWave& kept = *chart->Waves.back();
    EXPECT_EQ(kept.IsYComplex(), c.chartComplex);
    // The same points fit all three cases: the file's imaginary 2 is dropped by the real chart,
    // and a real wave in a complex chart gets 0.
    EXPECT_EQ(PointsOf(kept), (std::vector<std::array<double, 3>>{{0, 1, 0}}));
    window->FreeCharts();
  }
}

TEST_F(ExchangeFiles, ARecalledNameEndsAtItsFirstBlank) {
  Chart("s");
  // The fourth line is empty, which is a valid y unit and does not shift the data line after it.
  WriteBytes(PathOf("blank.wdf"), "my wave\r\n1\t0\r\ns\r\n\r\n1\t2\r\n");
  ASSERT_TRUE(korvel::ReadStoredWave(PathOf("blank.wdf"), false, *window));
  EXPECT_EQ(window->ActiveChart->Waves.back()->Name, "my");
  EXPECT_EQ(window->ActiveChart->Waves.back()->GetYUnitStr(), "");
}

TEST_F(ExchangeFiles, DamagedStoredWaveFilesAreReportedAndKeepWhatTheyHold) {
  const struct {
    const char* bytes;
    // Says whether a wave is expected in spite of the error. The last case announces 3 points and
    // holds 2: the user is told, and the wave is kept with those 2.
    bool added;
    std::size_t points;
  } cases[] = {
      {"W\r\nmany\t0\r\ns\r\nV\r\n1\t2\r\n", false, 0},  // no count
      {"W\r\n1\t7\r\ns\r\nV\r\n1\t2\r\n", false, 0},     // no complex flag
      {"W\r\n-1\t0\r\ns\r\nV\r\n", false, 0},
      {"", false, 0},
      {"W\r\n3\t0\r\ns\r\nV\r\n1\t2\r\n2\t3\r\n", true, 2},  // shorter than announced
  };
  for (const auto& c : cases) {
    TWaveChart* chart = Chart("s");
    WriteBytes(PathOf("damaged.wdf"), c.bytes);
    // Counted afresh for each file, so exactly one message per file is required.
    const std::size_t before = BoxesShown();
    EXPECT_EQ(korvel::ReadStoredWave(PathOf("damaged.wdf"), false, *window), c.added) << c.bytes;
    EXPECT_EQ(BoxesShown(), before + 1) << c.bytes;
    EXPECT_EQ(responder->shown().back().dialogType, "error");
    // Has to stop the test on a mismatch, because Waves[0] is read next.
    ASSERT_EQ(chart->Waves.size(), c.added ? 1u : 0u) << c.bytes;
    if (c.added) {
      EXPECT_EQ(static_cast<std::size_t>(chart->Waves[0]->Points.Count()), c.points);
    }
    window->FreeCharts();
  }
  Chart("s");
  EXPECT_FALSE(korvel::ReadStoredWave(PathOf("no-such.wdf"), false, *window));
  EXPECT_EQ(LastText(), "File read error.");
}

// ---- Comma-separated files

TEST_F(ExchangeFiles, AnExportResamplesTheWavesOnTheirCommonX) {
  TWaveChart* chart = Chart("s");
  std::vector<korvel::TWave*> waves{AddWave(*chart, "V(a)", {{0, 1, 0}, {2, 3, 0}}),
                                    AddWave(*chart, "V(b)", {{1, 10, 0}, {2, 20, 0}})};
  korvel::ExportWavesCsv(PathOf("two.csv"), waves, *window);
  // The rows cover the x values of both waves. At x = 1 V(a) has no point and is interpolated
  // halfway between 1 and 3, which gives 2. V(b) starts at 1, so it counts as 0 at x = 0.
  EXPECT_EQ(ReadBytes(PathOf("two.csv")), "s,V(a),V(b)\r\n0,1,0\r\n1,2,10\r\n2,3,20\r\n");

  chart->SetXUnitStr("");
  rt::SetDecimalSeparator(',');
  korvel::ExportWavesCsv(PathOf("comma.csv"), {waves[0]}, *window);
  // An empty x unit is written as a dash. The values are whole numbers, so each comma here
  // separates fields, although the decimal separator is a comma too.
  EXPECT_EQ(ReadBytes(PathOf("comma.csv")), "-,V(a)\r\n0,1\r\n2,3\r\n");
  EXPECT_EQ(BoxesShown(), 0u);
}

TEST_F(ExchangeFiles, LongLinesAreCutAt255Characters) {
  TWaveChart* chart = Chart("s");
  std::vector<korvel::TWave*> waves;
  std::string header = "s", row = "0";
  // Forty waves make both lines too long: the header has 1 + 40 * 8 = 321 characters and the row 1
  // + 40 * 18 = 721.
  for (int i = 0; i < 40; ++i) {
    waves.push_back(AddWave(*chart, "Wave" + std::to_string(100 + i), {{0, 0.1, 0}}));
    header += ",Wave" + std::to_string(100 + i);
    row += ",0.100000001490116";
  }
  korvel::ExportWavesCsv(PathOf("long.csv"), waves, *window);
  // The carriage return is cut off with the rest; the line feed remains.
  EXPECT_EQ(ReadBytes(PathOf("long.csv")), header.substr(0, 255) + "\n" + row.substr(0, 255) + "\n");
}

TEST_F(ExchangeFiles, ExportedWavesImportAgainWithTheSameValues) {
  TWaveChart* chart = Chart("s");
  // Neither 0.1 nor the small values are exact as singles, so equal points after the round trip
  // show that the text carries enough digits.
  TSourceWave* a = AddWave(*chart, "Va", {{0, 0.1, 0}, {1e-9, -2.5e-7, 0}});
  TSourceWave* b = AddWave(*chart, "Vb", {{0, 3, 0}, {1e-9, 4, 0}});
  korvel::ExportWavesCsv(PathOf("round.csv"), {a, b}, *window);
  // A second chart is needed, because in the first one the names Va and Vb are already used and
  // would be rejected.
  TWaveChart* other = window->CreateChart("Other", "", "s", "", false, 0, false, false, true);
  window->ActiveChart = other;
  korvel::ImportWavesCsv(PathOf("round.csv"), *window);
  ASSERT_EQ(other->Waves.size(), 2u);
  EXPECT_EQ(other->Waves[0]->Name, "Va");
  EXPECT_EQ(other->Waves[0]->WaveType, korvel::TWaveType::Imported);
  EXPECT_EQ(PointsOf(*other->Waves[0]), PointsOf(*a));
  EXPECT_EQ(PointsOf(*other->Waves[1]), PointsOf(*b));
  EXPECT_TRUE(window->Modified);
}

TEST_F(ExchangeFiles, ImportingSkipsRejectedColumnsInEveryRowOnceTheUserAgrees) {
  TWaveChart* chart = Chart("s");
  // Takes the names a and E. Of the four columns, E is then already used and B-C is invalid, which
  // leaves A and D.
  AddWave(*chart, "a", {});
  AddWave(*chart, "E", {});
  window->Modified = false;
  const std::string path = PathOf("mixed.csv");
  // A column named like a wave in other letter case is new; a blank line is a point of zeros;
  // a short row gives the missing waves 0.
  WriteBytes(path, "X,A,B-C,E,D\r\n1,10,20,30,40\r\n\r\n2,11\r\n");
  responder->queue(ModalAnswer::press("No"));
  korvel::ImportWavesCsv(path, *window);
  EXPECT_EQ(LastText(), "The following waves have invalid or already used names: B-C,E.  Do you want to continue?");
  // Declining drops the whole import, including the columns that had valid names.
  EXPECT_EQ(chart->Waves.size(), 2u);
  EXPECT_FALSE(window->Modified);

  responder->queue(ModalAnswer::press("Yes"));
  korvel::ImportWavesCsv(path, *window);
  ASSERT_EQ(chart->Waves.size(), 4u);
  EXPECT_EQ(chart->Waves[2]->Name, "A");
  EXPECT_EQ(chart->Waves[3]->Name, "D");
  using Points = std::vector<std::array<double, 3>>;
  // The values of rejected columns are passed over in place. The first row gives A its 10, skips
  // 20 and 30, and gives D its 40; without the skip D would receive 20.
  EXPECT_EQ(PointsOf(*chart->Waves[2]), (Points{{1, 10, 0}, {0, 0, 0}, {2, 11, 0}}));
  EXPECT_EQ(PointsOf(*chart->Waves[3]), (Points{{1, 40, 0}, {0, 0, 0}, {2, 0, 0}}));
  EXPECT_TRUE(window->Modified);
}

TEST_F(ExchangeFiles, ManyRejectedNamesAreShownUpTo180Characters) {
  Chart("s");
  std::string header = "X";
  std::vector<std::string> names;
  // Each name has 18 characters. Nine of them with their commas make 170, still below 180, so a
  // tenth is added, which makes 189, and the dots follow.
  for (int i = 0; i < 20; ++i) names.push_back("bad-name-number-" + std::to_string(10 + i));
  for (const auto& name : names) header += "," + name;
  WriteBytes(PathOf("names.csv"), header + "\r\n");
  korvel::ImportWavesCsv(PathOf("names.csv"), *window);
  std::string shown;
  for (int i = 0; i < 10; ++i) shown += (i ? "," : "") + names[i];
  const std::string question = "The following waves have invalid or already used names: " + shown + "...";
  EXPECT_EQ(LastText().substr(0, question.size()), question);
  // The introduction, the ten names and the dots take 56 + 189 + 3 = 248 characters. Only 7
  // characters of the closing question fit before the text is cut at 255.
  EXPECT_EQ(LastText().size(), 255u);
}

TEST_F(ExchangeFiles, FilesThatCannotBeOpenedAreReportedAndChangeNothing) {
  TWaveChart* chart = Chart("s");
  korvel::ExportWavesCsv("/nonexistent-folder/x.csv", {AddWave(*chart, "W", {{0, 1, 0}})}, *window);
  // Cleared after AddWave, so the last check concerns only the failing calls below.
  window->Modified = false;
  EXPECT_EQ(LastText(), "File write error.");
  // On Linux this device opens normally but refuses every write for lack of space, so it tests a
  // failure after the file has been opened.
  korvel::ExportWavesCsv("/dev/full", {chart->Waves[0].get()}, *window);
  EXPECT_EQ(LastText(), "File write error.");
  korvel::ImportWavesCsv("/nonexistent-folder/x.csv", *window);
  EXPECT_EQ(LastText(), "File read error.");
  EXPECT_EQ(chart->Waves.size(), 1u);
  EXPECT_FALSE(window->Modified);
}
