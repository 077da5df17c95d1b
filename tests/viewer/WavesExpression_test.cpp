// The expression dialog and the window's expression waves: adding a wave to a plot, editing
// one, and the messages that bring the dialog back.

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

#include "WavesFixture.h"
#include "platform/Locale.h"
#include "viewer/WaveMath.h"

using korvel::TPlottedWave;
using korvel::TWaveChart;

namespace {

// The fixture's chart holds one source wave, V(a), through (0, 1) and (1, 2); the values the tests
// expect follow from it. The chart has no plot of its own, so a test that needs one adds it.
class ExpressionWaves : public WavesTest {
 protected:
  TWaveChart& chart = MakeChart();
  // Members are initialised in the order they are declared, so chart must stay above this line.
  // Each triple is x, y and the imaginary part of y.
  korvel::TSourceWave* a = AddWave(chart, "V(a)", {{0, 1, 0}, {1, 2, 0}});

  // Runs the dialog alone, as the window's operations do.
  struct TDialogRun {
    // RunDialog fills this struct by position, so a field moved here needs the same move in its
    // initialiser.
    std::uint8_t Result = 0;
    std::string Expression, Name;
    bool AxisFlag = false;
    std::uint8_t ComplexFunction = 0;
    std::vector<std::string> Tokens;
  };
  TDialogRun RunDialog(std::string expression = "", std::string name = "", bool noAxisChoice = false,
                       std::uint8_t complexFunction = 0) {
    // AxisFlag carries a value both ways: on entry true means that no new axis is offered, and
    // after the call it holds the user's choice.
    TDialogRun run{0, std::move(expression), std::move(name), noAxisChoice, complexFunction, {}};
    run.Result = korvel::ShowExpressionDialog(window.get(), &run.Tokens, run.Expression, run.AxisFlag,
                                              run.ComplexFunction, run.Name);
    return run;
  }
};

TEST_F(ExpressionWaves, AddingAWaveToThePlotEvaluatesItWithAColourOfItsOwn) {
  chart.AddCell(nullptr, 0);
  // AddWaveToPlot works on the active cell and complains when there is none, so the new cell is
  // made active by hand.
  chart.ActiveCell = chart.Cells.front().get();
  // The answer is queued before the call because the dialog opens and closes inside AddWaveToPlot.
  AnswerExpression("V(a)*2", "twice");
  window->AddWaveToPlot("");

  ASSERT_EQ(chart.PlottedWaveCount(), 1);
  const TPlottedWave& wave = *chart.Cells.front()->GetWaves().front();
  EXPECT_EQ(wave.Name, "twice");
  EXPECT_EQ(wave.Expression, "V(a)*2");
  // The y values 1 and 2 of V(a) are doubled to 2 and 4, while x stays as it was.
  EXPECT_EQ(Points(wave), (std::vector<std::pair<double, double>>{{0, 2}, {1, 4}}));
  EXPECT_NE(wave.Color, -1);
  EXPECT_TRUE(window->Modified);
  EXPECT_TRUE(Messages().empty());

  // A ticked "Add to new Y axis" puts the next wave on an axis of its own.
  const std::size_t axes = chart.Cells.front()->Axes.size();
  // The axes were counted after the first wave went in, so the one extra axis can come only from
  // this wave.
  AnswerExpression("V(a)+1", "", true);
  window->AddWaveToPlot("");
  EXPECT_EQ(chart.Cells.front()->Axes.size(), axes + 1);
  EXPECT_EQ(chart.Cells.front()->GetWaves().back()->Name, "V(a)+1");  // the expression names it
}

TEST_F(ExpressionWaves, InThePagedViewAWaveThatWidensNothingRedrawsOnlyItsPlot) {
  // MakeChart also makes the paged chart active, so both waves go there and not to the fixture's
  // chart.
  TWaveChart& paged = MakeChart(false, false, true);
  AddWave(paged, "V(a)", {{0, 1, 0}, {1, 2, 0}});
  paged.ActiveCell = paged.AddCell(nullptr, 0);
  AnswerExpression("V(a)*2", "a rather long name");
  window->AddWaveToPlot("");
  EXPECT_FALSE(window->NeedsFullRedraw);  // the names widened the margin: all was drawn

  // The order matters: the long name has already widened the margin, so this short one fits and
  // the plot alone is redrawn.
  AnswerExpression("V(a)+1", "short");
  window->AddWaveToPlot("");
  EXPECT_EQ(paged.Cells.front()->GetWaves().size(), 2u);
  EXPECT_TRUE(window->NeedsFullRedraw);  // only the plot was drawn; the next paint draws all
}

TEST_F(ExpressionWaves, AddingAWaveNeedsAChartAndAPlotUnlessTheChartIsATable) {
  window->AddWaveToPlot("");
  window->ActiveChart = nullptr;
  window->AddWaveToPlot("");
  EXPECT_EQ(Messages(), (std::vector<std::string>{"There is no plot/cell selected.", "There is no active chart."}));

  // MakeChart sets the active chart again after it was nulled above. No cell is chosen here, since
  // a table takes the wave as a row.
  TWaveChart& table = MakeChart(false, true);
  AddWave(table, "V(b)", {{0, 5, 0}});
  AnswerExpression("V(b)");
  window->AddWaveToPlot("");
  ASSERT_EQ(table.TableRowCount(), 1);
  EXPECT_EQ(DialogsShown("Add Wave To Table"), 1u);
}

// Each faulty expression gets its message and the dialog again, holding what was typed,
// until the user cancels.
TEST_F(ExpressionWaves, FaultyExpressionsBringTheDialogBackUntilCancel) {
  // One operand and 500 pairs of operator and operand make 1 + 2 * 500 = 1001 tokens. The text is
  // 1001 characters long too, which also puts the limit of 255 to the test.
  std::string longSum = "1";
  for (int i = 0; i < 500; ++i) longSum += "+1";  // 1001 tokens
  const struct {
    std::string typed;
    std::string message;
  } cases[] = {
      {"", "Expression is empty."},
      {"(V(a)*2", "Mismatched parentheses in expression."},
      {longSum, "Maximum allowed operation count was exceeded. Unable to process expression."},
      {"FOO(V(a))", "FOO : unknown function or waveform.\n"},
      {"(V(a))1+2", ")1 : unknown function or waveform.\n"},
      {"(V(a))99999999999999999999+1", ")99999999999999999999 : unknown function or waveform.\n"},
      {"PWR(V(a),)", "Missing Operand : unknown function or waveform.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The responder keeps the boxes of the whole test, so each case compares with the count taken
    // before it.
    const std::size_t before = Messages().size();
    // Three answers are queued in the order they are used up: the dialog with the faulty text, OK
    // for the message box, then the dialog that comes back. Swapping them would give an answer to
    // the wrong window.
    AnswerExpression(c.typed);
    Press("OK");
    std::string shownAgain;
    // The text is read before Cancel is pressed, while the dialog and its controls still exist.
    Answer([&](QDialog& d) { shownAgain = Child<QLineEdit>(d, "NewWaveTE").text().toStdString(); }, "CancelButton");
    bool axisFlag = false;
    EXPECT_EQ(window->NewExpressionWave(axisFlag), nullptr);
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), before + 1);
    EXPECT_EQ(messages.back(), c.message);
    EXPECT_EQ(shownAgain, c.typed.substr(0, 255));  // the dialog hands back at most 255 characters
  }
  EXPECT_EQ(chart.PlottedWaveCount(), 0);
}

TEST_F(ExpressionWaves, EditingAWaveChangesItsExpressionForGood) {
  chart.AddWave(a->CreatePlottedWave(), false, false, false);
  TPlottedWave* shown = chart.Cells.front()->GetWaves().front();
  shown->Recalculate();
  // EditWaveform takes the wave to edit from the chart's ActiveWave.
  chart.ActiveWave = shown;
  AnswerExpression("V(a)+1", "shifted");
  window->EditWaveform("");

  ASSERT_EQ(chart.PlottedWaveCount(), 1);
  // The edit changes the existing object, so pointers to the wave stay good.
  EXPECT_EQ(chart.ActiveWave, shown);
  EXPECT_EQ(shown->Name, "shifted");
  EXPECT_EQ(shown->Expression, "V(a)+1");
  EXPECT_EQ(DialogsShown("Edit Waveform"), 1u);
  EXPECT_TRUE(window->Modified);
  // The wave no longer shows its source as it is: recalculating keeps the new values.
  chart.RecalculateExpressionWaves();
  // V(a)+1 turns 1 and 2 into 2 and 3; a wave that still copied its source would fall back to 1
  // and 2.
  EXPECT_EQ(Points(*shown), (std::vector<std::pair<double, double>>{{0, 2}, {1, 3}}));

  window->ActiveChart->ActiveWave = nullptr;
  window->EditWaveform("");
  EXPECT_EQ(Messages(), std::vector<std::string>{"There is no waveform selected."});
}

TEST_F(ExpressionWaves, TheFunctionListAndComplexChoicesFollowTheChartsFirstSourceWave) {
  for (const bool complex : {false, true}) {
    SCOPED_TRACE(complex);
    // The chart is made with the real default on both passes and only its source wave turns
    // complex, so it is the wave that decides what the dialog offers.
    TWaveChart& c = MakeChart();
    AddWave(c, "V(x)", {{0, 1, 1}}, complex);
    int items = 0;
    bool groupShown = false;
    // Visibility has to be read while the dialog is up. The locals captured by reference are
    // filled during RunDialog below.
    Answer(
        [&](QDialog& d) {
          items = Child<QListWidget>(d, "FunctionsLB").count();
          groupShown = Child<QGroupBox>(d, "ComplexFunctionsGp").isVisible();
        },
        "CancelButton");
    RunDialog();
    EXPECT_EQ(items, complex ? 6 : 33);
    EXPECT_EQ(groupShown, complex);
  }
}

TEST_F(ExpressionWaves, AnEditedComplexWaveShowsItsBareExpressionAndGetsItsWrapperBack) {
  TWaveChart& c = MakeChart();
  AddWave(c, "V(out)", {{0, 1, 1}}, true);
  std::string shownExpression, checked;
  Answer(
      [&](QDialog& d) {
        shownExpression = Child<QLineEdit>(d, "NewWaveTE").text().toStdString();
        for (QRadioButton* radio : d.findChildren<QRadioButton*>())
          if (radio->isChecked()) checked = radio->text().toStdString();
      },
      "CreateButton");
  // Function 3 belongs to the wrapper DB( ): the dialog takes it off for editing, checks the
  // matching radio button and puts it back on Create.
  const TDialogRun run = RunDialog("DB(V(out))", "gain", false, 3);
  EXPECT_EQ(shownExpression, "V(out)");
  EXPECT_EQ(checked, "Magnitude (Db)");
  EXPECT_EQ(run.Result, 1);
  EXPECT_EQ(run.Expression, "DB(V(out))");
  EXPECT_EQ(run.ComplexFunction, 3);
  EXPECT_EQ(run.Name, "gain");
  // The tokens name the wave inside the wrapper and leave DB out.
  EXPECT_EQ(run.Tokens, std::vector<std::string>{"V(out)"});

  // Choosing the phase wraps the expression anew; an empty name takes the expression.
  Answer(
      [&](QDialog& d) {
        for (QRadioButton* radio : d.findChildren<QRadioButton*>())
          if (radio->text() == "Phase (Deg)") radio->setChecked(true);
        Type(d, "NameTE", "");
      },
      "CreateButton");
  const TDialogRun phase = RunDialog("DB(V(out))", "gain", false, 3);
  EXPECT_EQ(phase.Expression, "PHASE(V(out))");
  EXPECT_EQ(phase.ComplexFunction, 4);
  EXPECT_EQ(phase.Name, "PHASE(V(out))");
}

TEST_F(ExpressionWaves, PickedItemsGoInAtTheCaretAndTheCaretGoesIntoTheirParentheses) {
  // With '.' as the thousands separator the two arguments of PWR are listed with '.' between them.
  halvane::platform::setUserThousandsSeparatorForTesting('.');
  std::vector<std::pair<std::string, int>> steps;
  std::string pwrItem;
  Answer(
      [&](QDialog& d) {
        auto& functions = Child<QListWidget>(d, "FunctionsLB");
        auto& waves = Child<QListWidget>(d, "WaveformsLB");
        auto& edit = Child<QLineEdit>(d, "NewWaveTE");
        const auto click = [&](QListWidget& list, const QString& text) {
          // value(0) gives a null pointer when nothing matches, which the assertion then reports.
          // Its return leaves only this lambda, not the test.
          QListWidgetItem* item = list.findItems(text, Qt::MatchExactly).value(0);
          ASSERT_NE(item, nullptr) << text.toStdString();
          // The signal is emitted directly, so no mouse position or layout is involved.
          emit list.itemClicked(item);
          steps.emplace_back(edit.text().toStdString(), edit.cursorPosition());
        };
        click(functions, "ABS( )");
        click(waves, "V(a)");
        edit.clear();
        pwrItem = functions.item(23)->text().toStdString();
        click(functions, "PWR( . )");
      },
      "CancelButton");
  const TDialogRun run = RunDialog();
  // The override is not held by the fixture, so it is taken back here before the next test can
  // meet it.
  halvane::platform::setUserThousandsSeparatorForTesting(0);

  // ABS() has its caret at 4, between the parentheses. V(a) adds four characters there and the
  // caret then moves past the closing one, to 9. In PWR(.) it waits at 4, before the separator.
  EXPECT_EQ(steps, (std::vector<std::pair<std::string, int>>{{"ABS()", 4}, {"ABS(V(a))", 9}, {"PWR(.)", 4}}));
  EXPECT_EQ(pwrItem, "PWR( . )");
  EXPECT_EQ(run.Result, korvel::kExpressionCancelled);
}

TEST_F(ExpressionWaves, TheNewAxisChoiceComesBackOnlyWhenOfferedAndCreated) {
  bool boxShown = true;
  Answer(
      [&](QDialog& d) {
        boxShown = Child<QCheckBox>(d, "NewAxisCheck").isVisible();
        Type(d, "NewWaveTE", "V(a)");
      },
      "CreateButton");
  // AxisFlag goes in as true to withhold the choice, yet must come back false, or the caller would
  // take it for a wish for a new axis.
  EXPECT_FALSE(RunDialog("", "", true).AxisFlag);
  EXPECT_FALSE(boxShown);
  EXPECT_EQ(DialogsShown("Add Wave To Table"), 1u);

  AnswerExpression("V(a)", "", true);
  EXPECT_TRUE(RunDialog().AxisFlag);
  EXPECT_EQ(DialogsShown("Add Wave To Plot"), 1u);

  // The box is ticked but the dialog cancelled, so the tick must not reach the caller.
  Answer([](QDialog& d) { Child<QCheckBox>(d, "NewAxisCheck").setChecked(true); }, "CancelButton");
  EXPECT_FALSE(RunDialog().AxisFlag);
}

}  // namespace
