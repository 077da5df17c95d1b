// The window's pieces working together: the side panel's buttons through the wave dialogs and
// the window's wave operations, the cursor, zoom and scroll commands through the mouse
// operations, the plot wizard through the expression dialog, and popup items and double
// clicks through the command bodies and their dialogs.

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include "WavesFixture.h"
#include "framework/Rt_Types.h"
#include "platform/CanvasWidget.h"
#include "viewer/Editor1CutBuffer.h"
#include "viewer/Panel1.h"
#include "viewer/PlotWizard.h"
#include "waveform/WaveUtils.h"

using korvel::TChartPopup;
using korvel::TPlottedWave;
using korvel::TPlotWizardDialog;
using korvel::TSimDataPanel;
using korvel::TSimDataWindow;
using korvel::TWaveCell;
using korvel::TWaveChart;

namespace {

// Returns the texts exactly as listed, including the three spaces the panel puts before a wave's
// name.
std::vector<std::string> Items(const QListWidget& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.count(); ++i) items.push_back(list.item(i)->text().toStdString());
  return items;
}

// Lists the chart's source waves in the order they are stored, which need not be the order the
// panel lists them in.
std::vector<std::string> Names(const TWaveChart& chart) {
  std::vector<std::string> names;
  for (const auto& wave : chart.Waves) names.push_back(wave->Name);
  return names;
}

// Goes plot by plot and, within a plot, in the order of its waves. The result doesn't show where
// one plot ends, so tests that care about the plot check it separately.
std::vector<std::string> PlottedNames(const TWaveChart& chart) {
  std::vector<std::string> names;
  for (const auto& plot : chart.Cells)
    for (const TPlottedWave* wave : plot->GetWaves()) names.push_back(wave->Name);
  return names;
}

}  // namespace

// A window with its side panel and a stacked chart "Tran": the sources V(a) (points at
// X 0, 1, 2, 4, 8) and V(b) (1 throughout); plot 0 shows V(a), plot 1 the expression
// wave "sum" = V(a)+V(b), made through the expression dialog. Drawn once; V(a) is active.
class Together : public WavesTest {
 protected:
  std::unique_ptr<TSimDataPanel> panel = std::make_unique<TSimDataPanel>(nullptr);
  TWaveChart* chart = nullptr;

  // Window and panel must know each other: the window gets the panel when it is built, the panel
  // gets the window afterwards. This is done here and not in SetUp, because TogetherPaged replaces
  // SetUp and needs the same pair.
  Together() {
    window = std::make_unique<TSimDataWindow>(nullptr, panel.get());
    panel->SetWindow(window.get());
    window->resize(1000, 760);
  }

  void MakeChart(bool paged = false) {
    chart = window->CreateChart("Tran", "Results", "s", "Time", false, 0, false, paged, true);
    chart->Streaming = false;
    window->ActiveChart = chart;
    korvel::TSourceWave* a = AddWave(*chart, "V(a)", {{0, 0, 0}, {1, 1, 0}, {2, 4, 0}, {4, 2, 0}, {8, 0, 0}});
    AddWave(*chart, "V(b)", {{0, 1, 0}, {8, 1, 0}});
    // The plotted wave is handed over by move, so from then on the plot owns it and tests fetch it
    // again through Wave(0).
    auto plotted = a->CreatePlottedWave();
    plotted->Recalculate();
    chart->AddWave(std::move(plotted), true, false, false);
    chart->ActiveCell = chart->Cells.back().get();
    window->FitWaveforms("");
    // The answer has to be queued before the call, because the expression dialog runs inside
    // AddWaveToPlot and takes its answer from the queue.
    AnswerExpression("V(a)+V(b)", "sum");
    ASSERT_TRUE(window->AddWaveToPlot(true));
    if (paged) chart->SetVisiblePlotCount(2);
    chart->ActiveCell = chart->Cells.front().get();
    chart->ActiveWave = Wave(0);
    window->RefreshPanel();
    Render();
    // Cleared last, since building the chart is itself a change. A test that finds Modified set
    // then knows its own action did it.
    window->Modified = false;
  }
  void SetUp() override { MakeChart(); }
  // The cut buffer is global and outlives the fixture's window, so it is emptied here to keep a
  // wave or plot cut in one test from reaching the next.
  void TearDown() override { korvel::CutContainer.reset(); }

  // grab() paints at once, without the window being on screen, so the drawing and the layout it
  // brings are finished when this returns.
  void Render() {
    window->NeedsFullRedraw = true;
    window->grab();
  }
  // Looks the wave up on each call, so it follows edits that put another wave object in the plot.
  // The plot must exist and the result is null if it holds no wave.
  TPlottedWave* Wave(int plot) const { return chart->Cells[plot]->FirstWave(); }
  // XOffset is how far the view is moved from XMin, and the width is divisions times division
  // size. With XMin 2, offset 0 and 3 divisions of 1, the range is 2 to 5.
  double VisibleStart() const { return chart->XMin + chart->XOffset; }
  double VisibleEnd() const { return VisibleStart() + chart->XDivisions * chart->XDivSize; }
  // The three outputs start at 7, so a check mark the window leaves unwritten comes back as 7 and
  // not as a stale true or false. Commands 11 and 12 carry the marks of cursors A and B.
  std::int32_t Checked(std::uint8_t command) const {
    std::int32_t enabled = 7, checked = 7, visible = 7;
    window->GetCommandState(command, "", enabled, checked, visible);
    return checked;
  }
  // Mouse messages at a position in mils, sent as the platform would.
  void Send(QEvent::Type type, Qt::MouseButton button, int x, int y) {
    const QPointF at(window->MilsToPixelsX(x), window->MilsToPixelsY(y));
    // Qt reports the buttons held after the event, so a release no longer includes its own button.
    // Moves are sent with no button, even in the middle of a drag, so the window has to remember
    // the drag from the press.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, window->ChartArea()->mapToGlobal(at), button, held, Qt::NoModifier);
    // sendEvent delivers synchronously: the window has handled the event on return, which lets the
    // event live on the stack and the checks follow directly.
    QCoreApplication::sendEvent(window->ChartArea(), &event);
  }
  // Sends the double click alone, without the single press and release that Qt delivers before one
  // from a real mouse.
  void DoubleClick(int x, int y) {
    Send(QEvent::MouseMove, Qt::NoButton, x, y);
    Send(QEvent::MouseButtonDblClick, Qt::LeftButton, x, y);
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, x, y);
  }
  // A popup opens during the press and waits for its choice there, so the answer must be queued
  // before this is called. No release follows.
  void RightPress(int x, int y) {
    Send(QEvent::MouseMove, Qt::NoButton, x, y);
    Send(QEvent::MouseButtonPress, Qt::RightButton, x, y);
  }
};

// ---- The side panel's "New" and "Delete" ------------------------------------------------------

TEST_F(Together, PanelNewCreatesTheTypedWaveAndListsItWhileACancelAddsNothing) {
  Answer(
      [](QDialog& d) {
        Type(d, "DPNameTE", "typed");
        auto& grid = Child<QTableWidget>(d, "DatapointGrid");
        grid.setItem(0, 0, new QTableWidgetItem("0"));
        grid.setItem(0, 1, new QTableWidgetItem("5"));
      },
      "CreateButton");
  panel->NewWaveformButton->click();
  // The panel sorts without regard to case: "typed" comes before "V(a)" although it was created
  // last, as the chart's own order below shows.
  EXPECT_EQ(Items(*panel->WavesListBox), (std::vector<std::string>{"   typed", "   V(a)", "   V(b)"}));
  EXPECT_EQ(Names(*chart), (std::vector<std::string>{"V(a)", "V(b)", "typed"}));
  EXPECT_TRUE(window->Modified);

  window->Modified = false;
  Press("CancelButton");
  panel->NewWaveformButton->click();
  EXPECT_EQ(panel->WavesListBox->count(), 3);
  EXPECT_EQ(chart->Waves.size(), 3u);
  EXPECT_FALSE(window->Modified);
  // Counting two dialogs proves that the cancelled click really opened one, and that nothing was
  // added because of the cancel.
  EXPECT_EQ(DialogsShown("Create New Waveform"), 2u);
}

// One selection in the panel's list, the answer to the question it brings up, and what is left of
// the sources, the plotted waves and cursor A afterwards. An empty cursorReadout stands for a
// cursor that has gone.
struct PanelDeleteCase {
  const char* what;
  std::vector<int> rows;  // of the list "V(a)", "V(b)"
  const char* answer;
  const char* question;
  std::vector<std::string> sourcesLeft;
  std::vector<std::string> plottedLeft;
  const char* cursorReadout;  // what the panel shows for cursor A, placed on V(a)
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its description
// instead of dumping the bytes of the struct.
void PrintTo(const PanelDeleteCase& c, std::ostream* os) { *os << c.what; }

class PanelDelete : public Together, public testing::WithParamInterface<PanelDeleteCase> {};

TEST_P(PanelDelete, RemovesTheSourcesWithEveryWaveUsingThemAndTheirCursors) {
  const PanelDeleteCase& c = GetParam();
  // V(a) is the active wave, so cursor A lands on it. Whether the cursor survives then depends on
  // whether V(a) is still plotted after the deletion.
  window->CursorA("");
  ASSERT_EQ(panel->ACursorLabel->text(), "A: V(a)");
  for (int row : c.rows) panel->WavesListBox->item(row)->setSelected(true);
  responder->queue(halvane::platform::ModalAnswer::press(c.answer));
  window->Modified = false;
  panel->DeleteButton->click();

  ASSERT_FALSE(responder->shown().empty());
  EXPECT_EQ(responder->shown().back().text, c.question);
  EXPECT_EQ(Names(*chart), c.sourcesLeft);
  EXPECT_EQ(PlottedNames(*chart), c.plottedLeft);
  std::vector<std::string> listed;
  for (const auto& name : c.sourcesLeft) listed.push_back("   " + name);
  EXPECT_EQ(Items(*panel->WavesListBox), listed);
  EXPECT_EQ(panel->ACursorLabel->text().toStdString(), c.cursorReadout);
  EXPECT_EQ(chart->CursorA.Wave != nullptr, *c.cursorReadout != '\0');
  // Only a confirmed deletion counts as a change; "No" must leave the document unmodified as well
  // as complete.
  EXPECT_EQ(window->Modified, std::string(c.answer) == "Yes");
  Render();  // nothing left points at a freed wave
}

// Deleting V(a) also takes "sum", which is computed from V(a)+V(b), so no plotted wave is left.
// Deleting V(b) takes "sum" too but spares the plot of V(a) and its cursor. With both rows
// selected the question names the waves from the bottom of the list up.
INSTANTIATE_TEST_SUITE_P(
    Together, PanelDelete,
    testing::Values(PanelDeleteCase{"declined",
                                    {0},
                                    "No",
                                    "Are you sure you want to permanently delete the waveform: V(a) ?",
                                    {"V(a)", "V(b)"},
                                    {"V(a)", "sum"},
                                    "A: V(a)"},
                    PanelDeleteCase{"a source shown and summed",
                                    {0},
                                    "Yes",
                                    "Are you sure you want to permanently delete the waveform: V(a) ?",
                                    {"V(b)"},
                                    {},
                                    ""},
                    PanelDeleteCase{"a source only summed",
                                    {1},
                                    "Yes",
                                    "Are you sure you want to permanently delete the waveform: V(b) ?",
                                    {"V(a)"},
                                    {"V(a)"},
                                    "A: V(a)"},
                    PanelDeleteCase{"both, named last first",
                                    {0, 1},
                                    "Yes",
                                    "Are you sure you want to permanently delete the waveforms: V(b), V(a) ?",
                                    {},
                                    {},
                                    ""}));

// ---- Removals seen on the panel ---------------------------------------------------------------

struct RemovalCase {
  const char* what;
  bool waveActive;                            // else the plot of V(a) is active and no wave
  void (TSimDataWindow::*body)(const char*);  // none: the plot popup's "Delete Plot"
};

void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.what; }

class Removals : public Together, public testing::WithParamInterface<RemovalCase> {};

TEST_P(Removals, ClearThePanelsReadoutsOfTheCursorAndWaveThatWent) {
  const RemovalCase& c = GetParam();
  window->CursorA("");
  // With no wave active, Delete, Clear and Cut act on the active plot instead. The field is set
  // directly, so the panel must be refreshed before its readouts are checked.
  if (!c.waveActive) chart->ActiveWave = nullptr;
  window->RefreshPanel();
  ASSERT_EQ(panel->ACursorLabel->text(), "A: V(a)");
  ASSERT_EQ(panel->MaxLabel->text().isEmpty(), !c.waveActive);
  if (c.body) {
    (window.get()->*c.body)("");
  } else {
    // The reference serves only to aim the click at the middle of the plot. The press deletes the
    // plot, so it must not be used afterwards.
    const TWaveCell& plot = *chart->Cells[0];
    responder->queue(halvane::platform::ModalAnswer::press("Delete Plot"));
    RightPress(plot.Left + plot.Width / 2, plot.Top + plot.Height / 2);
  }
  // In each case V(a) is taken from the chart, alone or with its plot, so cursor A loses its wave
  // and both of its labels, and the wave's maximum, must be blank.
  EXPECT_EQ(chart->CursorA.Wave, nullptr);
  EXPECT_EQ(panel->ACursorLabel->text(), "");
  EXPECT_EQ(panel->CursorAXLabel->text(), "");
  EXPECT_EQ(panel->MaxLabel->text(), "");
  // Drawing once more would touch a removed wave or plot if the window still pointed to one.
  Render();
}

INSTANTIATE_TEST_SUITE_P(Together, Removals,
                         testing::Values(RemovalCase{"Delete of the wave", true, &TSimDataWindow::Delete},
                                         RemovalCase{"Clear of the plot", false, &TSimDataWindow::Clear},
                                         RemovalCase{"Delete of the plot", false, &TSimDataWindow::Delete},
                                         RemovalCase{"Cut of the wave", true, &TSimDataWindow::Cut},
                                         RemovalCase{"Cut of the plot", false, &TSimDataWindow::Cut},
                                         RemovalCase{"the popup's Delete Plot", false, nullptr}));

TEST_F(Together, AWaveDraggedToAnotherPlotLeavesThePanelShowingWhatTheChartHolds) {
  window->CursorA("");
  ASSERT_EQ(panel->ACursorLabel->text(), "A: V(a)");
  TPlottedWave* moved = Wave(0);
  const TWaveCell& target = *chart->Cells[1];
  // 97 mils below a plot's top, at X 150, is the place of its first wave label. The wave is picked
  // up there in plot 0 and dropped at the same place in plot 1.
  const int fromY = chart->Cells[0]->Top + 97, toY = target.Top + 97;
  Send(QEvent::MouseMove, Qt::NoButton, 150, fromY);
  Send(QEvent::MouseButtonPress, Qt::LeftButton, 150, fromY);
  Send(QEvent::MouseMove, Qt::NoButton, 150, toY);
  Send(QEvent::MouseButtonRelease, Qt::LeftButton, 150, toY);
  // The same object must turn up in the target plot: a drag moves the wave and makes no copy.
  ASSERT_EQ(chart->FindCellOfWave(moved), &target);
  // The test leaves open whether the cursor and the active wave survive the move. What it demands
  // is that the panel agrees with the chart in either case.
  EXPECT_EQ(panel->ACursorLabel->text().toStdString(), chart->CursorA.Wave ? "A: V(a)" : "");
  EXPECT_EQ(panel->MaxLabel->text().isEmpty(), chart->ActiveWave == nullptr);
}

// ---- Cursors, zoom and scrolling --------------------------------------------------------------

TEST_F(Together, CursorCommandsPlaceMoveAndRemoveCursorsWithTheirCheckMarks) {
  // The steps build on each other. A cursor command places its cursor on the active wave, moves it
  // there from another wave, or removes it if it is already there. A check mark says that the
  // cursor is on the active wave, not that it exists: in the third step B stays on V(a) but is
  // unchecked, because "sum" is active.
  const struct Step {
    const char* what;
    void (TSimDataWindow::*command)(const char*);
    int activePlot;
    int cursorA, cursorB;  // plot whose wave the cursor is on, -1 none
    std::int32_t checkA, checkB;
    const char* readoutA;
  } steps[] = {
      {"A placed", &TSimDataWindow::CursorA, 0, 0, -1, rt::kTrue, rt::kFalse, "A: V(a)"},
      {"B placed beside A", &TSimDataWindow::CursorB, 0, 0, 0, rt::kTrue, rt::kTrue, "A: V(a)"},
      {"A moved to another wave", &TSimDataWindow::CursorA, 1, 1, 0, rt::kTrue, rt::kFalse, "A: sum"},
      {"A removed", &TSimDataWindow::CursorA, 1, -1, 0, rt::kFalse, rt::kFalse, ""},
      {"B removed", &TSimDataWindow::CursorB, 0, -1, -1, rt::kFalse, rt::kFalse, ""},
  };
  // What the window shows: the back bitmap once the cursors are drawn on it, or erased again.
  const auto shown = [this] {
    // The lambda returns the image by value, so a picture kept from an earlier step doesn't change
    // when the window draws again.
    return static_cast<halvane::platform::CanvasWidget*>(window->ChartArea())->frontImage();
  };
  const QImage withoutCursors = shown();
  QImage before = withoutCursors;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    chart->ActiveWave = Wave(s.activePlot);
    (window.get()->*s.command)("");
    // Each step must alter the picture without a call to Render, so the command itself has to
    // redraw the cursors.
    EXPECT_NE(shown(), before);
    before = shown();
    EXPECT_EQ(chart->CursorA.Wave, s.cursorA < 0 ? nullptr : Wave(s.cursorA));
    EXPECT_EQ(chart->CursorB.Wave, s.cursorB < 0 ? nullptr : Wave(s.cursorB));
    EXPECT_EQ(Checked(11), s.checkA);
    EXPECT_EQ(Checked(12), s.checkB);
    EXPECT_EQ(panel->ACursorLabel->text().toStdString(), s.readoutA);
    EXPECT_TRUE(window->Modified);
    for (const auto* cursor : {&chart->CursorA, &chart->CursorB})
      if (cursor->Wave) {
        EXPECT_GE(cursor->XVal, VisibleStart());
        EXPECT_LE(cursor->XVal, VisibleEnd());
        EXPECT_DOUBLE_EQ(cursor->YVal, cursor->Wave->ValueAt(cursor->XVal));
      }
    if (chart->CursorA.Wave && chart->CursorB.Wave) {
      // Even on the same wave the two cursors must stand at different X, or one would hide the
      // other.
      EXPECT_NE(chart->CursorA.XVal, chart->CursorB.XVal);
    }
  }
  // With both cursors removed the picture must equal the first one pixel for pixel, so erasing
  // leaves no trace.
  EXPECT_EQ(shown(), withoutCursors);
}

// A transient as the engine streams it: time steps that are not exact in single precision,
// the last at 10 ms, where the fitted range also ends.
TEST_F(Together, ACursorAtTheEndOfTheRangeReadsTheLastPointOfItsWave) {
  TWaveChart* tran = window->CreateChart("Transient Analysis", "", "s", "Time", false, 0, false, false, true);
  tran->Streaming = false;
  window->ActivateChart("Transient Analysis", true);
  korvel::TSourceWave* out = tran->AddSourceWave("V(out)", false, false, "V");
  for (int i = 0; i <= 10; ++i) out->AddPoint(i * 1e-3, 0, 1 - std::exp(-i), 0);
  auto plotted = out->CreatePlottedWave();
  plotted->Recalculate();
  tran->AddWave(std::move(plotted), true, false, false);
  tran->ActiveWave = tran->Cells.back()->FirstWave();
  window->FitWaveforms("");
  window->CursorA("");
  window->CursorB("");
  ASSERT_DOUBLE_EQ(tran->CursorB.XVal, 10e-3) << "B moved off A to the right end";
  // The expected value goes through single precision like the stored points. The X values do too:
  // 0.01 becomes about 0.0099999998, just below the cursor's 0.01, so a strict comparison would
  // put the cursor past the last point.
  const double last = static_cast<float>(1 - std::exp(-10));
  EXPECT_NEAR(tran->CursorB.YVal, last, 1e-7);
  EXPECT_EQ(panel->CursorBYLabel->text().toStdString(), korvel::FormatEngineeringDigits(4, tran->CursorB.YVal));
  // Cursor A stands at the start, where the wave is 1 - e^0 = 0, so the difference between the
  // cursors equals B's own value.
  EXPECT_EQ(panel->YDeltaLabel->text().toStdString(), korvel::FormatEngineeringDigits(4, tran->CursorB.YVal));
}

// The panel measures the active wave within its plot's range: the range the plot shows now,
// not the one it was last drawn with.
TEST_F(Together, ThePanelMeasuresAnEditedOrReopenedWaveWithinTheRangeItsPlotNowShows) {
  const auto maximum = [](const TSimDataPanel& p) { return p.MaxLabel->text().toStdString(); };
  // V(a) peaks at 4 for X = 2, so ten times V(a) peaks at 40, well outside the range the plot had
  // before the edit. Only the start of the label is compared, since a unit may follow the number.
  const std::string fourty = korvel::FormatEngineeringDigits(3, 40);
  AnswerExpression("V(a)*10", "tenfold");
  window->EditWaveform("");
  ASSERT_EQ(chart->ActiveWave->Name, "tenfold");
  EXPECT_EQ(maximum(*panel).substr(0, fourty.size()), fourty) << maximum(*panel);

  const std::string path = PathOf("measured.sdf");
  ASSERT_TRUE(window->SaveDocument(path));
  // Declared before the window that uses it, so the panel is destroyed after that window.
  TSimDataPanel reopenedPanel(nullptr);
  TSimDataWindow reopened(nullptr, &reopenedPanel);
  reopenedPanel.SetWindow(&reopened);
  ASSERT_TRUE(reopened.LoadDocument(path));
  ASSERT_EQ(reopened.ActiveChart->ActiveWave->Name, "tenfold");
  EXPECT_EQ(maximum(reopenedPanel).substr(0, fourty.size()), fourty) << maximum(reopenedPanel);
}

TEST_F(Together, ZoomAtTheCentreNarrowsOrWidensTheVisibleRangeAroundIt) {
  const struct {
    const char* parameters;
    // Bounds for the new span relative to the old one. For an old span of 8, zooming in must leave
    // between 3.6 and 4.4 and zooming out between 10.8 and 16. A factor of 1 in both means
    // unchanged, as for a plain redraw and for an unknown action.
    double spanFactorAtMost, spanFactorAtLeast;
  } cases[] = {
      {"Action=inatcenter", 0.55, 0.45},
      {"Action=OUTATCENTER", 2.0, 1.35},
      {"Action=Redraw", 1.0, 1.0},
      {"Action=Sideways", 1.0, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters);
    // Each case starts from the fitted range again, so the zooms don't add up.
    window->FitWaveforms("");
    Render();
    const double start = VisibleStart(), end = VisibleEnd(), centre = (start + end) / 2;
    window->Zoom(c.parameters);
    const double span = VisibleEnd() - VisibleStart();
    EXPECT_LE(span, (end - start) * c.spanFactorAtMost + 1e-9);
    EXPECT_GE(span, (end - start) * c.spanFactorAtLeast - 1e-9);
    EXPECT_LT(VisibleStart(), centre);
    EXPECT_GT(VisibleEnd(), centre);
    EXPECT_TRUE(window->NeedsFullRedraw);
  }
}

TEST_F(Together, ScrollingSidewaysStepsTheSelectedCursorFromPointToPoint) {
  window->CursorA("");
  ASSERT_DOUBLE_EQ(chart->CursorA.XVal, 0);
  // Sets by hand the state a click on the cursor's handle would leave: index 0 is cursor A, and
  // Selected directs horizontal scrolling to the cursor instead of the bar.
  window->DragCursorIndex = 0;
  chart->CursorA.Selected = true;
  const int bar = window->HScrollBar->value();
  const struct {
    const char* stepType;
    // V(a) has points at X 0, 1, 2, 4 and 8. Line and page steps alike go one point, so PAGEDOWN
    // leads from 2 to 4. At the first point LINEUP stays at 0, and BOTTOM also goes just one point
    // forward, to 1.
    double x;
  } steps[] = {{"LINEDOWN", 1}, {"LineDown", 2}, {"PAGEDOWN", 4}, {"LINEUP", 2},
               {"PAGEUP", 1},   {"LINEUP", 0},   {"LINEUP", 0},   {"BOTTOM", 1}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.stepType);
    window->Modified = false;
    window->Scroll((std::string("Direction=Horizontal|StepType=") + s.stepType).c_str());
    // Expected for each step, including the second LINEUP at 0, where the cursor doesn't move.
    EXPECT_TRUE(window->Modified);
    EXPECT_DOUBLE_EQ(chart->CursorA.XVal, s.x);
    EXPECT_DOUBLE_EQ(chart->CursorA.YVal, Wave(0)->ValueAt(s.x));
    EXPECT_EQ(panel->CursorAXLabel->text().toStdString(), korvel::FormatEngineeringDigits(4, s.x));
    EXPECT_EQ(window->HScrollBar->value(), bar);
  }

  // Unselected, the cursor stays and the bar moves.
  chart->CursorA.Selected = false;
  // The range is given explicitly so that the bar has room to move: one line down takes 5 to 6,
  // and the one further below takes 6 to 7.
  window->HScrollBar->setRange(0, 10);
  window->HScrollBar->setValue(5);
  window->Scroll("Direction=HORIZONTAL|StepType=LINEDOWN");
  EXPECT_EQ(window->HScrollBar->value(), 6);
  EXPECT_DOUBLE_EQ(chart->CursorA.XVal, 1);

  // A selected cursor whose wave is removed has nothing to step: the bar moves again.
  chart->CursorA.Selected = true;
  window->RemoveWave("");
  ASSERT_EQ(chart->CursorA.Wave, nullptr);
  window->Scroll("Direction=HORIZONTAL|StepType=LINEDOWN");
  EXPECT_EQ(window->HScrollBar->value(), 7);
}

// On a logarithmic X axis a cursor's X is the exponent: a step goes to the neighbouring point
// as the axis shows it.
TEST_F(Together, ASelectedCursorStepsFromPointToPointOnALogarithmicAxis) {
  TWaveChart* ac = window->CreateChart("AC Analysis", "", "Hz", "Frequency", false, 1, false, false, true);
  ac->Streaming = false;
  window->ActivateChart("AC Analysis", true);
  korvel::TSourceWave* out = ac->AddSourceWave("V(out)", false, false, "V");
  // Each point's Y is the logarithm of its frequency, so a cursor on a point must read the same
  // number for X and Y, for example 3 and 3 at 1 kHz.
  for (const double f : {100.0, 1e3, 1e4, 1e5}) out->AddPoint(f, 0, std::log10(f), 0);
  auto plotted = out->CreatePlottedWave();
  plotted->Recalculate();
  ac->AddWave(std::move(plotted), true, false, false);
  ac->ActiveWave = ac->Cells.back()->FirstWave();
  // The axis shows the three decades, as a streamed sweep from 100 Hz to 100 kHz does.
  ac->XMin = 2;
  ac->XOffset = 0;
  ac->XDivisions = 3;
  ac->XDivSize = 1;
  Render();
  window->CursorA("");
  ASSERT_DOUBLE_EQ(ac->CursorA.XVal, 2);
  // A click on the cursor's handle selects it.
  const TWaveCell& top = *ac->TopCell;
  // XPos is measured from the left edge of the plot, so Left is added to get a position in the
  // window. The handle lies above the top plot.
  const int handleX = ac->CursorA.XPos + top.Left + 20, handleY = top.Top - 200;
  Send(QEvent::MouseMove, Qt::NoButton, handleX, handleY);
  Send(QEvent::MouseButtonPress, Qt::LeftButton, handleX, handleY);
  Send(QEvent::MouseButtonRelease, Qt::LeftButton, handleX, handleY);
  ASSERT_TRUE(ac->CursorA.Selected);
  const struct {
    const char* stepType;
    // From exponent 2 the cursor goes to 3 and 4 and back to 2, where the last LINEUP finds no
    // earlier point and stays.
    double exponent;
  } steps[] = {{"LINEDOWN", 3}, {"LINEDOWN", 4}, {"LINEUP", 3}, {"LINEUP", 2}, {"LINEUP", 2}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.stepType);
    window->Scroll((std::string("Direction=HORIZONTAL|StepType=") + s.stepType).c_str());
    EXPECT_NEAR(ac->CursorA.XVal, s.exponent, 1e-6);
    EXPECT_NEAR(ac->CursorA.YVal, s.exponent, 1e-6) << "the wave's value at the point";
    // The panel shows the frequency, not the exponent: with the cursor at 3 it reads 1000.
    EXPECT_EQ(panel->CursorAXLabel->text().toStdString(),
              korvel::FormatEngineeringDigits(4, std::pow(10, ac->CursorA.XVal)));
  }
}

// ---- The plot wizard and the expression dialog ------------------------------------------------

TEST_F(Together, ThePlotWizardCollectsWavesFromTheExpressionDialogAndKeepsItsStep) {
  // The function runs while the wizard is open, so its checks see the wizard's live state. Answers
  // queued inside it serve the dialogs that the wizard's own buttons open on top of it.
  responder->queue(halvane::platform::ModalAnswer::fillThenPress(
      [this](QDialog& shown) {
        auto& d = dynamic_cast<TPlotWizardDialog&>(shown);
        d.PlotTitleTE->setText("Doubled");
        d.NextButton->click();
        d.NextButton->click();
        // Step counts from 0, so two clicks on Next reach 2, the third step.
        ASSERT_EQ(d.Step, 2);
        // Each "Add..." and "Edit..." returns to the wizard's third step with what it has.
        AnswerExpression("V(a)*2", "double");
        d.AddWaveButton->click();
        AnswerExpression("V(b)*3", "triple", true);
        d.AddWaveButton->click();
        Press("CancelButton");
        d.AddWaveButton->click();
        AnswerExpression("V(a)*(2", "broken");
        d.AddWaveButton->click();  // shown again after the error, then cancelled
        EXPECT_EQ(d.Step, 2);
        EXPECT_EQ(d.windowTitle(), "Plot Wizard - Step 3 of 3 - Add Waves To Plot");
        EXPECT_EQ(Items(*d.WaveformsLB), (std::vector<std::string>{"double", "triple"}));
        ASSERT_EQ(d.NewWaves.size(), 2u);

        d.WaveformsLB->setCurrentRow(0);
        // Selecting a row from code doesn't emit itemClicked as a real click does, so the signal
        // is emitted by hand.
        d.WaveformsLB->itemClicked(d.WaveformsLB->item(0));
        AnswerExpression("V(a)*4", "quad");
        d.EditButton->click();
        EXPECT_EQ(d.Step, 2);
        // The edited wave keeps its place in the list, which also fixes its place in the finished
        // plot.
        EXPECT_EQ(Items(*d.WaveformsLB), (std::vector<std::string>{"quad", "triple"}));
        d.NextButton->click();
      },
      "NextButton"));
  // The fixture has already shown the expression dialog for "sum", so the captions are collected
  // only from here on.
  const std::size_t before = responder->shown().size();
  window->AddPlot("");

  // Shown again after its error, the dialog holds the typed name: it edits the wave to be.
  std::vector<std::string> captions;
  for (std::size_t i = before; i < responder->shown().size(); ++i) captions.push_back(responder->shown()[i].caption);
  // The four "Add Wave To Plot" are the waves "double" and "triple", the cancelled one and the
  // broken expression. The error and the first "Edit Waveform" belong to the broken one, the last
  // "Edit Waveform" to "quad".
  EXPECT_EQ(captions, (std::vector<std::string>{"Plot Wizard - Step 1 of 3 - Plot Title", "Add Wave To Plot",
                                                "Add Wave To Plot", "Add Wave To Plot", "Add Wave To Plot",
                                                "Halvane Error", "Edit Waveform", "Edit Waveform"}));
  ASSERT_EQ(chart->Cells.size(), 3u);
  const TWaveCell& plot = *chart->Cells.back();
  EXPECT_EQ(chart->ActiveCell, &plot);
  EXPECT_EQ(plot.Title, "Doubled");
  const std::vector<TPlottedWave*> waves = plot.GetWaves();
  ASSERT_EQ(waves.size(), 2u);
  EXPECT_EQ(waves[0]->Name, "quad");
  EXPECT_EQ(waves[0]->Expression, "V(a)*4");
  // V(a) is 4 at X = 2, so "quad" is 16 there; V(b) is 1 throughout, so "triple" is 3.
  EXPECT_DOUBLE_EQ(waves[0]->ValueAt(2), 16);
  EXPECT_EQ(waves[1]->Name, "triple");
  EXPECT_DOUBLE_EQ(waves[1]->ValueAt(2), 3);
  EXPECT_EQ(plot.Axes.size(), 2u) << "the wave added to a new Y axis has its own";
}

// ---- Popup items and double clicks ------------------------------------------------------------

TEST_F(Together, PopupItemsRunTheirBodiesWithTheirDialogs) {
  const TWaveCell& second = *chart->Cells[1];
  const int bodyX = second.Left + second.Width / 2, bodyY = second.Top + second.Height / 2;
  // The first label of plot 1, which belongs to "sum", 97 mils below the plot's top as in the
  // dragging test.
  const int labelY = second.Top + 42 + 55;

  // "Add Wave To Plot..." on a plot's body adds the expression's wave to that plot.
  responder->queue(halvane::platform::ModalAnswer::press("Add Wave To Plot..."));
  AnswerExpression("V(b)*5", "five");
  RightPress(bodyX, bodyY);
  EXPECT_EQ(window->LastPopup, TChartPopup::AllCellsViewCellBody);
  EXPECT_EQ(PlottedNames(*chart), (std::vector<std::string>{"V(a)", "sum", "five"}));
  EXPECT_EQ(chart->FindCellOfWave(chart->Cells[1]->GetWaves().back()), chart->Cells[1].get());
  EXPECT_TRUE(window->Modified);

  // "Edit Wave" on a label edits that label's wave.
  Render();
  responder->queue(halvane::platform::ModalAnswer::press("Edit Wave"));
  AnswerExpression("V(a)-V(b)", "difference");
  RightPress(150, labelY);
  EXPECT_EQ(window->LastPopup, TChartPopup::AllCellsViewWaveLabel);
  // Placed again, the edited wave comes last in its plot.
  EXPECT_EQ(PlottedNames(*chart), (std::vector<std::string>{"V(a)", "five", "difference"}));
  // At X = 2 the difference is 4 - 1 = 3, which shows that the new expression was evaluated and
  // not just renamed.
  EXPECT_DOUBLE_EQ(chart->Cells[1]->GetWaves().back()->ValueAt(2), 3);
  EXPECT_EQ(DialogsShown("Edit Waveform"), 1u);
  EXPECT_TRUE(Messages().empty());
}

class TogetherPaged : public Together {
 protected:
  // Calls MakeChart itself instead of the base SetUp, so that the one chart made is a paged one
  // with two plots visible.
  void SetUp() override { MakeChart(true); }
};

TEST_F(TogetherPaged, DoubleClicksOpenTheDialogsOfTheirPlaceAndApplyThem) {
  // The layout call leaves the plot's rectangle in the chart's PlotRect. It is copied at once,
  // because the field holds one plot's rectangle at a time and a later layout overwrites it.
  chart->LayoutPagedCell(0, chart->VisiblePosition(0));
  const korvel::TRect first = chart->PlotRect;
  const int middle = (first.Top + first.Bottom) / 2;

  // The plot body: the plot's options.
  Answer([](QDialog& d) { Type(d, "TitleTE", "Ramp"); }, "OKButton");
  DoubleClick((first.Left + first.Right) / 2, middle);
  EXPECT_EQ(DialogsShown("Plot Options"), 1u);
  EXPECT_EQ(chart->Cells[0]->Title, "Ramp");
  EXPECT_TRUE(window->Modified);

  // The chart's title: the chart options.
  Render();
  const std::size_t before = responder->shown().size();
  Answer([](QDialog& d) { Type(d, "ChartTitleTE", "Renamed results"); }, "OKButton");
  DoubleClick(chart->ChartWidth / 2, 60 + chart->TextHeight("R") / 2);
  // One more dialog than before proves that the double click on the title opened exactly the chart
  // options and nothing else.
  ASSERT_EQ(responder->shown().size(), before + 1);
  EXPECT_EQ(chart->Title, "Renamed results");

  // A wave's label: that wave's format (the plot's new title moved the plot down).
  Render();
  chart->LayoutPagedCell(0, chart->VisiblePosition(0));
  // Cursor A is put on the wave first, so that the renaming below must also reach the panel's
  // readout of the cursor.
  window->CursorA("");
  Answer(
      [](QDialog& d) {
        Type(d, "NameTE", "ramp");
        Type(d, "UnitsTE", "A");
      },
      "OKButton");
  // In the paged view the wave labels stand to the right of the plot, so the click goes past the
  // rectangle's right edge.
  DoubleClick(chart->PlotRect.Right + 150, chart->PlotRect.Top + 80);
  EXPECT_EQ(DialogsShown(" Format Wave "), 1u);
  EXPECT_EQ(Wave(0)->Name, "ramp");
  EXPECT_EQ(panel->ACursorLabel->text(), "A: ramp");
  EXPECT_TRUE(panel->MaxLabel->text().endsWith("A")) << panel->MaxLabel->text().toStdString();
}
