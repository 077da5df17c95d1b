/*
 * Drives the data window's chart with synthetic Qt mouse and wheel events and checks what the
 * window makes of them, from hover zones and selection to drags, zooming and popups. A test builds
 * its chart with MakeChart, which also draws it once, because the positions to point at are read
 * from the laid-out chart. After a change that moves things, Render has to run again before new
 * positions are worked out. Positions are in mils; Send converts them to pixels and delivers the
 * event at once, so the window's state can be checked in the next statement. The window owns its
 * charts, so a test that replaces the window must drop its references to the old ones.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "WindowFixture.h"
#include "waveform/ChartGeometry.h"

using korvel::TChartPopup;
using korvel::TDragState;
using korvel::THoverZone;
using korvel::TPlottedWave;
using korvel::TSimDataWindow;
using korvel::TWaveCell;
using korvel::TWaveChart;

namespace {

// A status bar that records what it is told.
class StatusBarRecorder final : public halvane::InterfacedObjectNoRef, public rt::IGUIManager {
 public:
  // Holds index and text in the order they arrive, so a test can compare the whole conversation
  // and not just the last state.
  std::vector<std::pair<std::int32_t, std::string>> calls;

  // The text is copied into a std::string, so a record stays valid after the caller's buffer is
  // gone.
  void SetStatusBarState(std::int32_t index, const char* text) override { calls.emplace_back(index, text); }
  const char* GetStatusBarText(std::int32_t) override { return ""; }
  void LaunchCurrentHotkey() override {}
  std::int32_t AddKeyStroke(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { return 0; }

 protected:
  // The cast picks the IGUIManager part of the object. With two base classes that part can lie at
  // another address than the object itself, and a void pointer made straight from `this` would
  // then lead calls through the wrong table. Other ids are left to the base class.
  void* findInterface(const halvane::Guid& iid) override {
    if (iid == rt::IGUIManager::IID) return static_cast<rt::IGUIManager*>(this);
    return InterfacedObjectNoRef::findInterface(iid);
  }
};

}  // namespace

// Fixture for tests that point at things in the chart. Its helpers ask the chart's own geometry
// functions for boxes where they can, so a changed layout moves the test's positions along with
// it.
class ChartMouse : public DataWindowTest {
 protected:
  // Runs once per test, so a test that makes a second window has to repeat the resize to get the
  // same layout.
  void SetUp() override { window->resize(1000, 760); }

  // A chart of `plots` plots with one wave each (a ramp over X 0 .. 8), drawn once.
  TWaveChart* MakeChart(int plots, bool paged, bool table = false, const std::string& title = "Results") {
    TWaveChart* chart = window->CreateChart("Tran", title, "s", "", false, 0, table, paged, true);
    // Streaming is switched off because it changes how the chart reacts to the pointer: a
    // streaming chart's labels show no hints, for one.
    chart->Streaming = false;
    std::vector<std::string> names;
    for (int i = 0; i < plots; ++i) {
      const std::string name = "V(n" + std::to_string(i) + ")";
      names.push_back(name);
      // The points (0, 0), (4, 4) and (8, 8) make the value equal to X everywhere, so a test can
      // check a cursor's Y against its X. Points lie only at 0, 4 and 8, which the stepping test
      // relies on.
      korvel::TSourceWave* source = AddWave(*chart, name, {{0, 0, 0}, {4, 4, 0}, {8, 8, 0}});
      auto plotted = source->CreatePlottedWave();
      plotted->Evaluate({}, true);
      chart->AddWave(std::move(plotted), true, false, false);
    }
    // Waits until the loop above has ended, so that each cell is evaluated with the complete list
    // of names.
    for (const auto& cell : chart->Cells) cell->EvaluateWaves(names);
    chart->FitX();
    // Puts all plots of a paged chart on the page together, so that PagedArea can lay out each of
    // them at a visible position.
    if (paged) chart->SetVisiblePlotCount(plots);
    Render();
    return chart;
  }
  void Render() {
    // The flag has to be set before grab(), since grab() is what makes the widget paint, even when
    // it is not on screen.
    window->NeedsFullRedraw = true;
    window->grab();
  }
  // Looks the wave up by where it is now, so after a drag between plots the same index can give
  // another wave. Tests that follow one wave keep its pointer instead.
  TPlottedWave* WaveOf(TWaveChart& chart, int plot) { return chart.Cells[plot]->FirstWave(); }

  // Mouse messages at a position in mils, sent as the platform would.
  void Send(QEvent::Type type, Qt::MouseButton button, int x, int y) {
    // Pixels are coarser than mils, so the window may see a position slightly beside the one asked
    // for. That is why many checks on dragged distances allow a tolerance.
    const QPointF at(window->MilsToPixelsX(x), window->MilsToPixelsY(y));
    // Qt reports the buttons held after the event: a press includes its own button, a release no
    // longer does. A move passes no button, so it carries none even in the middle of a drag, and
    // the window has to remember the drag itself.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, window->ChartArea()->mapToGlobal(at), button, held, Qt::NoModifier);
    // Delivery is synchronous and takes no ownership, so an event on the stack is fine here; a
    // posted event would have to live on the heap.
    QCoreApplication::sendEvent(window->ChartArea(), &event);
  }
  void Move(int x, int y) { Send(QEvent::MouseMove, Qt::NoButton, x, y); }
  void Press(int x, int y) { Send(QEvent::MouseButtonPress, Qt::LeftButton, x, y); }
  void Release(int x, int y) { Send(QEvent::MouseButtonRelease, Qt::LeftButton, x, y); }
  void RightPress(int x, int y) { Send(QEvent::MouseButtonPress, Qt::RightButton, x, y); }
  // The move comes first, as with a real pointer, so that the hover state belongs to the pressed
  // position and not to an earlier one.
  void Click(int x, int y) {
    Move(x, y);
    Press(x, y);
    Release(x, y);
  }
  // The whole distance is covered by a single move, so the window sees one large step. A test that
  // needs gradual motion sends its own moves, as the plot height test does.
  void Drag(int x0, int y0, int x1, int y1) {
    Move(x0, y0);
    Press(x0, y0);
    Move(x1, y1);
    Release(x1, y1);
  }
  void Wheel(int delta) {
    // The delta goes in as the angle, where 120 is one notch of a common wheel and a negative
    // value turns towards the user. The position is fixed, so wheel tests do not depend on where
    // the pointer was.
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(window->ChartArea(), &event);
  }
  // Really moves the pointer, so it also changes the hover state and the cursor shape that later
  // checks see.
  THoverZone ZoneAt(int x, int y) {
    Move(x, y);
    return window->HoverZone;
  }

  // Middles of the chart's boxes.
  static int MiddleX(const korvel::TRect& box) { return box.Left + (box.Right - box.Left) / 2; }
  static int MiddleY(const korvel::TRect& box) { return box.Top + (box.Bottom - box.Top) / 2; }
  // Positions in a stacked chart.
  static int LabelY(const TWaveCell& plot) { return MiddleY(korvel::StackedWaveLabelBox(plot.Top, 0, 0)); }
  static int BodyX(const TWaveCell& plot) { return plot.Left + plot.Width / 2; }
  static int BodyY(const TWaveCell& plot) { return plot.Top + plot.Height / 2; }
  // The layout of a paged plot at its page position.
  korvel::TRect PagedArea(TWaveChart& chart, int plot) {
    // The layout call leaves its result in chart.PlotRect, which holds one plot at a time. The
    // copy returned here stays good when the next call lays out another plot.
    chart.LayoutPagedCell(plot, chart.VisiblePosition(plot));
    return chart.PlotRect;
  }
  // Where a cursor's handle is grabbed: over the paged plot `area`, or over the stacked view's
  // X-axis band above the top plot `area`.
  static korvel::TRect HandleOf(const korvel::TChartCursor& cursor, const korvel::TRect& area, bool paged) {
    // XPos counts from the plot's left edge, so the edge is added to get a chart position. Only
    // Left and Top of `area` are read, which lets callers in the stacked view leave the other
    // sides at zero.
    return korvel::CursorGrabBox(cursor.XPos + area.Left, paged ? area.Top : korvel::SharedXAxisBox(area.Top).Top);
  }
  // Label `row` of the paged plot `area`.
  static korvel::TRect PagedLabel(const TWaveChart& chart, const korvel::TRect& area, int row) {
    return korvel::PagedWaveLabelBox(area, row, korvel::PagedWaveLabelWidth(chart));
  }
  // XMin alone is not the left edge once the view is scrolled: XOffset shifts it. The end follows
  // from the grid, so a range of 0 to 8 needs divisions times size to give 8.
  double VisibleStart(const TWaveChart& chart) { return chart.XMin + chart.XOffset; }
  double VisibleEnd(const TWaveChart& chart) { return VisibleStart(chart) + chart.XDivisions * chart.XDivSize; }
};

TEST_F(ChartMouse, HoverZonesOfTheStackedViewSetTheCursorShape) {
  TWaveChart& chart = *MakeChart(2, false);
  window->PlaceCursor(0, WaveOf(chart, 0));
  Render();
  const TWaveCell& top = *chart.Cells[0];
  const korvel::TRect handle = HandleOf(chart.CursorA, {top.Left, top.Top}, false);
  // The positions are chosen to fall inside one zone each: 10 mils below a plot's bottom for its
  // edge, 60 mils above the first plot for the X axis, half a text height into the title.
  struct Case {
    const char* what;
    int x, y;
    THoverZone zone;
    Qt::CursorShape shape;
  } cases[] = {
      {"wave label", 150, LabelY(top), THoverZone::AllPlotsWaveLabel, Qt::PointingHandCursor},
      {"bottom edge", 2000, top.Top + top.Height + 10, THoverZone::PlotBottomEdge, Qt::SplitVCursor},
      {"cursor handle", MiddleX(handle), MiddleY(handle), THoverZone::CursorHandle, Qt::PointingHandCursor},
      {"chart title", chart.ChartWidth / 2, 60 + chart.TextHeight("R") / 2, THoverZone::ChartTitle,
       Qt::PointingHandCursor},
      {"X axis", BodyX(top), chart.CellsTop() - 60, THoverZone::XAxisArea, Qt::PointingHandCursor},
      {"plot body", BodyX(top), BodyY(top), THoverZone::Nothing, Qt::ArrowCursor},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZoneAt(c.x, c.y), c.zone) << c.what;
    // Read after the line above on purpose: ZoneAt has just moved the pointer, and the shape
    // belongs to that move.
    EXPECT_EQ(window->cursor().shape(), c.shape) << c.what;
  }
  window->ResetHoverCursor();
  EXPECT_EQ(window->HoverZone, THoverZone::Nothing);
}

TEST_F(ChartMouse, HoverZonesOfThePagedAndTableViews) {
  TWaveChart& chart = *MakeChart(2, true);
  chart.Cells[1]->SetTitle("Second");
  window->PlaceCursor(0, WaveOf(chart, 0));
  // Draws again because the title and the cursor were added after MakeChart had drawn, and the
  // boxes below must include both.
  Render();
  const korvel::TRect first = PagedArea(chart, 0);
  const int middle = (first.Top + first.Bottom) / 2;
  const korvel::TRect handle = HandleOf(chart.CursorA, first, true);
  const korvel::TRect label = PagedLabel(chart, first, 0);
  // Strip 0 of 1, as the plot has a single Y axis.
  const korvel::TRect strip = korvel::YAxisStripBox(first, korvel::YAxisBand(chart), 0, 1);
  const korvel::TRect second = PagedArea(chart, 1);
  // The plot's title stands above its area, so its middle is 60 mils and half a text height up
  // from the top edge.
  const int titleY = second.Top - 60 - chart.TextHeight("Second") / 2;
  struct Case {
    const char* what;
    int x, y;
    THoverZone zone;
  } cases[] = {
      {"wave label", MiddleX(label), MiddleY(label), THoverZone::PagedWaveLabel},
      {"cursor handle", MiddleX(handle), MiddleY(handle), THoverZone::CursorHandle},
      {"Y-axis strip", MiddleX(strip), middle, THoverZone::YAxisStrip},
      {"chart title", chart.ChartWidth / 2, 60 + chart.TextHeight("R") / 2, THoverZone::ChartTitle},
      {"plot title", (second.Left + second.Right) / 2, titleY, THoverZone::PlotTitle},
      {"X axis", (first.Left + first.Right) / 2, first.Bottom + 60, THoverZone::XAxisArea},
      {"plot buttons", 60, middle, THoverZone::PlotButtonColumn},
      {"plot body", (first.Left + first.Right) / 2, middle, THoverZone::Nothing},
  };
  for (const Case& c : cases) EXPECT_EQ(ZoneAt(c.x, c.y), c.zone) << c.what;

  auto table = std::make_unique<TSimDataWindow>(nullptr, nullptr);
  // Destroys the first window and its chart, so `chart` and its cells must not be touched from
  // here on.
  window = std::move(table);
  window->resize(1000, 760);
  TWaveChart& rows = *MakeChart(2, false, true, "");
  EXPECT_EQ(ZoneAt(200, rows.TableTop() + 210 + 100), THoverZone::TableRow);
  EXPECT_EQ(ZoneAt(200, rows.TableTop() + 3 * 210 + 100), THoverZone::Nothing);
}

TEST_F(ChartMouse, WaveHintsSaveTheStatusBarOnceAndRestoreIt) {
  StatusBarRecorder statusBar;
  host.guiManager = &statusBar;
  TWaveChart& chart = *MakeChart(2, false);
  WaveOf(chart, 0)->Hint = "first node";
  WaveOf(chart, 1)->Hint = "second node";
  Move(150, LabelY(*chart.Cells[0]));
  Move(150, LabelY(*chart.Cells[1]));
  Move(BodyX(*chart.Cells[0]), BodyY(*chart.Cells[0]));
  using Call = std::pair<std::int32_t, std::string>;
  // Going from label to label only swaps the text at index 2. The save comes once before the first
  // hint and the restore once after the last, with the text cleared in between; a second save
  // would store a hint as the text to restore.
  const std::vector<Call> expected = {
      {rt::kStatusSave, ""}, {2, "first node"}, {2, "second node"}, {2, ""}, {rt::kStatusRestore, ""}};
  EXPECT_EQ(statusBar.calls, expected);

  // A streaming chart's labels show no hints.
  statusBar.calls.clear();
  chart.Streaming = true;
  Move(150, LabelY(*chart.Cells[0]));
  EXPECT_TRUE(statusBar.calls.empty());
  // The recorder is a local and dies before the fixture's window does, so the host must let go of
  // it first.
  host.guiManager = nullptr;
}

// The wave whose hint shows can go while the pointer rests on its label (its plot removed, a
// re-run flushing the chart, the window closed): the status bar still gets back what it showed.
TEST_F(ChartMouse, AHintShownForAWaveThatWentIsStillTakenBackFromTheStatusBar) {
  StatusBarRecorder statusBar;
  host.guiManager = &statusBar;
  using Call = std::pair<std::int32_t, std::string>;
  const std::vector<Call> shownAndTakenBack = {
      {rt::kStatusSave, ""}, {2, "first node"}, {2, ""}, {rt::kStatusRestore, ""}};

  TWaveChart* chart = MakeChart(2, false);
  WaveOf(*chart, 0)->Hint = "first node";
  Move(150, LabelY(*chart->Cells[0]));
  // Removes the very wave whose hint is showing, so the next move has to end the hint without
  // reading it from the wave.
  chart->RemoveWave(WaveOf(*chart, 0), true, true);
  // Lays out what is left, so that the body position below is taken from the chart as it now
  // stands.
  Render();
  Move(BodyX(*chart->Cells[0]), BodyY(*chart->Cells[0]));
  EXPECT_EQ(statusBar.calls, shownAndTakenBack);

  statusBar.calls.clear();
  // The old window is destroyed after the list was cleared. It shows no hint any more, so it must
  // add no calls, or the comparison at the end would fail.
  window = std::make_unique<TSimDataWindow>(nullptr, nullptr);
  window->resize(1000, 760);
  chart = MakeChart(1, false);
  WaveOf(*chart, 0)->Hint = "first node";
  Move(150, LabelY(*chart->Cells[0]));
  // The host still points to the recorder here, as the closing window needs it to give the text
  // back; it is detached only afterwards.
  window.reset();
  EXPECT_EQ(statusBar.calls, shownAndTakenBack);
  host.guiManager = nullptr;
}

TEST_F(ChartMouse, ClicksSelectAndUnselectStackedPlotsAndWaves) {
  TWaveChart& chart = *MakeChart(2, false);
  TWaveCell* second = chart.Cells[1].get();
  // Selection toggles: the first click on the body makes the plot active, the same click again
  // leaves no plot active.
  Click(BodyX(*second), BodyY(*second));
  EXPECT_EQ(chart.ActiveCell, second);
  Click(BodyX(*second), BodyY(*second));
  EXPECT_EQ(chart.ActiveCell, nullptr);
  Click(50, BodyY(*second));  // the label area
  EXPECT_EQ(chart.ActiveCell, second);

  // A label clicked in place selects its wave (and drops the plot's selection), clicked
  // again unselects it.
  Click(150, LabelY(*second));
  // A wave and a plot are not selected together here: the plot was active before this click and is
  // no longer.
  EXPECT_EQ(chart.ActiveWave, WaveOf(chart, 1));
  EXPECT_EQ(chart.ActiveCell, nullptr);
  Click(150, LabelY(*second));
  EXPECT_EQ(chart.ActiveWave, nullptr);
  // A press on a label can begin a drag, so the release in place must end it as well as select.
  EXPECT_EQ(window->DragState, TDragState::None);
}

TEST_F(ChartMouse, ACursorHandleSelectsOnClickAndEndsUnselectedWhenDragged) {
  for (const bool paged : {false, true}) {
    SCOPED_TRACE(paged ? "paged view" : "stacked view");
    // Each view gets a fresh window, so that no cursor or selection of the first pass reaches the
    // second.
    window = std::make_unique<TSimDataWindow>(nullptr, nullptr);
    window->resize(1000, 760);
    TWaveChart& chart = *MakeChart(1, paged);
    // Set before PlaceCursor, which attaches the wave and keeps an X that lies in the visible
    // range and is free.
    chart.CursorA.XVal = 2;
    window->PlaceCursor(0, WaveOf(chart, 0));
    Render();
    const TWaveCell& plot = *chart.Cells[0];
    // The stacked view fills in Left, Top and Right only; Bottom stays zero and is not used below.
    const korvel::TRect area = paged ? PagedArea(chart, 0) : korvel::TRect{plot.Left, plot.Top, plot.Left + plot.Width};
    // Worked out anew at each call, since the handle moves with the cursor. Its height does not
    // change, so handleY is fixed.
    const auto handleX = [&] { return MiddleX(HandleOf(chart.CursorA, area, paged)); };
    const int handleY = MiddleY(HandleOf(chart.CursorA, area, paged));
    Click(handleX(), handleY);
    EXPECT_TRUE(chart.CursorA.Selected);
    Click(handleX(), handleY);
    EXPECT_FALSE(chart.CursorA.Selected);

    // Cleared so that the check after the drag shows that the drag itself marked the window as
    // modified.
    window->Modified = false;
    // Both handleX() calls are evaluated before the drag starts. A quarter of the width is 2 of
    // the 8 units, so the cursor goes from 2 to 4.
    Drag(handleX(), handleY, handleX() + (area.Right - area.Left) / 4, handleY);
    EXPECT_FALSE(chart.CursorA.Selected);
    EXPECT_NEAR(chart.CursorA.XVal, 4, 0.1);                    // a quarter of the 8 visible units further
    EXPECT_NEAR(chart.CursorA.YVal, chart.CursorA.XVal, 1e-9);  // the ramp's value there
    EXPECT_TRUE(window->Modified);
  }
  // The window left by the last pass, so the steps below run in the paged view.
  TWaveChart& chart = *window->ActiveChart;

  // Stepping goes from data point to data point (X 0, 4 and 8).
  window->DragCursorIndex = 0;
  chart.CursorA.XVal = 2;
  window->StepCursor(1);
  EXPECT_DOUBLE_EQ(chart.CursorA.XVal, 4);
  window->StepCursor(1);
  EXPECT_DOUBLE_EQ(chart.CursorA.XVal, 8);
  window->StepCursor(1);
  EXPECT_DOUBLE_EQ(chart.CursorA.XVal, 8);
  window->StepCursor(-1);
  EXPECT_DOUBLE_EQ(chart.CursorA.XVal, 4);
}

TEST_F(ChartMouse, CursorsArePlacedInsideTheVisibleRangeAndNeverOnEachOther) {
  TWaveChart& chart = *MakeChart(1, false);
  TPlottedWave* wave = WaveOf(chart, 0);
  chart.CursorA.XVal = 3;
  window->PlaceCursor(0, wave);
  chart.CursorB.XVal = 3;
  // X 3 is taken by A, so B goes to the start of the visible range instead. The Y is then read at
  // the place B got, not at the one asked for.
  window->PlaceCursor(1, wave);
  EXPECT_DOUBLE_EQ(chart.CursorB.XVal, VisibleStart(chart));
  EXPECT_DOUBLE_EQ(chart.CursorB.YVal, wave->ValueAt(chart.CursorB.XVal));
  chart.CursorA.XVal = VisibleStart(chart);
  // Now A stands at the start, where B is too, so the other end is the next choice and B goes to
  // 8.
  window->PlaceCursor(1, wave);
  EXPECT_DOUBLE_EQ(chart.CursorB.XVal, VisibleEnd(chart));

  // Clamped to the end, where B stands: A goes to the start.
  chart.CursorA.XVal = 1e9;
  window->PlaceCursor(0, wave);
  EXPECT_DOUBLE_EQ(chart.CursorA.XVal, VisibleStart(chart));
  // Switching a cursor off is seen in its wave: a cursor without a wave is not shown as placed.
  window->CursorOff(0);
  EXPECT_EQ(chart.CursorA.Wave, nullptr);
}

TEST_F(ChartMouse, APlotCannotBeDraggedLowerThan310Mils) {
  TWaveChart& chart = *MakeChart(2, false);
  TWaveCell& plot = *chart.Cells[0];
  // The numbers below start from 520, so the test stops here if the default height differs.
  ASSERT_EQ(plot.Height, 520);
  const int edge = plot.Top + plot.Height;
  // One step of 300 mils would leave 220: refused as a whole.
  Drag(2000, edge, 2000, edge - 300);
  EXPECT_EQ(plot.Height, 520);
  Render();
  Move(2000, edge);
  Press(2000, edge);
  // Steps of 30 take 520 down to 310 after seven moves, and the eighth would give 280, which is
  // refused. Rounding to pixels can make the seventh fall just short of 310 and be refused too,
  // leaving about 340; the bounds of 310 and 345 accept both.
  for (int dy = 30; dy <= 300; dy += 30) Move(2000, edge - dy);
  Release(2000, edge - 300);
  EXPECT_GE(plot.Height, 310);
  EXPECT_LT(plot.Height, 345);
  Render();
  Drag(2000, plot.Top + plot.Height, 2000, plot.Top + plot.Height + 400);
  // The tolerance of 45 covers both possible starting heights, 310 and 340, which end near 710 and
  // 740.
  EXPECT_NEAR(plot.Height, 340 + 400, 45);
}

TEST_F(ChartMouse, ZoomInAndOutAroundTheCentre) {
  TWaveChart& chart = *MakeChart(1, false);
  ASSERT_DOUBLE_EQ(VisibleStart(chart), 0);
  ASSERT_DOUBLE_EQ(VisibleEnd(chart), 8);
  // Zooming in halves the span around the centre: 0 to 8 becomes 2 to 6. The second argument is
  // false, so the pointer's position plays no part.
  window->Zoom(true, false);
  EXPECT_NEAR(VisibleStart(chart), 2, 0.05);
  EXPECT_NEAR(VisibleEnd(chart), 6, 0.05);
  EXPECT_TRUE(window->Modified);

  Render();
  window->Zoom(false, false);
  // 1.4 times the span of 4 around 4, fitted to a nice scale that holds it.
  EXPECT_LE(VisibleStart(chart), 4 - 2.8 + 0.05);
  EXPECT_GE(VisibleEnd(chart), 4 + 2.8 - 0.05);
  // An upper bound as well, so that fitting to a nice scale cannot pass by widening the range far
  // beyond the 5.6 asked for.
  EXPECT_LT(VisibleEnd(chart) - VisibleStart(chart), 8.5);
}

TEST_F(ChartMouse, ZoomingAtThePointerKeepsTheValueUnderIt) {
  TWaveChart& chart = *MakeChart(1, false);
  const TWaveCell& plot = *chart.Cells[0];
  // Zoom takes no position, so the test reads the pointer as the system reports it, turns it into
  // the share of the plot's width and then into a value on the X axis.
  const auto valueUnderPointer = [&] {
    const QPoint at = window->ChartArea()->mapFromGlobal(QCursor::pos());
    return VisibleStart(chart) +
           double(window->PixelsToMilsX(at.x()) - plot.Left) / plot.Width * (VisibleEnd(chart) - VisibleStart(chart));
  };
  const int x = plot.Left + plot.Width / 4;  // over X = 2
  QCursor::setPos(
      window->ChartArea()->mapToGlobal(QPoint(window->MilsToPixelsX(x), window->MilsToPixelsY(BodyY(plot)))));
  // Measured, not assumed to be 2: the pointer stands on a whole pixel, so its value can be
  // slightly off, and the last check compares with the true one.
  const double before = valueUnderPointer();
  ASSERT_NEAR(before, 2, 0.05);
  window->Zoom(true, true);
  EXPECT_LT(VisibleEnd(chart) - VisibleStart(chart), 5);
  // With X = 2 kept at a quarter of the width and a span of 4, the start is 2 - 1 = 1. Zooming
  // around the centre would give 2 and fail here.
  EXPECT_LE(VisibleStart(chart), 1);
  EXPECT_NEAR(valueUnderPointer(), before, 0.05);
}

TEST_F(ChartMouse, ZoomingAPagedPlotScalesItsYAxes) {
  TWaveChart& chart = *MakeChart(1, true);
  const korvel::TCellAxis& axis = *chart.Cells[0]->Axes[0];
  const double low = chart.AxisMin(nullptr, chart.Cells[0].get()), high = chart.AxisMax(nullptr, chart.Cells[0].get());
  const double middle = (low + high) / 2;
  window->Zoom(true, false);
  const double newLow = chart.AxisMin(nullptr, chart.Cells[0].get()),
               newHigh = chart.AxisMax(nullptr, chart.Cells[0].get());
  // The new range has to hold the middle half of the old one: from 0 to 8 it would have to keep 2
  // to 6. It may be wider, as it is fitted to round divisions, but must be shorter than before.
  // The 1e-9 only absorbs rounding.
  EXPECT_LE(newLow, middle - (high - low) / 4 + 1e-9);
  EXPECT_GE(newHigh, middle + (high - low) / 4 - 1e-9);
  EXPECT_LT(newHigh - newLow, high - low);
  EXPECT_EQ(axis.Divisions % 2, 0);
  EXPECT_GE(axis.Divisions, 4);
  EXPECT_LE(axis.Divisions, 12);

  Render();
  window->Zoom(false, false);
  // A lower bound, again because fitting may widen the range: a zoomed-in span of 4 has to grow to
  // at least 5.4.
  EXPECT_GE(chart.AxisMax(nullptr, chart.Cells[0].get()) - chart.AxisMin(nullptr, chart.Cells[0].get()),
            1.35 * (newHigh - newLow) - 1e-9);
}

TEST_F(ChartMouse, AZoomBoxZoomsAPlainClickOrARightPressDoesNot) {
  TWaveChart& chart = *MakeChart(1, false);
  const TWaveCell& plot = *chart.Cells[0];
  // Right press during the drag: cancelled, the outline gone.
  Move(plot.Left + 100, BodyY(plot) - 100);
  Press(plot.Left + 100, BodyY(plot) - 100);
  EXPECT_EQ(window->DragState, TDragState::ZoomBox);
  // A deep copy, so that drawing the outline into the back bitmap cannot change the picture it is
  // compared with.
  const QImage before = window->GetBackBitmap().image().copy();
  Move(plot.Left + plot.Width / 2, BodyY(plot) + 100);
  EXPECT_NE(window->GetBackBitmap().image(), before);
  RightPress(plot.Left + plot.Width / 2, BodyY(plot) + 100);
  EXPECT_EQ(window->DragState, TDragState::None);
  // The button is still down after the right press cancelled the box. Letting it go must not zoom,
  // and the picture must match the one taken before the outline was drawn.
  Release(plot.Left + plot.Width / 2, BodyY(plot) + 100);
  EXPECT_EQ(window->GetBackBitmap().image(), before);
  EXPECT_DOUBLE_EQ(VisibleEnd(chart), 8);

  // Only the width counts: 200 mils of height do not make this a box.
  Drag(plot.Left + 100, BodyY(plot), plot.Left + 120, BodyY(plot) + 200);  // 20 mils wide: a click
  EXPECT_DOUBLE_EQ(VisibleEnd(chart), 8);

  Render();
  // From a quarter to half of the width, so 0 to 8 becomes 2 to 4.
  Drag(plot.Left + plot.Width / 4, BodyY(plot) - 100, plot.Left + plot.Width / 2, BodyY(plot) + 100);
  EXPECT_NEAR(VisibleStart(chart), 2, 0.1);
  EXPECT_NEAR(VisibleEnd(chart), 4, 0.1);
}

TEST_F(ChartMouse, StackedLabelsMoveWavesBetweenPlots) {
  TWaveChart& chart = *MakeChart(2, false);
  TPlottedWave* wave = WaveOf(chart, 0);
  // Kept as a pointer, so the checks follow this plot whatever the drags do to its index.
  TWaveCell* second = chart.Cells[1].get();
  Drag(150, LabelY(*chart.Cells[0]), 150, LabelY(*second));
  EXPECT_EQ(chart.FindCellOfWave(wave), second);
  EXPECT_EQ(second->WaveCount(), 2);
  EXPECT_TRUE(window->Modified);

  // Dropped below every plot: a plot of its own at the end.
  Render();
  const int bottom = second->Top + second->Height;
  Drag(150, LabelY(*second), 150, bottom + 150);
  // The first plot lost its only wave in the drag before and still counts, so two plots and the
  // new one make three.
  ASSERT_EQ(chart.Cells.size(), 3u);
  EXPECT_EQ(chart.Cells.back()->WaveCount(), 1);
}

TEST_F(ChartMouse, PagedLabelsMoveWavesToThePlotUnderThePointer) {
  TWaveChart& chart = *MakeChart(2, true);
  TPlottedWave* wave = WaveOf(chart, 1);
  const korvel::TRect first = PagedArea(chart, 0);
  const korvel::TRect second = PagedArea(chart, 1);
  const korvel::TRect label = PagedLabel(chart, second, 0);
  // The drop's height decides the plot: the middle of the first plot, in the column of its labels,
  // well away from its axis strips.
  Drag(MiddleX(label), MiddleY(label), MiddleX(PagedLabel(chart, first, 0)), (first.Top + first.Bottom) / 2);
  EXPECT_EQ(chart.FindCellOfWave(wave), chart.Cells[0].get());

  // Onto the second axis strip of its own plot: the wave changes axis.
  Render();
  chart.Cells[0]->AddAxis();
  // Only its axis changes: the wave keeps its cursor and stays the active wave.
  window->SelectWave(wave, false);
  window->PlaceCursor(0, wave);
  Render();
  // Taken again, because the second axis and the moved wave change the layout; `first` is out of
  // date here.
  const korvel::TRect area = PagedArea(chart, 0);
  const korvel::TRect strip = korvel::YAxisStripBox(area, korvel::YAxisBand(chart), 1, 2);
  // The moved wave is listed after the plot's own, so its label is row 1.
  const korvel::TRect secondRow = PagedLabel(chart, area, 1);
  Drag(MiddleX(secondRow), MiddleY(secondRow), MiddleX(strip), (area.Top + area.Bottom) / 2);
  EXPECT_EQ(chart.Cells[0]->FindAxisOfWave(wave), chart.Cells[0]->Axes[1].get());
  EXPECT_EQ(chart.CursorA.Wave, wave);
  EXPECT_EQ(chart.ActiveWave, wave);
}

TEST_F(ChartMouse, TableRowsReorderOrToggleTheActiveWave) {
  TWaveChart& chart = *MakeChart(3, false, true, "");
  TPlottedWave* first = chart.TableWaves[0].get();
  const int rowY = chart.TableTop() + 100;
  Click(200, rowY);
  EXPECT_EQ(chart.ActiveWave, first);
  Click(200, rowY);
  EXPECT_EQ(chart.ActiveWave, nullptr);
  // Two rows of 210 mils down: the wave goes from row 0 to row 2. The clicks before left it
  // unselected, so the drag starts from a clean state.
  Drag(200, rowY, 200, rowY + 2 * 210);
  EXPECT_EQ(chart.TableWaves[2].get(), first);

  // A right click makes the row active and opens the row menu.
  Render();
  RightPress(200, rowY);
  // The drag has changed the order, so row 0 is now another wave than `first`.
  EXPECT_EQ(chart.ActiveWave, chart.TableWaves[0].get());
  EXPECT_EQ(window->LastPopup, TChartPopup::TableViewWave);
  // Stops the test if no menu was recorded, since back() on an empty list is undefined.
  ASSERT_FALSE(responder->shown().empty());
  EXPECT_EQ(responder->shown().back().caption, "TableViewWavePopup");
  EXPECT_EQ(responder->shown().back().buttons, (std::vector<std::string>{"Edit Wave...", "Remove Wave"}));
}

TEST_F(ChartMouse, PopupsOpenByPlaceAndTheirItemsRunTheirHandlers) {
  TWaveChart& chart = *MakeChart(2, false);
  TWaveCell& second = *chart.Cells[1];
  struct Case {
    const char* what;
    int x, y;
    TChartPopup popup;
  } cases[] = {
      {"wave label", 150, LabelY(second), TChartPopup::AllCellsViewWaveLabel},
      {"label area", 50, BodyY(second) + 100, TChartPopup::AllCellsViewCellLabelArea},
      {"plot body", BodyX(second), BodyY(second), TChartPopup::AllCellsViewCellBody},
      {"background", BodyX(second), chart.CellsTop() - 60, TChartPopup::AllCellsViewBackground},
  };
  // The background case comes last because the check after the loop depends on it: the presses on
  // the second plot come first, and this one has to leave no plot active.
  for (const Case& c : cases) {
    RightPress(c.x, c.y);
    EXPECT_EQ(window->LastPopup, c.popup) << c.what;
  }
  EXPECT_EQ(chart.ActiveCell, nullptr);  // the background unselects the plot

  // Queued before the press, because the menu opens and takes its answer while the press is being
  // handled.
  responder->queue(halvane::platform::ModalAnswer::press("Cursor B"));
  RightPress(150, LabelY(second));
  EXPECT_EQ(chart.CursorB.Wave, WaveOf(chart, 1));
  EXPECT_EQ(chart.ActiveWave, WaveOf(chart, 1));
  Render();
  // In the stacked view handles lie in the band over the top plot, whichever plot holds the wave.
  // B's wave is in the second plot, yet the box is taken from the first plot's top.
  const korvel::TRect handleB = HandleOf(chart.CursorB, {second.Left, chart.Cells[0]->Top}, false);
  RightPress(MiddleX(handleB), MiddleY(handleB));
  EXPECT_EQ(window->LastPopup, TChartPopup::MeasurementCursor);
  EXPECT_EQ(window->PopupCursorIndex, 1);

  // A plot freed while its menu's choice is pending is forgotten, not used.
  RightPress(BodyX(second), BodyY(second));
  ASSERT_EQ(window->PopupCell, &second);
  // From here on `second` refers to a freed plot; only the window's own pointer may be looked at.
  chart.DeleteCell(&second);
  EXPECT_EQ(window->PopupCell, nullptr);

  // Builds the menu without opening it, so its items can be read and no answer needs to be queued.
  const auto menu = window->BuildPopup(TChartPopup::SingleCellViewBackground);
  EXPECT_EQ(menu->objectName(), "SingleCellViewBackgroundPopup");
  EXPECT_EQ(menu->actions().size(), 9);  // seven items and two separators
  EXPECT_EQ(menu->actions().front()->text(), "Add Plot...");
}

TEST_F(ChartMouse, DoubleClicksOpenTheBodyOfTheirZone) {
  TWaveChart& chart = *MakeChart(2, true);
  chart.Cells[1]->SetTitle("Second");
  Render();
  const korvel::TRect first = PagedArea(chart, 0);
  const korvel::TRect second = PagedArea(chart, 1);
  const int middle = (first.Top + first.Bottom) / 2;
  // Pairs a place with the member function and the parameter text a double click there has to lead
  // to.
  struct Case {
    const char* what;
    int x, y;
    void (TSimDataWindow::*body)(const char*);
    std::string parameters;
  } cases[] = {
      {"Y-axis strip", first.Left - 100, middle, &TSimDataWindow::YAxisSettings, ""},
      {"chart title", chart.ChartWidth / 2, 60 + chart.TextHeight("R") / 2, &TSimDataWindow::ChartSettings, "Title"},
      {"X axis", (first.Left + first.Right) / 2, first.Bottom + 60, &TSimDataWindow::ChartSettings, "Axis"},
      {"plot title", (second.Left + second.Right) / 2, second.Top - 60 - chart.TextHeight("S") / 2,
       &TSimDataWindow::PlotSettings, "Title"},
      {"plot body", (first.Left + first.Right) / 2, middle, &TSimDataWindow::PlotSettings, ""},
  };
  for (const Case& c : cases) {
    // DoubleClickCall takes no position, so the move has to set the hover zone it decides by.
    Move(c.x, c.y);
    const korvel::TChartBodyCall call = window->DoubleClickCall();
    EXPECT_TRUE(call.Body == c.body) << c.what;
    EXPECT_EQ(call.Parameters, c.parameters) << c.what;
    // After the question is answered, the real event runs the body too. Qt sends a double click in
    // place of the second press, so a release follows it.
    Send(QEvent::MouseButtonDblClick, Qt::LeftButton, c.x, c.y);
    Release(c.x, c.y);
  }

  const korvel::TRect label = PagedLabel(chart, first, 0);
  Move(MiddleX(label), MiddleY(label));
  EXPECT_EQ(window->DoubleClickCall().Body, nullptr);  // a label opens its wave's format dialog
}

TEST_F(ChartMouse, TheWheelStepsThePlotsWithinTheScrollRange) {
  TWaveChart& chart = *MakeChart(3, false);
  // With three plots the top one can be 0, 1 or 2, so the bar ends at 2.
  ASSERT_EQ(window->VScrollBar->maximum(), 2);
  Wheel(-120);
  EXPECT_EQ(window->VScrollBar->value(), 1);
  EXPECT_EQ(chart.TopCell, chart.Cells[1].get());
  Wheel(120);
  // One notch more than needed: the value is already 0 and has to stay there. The four notches
  // below overrun the other end in the same way and stop at 2.
  Wheel(120);
  EXPECT_EQ(window->VScrollBar->value(), 0);
  for (int i = 0; i < 4; ++i) Wheel(-120);
  EXPECT_EQ(window->VScrollBar->value(), 2);
}

TEST_F(ChartMouse, ThePlotPointerMovesTheActivePlotOnThePage) {
  TWaveChart& chart = *MakeChart(3, true);
  TWaveCell* first = chart.Cells[0].get();
  // The page shares its height between three plots. The press is in the middle of the first slot,
  // the release 10 mils above the end of the third, so the active first plot becomes the last.
  const int slot = (chart.ChartHeight - chart.PagedPlotsTop()) / 3;
  const int top = chart.PagedPlotsTop();
  Drag(60, top + slot / 2, 60, top + 3 * slot - 10);
  EXPECT_EQ(chart.Cells.back().get(), first);
  // -1 says that no pointer is being dragged; the release has to set it back.
  EXPECT_EQ(chart.PointerPosition, -1);
}

// Clicking another plot of the page makes it active and presses its button on the picture.
TEST_F(ChartMouse, ClickingAnotherPlotOfThePagePressesItsButton) {
  TWaveChart& chart = *MakeChart(3, true);
  // Picks a plot that is not active yet, so the click really changes something.
  const int target = chart.ActiveCellIndex() == 0 ? 2 : 0;
  const korvel::TRect area = PagedArea(chart, target);
  Click((area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2);
  EXPECT_EQ(chart.ActiveCell, chart.Cells[target].get());
  // The middle of each button's arrow, in the device pixels of the back bitmap.
  const double fy = chart.ScaleY();
  // The lengths are rounded one by one, not as a sum, because a sum rounded at the end could miss
  // the arrow by a pixel.
  const int top = static_cast<int>(std::lround(chart.PagedPlotsTop() * fy));
  const int gap = static_cast<int>(std::lround(100 * fy));
  const int each = (static_cast<int>(std::lround(chart.ChartHeight * fy)) - top - gap) / 3;
  for (int i = 0; i < 3; ++i) {
    // The first button reaches up to the top of the picture and the last takes the gap at the
    // bottom. With top 20, gap 10 and height 330, each is 100: the buttons span 0 to 120, 120 to
    // 220 and 220 to 330, with middles at 60, 170 and 275.
    const int middle = (each * i + (i == 0 ? 0 : top) + each * (i + 1) + top + (i == 2 ? gap : 0)) / 2;
    const bool black = window->GetBackBitmap().pixel(6, middle) == halvane::platform::rgb(0, 0, 0);
    // Checks the other buttons as well, so the one pressed before must have been released in the
    // picture.
    EXPECT_EQ(black, i == target) << "button " << i;
  }
}

TEST_F(ChartMouse, MouseMessagesWithoutAChartDoNothing) {
  // SetUp makes only the window, so each handler here runs with no active chart to work on.
  Click(500, 500);
  RightPress(500, 500);
  Send(QEvent::MouseButtonDblClick, Qt::LeftButton, 500, 500);
  window->Zoom(true, true);
  window->StepCursor(1);
  EXPECT_EQ(window->HoverZone, THoverZone::Nothing);
  EXPECT_EQ(window->DragState, TDragState::None);
  EXPECT_FALSE(window->LastPopup.has_value());
}
