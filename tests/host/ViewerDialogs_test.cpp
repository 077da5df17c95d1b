// The viewer's dialogs as a user works them in the host's main window: opened from the menus,
// typed into and clicked with real key and mouse events, and what they changed seen again in
// the chart and in the document saved and opened anew.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <iterator>

#include "HostWindowFixture.h"
#include "tests/e2e/SampleDocument.h"

using halvane::platform::ModalAnswer;
using testing::HasSubstr;

namespace {

// Works modal dialogs that block the command that opens them: a test queues a callback first, then
// runs the menu command, and the callback drives the dialog until a click or key ends it. So the
// queueing has to come before the command, also for a dialog opened from inside another one's
// callback. What the callbacks read is kept in locals of the test and checked once the command has
// returned. Lasting effects are checked in the saved file, by cutting out its chart-setup block
// and comparing lines, often after the document has been closed and opened again. Message boxes
// are gathered from the shared responder, so a closing check on them covers the whole test.
class ViewerDialogs : public HostWindow {
 protected:
  // The transient chart of the sample document in the paged view, its first wave active.
  std::string sample(const std::string& name) {
    // The tests run wave commands straight after opening, with no click on a wave, so the active
    // plot and wave have to come from the document text itself.
    return file(name, e2e::sampleDocument("ChartView: 2\nChartActiveCellIndex: 0\nChartActiveWaveId: 0\n"));
  }

  // The next dialog is worked by `work`, which ends it with the user's own click or key.
  void workNextDialog(std::function<void(QDialog&)> work) {
    // This only queues the callback; it runs later, when a command or a click opens a dialog.
    // Whatever the callback captures by reference must still be alive then, so the tests declare
    // such variables before they queue and check them after the command.
    responder_->queue(ModalAnswer::fillThenPress(std::move(work), ""));
  }

  // Returns a reference, so callers need no null check. A gtest ASSERT cannot be used in a
  // function that returns a value, which is why a missing control is reported by throwing.
  template <class T>
  static T& control(QDialog& dialog, const char* name) {
    // The search goes down through all nested children and matches both name and type. Asking for
    // a base such as QAbstractButton finds every kind of button, while the right name with the
    // wrong type counts as missing.
    T* found = dialog.findChild<T*>(name);
    if (!found) throw std::runtime_error(std::string("no control ") + name);
    return *found;
  }
  // Clicked into, everything selected with the keys and typed over.
  static void typeOver(QLineEdit& edit, const QString& text) {
    QTest::mouseClick(&edit, Qt::LeftButton);
    // Without the selection the new text would be inserted into the old one at the caret that the
    // click has set.
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    // Typing an empty string sends no key at all and would leave the old text standing, so
    // clearing needs a Delete of its own.
    if (text.isEmpty())
      QTest::keyClick(&edit, Qt::Key_Delete);
    else
      QTest::keyClicks(&edit, text);
  }
  // "Auto" boxes, each checked before, cleared with a click on its box.
  static void uncheckAutoBoxes(QDialog& dialog, std::initializer_list<const char*> boxes) {
    for (const char* box : boxes) {
      auto& check = control<QCheckBox>(dialog, box);
      // A click toggles: a box that was already clear would be checked by the step below, so the
      // starting state is part of the test.
      EXPECT_TRUE(check.isChecked()) << box;
      // The click goes near the left edge, on the box itself. The default place is the middle of
      // the widget, which can lie beyond the caption where a check box does not react.
      QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(4, check.height() / 2));
    }
  }
  static void click(QDialog& dialog, const char* button) {
    QTest::mouseClick(&control<QAbstractButton>(dialog, button), Qt::LeftButton);
  }

  // The texts of the message boxes shown so far.
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    // Entries of the type "dialog" are the dialogs the tests work themselves. The others are kept
    // in the order shown, as caption, colon and text, which is the form the expected strings have.
    for (const auto& shown : responder_->shown())
      if (shown.dialogType != "dialog") texts.push_back(shown.caption + ": " + shown.text);
    return texts;
  }
  // The chart-setup block of a saved document.
  static std::string setupBlock(const std::string& path) {
    // Read as binary so that line breaks arrive as they were saved; the checks search for text
    // with "\n" in it.
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t begin = text.find("#ChartSetupsBegin"), end = text.find("#ChartSetupsEnd");
    // A missing start marker gives npos, which is not below any end, so the first test catches it.
    // A missing end marker is npos too and would pass that test, hence the second one. Either way
    // the result is empty. The block starts with its marker line, so each setting in it has a line
    // break before it.
    return begin < end && end != std::string::npos ? text.substr(begin, end - begin) : "";
  }
  // The first line of that key in the saved chart-setup block (without its line break).
  static std::string setupLine(const std::string& path, const std::string& key) {
    const std::string block = setupBlock(path);
    // The leading line break ties the key to the start of a line, so the same text in the middle
    // of another line is not taken.
    const std::size_t at = block.find("\n" + key);
    // With the break at 20 and the next one at 33, the text starts at 21 and has 33 - 20 - 1 = 12
    // characters: "ChartView: 0". When no further break follows, the length becomes huge and
    // substr stops at the end of the block.
    return at == std::string::npos ? "" : block.substr(at + 1, block.find('\n', at + 1) - at - 1);
  }
  // The document saved under `name`, closed and opened again.
  std::string savedAndReopened(const std::string& name) {
    const std::string path = folder_ + "/" + name;
    run("save " + path);
    // Closing before opening makes sure that later dialogs show what was read from the file and
    // not what the window still held.
    run("close");
    run("open " + path);
    return path;
  }
};

}  // namespace

// A typed name and unit could be lost in two places: when the wave is evaluated again and when the
// file is read. The test goes through both before it looks at the fields again, and then checks
// the one case where the unit should change.
TEST_F(ViewerDialogs, FormatWaveKeepsTheNameAndUnitsTypedThroughRecalculationAndReopening) {
  run("open " + sample("format.sdf"));
  workNextDialog([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), " Format Wave ");
    EXPECT_EQ(control<QLineEdit>(d, "NameTE").text(), "V(in)");
    EXPECT_EQ(control<QLineEdit>(d, "UnitsTE").text(), "V");
    typeOver(control<QLineEdit>(d, "NameTE"), "Input");
    typeOver(control<QLineEdit>(d, "UnitsTE"), "mV");
    click(d, "OKButton");
  });
  run("menu Viewer/Wave/Format");
  run("png " + folder_ + "/formatted.png");

  // The wave shows its source as it is; the source data dialog evaluates it again.
  const std::string path = savedAndReopened("formatted.sdf");
  run("menu Viewer/Wave/Source Data");
  // Filled inside the callback and compared after the command, when the dialog has already been
  // closed.
  std::string name, units;
  workNextDialog([&](QDialog& d) {
    name = control<QLineEdit>(d, "NameTE").text().toStdString();
    units = control<QLineEdit>(d, "UnitsTE").text().toStdString();
    click(d, "CancelButton");
  });
  run("menu Viewer/Wave/Format");
  EXPECT_EQ(name, "Input");
  EXPECT_EQ(units, "mV");
  run("png " + folder_ + "/reopened.png");
  run("save " + path);
  // One search text over several lines also fixes their order and that nothing stands between
  // them. The name is the typed one while the equation still names the source, V(in).
  EXPECT_THAT(setupBlock(path), HasSubstr("WaveName: Input\nWaveEq: V(in)\nWaveColor: "));
  EXPECT_THAT(setupBlock(path), HasSubstr("WaveYUnitStr: mV\n"));

  // Made to show another source, the wave takes that source's unit.
  workNextDialog([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Edit Waveform");
    typeOver(control<QLineEdit>(d, "NewWaveTE"), "V(out)");
    click(d, "CreateButton");
  });
  run("menu Viewer/Wave/Edit");
  workNextDialog([&](QDialog& d) {
    // The unit typed earlier, mV, belonged to the old source. Now that the wave shows V(out), the
    // field has to hold V again.
    units = control<QLineEdit>(d, "UnitsTE").text().toStdString();
    click(d, "CancelButton");
  });
  run("menu Viewer/Wave/Format");
  EXPECT_EQ(units, "V");
  // Checked last, so it covers every dialog opened above. The texts are printed on failure because
  // the count alone would not say which box came up.
  EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
}

// An editable combo box takes a typed number as well as a listed one. The typed value goes through
// the box's own line edit, and Return there ends the dialog.
TEST_F(ViewerDialogs, DocumentOptionsTakeANumberOfPlotsTypedWithTheKeys) {
  run("open " + sample("options.sdf"));
  workNextDialog([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Document Options");
    EXPECT_EQ(control<QComboBox>(d, "ActionScopeComboBox").currentText(), "Apply to Active Chart Only");
    auto& plots = control<QComboBox>(d, "NumChartsCombo");
    EXPECT_EQ(plots.currentText(), "2");
    typeOver(*plots.lineEdit(), "7");
    QTest::keyClick(plots.lineEdit(), Qt::Key_Return);
  });
  run("menu Viewer/File/Document Options");
  const std::string path = folder_ + "/options.sdf";
  run("save " + path);
  // The sample starts with ChartView: 2 and the box shows 2. After 7 is typed the file holds 0,
  // not 7.
  EXPECT_EQ(setupLine(path, "ChartView: "), "ChartView: 0") << "all plots stacked";
  EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
}

namespace {

QListWidgetItem* itemOf(QListWidget& list, const QString& text) {
  // An exact match keeps an entry that merely contains the text from being taken. Of several equal
  // entries the first is used, and no match gives null for the caller to check.
  const auto found = list.findItems(text, Qt::MatchExactly);
  return found.isEmpty() ? nullptr : found.front();
}
// A click on the item as the user makes it.
void clickItem(QListWidget& list, const QString& text) {
  QListWidgetItem* item = itemOf(list, text);
  // This ASSERT ends only this helper; the calling test goes on and may report further failures
  // that follow from the missing item.
  ASSERT_TRUE(item) << text.toStdString();
  // Item rectangles are given in the coordinates of the viewport. For a row scrolled out of sight
  // the click would land outside it, so the item is brought into view first.
  list.scrollToItem(item);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
}

}  // namespace

// Two kinds of chart are tested in one document: a real wave, built by picking from the lists, and
// a complex one, where the dialog offers a choice of how to show it. The second half checks that
// the saved expression is taken apart again into the plain wave and that choice.
TEST_F(ViewerDialogs, TheExpressionDialogBuildsAWaveFromPickedItemsAndShowsTheComplexChoiceAgain) {
  std::string document = e2e::sampleDocument("ChartView: 2\nChartActiveCellIndex: 1\n");
  const std::string acPlot = "Chart: AC\nChartUseXDefaults: TRUE\nCell: 0\nWave: I(R1)\n";
  // Puts the active plot and wave right behind the AC chart's wave, so that Edit has a wave to
  // work on there. If the sample no longer held this text, find would give npos and replace would
  // throw, so the test cannot go on with an unchanged document.
  document.replace(document.find(acPlot), acPlot.size(), acPlot + "ChartActiveCellIndex: 0\nChartActiveWaveId: 0\n");
  const std::string path = file("expression.sdf", document);
  run("open " + path);

  workNextDialog([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Add Wave To Plot");
    auto& functions = control<QListWidget>(d, "FunctionsLB");
    EXPECT_EQ(functions.count(), 33);
    EXPECT_FALSE(control<QGroupBox>(d, "ComplexFunctionsGp").isVisible());
    auto& expression = control<QLineEdit>(d, "NewWaveTE");
    EXPECT_EQ(d.focusWidget(), &expression);
    clickItem(functions, "ABS( )");
    EXPECT_EQ(expression.text(), "ABS()");
    // The list shows "ABS( )" but the blank is not inserted. Position 4 is just behind "ABS(",
    // which is why the wave picked next lands inside.
    EXPECT_EQ(expression.cursorPosition(), 4) << "between the parentheses";
    clickItem(control<QListWidget>(d, "WaveformsLB"), "V(in)");
    EXPECT_EQ(expression.text(), "ABS(V(in))");
    clickItem(functions, "PWR( , )");
    EXPECT_EQ(expression.text(), "ABS(V(in))PWR(,)") << "inserted at the caret, which was at the end";
    // "ABS(V(in))" has 10 characters and "PWR(" adds 4, which puts the caret at 14, before the
    // comma.
    EXPECT_EQ(expression.cursorPosition(), 14) << "in the empty pair";
    // The picks were there to show where text is inserted; a whole expression now replaces them.
    typeOver(expression, "ABS(V(in))*2");
    click(d, "CreateButton");
  });
  run("menu Viewer/Wave/Add Wave To Plot");
  run("save " + path);
  EXPECT_THAT(setupBlock(path), HasSubstr("WaveName: ABS(V(in))*2\nWaveEq: ABS(V(in))*2\n"))
      << "an empty name takes the expression";

  // The AC chart's wave is complex: its dialog offers the complex functions.
  run("menu Viewer/Chart/Next Chart");
  workNextDialog([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Edit Waveform");
    // A complex wave is offered 6 functions where the transient one above was offered 33.
    EXPECT_EQ(control<QListWidget>(d, "FunctionsLB").count(), 6);
    auto& choices = control<QGroupBox>(d, "ComplexFunctionsGp");
    EXPECT_TRUE(choices.isVisible());
    // The choices are found by their captions within the group. The loop compares each one, so a
    // changed caption leaves the default choice and the checks on "Magnitude (Db)" below fail.
    for (QRadioButton* choice : choices.findChildren<QRadioButton*>())
      if (choice->text() == "Magnitude (Db)") QTest::mouseClick(choice, Qt::LeftButton);
    click(d, "CreateButton");
  });
  run("menu Viewer/Wave/Edit");
  std::string shown, chosen;
  workNextDialog([&](QDialog& d) {
    shown = control<QLineEdit>(d, "NewWaveTE").text().toStdString();
    for (QRadioButton* choice : control<QGroupBox>(d, "ComplexFunctionsGp").findChildren<QRadioButton*>())
      if (choice->isChecked()) chosen = choice->text().toStdString();
    click(d, "CancelButton");
  });
  savedAndReopened("expression.sdf");  // showing the AC chart, as it was saved
  run("menu Viewer/Wave/Edit");
  // The choice is stored as a function around the wave, DB(I(R1)). The dialog shows it as two
  // things again: the expression I(R1) and the checked choice.
  EXPECT_EQ(shown, "I(R1)");
  EXPECT_EQ(chosen, "Magnitude (Db)");
  run("png " + folder_ + "/decibels.png");
  EXPECT_THAT(setupBlock(path), HasSubstr("WaveEq: DB(I(R1))\n"));
  EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
}

namespace {

// Typed into the grid from the cell clicked on, Tab after each value and Enter after the last.
void typeIntoGrid(QTableWidget& grid, int row, int column, const std::vector<QString>& values) {
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(row, column)).center());
  // Asked anew for each key, because the receiver changes: the first key goes to the grid and
  // opens an editor, and the following ones belong to that editor. With no focused child the grid
  // itself gets the key.
  const auto typedInto = [&grid] { return grid.focusWidget() ? grid.focusWidget() : &grid; };
  for (std::size_t i = 0; i < values.size(); ++i) {
    for (const QChar c : values[i]) QTest::keyClicks(typedInto(), c);  // the first key opens the cell's editor
    // Tab moves on to the next cell and from the last column to the next row. Five values from
    // cell 0,0 therefore fill two rows and the first cell of the third.
    QTest::keyClick(typedInto(), i + 1 < values.size() ? Qt::Key_Tab : Qt::Key_Return);
    QApplication::processEvents();  // the grid takes an entered value once the user's event is done
  }
}

}  // namespace

// The points are typed as 3, 1, 2 and must come back as 1, 2, 3. On the way the test also covers a
// row without its Y, and which buttons the list allows for none, one and two selected waves.
TEST_F(ViewerDialogs, NewWaveformTakesPointsTypedIntoTheGridInXOrder) {
  run("open " + sample("points.sdf"));
  std::vector<QString> listed;
  workNextDialog([&](QDialog& sourceData) {
    EXPECT_EQ(sourceData.windowTitle(), " Source Data");
    // Queued from inside the outer dialog's callback and before the click that opens the inner
    // dialog.
    workNextDialog([](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), "Create New Waveform");
      auto& grid = control<QTableWidget>(d, "DatapointGrid");
      EXPECT_EQ(grid.columnCount(), 2);
      EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "Y");
      typeOver(control<QLineEdit>(d, "DPNameTE"), "typed");
      typeIntoGrid(grid, 0, 0, {"3", "30", "1", "10m", "2"});
      click(d, "CreateButton");  // the last row has no Y
      // Fills the gap in the third row: X is 2 there, and 20 becomes its Y. The dialog has stayed
      // open after the refusal with the other points still in place.
      typeIntoGrid(grid, 2, 1, {"20"});
      click(d, "CreateButton");
    });
    click(sourceData, "CreateButton");
    auto& list = control<QListWidget>(sourceData, "WaveListBox");
    // Read after the inner dialog has closed, so the new wave is already in the list.
    for (int i = 0; i < list.count(); ++i) listed.push_back(list.item(i)->text());

    // Two selected waves can only be deleted; one can also be edited and stored.
    const auto enabled = [&] {
      // One digit for each button in the order of the names below, 1 for enabled. "10001" means
      // that with no wave selected just Create and Recall can be used.
      std::string states;
      for (const char* name : {"CreateButton", "EditButton", "DeleteButton", "StoreButton", "RecallButton"})
        states += control<QAbstractButton>(sourceData, name).isEnabled() ? '1' : '0';
      return states;
    };
    EXPECT_EQ(enabled(), "10001");
    clickItem(list, "typed");
    EXPECT_EQ(enabled(), "11111");
    QListWidgetItem* other = itemOf(list, "V(in)");
    // Ctrl adds the second wave to the selection; a plain click would replace the first.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, list.visualItemRect(other).center());
    EXPECT_EQ(enabled(), "10101");
    // Back to a single wave, since Edit is disabled while two are selected.
    clickItem(list, "typed");
    std::vector<std::string> rows;
    workNextDialog([&](QDialog& d) {
      auto& tabs = control<QTabWidget>(d, "TabControl");
      EXPECT_EQ(tabs.count(), 1);
      EXPECT_EQ(tabs.tabText(0), "Datapoints");
      EXPECT_FALSE(control<QLineEdit>(d, "DPNameTE").isEnabled());
      auto& grid = control<QTableWidget>(d, "DatapointGrid");
      // One row more than there are points, to show that nothing follows the last. A row without
      // an item gives an empty text.
      for (int row = 0; row < 4; ++row)
        rows.push_back(grid.item(row, 0) ? (grid.item(row, 0)->text() + " " + grid.item(row, 1)->text()).toStdString()
                                         : "");
      click(d, "CancelButton");
    });
    click(sourceData, "EditButton");
    // Sorted by X, and in the number form of the dialog: 10m is shown as 10.000m and 20 as 20.00.
    EXPECT_EQ(rows, (std::vector<std::string>{"1.000 10.000m", "2.000 20.00", "3.000 30.00", ""}));
    click(sourceData, "DoneButton");
  });
  run("menu Viewer/Wave/Source Data");
  EXPECT_EQ(listed, (std::vector<QString>{"typed", "V(in)", "V(out)"}));
  // Exactly one message: the first Create was refused for the missing Y and the second one went
  // through.
  EXPECT_EQ(messages(), std::vector<std::string>{"Halvane Error: No Y value entered."});
}

TEST_F(ViewerDialogs, ChartOptionsRefuseATooSmallDivisionAndKeepTheScaleTypedAfterwards) {
  const std::string path = sample("scale.sdf");
  run("open " + path);
  workNextDialog([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Chart Options");
    auto& tabs = control<QTabWidget>(d, "TabControl");
    EXPECT_EQ(tabs.tabText(tabs.currentIndex()), "Scale") << "opened on the X axis";
    // The automatic settings are switched off first, so that the three values typed below are the
    // ones that count.
    uncheckAutoBoxes(d, {"MinimumCheck", "MaximumCheck", "DivSizeCheck"});
    typeOver(control<QLineEdit>(d, "MinXTE"), "1m");
    typeOver(control<QLineEdit>(d, "MaxXTE"), "2m");
    // The range from 1m to 2m is 1m wide. The smallest division in the message, 0.0000833, is a
    // twelfth of that, and 50u would need 20 divisions.
    typeOver(control<QLineEdit>(d, "XDivTE"), "50u");
    QTest::keyClick(&control<QLineEdit>(d, "XDivTE"), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible()) << "refused";
    // 1m divided by 125u gives 8 divisions, the number expected in the saved file.
    typeOver(control<QLineEdit>(d, "XDivTE"), "125u");
    QTest::keyClick(&control<QLineEdit>(d, "XDivTE"), Qt::Key_Return);
  });
  run("Korvel:ChartSettings|Axis");
  EXPECT_EQ(messages(), std::vector<std::string>{"Halvane Error: Minimum X Division size for this range is "
                                                 "0.0000833333333333333"});
  run("png " + folder_ + "/scale.png");
  savedAndReopened("scale.sdf");
  run("save " + path);
  // Each text is matched as a whole line, between two line breaks, and has to be spelled as the
  // file has it: ChartAutoXDiv stands there without a colon.
  for (const char* line : {"ChartXDivisions: 8", "ChartXMin: 1.00000000000000E-003", "ChartXMax: 2.00000000000000E-003",
                           "ChartAutoXMin: FALSE", "ChartAutoXDiv FALSE"})
    EXPECT_THAT(setupBlock(path), HasSubstr(std::string("\n") + line + "\n"));
}

// The wizard is one dialog whose pages change under the same buttons, so a single callback walks
// through all of them and notes the title at each stop. The plot it makes is then looked up in the
// saved file.
TEST_F(ViewerDialogs, ThePlotWizardWalksItsStepsAndItsPlotKeepsTitleGridAndWaves) {
  const std::string path = sample("wizard.sdf");
  run("open " + path);
  std::vector<std::string> captions;
  workNextDialog([&](QDialog& d) {
    auto& next = control<QPushButton>(d, "NextButton");
    auto& back = control<QPushButton>(d, "BackButton");
    const auto step = [&] {
      // Notes the title as a side effect and returns the caption of the Next button, so one call
      // serves both checks.
      captions.push_back(d.windowTitle().toStdString());
      return next.text().toStdString();
    };
    EXPECT_FALSE(back.isEnabled());
    step();
    typeOver(control<QLineEdit>(d, "PlotTitleTE"), "Added");
    QTest::keyClick(&control<QLineEdit>(d, "PlotTitleTE"), Qt::Key_Return);  // Next is the default
    step();
    EXPECT_TRUE(control<QRadioButton>(d, "SolidButton").isChecked());
    // Clicked near the left edge, where the round button is, as with the check boxes.
    QTest::mouseClick(&control<QRadioButton>(d, "DottedButton"), Qt::LeftButton, {}, QPoint(4, 8));
    QTest::mouseClick(&control<QCheckBox>(d, "MinorCheck"), Qt::LeftButton, {}, QPoint(4, 8));
    click(d, "NextButton");
    step();
    // Each "Add..." returns to this step with the wave collected.
    for (const char* expression : {"V(in)*2", "V(out)"}) {
      workNextDialog([expression](QDialog& e) {
        EXPECT_EQ(e.windowTitle(), "Add Wave To Plot");
        typeOver(control<QLineEdit>(e, "NewWaveTE"), expression);
        // Tells the two expressions apart by their third character: "V(out)" has an o there and
        // "V(in)*2" an i. Only V(out) asks for an axis of its own.
        if (expression[0] == 'V' && expression[2] == 'o')
          QTest::mouseClick(&control<QCheckBox>(e, "NewAxisCheck"), Qt::LeftButton, {}, QPoint(4, 8));
        click(e, "CreateButton");
      });
      click(d, "AddWaveButton");
      EXPECT_EQ(step(), "Next >");
    }
    EXPECT_EQ(control<QListWidget>(d, "WaveformsLB").count(), 2);
    // No wave in the list has been clicked yet, and Remove is disabled.
    EXPECT_FALSE(control<QPushButton>(d, "RemoveButton").isEnabled());
    click(d, "NextButton");
    EXPECT_EQ(step(), "&Finish");
    click(d, "BackButton");
    // The caption has its "&" here, after coming back from the last page, but not after a wave was
    // added. The expected texts follow the button as it is.
    EXPECT_EQ(step(), "&Next >");
    click(d, "NextButton");
    // The same button twice: the first click goes forward to the last page again, the second is
    // Finish and ends the dialog.
    click(d, "NextButton");
  });
  run("menu Viewer/Plot/Add Plot");
  // Seven titles for the seven calls of step. The page reached by the next to last click is not
  // noted.
  EXPECT_EQ(captions,
            (std::vector<std::string>{
                "Plot Wizard - Step 1 of 3 - Plot Title", "Plot Wizard - Step 2 of 3 - Plot Appearance",
                "Plot Wizard - Step 3 of 3 - Add Waves To Plot", "Plot Wizard - Step 3 of 3 - Add Waves To Plot",
                "Plot Wizard - Step 3 of 3 - Add Waves To Plot", "Plot Wizard - Finish",
                "Plot Wizard - Step 3 of 3 - Add Waves To Plot"}));
  run("png " + folder_ + "/wizard.png");
  savedAndReopened("wizard.sdf");
  run("save " + path);
  const std::string block = setupBlock(path);
  const std::size_t added = block.find("\nCell: 2\n");
  ASSERT_NE(added, std::string::npos) << "a third plot";
  // Cut from the third plot's own line up to its selected axis, so that equal lines of the other
  // two plots cannot satisfy the checks.
  const std::string plot = block.substr(added, block.find("\nCellSelectedAxis", added) - added);
  for (const char* line : {"CellTitle Added", "CellMinorGrid: FALSE", "CellGridStyle: 2", "WaveEq: V(in)*2"})
    EXPECT_THAT(plot, HasSubstr(std::string("\n") + line + "\n"));
  // The wave asked for a new axis has one of its own: a second axis line before its wave.
  const std::size_t second = plot.find("CellAxisDivisions", plot.find("WaveEq: V(in)*2"));
  // If no further axis line follows the first wave, the position is npos, which is below nothing,
  // and the check fails.
  EXPECT_LT(second, plot.find("WaveEq: V(out)"));
  EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
}

namespace {

// The colour lines of the saved chart setups, in order.
std::vector<std::string> colourLines(const std::string& block) {
  std::vector<std::string> lines;
  // Starting one character further finds the next line instead of the same one again. Whole lines
  // are collected, since the tests compare them without reading the number.
  for (std::size_t at = block.find("WaveColor: "); at != std::string::npos; at = block.find("WaveColor: ", at + 1))
    lines.push_back(block.substr(at, block.find('\n', at) - at));
  return lines;
}

}  // namespace

// Three openings of the dialog: one to give the waves colours, one to change them and leave with
// Escape, one to change and keep them. The lines saved after the first are the measure for the
// other two.
TEST_F(ViewerDialogs, WaveColoursCanBeTriedAndTakenBackAndTheChosenOnesAreKept) {
  const std::string path = sample("colours.sdf");
  run("open " + path);
  // The sample's waves have no colour yet: they take the palette's first.
  workNextDialog([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Modify Wave Colors");
    click(d, "ReassignButton");
    click(d, "OKBtn");
  });
  run("menu Viewer/Wave/Wave Colours");
  run("save " + path);
  const std::vector<std::string> chosen = colourLines(setupBlock(path));
  // An ASSERT, because the entries are used by index from here on.
  ASSERT_EQ(chosen.size(), 3u);
  EXPECT_NE(chosen[0], "WaveColor: -1");

  workNextDialog([&](QDialog& d) {
    click(d, "DarkenButton");
    click(d, "DarkenButton");
    // Saved from inside the callback: the file shows what the open dialog has already done to the
    // document.
    run("save " + path);
    EXPECT_NE(colourLines(setupBlock(path)), chosen) << "darkened while the dialog is open";
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  run("menu Viewer/Wave/Wave Colours");
  run("save " + path);
  EXPECT_EQ(colourLines(setupBlock(path)), chosen) << "Escape gives every wave its colour back";

  workNextDialog([](QDialog& d) {
    click(d, "LightenButton");
    click(d, "OKBtn");
  });
  run("menu Viewer/Wave/Wave Colours");
  run("png " + folder_ + "/lightened.png");
  savedAndReopened("colours.sdf");
  run("save " + path);
  const std::vector<std::string> lightened = colourLines(setupBlock(path));
  // Entry 0 is in the active chart and has to differ, entry 2 is in the AC chart and has to stay.
  EXPECT_NE(lightened[0], chosen[0]);
  EXPECT_EQ(lightened[2], chosen[2]) << "the AC chart is not the active one";
}

TEST_F(ViewerDialogs, YAxisSettingsTypedAreKeptOverReopeningAndCancelChangesNothing) {
  const std::string path = sample("axis.sdf");
  run("open " + path);
  // Opened before the plot was first drawn, as a script does.
  workNextDialog([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), " Y Axis Settings");
    EXPECT_EQ(control<QLineEdit>(d, "UnitsTE").text(), "V");
    // The division box is left checked, so the later list of states shows three clear and one
    // checked.
    uncheckAutoBoxes(d, {"AutoUnitsCheck", "MinCheck", "MaximumCheck"});
    // With the automatic unit off, an empty text is a choice of its own and must come back empty,
    // not as V.
    typeOver(control<QLineEdit>(d, "UnitsTE"), "");
    typeOver(control<QLineEdit>(d, "LabelTE"), "Input");
    typeOver(control<QLineEdit>(d, "MinYTE"), "-2");
    typeOver(control<QLineEdit>(d, "MaxYTE"), "2");
    QTest::keyClick(&control<QLineEdit>(d, "MaxYTE"), Qt::Key_Return);
  });
  run("menu Viewer/Plot/Y Axis Settings");
  run("png " + folder_ + "/typed.png");
  savedAndReopened("axis.sdf");
  run("png " + folder_ + "/reopened.png");
  std::vector<std::string> shown;
  workNextDialog([&](QDialog& d) {
    // Four texts, then four box states; the expected list below has the same order.
    for (const char* edit : {"LabelTE", "UnitsTE", "MinYTE", "MaxYTE"})
      shown.push_back(control<QLineEdit>(d, edit).text().toStdString());
    for (const char* box : {"AutoUnitsCheck", "MinCheck", "MaximumCheck", "DivCheck"})
      shown.push_back(control<QCheckBox>(d, box).isChecked() ? "checked" : "clear");
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  run("menu Viewer/Plot/Y Axis Settings");
  // The limits come back in the dialog's number form, -2 as -2.000 and 2 as 2.000.
  EXPECT_EQ(shown, (std::vector<std::string>{"Input", "", "-2.000", "2.000", "clear", "clear", "clear", "checked"}));

  run("save " + path);
  // Taken after the typed settings were saved, so any difference later can only come from the
  // cancelled dialog.
  const std::string before = setupBlock(path);
  workNextDialog([](QDialog& d) {
    // The clicks turn all three boxes round: the first two were clear and the division box was
    // checked.
    for (const char* box : {"AutoUnitsCheck", "MinCheck", "DivCheck"})
      QTest::mouseClick(&control<QCheckBox>(d, box), Qt::LeftButton, {}, QPoint(4, 8));
    typeOver(control<QLineEdit>(d, "UnitsTE"), "mV");
    typeOver(control<QLineEdit>(d, "DivYTE"), "1");
    click(d, "CancelButton");
  });
  run("menu Viewer/Plot/Y Axis Settings");
  run("save " + path);
  EXPECT_EQ(setupBlock(path), before) << "Cancel changes nothing";
  EXPECT_TRUE(messages().empty()) << testing::PrintToString(messages());
}

TEST_F(ViewerDialogs, PlotOptionsChosenWithTheKeysAndAnEmptyWaveNameRefused) {
  const std::string path = sample("plot.sdf");
  run("open " + path);
  workNextDialog([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Plot Options");
    auto& style = control<QComboBox>(d, "LineStyleCombo");
    EXPECT_EQ(style.currentText(), "Solid");
    // One step down the list leads from Solid to Dotted.
    QTest::keyClick(&style, Qt::Key_Down);
    // Space toggles the box that has the key, here switching the X grid off; the Y grid is left as
    // it was.
    QTest::keyClick(&control<QCheckBox>(d, "XGridCheck"), Qt::Key_Space);
    typeOver(control<QLineEdit>(d, "TitleTE"), "Input");
    QTest::keyClick(&control<QLineEdit>(d, "TitleTE"), Qt::Key_Return);
  });
  run("menu Viewer/Plot/Plot Options");
  workNextDialog([](QDialog& d) {
    typeOver(control<QLineEdit>(d, "NameTE"), "");
    click(d, "OKButton");
    // A refused OK must not close the dialog, so it still has to be ended, with Escape.
    EXPECT_TRUE(d.isVisible()) << "stays open";
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  run("menu Viewer/Wave/Format");
  EXPECT_EQ(messages(), std::vector<std::string>{"Halvane Error: Wave name cannot be empty."});
  savedAndReopened("plot.sdf");
  std::string shown;
  workNextDialog([&](QDialog& d) {
    shown = control<QLineEdit>(d, "TitleTE").text().toStdString() + " " +
            control<QComboBox>(d, "LineStyleCombo").currentText().toStdString() + " " +
            (control<QCheckBox>(d, "XGridCheck").isChecked() ? "x" : "-") +
            (control<QCheckBox>(d, "YGridCheck").isChecked() ? "y" : "-");
    click(d, "CancelButton");
  });
  run("menu Viewer/Plot/Plot Options");
  // Title, line style and the two grids in one text: "-" for the cleared X grid, "y" for the Y
  // grid.
  EXPECT_EQ(shown, "Input Dotted -y");
  run("png " + folder_ + "/dotted.png");
  run("save " + path);
  EXPECT_THAT(setupBlock(path), HasSubstr("WaveName: V(in)\n")) << "the refused name changed nothing";
}

TEST_F(ViewerDialogs, ASineTypedOnItsTabIsGeneratedAndEditedOnThatTabAlone) {
  run("open " + sample("sine.sdf"));
  std::string shown;
  workNextDialog([&](QDialog& sourceData) {
    workNextDialog([](QDialog& d) {
      auto& tabs = control<QTabWidget>(d, "TabControl");
      // A tab is not a widget of its own, so the click goes to the bar at the middle of the second
      // tab.
      QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(1).center());
      EXPECT_EQ(tabs.tabText(tabs.currentIndex()), "Sine Wave");
      typeOver(control<QLineEdit>(d, "SineNameTE"), "sine");
      // All fields but the number of cycles get a value. That one is emptied, so the first Create
      // has exactly one reason to refuse.
      for (const auto& [edit, text] : std::vector<std::pair<const char*, const char*>>{{"SineOffsetTE", "0"},
                                                                                       {"SineAmpTE", "1.5"},
                                                                                       {"SineFreqTE", "1k"},
                                                                                       {"SineDelayTE", "0"},
                                                                                       {"SineDampTE", "0"},
                                                                                       {"SinePhaseTE", "0"},
                                                                                       {"SineCyclesTE", ""}})
        typeOver(control<QLineEdit>(d, edit), text);
      click(d, "CreateButton");
      EXPECT_TRUE(d.isVisible());
      typeOver(control<QLineEdit>(d, "SineCyclesTE"), "2");
      click(d, "CreateButton");
    });
    click(sourceData, "CreateButton");
    clickItem(control<QListWidget>(sourceData, "WaveListBox"), "sine");
    workNextDialog([&](QDialog& d) {
      auto& tabs = control<QTabWidget>(d, "TabControl");
      // The one remaining tab, the tab count, whether the name can be changed, and three of the
      // values, joined so that one comparison covers them.
      shown = tabs.tabText(0).toStdString() + " " + std::to_string(tabs.count()) + " " +
              (control<QLineEdit>(d, "SineNameTE").isEnabled() ? "enabled " : "greyed ") +
              control<QLineEdit>(d, "SineAmpTE").text().toStdString() + " " +
              control<QLineEdit>(d, "SineFreqTE").text().toStdString() + " " +
              control<QLineEdit>(d, "SineCyclesTE").text().toStdString();
      click(d, "CancelButton");
    });
    click(sourceData, "EditButton");
    click(sourceData, "DoneButton");
  });
  run("menu Viewer/Wave/Source Data");
  // Amplitude and frequency are shown in number form, 1.5 as 1.500 and 1k as 1.000k, while the
  // cycles stay a plain 2.
  EXPECT_EQ(shown, "Sine Wave 1 greyed 1.500 1.000k 2");
  EXPECT_EQ(messages(), std::vector<std::string>{"Halvane Error: Must enter a value for Cycles."});
}
