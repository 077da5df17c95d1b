// The host's main window as a user works it: the real viewer and Drevan loaded into the
// interactive host, real mouse and key events sent to the widgets of its window and docks,
// menus run through the script's "menu" line, every box answered by the test's responder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "HostWindowFixture.h"
#include "platform/Modal.h"
#include "tests/e2e/SampleDocument.h"

using halvane::host::Host;
using halvane::host::MainMenus;
using halvane::host::ScriptRunner;
using halvane::platform::ModalAnswer;
using halvane::platform::ModalDescription;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// A sample document whose first chart is a transient analysis (which offers every readout
// choice) with both cursors on its sine, 0.2 ms and 1.7 ms in.
std::string transientDocument() {
  std::string text = e2e::sampleDocument(
      "ChartActiveCellIndex: 0\nChartActiveWaveId: 0\nChartCursorAXVal: 0.0002\nChartCursorAWaveId: 0\n"
      "ChartCursorBXVal: 0.0017\nChartCursorBWaveId: 0\n");
  for (std::size_t at = 0; (at = text.find("Transient\n", at)) != std::string::npos; at += 20)
    text.replace(at, 10, "Transient Analysis\n");
  return text;
}

}  // namespace

TEST_F(HostWindow, TheReadoutChoiceFollowsEachItemChosenWithTheMouseOrTheKeys) {
  run("open " + file("run.sdf", transientDocument()));
  auto* combo = shownInDocks<QComboBox>("DeltaComboBox");
  auto* statistic = shownInDocks<QLabel>("SingleItemLabel");
  ASSERT_TRUE(combo && statistic);
  ASSERT_EQ(combo->count(), 7);
  const QStringList captions = {"", "Min: ", "Max: ", "Avg: ", "AC RMS: ", "RMS: ", "Freq: "};

  // Chosen from the drop-down list: opened with a click on its arrow, the item pressed with the
  // mouse and taken with Enter.
  for (int item = 1; item < combo->count(); ++item) {
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 8, combo->height() / 2));
    QListView* list = qobject_cast<QListView*>(combo->view());
    ASSERT_TRUE(list && list->isVisible()) << "the list drops down";
    const QRect row = list->visualRect(list->model()->index(item, 0));
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    ASSERT_EQ(combo->currentIndex(), item);
    EXPECT_TRUE(statistic->isVisible()) << item;
    EXPECT_TRUE(statistic->text().startsWith(captions[item])) << statistic->text().toStdString();
  }
  EXPECT_THAT(statistic->text().toStdString(), HasSubstr("Hz"));
  EXPECT_TRUE(statistic->text().startsWith("Freq: 666.")) << "1 / 1.5 ms: " << statistic->text().toStdString();

  // Chosen with the arrow keys, back up to the differences.
  combo->setFocus();
  for (int item = combo->count() - 2; item >= 0; --item) {
    QTest::keyClick(combo, Qt::Key_Up);
    ASSERT_EQ(combo->currentIndex(), item);
    if (item > 0) {
      EXPECT_TRUE(statistic->text().startsWith(captions[item])) << statistic->text().toStdString();
    }
  }
  EXPECT_FALSE(statistic->isVisible()) << "B - A shows the differences";
  EXPECT_TRUE(shownInDocks<QLabel>("XDeltaLabel")->isVisible());
  EXPECT_TRUE(shownInDocks<QLabel>("XDeltaLabel")->text().startsWith("1.5")) << "1.5 ms apart";
}

TEST_F(HostWindow, OnlyTheCurrentDocumentsPanelShowsAndItFollowsTheTabTheUserClicks) {
  run("open " + file("first.sdf", e2e::sampleDocument()));
  run("open " + file("second.sdf", transientDocument()));
  run("open " + std::string(EXAMPLES_DIR) + "/rc_filter.sch");
  auto* tabs = qobject_cast<QTabWidget*>(window()->centralWidget());
  ASSERT_TRUE(tabs);
  auto shownPanels = [this] {
    std::vector<QDockWidget*> shown;
    for (QDockWidget* dock : window()->findChildren<QDockWidget*>())
      if (dock->isVisible()) shown.push_back(dock);
    return shown;
  };
  EXPECT_TRUE(shownPanels().empty()) << "a schematic has no panel";
  const int panelCount = static_cast<int>(window()->findChildren<QDockWidget*>().size());
  EXPECT_EQ(panelCount, 2) << "the other documents' panels are kept, hidden";

  for (int tab : {0, 1, 0}) {
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
    ASSERT_EQ(tabs->currentIndex(), tab);
    ASSERT_EQ(shownPanels().size(), 1u) << tab;
    // The panel shown is the current document's: the transient document offers every choice.
    EXPECT_EQ(shownInDocks<QComboBox>("DeltaComboBox")->count(), tab == 1 ? 7 : 4) << tab;
    EXPECT_EQ(shownInDocks<QWidget>("SimDataPanel")->width(), 224) << "the panel keeps its form's width";
  }
  run("close");
  ASSERT_EQ(shownPanels().size(), 1u) << "the document now current shows its panel";
  EXPECT_EQ(shownInDocks<QComboBox>("DeltaComboBox")->count(), 7);
}

namespace {

// Answers every modal interaction with Escape, noting where its dialog was placed.
class PlacementRecorder final : public halvane::platform::ModalResponder {
 public:
  struct Placement {
    std::string caption;
    QRect dialog;
    QRect owner;
  };
  explicit PlacementRecorder(const QWidget* owner) : owner_(owner) {}
  ModalAnswer answer(const ModalDescription& shown) override {
    ModalAnswer escape = ModalAnswer::parse("Escape");
    escape.prepare = [this, caption = shown.caption](QDialog& dialog) {
      placements.push_back({caption, dialog.geometry(), owner_->geometry()});
    };
    return escape;
  }
  std::vector<Placement> placements;

 private:
  const QWidget* owner_;
};

// Each dialog lies inside the screen's free area, centred on the main window as far as the
// screen allows.
void expectPlacedOnOwner(const std::vector<PlacementRecorder::Placement>& placements, const QRect& area) {
  for (const auto& p : placements) {
    EXPECT_TRUE(area.contains(p.dialog)) << p.caption;
    QRect centred(QPoint(0, 0), p.dialog.size());
    centred.moveCenter(p.owner.center());
    const QPoint expected(std::clamp(centred.left(), area.left(), area.right() + 1 - centred.width()),
                          std::clamp(centred.top(), area.top(), area.bottom() + 1 - centred.height()));
    EXPECT_EQ(std::make_pair(p.dialog.x(), p.dialog.y()), std::make_pair(expected.x(), expected.y())) << p.caption;
  }
}

}  // namespace

TEST_F(HostWindow, EveryDialogOfTheViewerMenuOpensCentredOnTheMainWindowInsideTheScreen) {
  // A paged view with an active plot and wave: every dialog of the menu can open.
  run("open " + file("run.sdf", e2e::sampleDocument("ChartView: 2\nChartActiveCellIndex: 1\nChartActiveWaveId: 1\n")));
  // The main window off the screen's centre, where a dialog centred on the screen would not be.
  window()->setGeometry(screenArea().adjusted(0, 0, -screenArea().width() / 3, -screenArea().height() / 4));
  auto recorder = std::make_shared<PlacementRecorder>(window());
  const auto previous = halvane::platform::setModalResponder(recorder);
  std::vector<std::string> opened, silent;
  for (QAction* entry : window()->findChildren<QAction*>()) {
    const std::string path = entry->objectName().toStdString();
    if (!path.starts_with("Viewer/") || !entry->text().endsWith("...")) continue;
    const std::size_t before = recorder->placements.size();
    run("menu " + path);
    (recorder->placements.size() > before ? opened : silent).push_back(path);
  }
  // Near the screen's corner the main window's centre leaves no room: the dialog moves inside.
  window()->move(screenArea().topLeft() + QPoint(screenArea().width() / 2, screenArea().height() / 2));
  run("menu Viewer/Chart/Chart Options");
  halvane::platform::setModalResponder(previous);

  // Printing needs a printer; in the paged view a plot is inserted without a dialog.
  EXPECT_GE(opened.size(), 16u) << testing::PrintToString(silent);
  expectPlacedOnOwner(recorder->placements, screenArea());
}

TEST_F(HostWindow, TheImplementationEditorOpensWhollyInsideTheScreen) {
  run("open " + std::string(EXAMPLES_DIR) + "/rc_filter.sch");
  auto recorder = std::make_shared<PlacementRecorder>(window());
  const auto previous = halvane::platform::setModalResponder(recorder);
  for (const QPoint& corner : {screenArea().topLeft(), screenArea().center()}) {
    window()->move(corner);
    run("Client:EditSimulationModel|Component=R1");
  }
  halvane::platform::setModalResponder(previous);
  ASSERT_EQ(recorder->placements.size(), 2u);
  expectPlacedOnOwner(recorder->placements, screenArea());
}

// The hint of a wave shows in the status bar while the pointer rests on the wave's label; a
// wave removed from under the pointer takes its hint along when the pointer moves on.
TEST_F(HostWindow, AWaveHintShowsWhileThePointerRestsOnItsLabelAndGoesWithTheWave) {
  std::string text = e2e::sampleDocument();
  const std::string wave = "Wave: V(in)\nWaveYUnitStr: V\n";
  text.insert(text.find(wave) + wave.size(), "WaveHint: the input node\n");
  // Saved once: the document then holds its plotted waves as the viewer writes them.
  run("open " + file("hint.sdf", text));
  run("save " + folder_ + "/saved.sdf");
  run("close");
  run("open " + folder_ + "/saved.sdf");
  QWidget* view = nullptr;
  for (QWidget* widget : window()->findChildren<QWidget*>("SimDataWindow"))
    if (widget->isVisible()) view = widget;
  ASSERT_TRUE(view);
  QWidget* surface = view->childAt(10, 10);
  ASSERT_TRUE(surface);
  const auto statusShows = [&](const QString& shown) {
    for (QLabel* label : window()->statusBar()->findChildren<QLabel*>())
      if (label->isVisible() && label->text().contains(shown)) return true;
    return false;
  };
  // On a busy machine the offscreen platform may deliver a move late: the status bar is given
  // a moment to show what the last move makes it show.
  const auto statusSettlesShowing = [&](const QString& shown, bool showing) {
    for (int wait = 0; wait < 100 && statusShows(shown) != showing; ++wait) QTest::qWait(20);
    return statusShows(shown) == showing;
  };

  // Down the label column of the stacked view until the first label is under the pointer.
  QPoint label;
  for (int y = 0; y < surface->height() / 2 && label.isNull(); y += 2) {
    QTest::mouseMove(surface, QPoint(15, y));
    if (statusShows("the input node")) label = QPoint(15, y);
  }
  ASSERT_FALSE(label.isNull()) << "the hint shows over the wave's label";
  const QPoint empty(surface->width() / 2, surface->height() - 10);
  QTest::mouseMove(surface, empty);
  EXPECT_TRUE(statusSettlesShowing("the input node", false));

  QTest::mouseMove(surface, label);
  ASSERT_TRUE(statusSettlesShowing("the input node", true));
  responder_->queue(ModalAnswer::press("Remove Wave"));
  QTest::mousePress(surface, Qt::RightButton, {}, label);
  QTest::mouseRelease(surface, Qt::RightButton, {}, label);
  QTest::mouseMove(surface, empty);
  EXPECT_TRUE(statusSettlesShowing("the input node", false)) << "the wave is gone";
}

TEST_F(HostWindow, AStatusBarShowsTheWholeProgressTextAndTheGaugeDuringARun) {
  const std::string caption = "Transient Analysis of a netlist with a rather long name.nsx";
  const std::string netlist = file("long.nsx", "* long\nV1 in 0 1\n*# status \"" + caption +
                                                   "\"\n*# percent-init 4\n*# percent-update 1\n*# percent-update 1\n"
                                                   "*# percent-finish\n.end\n");
  struct Seen {
    bool gaugeShown = false;
    int gaugeWidth = 0, gaugeTextWidth = 0;
    std::string gaugeText;
    std::vector<std::string> texts;  // of the status bar's shown labels
  } seen;
  host_->registerHostProcess("ProbeStatus", [&](char*, std::int32_t) {
    QApplication::processEvents();  // the status bar lays out its widgets
    for (QProgressBar* gauge : window()->statusBar()->findChildren<QProgressBar*>())
      if (gauge->isVisible())
        seen = {true,
                gauge->width(),
                gauge->fontMetrics().horizontalAdvance(gauge->text()),
                gauge->text().toStdString(),
                {}};
    for (QLabel* label : window()->statusBar()->findChildren<QLabel*>())
      if (label->isVisible() && !label->text().isEmpty()) {
        seen.texts.push_back(label->text().toStdString());
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << "cut";
      }
    return true;
  });
  run("at-pump 1 Client:ProbeStatus");
  run("Sim:RunSimulator|File1=" + netlist);
  ASSERT_TRUE(seen.gaugeShown) << "the gauge shows during the run";
  EXPECT_THAT(seen.gaugeText, HasSubstr(caption));
  EXPECT_GE(seen.gaugeWidth, seen.gaugeTextWidth + 8) << "the gauge's caption and percentage are not cut";
  EXPECT_TRUE(seen.texts.empty()) << "the caption shows once, on the gauge: " << testing::PrintToString(seen.texts);
}

TEST_F(HostWindow, ClosingAModifiedDocumentOrTheHostAsksToSaveItAndCancelKeepsIt) {
  const std::string netlist = file("edit.nsx", "* edit\n.end\n");
  auto openAndType = [&] {
    run("open " + netlist);
    auto* editor = window()->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(editor);
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, "R1 a b 1k");
    QTest::keyClick(editor, Qt::Key_Return);
  };
  auto documentOpen = [this] { return host_->currentDocument() != nullptr; };
  auto saved = [&] {
    std::ifstream in(netlist);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };

  run("open " + netlist);
  run("menu File/Close");
  EXPECT_TRUE(responder_->shown().empty()) << "an unmodified document closes without a question";

  openAndType();
  responder_->queue(ModalAnswer::press("Cancel"));
  run("menu File/Close");
  ASSERT_EQ(responder_->shown().size(), 1u);
  EXPECT_EQ(responder_->shown().back().text, "Save changes to edit.nsx?");
  EXPECT_EQ(responder_->shown().back().buttons, (std::vector<std::string>{"Yes", "No", "Cancel"}));
  EXPECT_TRUE(documentOpen()) << "Cancel keeps the document open";

  responder_->queue(ModalAnswer::press("No"));
  run("menu File/Close");
  EXPECT_FALSE(documentOpen());
  EXPECT_EQ(saved(), "* edit\n.end\n") << "No discards the changes";

  openAndType();
  responder_->queue(ModalAnswer::press("Yes"));
  run("menu File/Close");
  EXPECT_FALSE(documentOpen());
  EXPECT_THAT(saved(), HasSubstr("R1 a b 1k")) << "Yes saves first";

  // Leaving the host asks the same; Cancel keeps it running.
  openAndType();
  const std::size_t asked = responder_->shown().size();
  responder_->queue(ModalAnswer::press("Cancel"));
  EXPECT_FALSE(window()->close());
  EXPECT_TRUE(window()->isVisible());
  EXPECT_TRUE(documentOpen());
  responder_->queue(ModalAnswer::press("No"));
  EXPECT_TRUE(window()->close());
  EXPECT_EQ(responder_->shown().size(), asked + 2);
}

TEST_F(HostWindow, KeysPressedInTheDataWindowScrollAndZoomItThroughTheHostsHotKeys) {
  // One plot a page: the vertical bar pages through the two plots of the transient chart.
  run("open " + file("run.sdf", e2e::sampleDocument("ChartView: 1\nChartActiveCellIndex: 0\n")));
  window()->show();
  QApplication::setActiveWindow(window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  auto* form = static_cast<QWidget*>(host_->GetCurrentView()->GetHandle());
  QScrollBar* across = nullptr;
  QScrollBar* down = nullptr;
  for (QScrollBar* bar : form->findChildren<QScrollBar*>())
    (bar->orientation() == Qt::Horizontal ? across : down) = bar;
  ASSERT_TRUE(across && down);
  run("menu Viewer/View/Zoom In");
  ASSERT_GT(across->maximum(), across->minimum()) << "zoomed in, the X axis scrolls";
  const int downAtStart = down->value();

  // A click on the chart gives the window the keys; each goes to the host, whose hot key runs.
  const QPoint middle(form->width() / 2, form->height() / 2);
  QWidget* chartArea = form->childAt(middle);
  ASSERT_TRUE(chartArea);
  QTest::mouseClick(chartArea, Qt::LeftButton, {}, chartArea->mapFrom(form, middle));
  ASSERT_EQ(QApplication::focusWidget(), form);
  QTest::keyClick(form, Qt::Key_End);
  EXPECT_EQ(across->value(), across->maximum());
  QTest::keyClick(form, Qt::Key_Home);
  EXPECT_EQ(across->value(), across->minimum());
  QTest::keyClick(form, Qt::Key_Right);
  EXPECT_EQ(across->value(), across->minimum() + across->singleStep());
  QTest::keyClick(form, Qt::Key_PageDown);
  EXPECT_EQ(down->value(), std::min(down->maximum(), downAtStart + down->pageStep()));
  EXPECT_GT(down->value(), downAtStart) << "the page shows the second plot";

  const int range = across->maximum() - across->minimum();
  QTest::keyClick(form, Qt::Key_Minus);
  EXPECT_LT(across->maximum() - across->minimum(), range) << "zoomed out at the pointer";
}

TEST_F(HostWindow, ARenderedWindowShowsTheToolBarAsTheResultsOfARunLeftIt) {
  // The result document opens before its charts arrive; only then may the viewer's buttons work.
  const std::string netlist = file("tran.nsx",
                                   "* tran\n*# chart \"Transient Analysis\"\n*# xaxis Time s 0 0 1e-3\n"
                                   "*# wave V(out) V\n*# step 0 0\n*# step 1e-3 1\n*# update\n.end\n");
  QAction* zoomIn = window()->findChild<QAction*>("Viewer/View/Zoom In");
  ASSERT_TRUE(zoomIn);
  run("Sim:RunSimulator|File1=" + netlist);
  run("window-png " + folder_ + "/after.png");
  EXPECT_TRUE(zoomIn->isEnabled()) << "a chart is shown, so its zoom works";
}
