// How the data window answers the mouse: hover zones, drags, clicks, the wheel, double clicks
// and the popup menus; and the cursor, selection and zoom operations they share.

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <span>

#include "Editor1.h"
#include "Editor1HitTests.h"
#include "Panel1.h"
#include "framework/RT_API.h"
#include "platform/BoundaryGuard.h"
#include "platform/Modal.h"
#include "waveform/ChartGeometry.h"

namespace korvel {

using halvane::platform::guarded;
namespace {

using halvane::platform::PenMode;
using halvane::platform::PenStyle;

// The least height, in mils, that dragging an edge can give a plot.
constexpr std::int32_t kLowestPlot = 310;
constexpr std::int32_t kSmallestZoom = 31;  // a smaller box is a click

// A stacked plot is on the drawing when it is the top plot or below it, above the chart's end.
bool ShownInStack(const TWaveChart& chart, const TWaveCell* plot) {
  // A plot that starts below the chart's end counts as hidden; one that is only cut off there is
  // still shown.
  return plot && chart.IndexOfCell(plot) >= chart.TopCellIndex() && plot->Top < chart.ChartHeight;
}

// ---- Popup menus ----------------------------------------------------------------------------

// An item runs a command body with no parameters or one of the window's own handlers.
struct TPopupItem {
  const char* Caption;  // null: a separator
  // Each item other than a separator sets one of Body and Click. BuildPopup tries Body first and
  // calls Click without a test, so an item with a caption and neither would call a null pointer.
  void (TSimDataWindow::*Body)(const char*) = nullptr;
  void (TSimDataWindow::*Click)() = nullptr;
};

using TWindow = TSimDataWindow;
constexpr TPopupItem kSeparator{nullptr};
constexpr TPopupItem kCursorA{"Cursor A", nullptr, &TWindow::CursorAMenuItemClick};
constexpr TPopupItem kCursorB{"Cursor B", nullptr, &TWindow::CursorBMenuItemClick};
constexpr TPopupItem kCursorOff{"Cursor Off", nullptr, &TWindow::CursorOffMenuItemClick};
constexpr TPopupItem kDeletePlot{"Delete Plot", nullptr, &TWindow::DeleteCellMenuItemClick};
constexpr TPopupItem kEditWave{"Edit Wave", &TWindow::EditWaveform};
// Runs the same command as "Edit Wave"; only the caption differs, for the table's menu.
constexpr TPopupItem kEditWaveDialog{"Edit Wave...", &TWindow::EditWaveform};
constexpr TPopupItem kRemoveWave{"Remove Wave", &TWindow::RemoveWave};
constexpr TPopupItem kFormatWave{"Format Wave", &TWindow::FormatWave};
constexpr TPopupItem kAddWaveToPlot{"Add Wave To Plot...", &TWindow::AddWaveToPlot};
constexpr TPopupItem kAddWave{"Add Wave...", &TWindow::AddWaveToPlot};
constexpr TPopupItem kPlotOptions{"Plot Options...", &TWindow::PlotSettings};
constexpr TPopupItem kFitWaveforms{"Fit Waveforms", &TWindow::FitWaveforms};
constexpr TPopupItem kChartOptions{"Chart Options...", &TWindow::ChartSettings};
constexpr TPopupItem kDocumentOptions{"Document Options...", &TWindow::SetupDocumentOptions};
constexpr TPopupItem kAddPlot{"Add Plot", &TWindow::AddPlot};
constexpr TPopupItem kAddPlotDialog{"Add Plot...", &TWindow::AddPlot};
constexpr TPopupItem kRemoveAxis{"Remove Axis", &TWindow::RemoveYAxis};
constexpr TPopupItem kFormatAxis{"Format Axis", &TWindow::YAxisSettings};

constexpr TPopupItem kWaveLabelItems[] = {kCursorA, kCursorB, kSeparator, kEditWave, kRemoveWave, kFormatWave};
constexpr TPopupItem kCursorItems[] = {kCursorOff};
constexpr TPopupItem kCellLabelAreaItems[] = {kAddWaveToPlot, kDeletePlot, kSeparator, kPlotOptions};
constexpr TPopupItem kCellBodyItems[] = {kAddWaveToPlot, kDeletePlot,   kSeparator,      kFitWaveforms,
                                         kSeparator,     kChartOptions, kDocumentOptions};
constexpr TPopupItem kStackedBackgroundItems[] = {kAddPlot, kFitWaveforms, kSeparator, kChartOptions, kDocumentOptions};
constexpr TPopupItem kPagedBackgroundItems[] = {kAddPlotDialog, kAddWaveToPlot, kDeletePlot,
                                                kSeparator,     kFitWaveforms,  kSeparator,
                                                kPlotOptions,   kChartOptions,  kDocumentOptions};
constexpr TPopupItem kAxisItems[] = {kRemoveAxis, kFormatAxis};
constexpr TPopupItem kTableWaveItems[] = {kEditWaveDialog, kRemoveWave};
constexpr TPopupItem kTableBackgroundItems[] = {kAddWave, kSeparator, kChartOptions, kDocumentOptions};

struct TPopupMenuLayout {
  const char* Name;
  // Points at the constant arrays above, which last for the whole run, so a layout can be returned
  // by value.
  std::span<const TPopupItem> Items;
};

TPopupMenuLayout PopupMenuLayout(TChartPopup kind) {
  switch (kind) {
    case TChartPopup::AllCellsViewWaveLabel:
      return {"AllCellsViewWaveLabelPopup", kWaveLabelItems};
    case TChartPopup::SingleCellViewWaveLabel:
      return {"SingleCellViewWaveLabelPopup", kWaveLabelItems};
    case TChartPopup::MeasurementCursor:
      return {"MeasurementCursorPopup", kCursorItems};
    case TChartPopup::AllCellsViewCellLabelArea:
      return {"AllCellsViewCellLabelAreaPopup", kCellLabelAreaItems};
    case TChartPopup::AllCellsViewCellBody:
      return {"AllCellsViewCellBodyPopup", kCellBodyItems};
    case TChartPopup::AllCellsViewBackground:
      return {"AllCellsViewBackgroundPopup", kStackedBackgroundItems};
    case TChartPopup::SingleCellViewBackground:
      return {"SingleCellViewBackgroundPopup", kPagedBackgroundItems};
    case TChartPopup::SingleCellViewAxis:
      return {"SingleCellViewAxisPopup", kAxisItems};
    case TChartPopup::TableViewWave:
      return {"TableViewWavePopup", kTableWaveItems};
    case TChartPopup::TableViewBackground:
      return {"TableViewBackgroundPopup", kTableBackgroundItems};
  }
  // Reached only for a value outside the enumeration; BuildPopup then makes a menu without items.
  return {"", {}};
}

}  // namespace

// ---- Mouse messages --------------------------------------------------------------------------

bool TSimDataWindow::MouseActive() const { return ActiveChart && ActiveChart->Canvas(); }

void TSimDataWindow::ChartMouseMove(std::int32_t x, std::int32_t y) {
  if (!MouseActive()) return;
  if (DragState == TDragState::None)
    UpdateHoverZone(x, y);
  else
    DragMove(x, y);
}

void TSimDataWindow::UpdateHoverZone(std::int32_t x, std::int32_t y) {
  TWaveChart& chart = *ActiveChart;
  TLabelHit label;
  const THoverZone zone = HoverZoneAt(chart, x, y, label);
  // The hint follows the labels of the paged view while a plot is active, of the stacked view
  // unless it streams.
  if (!chart.IsTable && (chart.LimitsVisiblePlots() ? chart.ActiveCell != nullptr : !chart.Streaming))
    TrackHint(label.Wave);
  // Kept for the press and the double click, which act on this zone rather than working it out
  // again from all the tests.
  HoverZone = zone;
  if (zone == THoverZone::PlotBottomEdge)
    setCursor(Qt::SplitVCursor);
  else if (zone == THoverZone::PlotButtonColumn || zone == THoverZone::Nothing)
    unsetCursor();
  else
    setCursor(Qt::PointingHandCursor);
}

void TSimDataWindow::TrackHint(TPlottedWave* wave) {
  // Nothing to do while the pointer stays on one label, or stays off the labels with no hint
  // shown. A hint still shown with no wave under the pointer goes on to HideHint.
  if (wave == HintWave && (wave || !HintShown)) return;
  if (wave && !wave->Hint.empty()) {
    // The status bar is pushed once for a run of hints and HideHint pops it once. Going straight
    // from one hinted label to another only changes the text, which keeps push and pop in balance.
    if (!HintShown) rt::PushStatusBar();
    rt::SetStatusBarText(2, wave->Hint);
    HintShown = true;
  } else {
    HideHint();
  }
  HintWave = wave;
}

void TSimDataWindow::HideHint() {
  if (!HintShown) return;
  rt::SetStatusBarText(2, "");
  rt::PopStatusBar();
  HintShown = false;
}

void TSimDataWindow::ResetHoverCursor() {
  // While a drag runs, the pointer's shape belongs to the drag and is left alone.
  if (DragState != TDragState::None || HoverZone == THoverZone::Nothing) return;
  HoverZone = THoverZone::Nothing;
  unsetCursor();
}

void TSimDataWindow::ChartLeftButtonDown(std::int32_t x, std::int32_t y) {
  if (!MouseActive()) return;
  TWaveChart& chart = *ActiveChart;
  // The zone is that of the press itself, even when no move came before it.
  if (DragState == TDragState::None) UpdateHoverZone(x, y);
  // Tells StartCursorDrag which cursor was selected before this press. Every press unselects it
  // first, so without this a second click on its handle could not be told from a first one.
  std::int32_t remembered = -1;
  TChartCursor& grabbed = CursorOf(chart, DragCursorIndex);
  if (grabbed.Selected) {
    // DrawCursor works as a toggle: the first call takes the cursor off in its selected look, the
    // second draws it unselected. Changing the flag before the first call would leave traces of
    // the old look.
    chart.DrawCursor(DragCursorIndex);
    grabbed.Selected = false;
    chart.DrawCursor(DragCursorIndex);
    remembered = DragCursorIndex;
  }
  TRect row;
  std::int32_t edgeY = 0;
  switch (HoverZone) {
    case THoverZone::CursorHandle:
      // The zone only says that some handle was hit; the test is repeated to learn which cursor it
      // was.
      if (const std::int32_t index = CursorHandleAt(chart, x, y); index >= 0) StartCursorDrag(index, x, remembered);
      return;
    case THoverZone::AllPlotsWaveLabel:
    case THoverZone::PagedWaveLabel:
      if (const TLabelHit label = LabelAt(chart, x, y); label.Wave) {
        DragState = LabelDragOf(HoverZone);
        StartLabelDrag(label.Wave, label.Plot, label.Box, x, y);
      }
      return;
    case THoverZone::TableRow:
      if (TPlottedWave* wave = chart.TableRowAt(x, y, row)) {
        // The drag state must be set before the outline is first drawn, since DrawDragOutline
        // picks its shape from it.
        DragState = TDragState::TableRow;
        DragWave = wave;
        DragRect = row;
        DrawDragOutline();
      }
      return;
    case THoverZone::PlotBottomEdge:
      if (TWaveCell* plot = PlotEdgeAt(chart, x, y, edgeY)) {
        DragState = TDragState::PlotHeight;
        DragCell = plot;
        // The line starts on the true edge, not at the pointer, which may be a little beside it.
        // Later moves add only differences, so the edge does not jump at the press.
        DragLineY = edgeY;
        LastMouseX = x;
        LastMouseY = y;
        DrawDragOutline();
      }
      return;
    case THoverZone::YAxisStrip:
      SelectAxisAt(x, y);
      return;
    case THoverZone::PlotButtonColumn:
      // The pressed plot becomes the active one before the pointer drag starts, so a plain click
      // selects and a drag moves the plot to another place on the page.
      ActivatePlotAt(y);
      DragState = TDragState::PlotPointer;
      return;
    default:
      break;
  }
  if (chart.IsTable) return;
  if (!chart.LimitsVisiblePlots()) {
    if (TWaveCell* plot = PlotLabelAreaAt(chart, x, y)) {
      // In the stacked view a press on the label area only selects the plot. A press on the body
      // selects it and also goes on to start a zoom box, which a release without enough movement
      // drops again.
      SelectPlot(plot, true);
      return;
    }
    if (TWaveCell* plot = PlotBodyAt(chart, x, y)) SelectPlot(plot, true);
  }
  StartZoomBox(x, y);
}

void TSimDataWindow::ChartLeftButtonUp(std::int32_t x, std::int32_t y) {
  if (MouseActive() && DragState != TDragState::None) DragRelease(x, y);
  // A drag ends with the button even when its chart went away meanwhile.
  DragState = TDragState::None;
}

void TSimDataWindow::StartCursorDrag(std::int32_t index, std::int32_t x, std::int32_t remembered) {
  LastMouseX = x;
  DragState = TDragState::MeasurementCursor;
  DragCursorIndex = index;
  // A second click on the selected cursor's handle leaves it unselected.
  if (index != remembered) CursorOf(*ActiveChart, index).Selected = true;
}

void TSimDataWindow::MoveCursorDrag(std::int32_t x) {
  TWaveChart& chart = *ActiveChart;
  TChartCursor& cursor = CursorOf(chart, DragCursorIndex);
  cursor.Selected = false;
  TWaveCell* plot = cursor.Wave ? chart.FindCellOfWave(cursor.Wave) : nullptr;
  if (!plot) return;
  const bool paged = chart.LimitsVisiblePlots();
  const std::int32_t left = paged ? chart.PlotRect.Left : plot->Left;
  const std::int32_t width = paged ? chart.PlotWidth : plot->Width;
  // Moves the cursor by the pointer's step. With left 100, width 1000, XPos 200, the last X at 300
  // and the new one at 350, it gives 350 - 300 + 200 = 250. Clamping the last X makes a pointer
  // that returns from outside count only its way from the plot's edge.
  const std::int32_t position = x - std::clamp(LastMouseX, left, left + width) + cursor.XPos;
  // Positions beyond the plot leave the cursor where it is, and a plot without width must not
  // reach the division below.
  if (position >= 0 && position <= width && position != cursor.XPos && width != 0) {
    chart.DrawCursor(DragCursorIndex);
    // The share of the width becomes the same share of the X span: 250 of 1000 on a span of 20
    // lies 5 above the left value.
    cursor.XVal = chart.XMin + chart.XOffset + double(position) / width * (chart.XDivisions * chart.XDivSize);
    // Y is read from the wave at the new X, so the cursor stays on its curve.
    cursor.YVal = cursor.Wave->ValueAt(cursor.XVal);
    chart.DrawCursor(DragCursorIndex);
  }
  if (Panel) Panel->UpdateCursorReadouts(ActiveChart);
  LastMouseX = x;
  ShowBackBitmap();
  Modified = true;
}

void TSimDataWindow::StartLabelDrag(TPlottedWave* wave, TWaveCell* plot, const TRect& box, std::int32_t x,
                                    std::int32_t y) {
  DragWave = wave;
  DragSourceCell = plot;
  LastMouseX = x;
  LastMouseY = y;
  // The outline is the label's box shifted two to the left, so its size stays that of the label.
  DragRect = {box.Left - 2, box.Top, box.Right - 2, box.Bottom};
  DrawDragOutline();
}

void TSimDataWindow::DrawDragOutline() {
  TWaveChart& chart = *ActiveChart;
  // Each move calls this twice, once with the old fields to erase and once with the new ones to
  // draw. DragState and the fields it reads here must not change between drawing an outline and
  // erasing it.
  halvane::platform::Canvas* canvas = chart.Canvas();
  if (!canvas) return;
  // XOR in the background's complement shows the foreground colour and erases itself when
  // drawn again.
  const halvane::platform::Pen pen = canvas->pen();
  canvas->setPen({static_cast<halvane::platform::Color>(chart.ForegroundColor ^ chart.BackgroundColor), 1,
                  PenStyle::Dot, PenMode::Xor});
  TDrawingCanvas& drawing = chart.DrawingCanvas();
  switch (DragState) {
    case TDragState::PlotHeight:
      drawing.DrawStyledLine(0, DragLineY, chart.ChartWidth, DragLineY, PenStyle::Dot);
      break;
    case TDragState::ZoomBox:
      drawing.DrawFrame(MakeNormalRect(ZoomStartX, ZoomStartY, LastMouseX, LastMouseY), PenStyle::Dot);
      break;
    default:
      drawing.DrawFrame(DragRect, PenStyle::Dot);
      break;
  }
  // The canvas is shared, so an XOR pen left in place would spoil whatever is drawn next.
  canvas->setPen(pen);
}

void TSimDataWindow::DragMove(std::int32_t x, std::int32_t y) {
  TWaveChart& chart = *ActiveChart;
  switch (DragState) {
    case TDragState::MeasurementCursor:
      MoveCursorDrag(x);
      return;
    case TDragState::AllPlotsWaveLabel:
    case TDragState::PagedWaveLabel: {
      DrawDragOutline();
      // In the stacked view a label can only go up or down to another plot, so its outline keeps
      // its X. In the paged view it can also be dropped on an axis strip, so it follows both ways.
      const std::int32_t dx = DragState == TDragState::PagedWaveLabel ? x - LastMouseX : 0, dy = y - LastMouseY;
      DragRect = {DragRect.Left + dx, DragRect.Top + dy, DragRect.Right + dx, DragRect.Bottom + dy};
      break;
    }
    case TDragState::TableRow:
      DrawDragOutline();
      DragRect.Top = y;
      DragRect.Bottom = y + kTableRowHeight + kTableRowOutset;  // as tall as the row's box
      break;
    case TDragState::PlotHeight: {
      const std::int32_t dy = y - LastMouseY;
      // A refused step returns without updating LastMouseY, so the line takes up the pointer again
      // at the right distance. With Top 1000 and the line at 1400, a step of -90 leaves 310 and is
      // taken, while -100 leaves 300 and is not.
      if (!DragCell || DragLineY + dy - DragCell->Top < kLowestPlot) return;
      DrawDragOutline();
      DragLineY += dy;
      break;
    }
    case TDragState::ZoomBox:
      // The frame runs to LastMouseX and LastMouseY, so it has to be erased before they take the
      // new position below.
      DrawDragOutline();
      break;
    case TDragState::PlotPointer:
      setCursor(Qt::DragMoveCursor);
      // The chart draws the mark for this drag itself; returning here keeps the outline code,
      // which has no shape for it, out of the way.
      chart.TrackCellPointer(y);
      ShowBackBitmap();
      return;
    default:
      return;
  }
  LastMouseX = x;
  LastMouseY = y;
  DrawDragOutline();
  ShowBackBitmap();
}

void TSimDataWindow::DragRelease(std::int32_t x, std::int32_t y) {
  TWaveChart& chart = *ActiveChart;
  switch (DragState) {
    case TDragState::MeasurementCursor: {
      // Still selected: the cursor was clicked, not moved, and shows that with a thick pen.
      TChartCursor& cursor = CursorOf(chart, DragCursorIndex);
      // MoveCursorDrag has cleared the flag if the pointer moved, and the cursor is then already
      // drawn in its final place.
      if (!cursor.Selected) return;
      // The press set the flag without redrawing, so the cursor on the bitmap still has its thin
      // look. It is erased unselected first and then drawn selected.
      cursor.Selected = false;
      chart.DrawCursor(DragCursorIndex);
      cursor.Selected = true;
      chart.DrawCursor(DragCursorIndex);
      ShowBackBitmap();
      return;
    }
    case TDragState::AllPlotsWaveLabel:
      ReleaseAllCellsLabelDrag();
      return;
    case TDragState::PagedWaveLabel:
      ReleasePagedLabelDrag(x, y);
      return;
    case TDragState::TableRow:
      ReleaseTableRowDrag(x, y);
      return;
    case TDragState::PlotHeight:
      // The outline must be erased while DragState still names the plot edge.
      DrawDragOutline();
      if (DragCell) DragCell->Height = DragLineY - DragCell->Top;
      InvalidateChart();
      Modified = true;
      return;
    case TDragState::ZoomBox: {
      DrawDragOutline();
      ShowBackBitmap();
      const TRect box = MakeNormalRect(ZoomStartX, ZoomStartY, LastMouseX, LastMouseY);
      // Both sides must reach the limit: a box 200 wide and 30 high is still taken as a click, one
      // of 31 by 31 zooms.
      if (box.Right - box.Left < kSmallestZoom || box.Bottom - box.Top < kSmallestZoom) return;
      // Without a plot given, the Y zoom goes to the active plot, which StartZoomBox chose at the
      // press in the paged view. The pointer is not moved.
      ZoomToRect(box, false, nullptr);
      UpdateHScrollRange();
      InvalidateChart();
      Modified = true;
      return;
    }
    case TDragState::PlotPointer:
      unsetCursor();
      // -1 takes the pointer's mark off before the plots may change places.
      chart.TrackCellPointer(-1);
      if (chart.MovePagedCell(y)) InvalidateChart();
      ShowBackBitmap();
      return;
    default:
      return;
  }
}

void TSimDataWindow::ReleaseAllCellsLabelDrag() {
  TWaveChart& chart = *ActiveChart;
  DrawDragOutline();
  ShowBackBitmap();
  if (!DragWave) return;
  // The outline's upper left corner decides, not the pointer. Since the outline keeps its X, it
  // stays in the label column wherever the pointer goes sideways.
  TWaveCell* target = PlotLabelAreaAt(chart, DragRect.Left, DragRect.Top);
  // Dropped on the plot it came from, the drag counts as a click and switches the wave's
  // selection.
  if (target && target == DragSourceCell) {
    SelectWave(DragWave, true);
    return;
  }
  // Dropped where no plot's label area lies: the wave gets a plot of its own at the end.
  chart.MoveWave(DragWave, target);
  // A moved wave loses its cursors and its selection: the readouts must not go on showing them.
  RefreshPanelReadouts(chart);
  InvalidateChart();
  Modified = true;
}

void TSimDataWindow::ReleasePagedLabelDrag(std::int32_t x, std::int32_t y) {
  TWaveChart& chart = *ActiveChart;
  DrawDragOutline();
  if (chart.VisiblePlotCount() <= 0 || !DragWave) {
    ShowBackBitmap();
    return;
  }
  // The target comes from Y alone, so a drop anywhere across a plot's slot counts, while an axis
  // strip needs an exact hit.
  TWaveCell* target = PagedPlotAt(chart, y);
  const TAxisHit strip = AxisStripAt(chart, x, y);
  // The axis is selected before the wave is added or moved, since the wave goes onto the plot's
  // selected axis.
  if (strip.Plot) strip.Plot->SelectAxis(strip.Axis);
  // Dropped on its own plot away from the axes, the label was only clicked, and the wave's
  // selection is switched.
  if (target == DragSourceCell && !strip.Plot) {
    SelectWave(DragWave, true);
  } else if (target == DragSourceCell) {
    // Added again to its own plot, the wave goes onto the axis just selected. It only changes
    // axis, so it is taken off its axis without the chart's removal, which would also switch
    // off its cursors and its selection.
    TWaveCell* active = chart.ActiveCell;
    // AddWave puts the wave on the active plot, so the source plot stands in for it during the
    // call and the former one is put back afterwards.
    chart.ActiveCell = DragSourceCell;
    // Calls the base class by name to pass by the chart's own removal. The returned pointer owns
    // the wave until AddWave takes it over; a null one means nothing was removed and nothing is
    // added.
    if (std::unique_ptr<TPlottedWave> wave = chart.TWaveCollection::RemoveWave(DragWave, false, false))
      chart.AddWave(std::move(wave), false, false, true);
    chart.ActiveCell = active;
  } else {
    chart.MoveWave(DragWave, target);
    RefreshPanelReadouts(chart);
    // A drop on no plot changes the set of plots and with it the page, so the whole chart is drawn
    // anew instead of one slot.
    if (target)
      RedrawPagedPlot(target);
    else
      InvalidateChart();
  }
  // The source plot is redrawn after a move as well, since it has lost a wave.
  RedrawPagedPlot(DragSourceCell);
  ShowBackBitmap();
  Modified = true;
}

void TSimDataWindow::ReleaseTableRowDrag(std::int32_t x, std::int32_t y) {
  TWaveChart& chart = *ActiveChart;
  DrawDragOutline();
  ShowBackBitmap();
  TRect row;
  // A row dropped on itself is a click and switches its selection; any other drop moves the wave
  // to the place given by Y.
  TPlottedWave* under = chart.TableRowAt(x, y, row);
  if (DragWave && under == DragWave)
    chart.ActiveWave = chart.ActiveWave == DragWave ? nullptr : DragWave;
  else if (DragWave)
    chart.MoveTableWave(DragWave, y);
  InvalidateChart();
}

void TSimDataWindow::StartZoomBox(std::int32_t x, std::int32_t y) {
  TWaveChart& chart = *ActiveChart;
  TRect area;
  if (chart.LimitsVisiblePlots()) {
    if (chart.VisiblePlotCount() <= 0) return;
    ActivatePlotAt(y);
    // ActivatePlotAt may have redrawn the previous plot last and left PlotRect there, so the
    // active plot is laid out again before its area is read.
    chart.LayoutPagedCell(chart.ActiveCellIndex(), chart.ActivePagePosition);
    area = chart.PlotRect;
  } else {
    if (!chart.TopCell) return;
    // Starts with no height and is stretched down to the end of the last plot shown. With
    // ChartHeight 3000, a plot from 2500 with height 800 ends the area at 3000, not 3300.
    area = {chart.TopCell->Left, chart.CellsTop(), chart.TopCell->Left + chart.TopCell->Width, chart.CellsTop()};
    for (const TWaveCell* plot : CellsFromTop(chart))
      if (plot->Top < chart.ChartHeight) area.Bottom = std::min(plot->Top + plot->Height, chart.ChartHeight);
  }
  // A press outside the plots starts no drag, so DragState stays None and the release does
  // nothing.
  if (!PointInBox(x, y, area)) return;
  DragState = TDragState::ZoomBox;
  // Both corners start on the press, so the box is empty until the first move and needs no first
  // drawing here.
  ZoomStartX = LastMouseX = x;
  ZoomStartY = LastMouseY = y;
}

void TSimDataWindow::ActivatePlotAt(std::int32_t y) {
  TWaveChart& chart = *ActiveChart;
  const std::int32_t count = chart.VisiblePlotCount();
  if (count <= 0) return;
  // Above the first slot or below the last the nearest plot is meant, never none.
  const std::int32_t position = std::clamp(PagePositionAt(chart, y), 0, count - 1);
  // Taken before the selection changes, because both the new and the former plot need a redraw to
  // show which one is active.
  TWaveCell* previous = chart.ActiveCell;
  if (!chart.SelectPagePosition(position)) return;
  RedrawPagedPlot(chart.ActiveCell);
  RedrawPagedPlot(previous);
  ShowBackBitmap();
}

void TSimDataWindow::RedrawPagedPlot(const TWaveCell* plot) {
  TWaveChart& chart = *ActiveChart;
  const std::int32_t index = chart.IndexOfCell(plot);
  const std::int32_t position = chart.VisiblePosition(index);
  // Plots that are not on the page at the moment are passed over, so callers need not check this
  // themselves.
  if (index >= 0 && position >= 0 && position < chart.VisiblePlotCount()) chart.DrawPagedCell(index, position, true);
}

void TSimDataWindow::SelectAxisAt(std::int32_t x, std::int32_t y) {
  TWaveChart& chart = *ActiveChart;
  const TAxisHit strip = AxisStripAt(chart, x, y);
  if (!strip.Plot) return;
  TWaveCell* previous = chart.ActiveCell;
  // Selected before the page position, so that the redraws below already show the new axis.
  strip.Plot->SelectAxis(strip.Axis);
  if (chart.SelectPagePosition(chart.VisiblePosition(chart.IndexOfCell(strip.Plot)))) RedrawPagedPlot(chart.ActiveCell);
  // Done even when the active plot stayed the same: it is then this plot whose axis selection has
  // changed.
  RedrawPagedPlot(previous);
  ShowBackBitmap();
  Modified = true;
}

void TSimDataWindow::CancelDrag() {
  // The pointer drag has the chart's own mark to take off, and a cursor drag has no outline. For
  // the other drags, drawing the outline once more erases it.
  if (DragState == TDragState::PlotPointer)
    ActiveChart->TrackCellPointer(-1);
  else if (DragState != TDragState::MeasurementCursor)
    DrawDragOutline();
  ShowBackBitmap();
  // Reset last, because DrawDragOutline reads the state to find the shape to erase.
  DragState = TDragState::None;
}

void TSimDataWindow::ChartRightButtonDown(std::int32_t x, std::int32_t y) {
  if (!MouseActive()) return;
  TWaveChart& chart = *ActiveChart;
  TChartCursor& grabbed = CursorOf(chart, DragCursorIndex);
  if (grabbed.Selected) {
    chart.DrawCursor(DragCursorIndex);
    grabbed.Selected = false;
    chart.DrawCursor(DragCursorIndex);
    ShowBackBitmap();
  }
  // During a drag the right button only cancels it; no menu opens on that press.
  if (DragState != TDragState::None) {
    CancelDrag();
    return;
  }
  if (chart.IsTable) {
    TRect row;
    if (TPlottedWave* wave = chart.TableRowAt(x, y, row)) {
      PopupWave = wave;
      chart.ActiveWave = wave;
      InvalidateChart();
      PopupAt(TChartPopup::TableViewWave, x, y);
    } else {
      PopupAt(TChartPopup::TableViewBackground, x, y);
    }
    return;
  }
  const bool paged = chart.LimitsVisiblePlots();
  // Labels come first, as they lie inside areas that the tests further down would also accept.
  if (const TLabelHit label = LabelAt(chart, x, y); label.Wave) {
    PopupWave = label.Wave;
    // Only the stacked view takes the plot over from the label; in the paged view PopupCell stays
    // as the last menu left it.
    if (!paged) PopupCell = label.Plot;
    // Without toggling, a right click on the selected wave keeps it selected, so the menu's
    // commands find it active.
    SelectWave(label.Wave, false);
    PopupAt(paged ? TChartPopup::SingleCellViewWaveLabel : TChartPopup::AllCellsViewWaveLabel, x, y);
    return;
  }
  if (paged) {
    if (AxisStripAt(chart, x, y).Plot) {
      // Selecting the axis before the menu opens makes it the one that "Remove Axis" and "Format
      // Axis" work on.
      SelectAxisAt(x, y);
      PopupAt(TChartPopup::SingleCellViewAxis, x, y);
    } else if (const std::int32_t index = CursorHandleAt(chart, x, y); index >= 0) {
      PopupCursorIndex = index;
      PopupAt(TChartPopup::MeasurementCursor, x, y);
    } else {
      ActivatePlotAt(y);
      PopupCell = chart.ActiveCell;
      PopupAt(TChartPopup::SingleCellViewBackground, x, y);
    }
    return;
  }
  // In the stacked view the plots are tested before the cursor handles, so a handle opens its menu
  // only where it lies outside them.
  if (TWaveCell* plot = PlotLabelAreaAt(chart, x, y)) {
    PopupCell = plot;
    SelectPlot(plot, false);
    PopupAt(TChartPopup::AllCellsViewCellLabelArea, x, y);
  } else if (TWaveCell* body = PlotBodyAt(chart, x, y)) {
    PopupCell = body;
    SelectPlot(body, false);
    PopupAt(TChartPopup::AllCellsViewCellBody, x, y);
  } else if (const std::int32_t index = CursorHandleAt(chart, x, y); index >= 0) {
    PopupCursorIndex = index;
    PopupAt(TChartPopup::MeasurementCursor, x, y);
  } else {
    // A click beside all plots clears the selection before the background menu opens.
    SelectPlot(nullptr, false);
    PopupAt(TChartPopup::AllCellsViewBackground, x, y);
  }
}

// Names the dialog that a double click opens for the current hover zone and the page it starts on.
// Wave labels and table rows give no call, since ChartDoubleClick deals with those itself;
// elsewhere only the paged view has an answer, its plot options.
TChartBodyCall TSimDataWindow::DoubleClickCall() const {
  switch (HoverZone) {
    case THoverZone::YAxisStrip:
      return {&TSimDataWindow::YAxisSettings, ""};
    case THoverZone::ChartTitle:
      return {&TSimDataWindow::ChartSettings, "Title"};
    case THoverZone::XAxisArea:
      return {&TSimDataWindow::ChartSettings, "Axis"};
    case THoverZone::PlotTitle:
      return {&TSimDataWindow::PlotSettings, "Title"};
    case THoverZone::AllPlotsWaveLabel:
    case THoverZone::PagedWaveLabel:
    case THoverZone::TableRow:
      return {};
    default:
      if (ActiveChart && PagedView(*ActiveChart)) return {&TSimDataWindow::PlotSettings, ""};
      return {};
  }
}

void TSimDataWindow::ChartDoubleClick(std::int32_t x, std::int32_t y) {
  if (!MouseActive()) return;
  TWaveChart& chart = *ActiveChart;
  TRect row;
  if (HoverZone == THoverZone::AllPlotsWaveLabel || HoverZone == THoverZone::PagedWaveLabel) {
    if (const TLabelHit label = LabelAt(chart, x, y); label.Wave) FormatWaveDialog(label.Wave);
  } else if (HoverZone == THoverZone::TableRow) {
    if (TPlottedWave* wave = chart.TableRowAt(x, y, row)) {
      // EditWaveform gets no wave passed in, so the row's wave is made the active one first.
      chart.ActiveWave = wave;
      EditWaveform("");
    }
  } else if (const TChartBodyCall call = DoubleClickCall(); call.Body) {
    (this->*call.Body)(call.Parameters);
  }
}

void TSimDataWindow::FormMouseWheelDown() {
  // One step of the scroll bar for each call; at the end of the range nothing happens.
  if (VScrollBar->value() < VScrollBar->maximum()) VScrollBar->setValue(VScrollBar->value() + 1);
}

void TSimDataWindow::FormMouseWheelUp() {
  if (VScrollBar->value() > VScrollBar->minimum()) VScrollBar->setValue(VScrollBar->value() - 1);
}

// ---- Selection and cursors -------------------------------------------------------------------

void TSimDataWindow::SelectWave(TPlottedWave* wave, bool toggle) {
  // Makes `wave` the active one, or none when it already is and `toggle` is set. The paged view
  // redraws the plots concerned; the stacked view repaints the old and the new plot, or the whole
  // chart when it has to scroll.
  if (!ActiveChart || ActiveChart->Cells.empty()) return;
  TWaveChart& chart = *ActiveChart;
  TWaveCell* plot = wave ? chart.FindCellOfWave(wave) : nullptr;
  if (chart.LimitsVisiblePlots()) {
    if (wave == chart.ActiveWave && toggle) {
      chart.ActiveWave = nullptr;
    } else {
      TWaveCell* previous = chart.ActiveWave ? chart.FindCellOfWave(chart.ActiveWave) : nullptr;
      if (previous && previous != plot) {
        // Cleared before the former plot is drawn, so that it appears without a selected wave; the
        // new one is set only afterwards.
        chart.ActiveWave = nullptr;
        RedrawPagedPlot(previous);
      }
      chart.ActiveWave = wave;
      if (plot) plot->SelectAxisOfWave(wave);
    }
    RedrawPagedPlot(plot);
  } else {
    // In the stacked view a wave and a plot are not selected together. The plot's frame disappears
    // by being drawn over in the background colour.
    if (wave && chart.ActiveCell) {
      chart.ActiveCell->DrawFrame(chart.BackgroundColor);
      chart.ActiveCell = nullptr;
    }
    TWaveCell* previous = chart.ActiveWave ? chart.FindCellOfWave(chart.ActiveWave) : nullptr;
    chart.ActiveWave = wave == chart.ActiveWave && toggle ? nullptr : wave;
    if (plot) plot->SelectAxisOfWave(wave);
    NeedsFullRedraw = true;
    // Takes the cursors off before the waves are painted again; the matching call after the
    // painting puts them back. Without this pair, painting would break the XOR drawing that erases
    // them later.
    chart.DrawCursors();
    // A plot above the top one is out of view, so it becomes the top plot and the chart is drawn
    // completely instead.
    if (plot && chart.IndexOfCell(plot) < chart.TopCellIndex()) {
      chart.TopCell = plot;
      InvalidateChart();
    } else {
      // The second entry is null when both plots are the same, so no plot is painted twice;
      // ShownInStack turns null away.
      for (TWaveCell* shown : {previous, plot == previous ? nullptr : plot})
        if (ShownInStack(chart, shown)) shown->PaintWaves(true, shown == chart.ActiveCell, true, chart.DrawingCanvas());
      chart.DrawCursors();
    }
  }
  if (Panel) Panel->UpdateWaveMeasurements(ActiveChart);
  ShowBackBitmap();
  Modified = true;
}

void TSimDataWindow::SelectPlot(TWaveCell* plot, bool toggle) {
  if (!ActiveChart) return;
  TWaveChart& chart = *ActiveChart;
  TWaveCell* previous = chart.ActiveCell;
  if (previous) previous->DrawFrame(chart.BackgroundColor);
  if (chart.ActiveWave) {
    // Repaints the wave's plot without its selection. The null wave can never match the active one
    // here, so `toggle` has no effect in this call.
    SelectWave(nullptr, true);
    chart.ActiveWave = nullptr;
  }
  // Compared with the plot that was active on entry, so a second click on the same plot clears the
  // selection.
  chart.ActiveCell = plot == previous && toggle ? nullptr : plot;
  if (chart.ActiveCell) chart.ActiveCell->DrawFrame(chart.ForegroundColor);
  ShowBackBitmap();
  Modified = true;
}

void TSimDataWindow::PlaceCursor(std::int32_t cursorIndex, TPlottedWave* wave) {
  if (!ActiveChart) return;
  TWaveChart& chart = *ActiveChart;
  TChartCursor& cursor = CursorOf(chart, cursorIndex);
  const TChartCursor& other = CursorOf(chart, 1 - cursorIndex);
  // The cursor has to be erased at its old place and on its old wave before either changes.
  if (cursor.Wave) chart.DrawCursor(cursorIndex);
  cursor.Wave = wave;
  Modified = true;
  if (!wave) return;
  const double left = chart.XMin + chart.XOffset;
  const double right = left + chart.XDivisions * chart.XDivSize;
  // Brings a cursor left outside by zooming or scrolling back into view: on a range from 0 to 20,
  // an XVal of 35 becomes 20. min and max keep the bounds in order when the span is negative.
  cursor.XVal = std::clamp(cursor.XVal, std::min(left, right), std::max(left, right));
  // Two cursors on one X would hide each other.
  if (other.Wave && other.XVal == cursor.XVal) cursor.XVal = cursor.XVal == left ? right : left;
  cursor.YVal = wave->ValueAt(cursor.XVal);
  if (Panel) Panel->UpdateCursorReadouts(ActiveChart);
  chart.DrawCursor(cursorIndex);
}

void TSimDataWindow::CursorOff(std::int32_t cursorIndex) {
  if (!ActiveChart) return;
  TChartCursor& cursor = CursorOf(*ActiveChart, cursorIndex);
  // Erased while the cursor still has its wave; afterwards a null Wave is what marks it as off for
  // the drawing and the hit tests.
  if (cursor.Wave) ActiveChart->DrawCursor(cursorIndex);
  cursor.Wave = nullptr;
  Modified = true;
}

// Works on the cursor that was last dragged, as DragCursorIndex keeps its value after the release.
void TSimDataWindow::StepCursor(std::int32_t direction) {
  if (!ActiveChart) return;
  TWaveChart& chart = *ActiveChart;
  TChartCursor& cursor = CursorOf(chart, DragCursorIndex);
  if (!cursor.Wave) return;
  chart.DrawCursor(DragCursorIndex);
  // Changes XVal in place to the neighbouring point in the given direction, so Y must be read
  // after it and the old drawing erased before it.
  cursor.Wave->StepToPoint(cursor.XVal, direction);
  cursor.YVal = cursor.Wave->ValueAt(cursor.XVal);
  chart.DrawCursor(DragCursorIndex);
  if (Panel) Panel->UpdateCursorReadouts(ActiveChart);
  ShowBackBitmap();
  Modified = true;  // the cursor's place is saved with the chart
}

// ---- Zoom ------------------------------------------------------------------------------------

void TSimDataWindow::Zoom(bool zoomIn, bool atPointer) {
  NeedsFullRedraw = true;
  if (!ActiveChart || ActiveChart->Cells.empty()) return;
  TWaveChart& chart = *ActiveChart;
  const QPoint pointer = ChartArea()->mapFromGlobal(QCursor::pos());
  const std::int32_t px = PixelsToMilsX(pointer.x()), py = PixelsToMilsY(pointer.y());
  TWaveCell* plot = nullptr;
  TRect area;
  if (chart.LimitsVisiblePlots()) {
    const std::int32_t count = chart.VisiblePlotCount();
    // Without plots the upper bound stays 0, since std::clamp must not get an upper bound below
    // its lower one. VisibleCell then decides whether there is anything to zoom.
    const std::int32_t position = atPointer ? std::clamp(PagePositionAt(chart, py), 0, std::max(0, count - 1)) : 0;
    plot = chart.VisibleCell(position);
    if (!plot) return;
    chart.LayoutPagedCell(chart.IndexOfCell(plot), position);
    area = {chart.PlotRect.Left, chart.PlotRect.Top, chart.PlotRect.Left + chart.PlotWidth, chart.PlotRect.Bottom};
  } else {
    // The first plot stands for all in the stacked view: they share the X range, and ZoomToRect
    // leaves the Y axes there alone.
    plot = chart.Cells.front().get();
    area = {plot->Left, plot->Top, plot->Left + plot->Width, plot->Top + plot->Height};
  }
  if (chart.XDivisions == 0) return;
  // Both factors give the size of the new box against the old area, so below 1 zooms in. With an
  // area from 1000 to 2000 and its centre at 1500, 0.5 gives 1250 to 1750 and 1.4 gives 800 to
  // 2200.
  const double fx = zoomIn ? 0.5 : 1.4, fy = zoomIn ? 0.5 : 1.35;
  const std::int32_t cx = atPointer ? px : area.Left + (area.Right - area.Left) / 2;
  const std::int32_t cy = atPointer ? py : area.Top + (area.Bottom - area.Top) / 2;
  // Each side is scaled by its own distance from the centre point, so the value under the pointer
  // keeps its relative place in the new box.
  const TRect box{cx - RoundToInt((cx - area.Left) * fx), cy - RoundToInt((cy - area.Top) * fy),
                  cx + RoundToInt(fx * (area.Right - cx)), cy + RoundToInt(fy * (area.Bottom - cy))};
  ZoomToRect(box, atPointer, plot);
  UpdateHScrollRange();
  InvalidateChart();
  Modified = true;
}

// Turns the box's edges into axis values on the present scale and fits round scales to them. X
// changes for the whole chart, Y only in the paged view and only on the target plot. In that view
// the plot must already be laid out, since PlotRect is read here.
void TSimDataWindow::ZoomToRect(const TRect& box, bool warp, TWaveCell* plot) {
  if (!ActiveChart || ActiveChart->Cells.empty()) return;
  TWaveChart& chart = *ActiveChart;
  const bool paged = chart.LimitsVisiblePlots();
  TWaveCell* target = plot ? plot : chart.ActiveCell.get();
  std::int32_t left = 0, width = 0;
  if (paged) {
    left = chart.PlotRect.Left;
    width = chart.PlotWidth;
  } else {
    left = chart.Cells.front()->Left;
    width = chart.Cells.front()->Width;
  }
  const QPoint pointer = ChartArea()->mapFromGlobal(QCursor::pos());
  std::int32_t px = PixelsToMilsX(pointer.x()), py = PixelsToMilsY(pointer.y());
  if (width != 0) {
    // The present scale is held in constants, so the conversion below still works with the old
    // values after XOffset and the divisions are overwritten.
    const double start = chart.XMin + chart.XOffset, span = chart.XDivisions * chart.XDivSize;
    const auto valueAt = [&](std::int32_t x) { return start + double(x - left) / width * span; };
    // The value under the pointer is taken on the old scale and looked up on the new one, which
    // tells where the pointer must go to stay on it.
    const double underPointer = valueAt(px);
    const TNiceScale scale = NiceScale(10, valueAt(box.Left), valueAt(box.Right), false);
    chart.XOffset = scale.Start - chart.XMin;
    // Bounds the division size so that repeated zooming can neither shrink it to zero nor let it
    // grow without end.
    chart.XDivSize = std::clamp(scale.DivSize, 1e-24, 1e15);
    chart.XDivisions = scale.Count;
    px = left + chart.XValueToX(width, chart.XSpan(), underPointer);
  }
  if (paged && target) {
    const TRect area = chart.PlotRect;
    // At least 1, because the conversion of Y values divides by it.
    const std::int32_t height = std::max(1, area.Bottom - area.Top);
    // Every axis of the plot is cut by the same box, each in its own units, so the waves keep
    // their places relative to one another.
    for (const auto& axis : target->Axes) {
      // The lowest value shown on the axis. With 8 divisions of size 1 and Offset 0 it is -(8 - 4)
      // = -4, and the highest is then 4.
      const double lo = -axis->Offset - (axis->Divisions - RoundToInt(axis->Divisions / 2.0)) * axis->DivSize;
      const double hi = lo + axis->Divisions * axis->DivSize;
      if (lo == hi) continue;
      // Y grows downwards on the drawing, so values are counted up from the bottom edge.
      const auto valueAt = [&](std::int32_t y) { return lo + (hi - lo) * (area.Bottom - y) / height; };
      const double topValue = valueAt(box.Top), bottomValue = valueAt(box.Bottom), underPointer = valueAt(py);
      const TNiceScale scale = NiceScale(10, bottomValue, topValue, true);
      std::int32_t count = scale.Count;
      // The empty space that rounding leaves above and below the wanted range. From a start of 0
      // with 10 divisions of 1, a range of 0.5 to 6 has 4 above and 0.5 below; the difference of
      // 3.5 exceeds one division, so the count drops to 8. The start stays, and the count is kept
      // from leaving 4 to 12.
      const double roomAbove = scale.Start + count * scale.DivSize - topValue;
      const double roomBelow = bottomValue - scale.Start;
      // Two divisions more or fewer centre the zoomed range better than the fit alone.
      if (scale.DivSize < roomAbove - roomBelow)
        count = std::max(4, count - 2);
      else if (scale.DivSize < roomBelow - roomAbove)
        count = std::min(12, count + 2);
      axis->SetScale(count, TRangeMax{scale.Start + count * scale.DivSize}, TRangeMin{scale.Start});
      // Each axis would give a different Y for the pointer, so only the active one decides it.
      if (axis.get() == target->ActiveAxis)
        py = area.Top + chart.AxisValueToY(*axis, TWaveChart::AxisSpan(*axis), underPointer);
    }
  }
  if (warp) QCursor::setPos(ChartArea()->mapToGlobal(QPoint(MilsToPixelsX(px), MilsToPixelsY(py))));
}

// ---- Popup menus -----------------------------------------------------------------------------

std::unique_ptr<QMenu> TSimDataWindow::BuildPopup(TChartPopup kind) {
  const TPopupMenuLayout layout = PopupMenuLayout(kind);
  auto menu = std::make_unique<QMenu>();
  menu->setObjectName(layout.Name);
  for (const TPopupItem& item : layout.Items) {
    if (!item.Caption) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(QString::fromUtf8(item.Caption));
    // The item is copied into the handler, which therefore does not depend on the loop's
    // reference. Body is called with an empty parameter string, Click with none.
    connect(action, &QAction::triggered, this, [this, item] {
      guarded([&] {
        if (item.Body)
          (this->*item.Body)("");
        else
          (this->*item.Click)();
      });
    });
  }
  return menu;
}

void TSimDataWindow::PopupAt(TChartPopup kind, std::int32_t x, std::int32_t y) {
  LastPopup = kind;
  // The menu lives until this function returns; the chosen command runs inside exec or trigger,
  // while it still exists.
  const std::unique_ptr<QMenu> menu = BuildPopup(kind);
  // With a responder installed, the menu is not shown: its captions are handed over and the item
  // whose text matches the answer is triggered. Any other kind of answer, or an unknown text,
  // chooses nothing.
  if (const auto responder = halvane::platform::modalResponder()) {
    halvane::platform::ModalDescription shown;
    shown.caption = menu->objectName().toStdString();
    shown.dialogType = "menu";
    for (const QAction* action : menu->actions())
      if (!action->isSeparator()) shown.buttons.push_back(action->text().toStdString());
    const halvane::platform::ModalAnswer answer = responder->answer(shown);
    if (answer.kind != halvane::platform::ModalAnswer::Kind::Button) return;
    for (QAction* action : menu->actions())
      if (!action->isSeparator() && action->text().toStdString() == answer.button) {
        action->trigger();
        return;
      }
    return;
  }
  menu->exec(ChartArea()->mapToGlobal(QPoint(MilsToPixelsX(x), MilsToPixelsY(y))));
}

void TSimDataWindow::CursorAMenuItemClick() {
  // PopupWave is the wave that was under the right click. PlaceCursor draws only into the bitmap,
  // so it has to be shown afterwards.
  PlaceCursor(0, PopupWave);
  ShowBackBitmap();
  if (ActiveChart && ActiveChart->LimitsVisiblePlots()) InvalidateChart();
}

void TSimDataWindow::CursorBMenuItemClick() {
  PlaceCursor(1, PopupWave);
  ShowBackBitmap();
  if (ActiveChart && ActiveChart->LimitsVisiblePlots()) InvalidateChart();
}

void TSimDataWindow::CursorOffMenuItemClick() {
  if (!ActiveChart) return;
  // The readouts are updated after the cursor is off, so that they no longer include it.
  CursorOff(PopupCursorIndex);
  if (Panel) Panel->UpdateCursorReadouts(ActiveChart);
  if (ActiveChart->LimitsVisiblePlots()) InvalidateChart();
}

void TSimDataWindow::DeleteCellMenuItemClick() {
  if (!PopupCell) return;
  RemovePlot(PopupCell, true);
  // The plot is gone after the removal, so the pointer is cleared to keep a later command from
  // using it.
  PopupCell = nullptr;
}

}  // namespace korvel
