// Source waves: the "Create New Waveform" dialog for typed points, sines and pulses, editing
// them, deleting them with the window's question, and the source data dialog.

#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <filesystem>

#include "WavesFixture.h"
#include "platform/CommonDialogs.h"

using korvel::TSourceWave;
using korvel::TWaveChart;

namespace {

using Rows = std::vector<std::vector<std::string>>;

class SourceWaves : public WavesTest {
 protected:
  // The chart starts without waves, so a test can count what the dialogs add.
  TWaveChart& chart = MakeChart();

  static void FillGrid(QDialog& d, const Rows& rows) {
    auto& grid = Child<QTableWidget>(d, "DatapointGrid");
    // An empty row sets no cells: a new grid stays blank there, and a grid being edited keeps what
    // it shows. The table takes ownership of each item and drops the one it replaces.
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        grid.setItem(static_cast<int>(r), static_cast<int>(c),
                     new QTableWidgetItem(QString::fromStdString(rows[r][c])));
  }
  void AnswerDataPoints(const std::string& name, const Rows& rows) {
    Answer(
        [=](QDialog& d) {
          Type(d, "DPNameTE", name);
          FillGrid(d, rows);
        },
        "CreateButton");
  }
  // A generator sheet chosen and its edits typed (edit name without its sheet prefix).
  void AnswerGenerator(const char* prefix, const std::vector<std::pair<std::string, std::string>>& edits) {
    Answer(
        [=](QDialog& d) {
          auto& tabs = Child<QTabWidget>(d, "TabControl");
          // Control names are the prefix plus a suffix: \"Sine\" gives the page SineSheet, and the
          // edit FreqTE becomes SineFreqTE. The page is chosen before typing because the current
          // page decides which kind of wave Create makes.
          tabs.setCurrentWidget(&Child<QWidget>(d, (std::string(prefix) + "Sheet").c_str()));
          for (const auto& [edit, text] : edits) Type(d, (prefix + edit).c_str(), text);
        },
        "CreateButton");
  }
  static std::vector<std::pair<std::string, std::string>> SineValues() {
    // A complete valid set: offset 0, amplitude 2, 1k for 1000, phase 90, and 2 cycles of 10
    // points each. Tests that need a fault or another value start from it.
    return {{"NameTE", "sine"}, {"OffsetTE", "0"}, {"AmpTE", "2"},    {"FreqTE", "1k"},  {"DelayTE", "0"},
            {"DampTE", "0"},    {"PhaseTE", "90"}, {"CyclesTE", "2"}, {"PointsTE", "10"}};
  }
};

TEST_F(SourceWaves, TypedRowsBecomeAUserWaveSortedByX) {
  // The rows are out of order with a blank one among them. The blank row is passed over rather
  // than reported, and 20m is read as 0.02.
  AnswerDataPoints("typed", {{"3", "30"}, {"1", "10"}, {}, {"2", "20m"}});
  ASSERT_TRUE(window->NewSourceWave());
  const TSourceWave& wave = *chart.Waves.back();
  EXPECT_EQ(wave.Name, "typed");
  EXPECT_TRUE(wave.IsUserData());
  // The expected y is written 0.02f because the value comes back in single precision; the double
  // 0.02 would not compare equal.
  EXPECT_EQ(Points(wave), (std::vector<std::pair<double, double>>{{1, 10}, {2, 0.02f}, {3, 30}}));
  EXPECT_TRUE(window->Modified);

  // A grid with no rows filled in is accepted and gives a wave without points; only a row that is
  // partly filled or unreadable is an error.
  AnswerDataPoints("empty", {});
  ASSERT_TRUE(window->NewSourceWave());
  EXPECT_EQ(chart.Waves.back()->Points.Count(), 0);
}

TEST_F(SourceWaves, TheGridHasTwoColumnsForRealDataAndThreeForComplex) {
  for (const bool complex : {false, true}) {
    // The column count follows the complex flag of the chart, so each pass makes a chart of its
    // own, which is then the active one.
    TWaveChart& c = MakeChart(complex);
    QStringList headers;
    Answer(
        [&](QDialog& d) {
          auto& grid = Child<QTableWidget>(d, "DatapointGrid");
          for (int i = 0; i < grid.columnCount(); ++i) headers << grid.horizontalHeaderItem(i)->text();
          // This check runs inside the fill, while the grid still exists.
          EXPECT_EQ(grid.rowCount(), 99);
        },
        "CancelButton");
    EXPECT_FALSE(window->NewSourceWave());
    EXPECT_EQ(headers, complex ? QStringList({"X", "Y (Real)", "Y (Imag)"}) : QStringList({"X", "Y"}));
    EXPECT_TRUE(c.Waves.empty());
  }
}

TEST_F(SourceWaves, FaultyRowsAndNamesAreRefusedAndNothingIsAdded) {
  // This wave is here for the last case: v(A) clashes with V(a) because names are compared without
  // regard to case.
  AddWave(chart, "V(a)", {{0, 1, 0}});
  // In the first case a good row comes before the faulty one. The wave must still be refused as a
  // whole, not added with the rows read so far.
  const struct {
    bool complex;
    std::string name;
    Rows rows;
    std::string message;
  } cases[] = {
      {false, "w", {{"1", "2"}, {"4"}}, "No Y value entered."},
      {false, "w", {{"", "2"}}, "No X value entered."},
      {false, "w", {{"1", "two"}}, "Invalid Y value entered."},
      {true, "w", {{"1", "2", ""}}, "No Y Imaginary value entered."},
      {true, "w", {{"1", "x", "3"}}, "Invalid Y Real value entered."},
      {false, "", {{"1", "2"}}, "Must enter a new wave name."},
      {false, "v(A)", {{"1", "2"}}, "A waveform with that name already exists."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // MakeChart makes the complex chart active, so the dialog shows the imaginary column for those
    // cases. The others share the fixture's chart, where V(a) already stands.
    TWaveChart& target = c.complex ? MakeChart(true) : chart;
    const std::size_t waves = target.Waves.size();
    const std::size_t before = Messages().size();
    // A single answer is queued for each case: after the message the operation gives up and
    // returns false, unlike the expression dialog, which opens again.
    AnswerDataPoints(c.name, c.rows);
    EXPECT_FALSE(window->NewSourceWave());
    EXPECT_EQ(Messages().size(), before + 1);
    EXPECT_EQ(Messages().back(), c.message);
    EXPECT_EQ(target.Waves.size(), waves);
    // A complex case left its own chart active, so the fixture's chart is put back for the next
    // one.
    window->ActiveChart = &chart;
  }
  EXPECT_FALSE(window->Modified);
}

TEST_F(SourceWaves, SinesAndPulsesAreGeneratedFromTheirFields) {
  AnswerGenerator("Sine", SineValues());
  ASSERT_TRUE(window->NewSourceWave());
  const TSourceWave& sine = *chart.Waves.back();
  EXPECT_TRUE(sine.IsGenerated());
  EXPECT_EQ(sine.WaveGenType, 0);
  EXPECT_EQ(sine.GenParams[korvel::gpSineFreq], 1000);
  EXPECT_EQ(sine.GenParams[korvel::gpSinePhase], 90);
  EXPECT_EQ(sine.Cycles, 2);
  EXPECT_EQ(sine.Samples, 10);
  // 2 cycles of 10 points each make 20 points.
  ASSERT_EQ(sine.Points.Count(), 20);
  EXPECT_FLOAT_EQ(sine.GetY(sine.Points[0]), 2);  // amplitude 2 at a phase of 90 degrees

  // The cycles field is left alone here, so the value the dialog starts with is used.
  AnswerGenerator("Pulse", {{"NameTE", "pulse"},
                            {"InitialTE", "0"},
                            {"PulsedTE", "5"},
                            {"DelayTE", "0"},
                            {"RiseTE", "1u"},
                            {"FallTE", "1u"},
                            {"WidthTE", "3u"},
                            {"PeriodTE", "10u"},
                            {"PhaseTE", "0"},
                            {"PointsTE", "100"}});
  ASSERT_TRUE(window->NewSourceWave());
  const TSourceWave& pulse = *chart.Waves.back();
  EXPECT_EQ(pulse.WaveGenType, 1);
  // The number comes from scaled text, so the comparison allows for rounding in the last places.
  EXPECT_DOUBLE_EQ(pulse.GenParams[korvel::gpPulsePeriod], 10e-6);
  EXPECT_EQ(pulse.Cycles, 1);  // the preset
  // One cycle at 100 points per cycle gives 100.
  EXPECT_EQ(pulse.Points.Count(), 100);
}

TEST_F(SourceWaves, AFaultyGeneratorFieldIsNamedOnceAndNothingIsAdded) {
  const struct {
    std::string edit, text, message;
  } cases[] = {
      {"CyclesTE", "", "Must enter a value for Cycles."},
      {"PointsTE", "1.5", "Invalid value for Points."},
      {"FreqTE", "fast", "Invalid value for Frequency."},
      {"DampTE", "", "Must enter a value for Damping Factor."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    auto values = SineValues();
    // One field of the valid set is replaced, so the message can only be about that field. Points,
    // for instance, does not take the fraction 1.5.
    for (auto& [edit, text] : values)
      if (edit == c.edit) text = c.text;
    const std::size_t before = Messages().size();
    AnswerGenerator("Sine", values);
    EXPECT_FALSE(window->NewSourceWave());
    ASSERT_EQ(Messages().size(), before + 1);
    EXPECT_EQ(Messages().back(), c.message);
    EXPECT_TRUE(chart.Waves.empty());
  }
}

TEST_F(SourceWaves, EditingASineOffersOnlyItsSheetAndRegeneratesFromTheShownValues) {
  AnswerGenerator("Sine", SineValues());
  ASSERT_TRUE(window->NewSourceWave());
  TSourceWave* sine = chart.Waves.back().get();
  // The amplitude is given more digits than the dialog shows, which makes it visible whether
  // Create takes the stored value or the text.
  sine->GenParams[korvel::gpSineAmp] = 1.23456;

  QStringList tabs;
  bool nameEnabled = true;
  std::string amplitude;
  Answer(
      [&](QDialog& d) {
        auto& control = Child<QTabWidget>(d, "TabControl");
        for (int i = 0; i < control.count(); ++i) tabs << control.tabText(i);
        nameEnabled = Child<QLineEdit>(d, "SineNameTE").isEnabled();
        amplitude = Child<QLineEdit>(d, "SineAmpTE").text().toStdString();
        Type(d, "SineCyclesTE", "3");
      },
      "CreateButton");
  // Creating the sine has already set Modified, so it is cleared to test the edit alone.
  window->Modified = false;
  ASSERT_TRUE(window->EditSourceWave(sine));
  EXPECT_EQ(tabs, QStringList{"Sine Wave"});
  EXPECT_FALSE(nameEnabled);
  EXPECT_EQ(amplitude, "1.235");
  // 1.23456 is shown with four significant digits as 1.235, and Create reads that text back. An
  // edit of the cycles alone therefore rounds the amplitude as well.
  EXPECT_DOUBLE_EQ(sine->GenParams[korvel::gpSineAmp], 1.235);
  // 3 cycles of 10 points: the old 20 points are replaced, not added to.
  EXPECT_EQ(sine->Points.Count(), 30);
  EXPECT_EQ(chart.Waves.size(), 1u);
  EXPECT_TRUE(window->Modified);
}

TEST_F(SourceWaves, EditingTypedPointsShowsThemAndReplacesThem) {
  AnswerDataPoints("typed", {{"1", "10"}, {"2", "20"}});
  ASSERT_TRUE(window->NewSourceWave());
  TSourceWave* typed = chart.Waves.back().get();
  QString firstY;
  Answer(
      [&](QDialog& d) {
        firstY = Child<QTableWidget>(d, "DatapointGrid").item(0, 1)->text();
        EXPECT_FALSE(Child<QLineEdit>(d, "DPNameTE").isEnabled());
        // The empty first entry leaves row 0 as shown, (1, 10), and the second overwrites (2, 20)
        // with (0.5, 5). Sorting by x then puts the new point first.
        FillGrid(d, {{}, {"0.5", "5"}});
      },
      "CreateButton");
  ASSERT_TRUE(window->EditSourceWave(typed));
  EXPECT_EQ(firstY, "10.00");
  EXPECT_EQ(Points(*typed), (std::vector<std::pair<double, double>>{{0.5, 5}, {1, 10}}));
  EXPECT_EQ(chart.Waves.size(), 1u);
}

TEST_F(SourceWaves, OnlyGeneratedAndTypedWavesCanBeEdited) {
  // A wave added this way is neither generated nor typed in, so there are no fields or rows to
  // edit it by.
  TSourceWave* simulated = AddWave(chart, "V(a)", {{0, 1, 0}});
  EXPECT_FALSE(window->EditSourceWave(simulated));
  EXPECT_FALSE(window->EditSourceWave(nullptr));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"The wave cannot be edited.", "There is no waveform selected."}));
}

TEST_F(SourceWaves, DeletingAsksWithOneOrSeveralNamesAndTakesTheUsersAlong) {
  AddWave(chart, "V(a)", {{0, 1, 0}});
  AddWave(chart, "V(b)", {{0, 2, 0}});
  // One plotted wave uses V(a) within an expression and the other is V(b) itself, so the deletion
  // below must tell them apart.
  for (const char* expression : {"V(a)*2", "V(b)"}) {
    auto wave = std::make_unique<korvel::TPlottedWave>(&chart, expression, expression, -1, false, false, nullptr);
    wave->Recalculate();
    chart.AddWave(std::move(wave), false, false, false);
  }

  // A \"No\" must leave both waves in place; the \"Yes\" that follows is for a call with a single
  // name.
  Press("No");
  EXPECT_FALSE(window->DeleteSourceWaves({"V(a)", "V(b)"}));
  EXPECT_EQ(chart.Waves.size(), 2u);
  Press("Yes");
  EXPECT_TRUE(window->DeleteSourceWaves({"V(a)"}));
  EXPECT_EQ(Messages("Confirm"),
            (std::vector<std::string>{"Are you sure you want to permanently delete the waveforms: V(a), V(b) ?",
                                      "Are you sure you want to permanently delete the waveform: V(a) ?"}));
  // V(a)*2 went because it needs V(a), while the plotted V(b) does not depend on it and stays.
  ASSERT_EQ(chart.Waves.size(), 1u);
  EXPECT_EQ(chart.Waves.front()->Name, "V(b)");
  ASSERT_EQ(chart.PlottedWaveCount(), 1);
  EXPECT_EQ(chart.Cells.front()->GetWaves().front()->Name, "V(b)");
}

TEST_F(SourceWaves, DeletingASourceTakesTheTableRowsShowingIt) {
  // The table is a second chart and becomes the active one, which is where DeleteSourceWaves looks
  // for the names.
  TWaveChart& table = MakeChart(false, true);
  TSourceWave* a = AddWave(table, "V(a)", {{0, 1, 0}});
  table.AddWave(a->CreatePlottedWave(), false, false, false);
  ASSERT_EQ(table.TableRowCount(), 1);
  Press("Yes");
  EXPECT_TRUE(window->DeleteSourceWaves({"V(a)"}));
  EXPECT_EQ(table.TableRowCount(), 0);
  EXPECT_TRUE(table.Waves.empty());
}

// ---- The source data dialog

class SourceDataDialog : public SourceWaves {
 protected:
  // The waves are added against their sorted order. The dialog lists v(a) in row 0 and V(b) in row
  // 1, and the row numbers in the tests below rely on that.
  void SetUp() override {
    AddWave(chart, "V(b)", {{0, 2, 0}});
    AddWave(chart, "v(a)", {{0, 1, 0}});
  }
  static QListWidget& List(QDialog& d) { return Child<QListWidget>(d, "WaveListBox"); }
  // Replaces the whole selection by the given rows, and the last of them ends up current.
  static void Select(QDialog& d, std::initializer_list<int> rows) {
    List(d).clearSelection();
    for (int row : rows) {
      List(d).item(row)->setSelected(true);
      // The Select flag keeps the rows chosen before; moving the current row without it could drop
      // them from the selection.
      List(d).setCurrentRow(row, QItemSelectionModel::Select);
    }
  }
  static bool Enabled(QDialog& d, const char* button) { return Child<QPushButton>(d, button).isEnabled(); }
};

TEST_F(SourceDataDialog, TheSelectionDecidesWhichButtonsWork) {
  struct {
    std::vector<bool> none, one, two;
  } states;
  // The order is Edit, Delete, Store, Create, Recall, and the expected vectors below follow it.
  const auto read = [](QDialog& d) {
    return std::vector<bool>{Enabled(d, "EditButton"), Enabled(d, "DeleteButton"), Enabled(d, "StoreButton"),
                             Enabled(d, "CreateButton"), Enabled(d, "RecallButton")};
  };
  QStringList listed;
  Answer(
      [&](QDialog& d) {
        for (int i = 0; i < List(d).count(); ++i) listed << List(d).item(i)->text();
        states.none = read(d);
        Select(d, {0});
        states.one = read(d);
        Select(d, {0, 1});
        states.two = read(d);
      },
      "DoneButton");
  window->SourceData("");
  EXPECT_EQ(listed, QStringList({"v(a)", "V(b)"}));  // sorted without regard to case
  EXPECT_EQ(states.none, (std::vector<bool>{false, false, false, true, true}));
  EXPECT_EQ(states.one, (std::vector<bool>{true, true, true, true, true}));
  // Edit and Store need exactly one wave and Delete takes one or more. Create and Recall do not
  // depend on the selection.
  EXPECT_EQ(states.two, (std::vector<bool>{false, true, false, true, true}));
  // Done marks the document as changed even though nothing was edited.
  EXPECT_TRUE(window->Modified);
}

TEST_F(SourceDataDialog, CreatesEditsAndDeletesThroughTheWindow) {
  chart.AddWave(std::make_unique<korvel::TPlottedWave>(&chart, "v(a)*2", "v(a)*2", -1, false, false, nullptr), false,
                false, false);

  QStringList afterCreate, afterDelete;
  Answer(
      [&](QDialog& d) {
        // click() returns only after the nested dialog has closed, so the list can be read
        // straight after it.
        Child<QPushButton>(d, "CreateButton").click();
        for (int i = 0; i < List(d).count(); ++i) afterCreate << List(d).item(i)->text();
        Select(d, {0});  // v(a), a simulation wave
        Child<QPushButton>(d, "EditButton").click();
        // V(c) was just created and sorted in as row 2, so rows 0 and 2 are v(a) and V(c), with
        // V(b) spared between them.
        Select(d, {0, 2});
        Child<QPushButton>(d, "DeleteButton").click();
        for (int i = 0; i < List(d).count(); ++i) afterDelete << List(d).item(i)->text();
        // After the deletion the refilled list has no selection, so Delete is off again.
        EXPECT_FALSE(Enabled(d, "DeleteButton"));
      },
      "DoneButton");
  // The outer dialog's answer is queued first since it opens first. The next three serve its
  // buttons in turn: the new wave, the message that v(a) cannot be edited, and the question before
  // deleting.
  AnswerDataPoints("V(c)", {{"0", "3"}});
  Press("OK");
  Press("Yes");
  window->SourceData("");

  EXPECT_EQ(afterCreate, QStringList({"v(a)", "V(b)", "V(c)"}));
  EXPECT_EQ(Messages(), std::vector<std::string>{"The wave cannot be edited."});
  EXPECT_EQ(Messages("Confirm"),
            std::vector<std::string>{"Are you sure you want to permanently delete the waveforms: v(a), V(c) ?"});
  EXPECT_EQ(afterDelete, QStringList({"V(b)"}));
  ASSERT_EQ(chart.Waves.size(), 1u);
  EXPECT_EQ(chart.PlottedWaveCount(), 0);  // v(a)*2 went with v(a)
}

// The stored wave comes back under a suffixed name, which the refilled list shows; storing
// says nothing.
TEST_F(SourceDataDialog, StoresTheSelectedWaveAndRecallsItUnderAFreeName) {
  const std::string path = PathOf("source-data-stored.wdf");
  // Any earlier file is removed, so that its existence at the end proves that Store wrote it.
  std::filesystem::remove(path);
  QStringList afterRecall;
  Answer(
      [&](QDialog& d) {
        Select(d, {1});  // V(b)
        Child<QPushButton>(d, "StoreButton").click();
        Child<QPushButton>(d, "RecallButton").click();
        for (int i = 0; i < List(d).count(); ++i) afterRecall << List(d).item(i)->text();
      },
      "DoneButton");
  // The same path answers two file dialogs, first the one for storing and then the one for
  // recalling, after the outer dialog's own answer.
  responder->queue(halvane::platform::chooseFileAnswer(path));
  responder->queue(halvane::platform::chooseFileAnswer(path));
  window->SourceData("");
  EXPECT_TRUE(std::filesystem::exists(path));
  // V(b) is still in the chart when it is recalled, so the copy becomes V(b)_1 and sorts in behind
  // it.
  EXPECT_EQ(afterRecall, QStringList({"v(a)", "V(b)", "V(b)_1"}));
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(Messages("Halvane Information").empty());
}

// Closing without OK changes nothing by itself; a deletion made in the dialog stays, and the
// document knows it changed.
TEST_F(SourceDataDialog, ClosingWithoutOkKeepsADeletionAndOnlyItModifiesTheDocument) {
  using halvane::platform::ModalAnswer;
  // The answer is built by hand because Answer ends with a button press, and here the dialog is
  // closed without one.
  responder->queue({ModalAnswer::Kind::Close, "", [&](QDialog& d) { Select(d, {1}); }});
  window->SourceData("");
  EXPECT_FALSE(window->Modified);

  responder->queue({ModalAnswer::Kind::Close, "", [&](QDialog& d) {
                      Select(d, {1});
                      Child<QPushButton>(d, "DeleteButton").click();
                    }});
  // This answers the question that the Delete click raises inside the outer dialog.
  Press("Yes");
  window->SourceData("");
  // Row 1 was V(b), so v(a) is the wave that remains.
  EXPECT_EQ(chart.Waves.size(), 1u);
  EXPECT_TRUE(window->Modified);

  window->ActiveChart = nullptr;
  window->SourceData("");
  EXPECT_EQ(Messages(), std::vector<std::string>{"There is no active chart."});
}

}  // namespace
