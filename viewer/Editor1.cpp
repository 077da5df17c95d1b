/*
 * Runs the chart window: it keeps the list of charts with their tabs, lays out the scroll bars and
 * draws the active chart into a back bitmap that is copied to the surface. Events on the surface,
 * tabs and bars change the chart and call InvalidateChart; the next paint then draws in full,
 * while a paint without that flag just copies the bitmap. ActiveChart is a plain pointer into
 * Charts and must be dropped when its chart goes. Flags around the scroll bars tell changes made
 * by the window from scrolling by the user.
 */
#include "Editor1.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>

#include "Editor1CutBuffer.h"
#include "Panel1.h"
#include "framework/RT_API.h"
#include "framework/controls/XPTabs2.h"
#include "platform/BoundaryGuard.h"
#include "platform/Printing.h"
#include "platform/Text.h"
#include "waveform/ChartGeometry.h"

namespace korvel {

using halvane::platform::guarded;

// The window's drawing area: what the paint event shows is the window's picture.
class TChartSurface : public halvane::platform::CanvasWidget {
 public:
  // Mouse tracking delivers moves with no button pressed, which ChartMouseMove would otherwise not
  // receive.
  explicit TChartSurface(TSimDataWindow& window) : CanvasWidget(&window), window_(window) { setMouseTracking(true); }

 protected:
  void paintCanvas(halvane::platform::Canvas& canvas) override {
    // While this is set, FormCanvas hands out the paint event's canvas. It is reset right after
    // the drawing because the canvas belongs to this event.
    window_.PaintCanvas = &canvas;
    guarded([&] { window_.FormPaint(canvas); });
    window_.PaintCanvas = nullptr;
  }
  // The scroll bars lie over the surface: what is drawn under them shows nowhere, and every
  // piece of a streamed wave would otherwise paint them again.
  QRegion uncoveredRegion() const override {
    // Bar positions are relative to the window; shifting them by the surface's own position turns
    // them into surface coordinates.
    QRegion region(rect());
    for (const QWidget* bar : {window_.HScrollBar, window_.VScrollBar})
      if (bar->isVisible()) region -= bar->geometry().translated(-pos());
    return region;
  }
  void paintEvent(QPaintEvent* event) override {
    // The paint event closes the canvas handed out for drawing between paints.
    window_.DrawNowCanvas = nullptr;
    CanvasWidget::paintEvent(event);
    // Cleared a second time in case one was handed out during the event, so the next drawing
    // between paints asks the surface for a new canvas.
    window_.DrawNowCanvas = nullptr;
  }
  // Mouse messages reach the window at their position in mils.
  void mouseMoveEvent(QMouseEvent* event) override { Forward(event, &TSimDataWindow::ChartMouseMove); }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) Forward(event, &TSimDataWindow::ChartLeftButtonDown);
    if (event->button() == Qt::RightButton) Forward(event, &TSimDataWindow::ChartRightButtonDown);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) Forward(event, &TSimDataWindow::ChartLeftButtonUp);
  }
  // Qt sends this in place of the second press, so a double click reaches the window as down, up,
  // double click, up.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) Forward(event, &TSimDataWindow::ChartDoubleClick);
  }
  void wheelEvent(QWheelEvent* event) override {
    // One event makes one step, whatever the size of the delta. A purely horizontal wheel movement
    // has a delta of 0 here and is accepted without effect.
    const int delta = event->angleDelta().y();
    if (delta < 0) guarded([this] { window_.FormMouseWheelDown(); });
    if (delta > 0) guarded([this] { window_.FormMouseWheelUp(); });
    event->accept();
  }

 private:
  // The surface starts at the window's top left corner, so its pixel positions convert directly:
  // at 96 pixels per inch, pixel 96 arrives as 1000 mils.
  void Forward(QMouseEvent* event, void (TSimDataWindow::*message)(std::int32_t, std::int32_t)) {
    const QPoint at = event->position().toPoint();
    TSimDataWindow& window = window_;
    guarded([&window, message, at] { (window.*message)(window.PixelsToMilsX(at.x()), window.PixelsToMilsY(at.y())); });
    event->accept();
  }

  TSimDataWindow& window_;
};

namespace {

using halvane::platform::Canvas;
using halvane::platform::rgb;

// A scroll range computed in doubles, brought into the scroll bar's integer range.
int ClampToScrollRange(double value) {
  // Written as a negated comparison so that NaN also gives 0. The upper limit is tested before the
  // cast, because casting a double beyond the int range is undefined; infinity thus becomes
  // INT_MAX.
  if (!(value > 0)) return 0;
  return value >= INT_MAX ? INT_MAX : static_cast<int>(value);
}

// The panel measures the active wave within its plot's combined Y range, which drawing the
// plot computes; a refresh that comes before the next drawing (a document just opened, a wave
// just edited) must not measure within the range the plot had before.
void UpdateMeasuredRange(const TWaveChart& chart) {
  // Charts that limit their visible plots are left out, as are charts with no active wave, for
  // which there is nothing to measure.
  if (chart.LimitsVisiblePlots() || !chart.ActiveWave) return;
  if (TWaveCell* plot = chart.FindCellOfWave(chart.ActiveWave)) plot->ComputeYRange();
}

// A page drawn without its active plot moves back to it: when the user scrolls the page, the
// active plot is the nearest plot the page still shows.
void KeepActivePlotOnPage(TWaveChart& chart) {
  // With 5 plots, top 3 and a page of 3, last is min(6, 5) - 1 = 4. An active plot 0 then moves to
  // 3, an active plot 4 stays, and with no active plot the top one is taken. A negative top means
  // there is no plot to choose.
  const std::int32_t top = chart.TopCellIndex();
  if (top < 0) return;
  const auto last = std::min(top + chart.VisiblePlotCount(), static_cast<std::int32_t>(chart.Cells.size())) - 1;
  const std::int32_t active = chart.ActiveCellIndex();
  chart.ActiveCell = chart.Cells[static_cast<std::size_t>(active < 0 ? top : std::clamp(active, top, last))].get();
}

// Raises a maximum below the minimum to the minimum, which callers read as nothing to scroll. Both
// setRange and setValue can emit valueChanged, so callers switch off the flags that the change
// handlers test before they call this.
void SetScrollRange(QScrollBar& bar, int minimum, int maximum, int position, int small, int large) {
  maximum = std::max(minimum, maximum);
  bar.setRange(minimum, maximum);
  bar.setSingleStep(small);
  bar.setPageStep(large);
  bar.setValue(std::clamp(position, minimum, maximum));
}

}  // namespace

TSimDataWindow::TSimDataWindow(QWidget* owner, TSimDataPanel* panel) : TServerViewForm(owner), Panel(panel) {
  setWindowTitle("SimDataWindow");
  setObjectName("SimDataWindow");
  Surface = new TChartSurface(*this);
  VScrollBar = new QScrollBar(Qt::Vertical, this);
  HScrollBar = new QScrollBar(Qt::Horizontal, this);
  TabSet1 = new rt::TXPTabSet(this);
  TabSet1->SetTabPosition(rt::tpBottom);
  TabSet1->SetOptions(rt::DefaultTabSetOptions | rt::TabSetOption(rt::tsoOpenActiveTab));
  TabSet1->SetUseGradient(false);
  TabSet1->Colors().SetActiveTextColor(halvane::platform::systemColor(halvane::platform::SystemColor::WindowText));
  TabSet1->Colors().SetInactiveTextColor(halvane::platform::systemColor(halvane::platform::SystemColor::GrayText));
  TabSet1->Colors().SetBeginColor(rt::clBlack);
  TabSet1->Colors().SetEndColor(rt::clBlack);
  TabSet1->OnChange = [this](rt::TXPTabSet*) { guarded([this] { TabSet1Change(); }); };
  const int extent = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  HScrollBar->setFixedHeight(extent);
  VScrollBar->setFixedWidth(extent);
  // Hiding them explicitly keeps Qt from showing them together with the window. This happens
  // before the signals are connected, so no change handler runs yet.
  for (QScrollBar* bar : {HScrollBar, VScrollBar}) {
    bar->hide();
    bar->setValue(0);
  }
  connect(HScrollBar, &QScrollBar::valueChanged, this, [this] { guarded([this] { HScrollBarChange(); }); });
  connect(VScrollBar, &QScrollBar::valueChanged, this, [this] { guarded([this] { VScrollBarChange(); }); });
  resize(617, 448);
  // Comes last because it reads the positions and sizes of the tab set and both bars.
  PlaceControls();
}

TSimDataWindow::~TSimDataWindow() {
  // Closing a result window while a simulation streams into it stops the simulator.
  guarded([] {
    // The process is run whenever the module is present, without asking first whether a simulation
    // is running. The length passed is one less than the buffer, which leaves out its final zero
    // byte.
    if (rt::GetServerModuleByName("Sim")) {
      char parameters[256] = {};
      rt::RunProcess("Sim:StopSimulator", parameters, 255, rt::GetCurrentView().get());
    }
  });
  DeleteSetupSpool();
  guarded([this] { HideHint(); });
  // Pointers are reset before the charts are freed, so nothing that runs meanwhile finds a chart
  // that is gone.
  ActiveChart = nullptr;
  HintWave = nullptr;
  Charts.clear();
}

TSimDataPanel* TSimDataWindow::GetPanel() const { return Panel; }

QWidget* TSimDataWindow::ChartArea() const { return Surface; }

// ---- Size and units ------------------------------------------------------------------------

std::int32_t TSimDataWindow::PixelsToMilsX(std::int32_t pixels) const {
  // A mil is a thousandth of an inch. At 96 pixels per inch, 48 pixels give 48 * 1000.0 / 96 = 500
  // mils. The double constant keeps the product out of integer arithmetic.
  return RoundToInt(pixels * 1000.0 / Surface->measuringCanvas().pixelsPerInch().cx);
}
std::int32_t TSimDataWindow::PixelsToMilsY(std::int32_t pixels) const {
  return RoundToInt(pixels * 1000.0 / Surface->measuringCanvas().pixelsPerInch().cy);
}
std::int32_t TSimDataWindow::MilsToPixelsX(std::int32_t mils) const {
  // Rounds to whole pixels, so small lengths can vanish: at 96 pixels per inch, 1 mil is 0.096
  // pixels and becomes 0.
  return RoundToInt(mils / 1000.0 * Surface->measuringCanvas().pixelsPerInch().cx);
}
std::int32_t TSimDataWindow::MilsToPixelsY(std::int32_t mils) const {
  return RoundToInt(mils / 1000.0 * Surface->measuringCanvas().pixelsPerInch().cy);
}

std::int32_t TSimDataWindow::DrawWidthPixels() const {
  // Tests isHidden, not isVisible: a bar in a window not yet shown is not visible, though it will
  // take up its place. A window 617 wide with a 17-pixel bar leaves 600.
  return width() - (VScrollBar->isHidden() ? 0 : VScrollBar->width());
}
std::int32_t TSimDataWindow::DrawHeightPixels() const {
  // Measured from the top of the tab set, so the tab set must have been placed before this is
  // used.
  return TabSet1->y() - (HScrollBar->isHidden() ? 0 : HScrollBar->height());
}

std::int32_t TSimDataWindow::PlotAreaWidth() {
  // Without a chart there are no margins to read, and a fixed total of 1455 mils takes their
  // place.
  if (!ActiveChart) return DrawWidthMils() - 1455;
  return DrawWidthMils() - ActiveChart->LeftMargin - ActiveChart->RightMargin;
}

// ---- Charts and tabs -------------------------------------------------------------------------

TWaveChart* TSimDataWindow::AppendChart(std::string_view name) {
  // Charts live on the heap, so the returned pointer stays valid when the vector grows. Names are
  // not checked for duplicates here.
  Charts.push_back(std::make_unique<TWaveChart>(name, this));
  TWaveChart* chart = Charts.back().get();
  // Texts are measured on the surface's measuring canvas until the chart is first drawn;
  // the screen and buffer canvases are given to it for each drawing (they live no longer).
  chart->SetCanvas(&Surface->measuringCanvas());
  return chart;
}

// The chart enters Charts before the tabs are touched, because a tab change looks it up there by
// name. Without addTab, a tab that already carries the caption is selected instead; if several do,
// the last one ends up selected.
TWaveChart* TSimDataWindow::CreateChart(std::string_view name, std::string_view title, std::string_view xUnits,
                                        std::string_view xLabel, bool complex, std::uint8_t xScaleMode, bool table,
                                        bool paged, bool addTab) {
  TWaveChart* chart = AppendChart(name);
  chart->Streaming = true;
  chart->IsTable = table;
  // A paged chart shows at least one plot, even when the default is 0; -1 is passed for a chart
  // that is not paged.
  chart->SetVisiblePlotCount(paged ? std::max(1, DocumentDefaults.PlotsVisible) : -1);
  chart->XScaleMode = xScaleMode;
  chart->IsComplex = complex;
  chart->SetTitle(title);
  chart->SetXUnitStr(xUnits);
  chart->SetXLabel(xLabel);
  const std::string caption = halvane::text::shortText(name);
  if (addTab) {
    TabSet1->setEnabled(true);
    TabSet1->Tabs().Add(caption);
    TabSet1->SetTabIndex(TabSet1->Tabs().Count() - 1);
  } else {
    for (int i = 0; i < TabSet1->Tabs().Count(); ++i)
      if (TabSet1->Tabs().Strings(i) == caption) TabSet1->SetTabIndex(i);
  }
  Modified = true;
  return chart;
}

bool TSimDataWindow::RemoveChartByName(std::string_view name, std::vector<std::unique_ptr<TSourceWave>>& keptWaves,
                                       bool removeTab) {
  // Searches from the end, so of two charts with the same name the later one goes. A name that is
  // not found counts as success.
  auto it = std::find_if(Charts.rbegin(), Charts.rend(), [&](const auto& c) { return c->ChartName == name; });
  if (it == Charts.rend()) return true;
  // Turns the reverse iterator into an index: with 3 charts and a match on the last, the distance
  // to rend is 3 and the index 2.
  return RemoveChartAt(static_cast<std::size_t>(std::distance(it, Charts.rend()) - 1), keptWaves, removeTab);
}

// Takes a valid index and returns whether the tab was to be removed as well. Simulation waves are
// freed with the chart, while all others move to keptWaves.
bool TSimDataWindow::RemoveChartAt(std::size_t index, std::vector<std::unique_ptr<TSourceWave>>& keptWaves,
                                   bool removeTab) {
  bool result = true;
  // The chart leaves Charts before the tabs change, so a tab change cannot activate it, yet it
  // stays alive here until its waves have been sorted out.
  std::unique_ptr<TWaveChart> removed = std::move(Charts[index]);
  Charts.erase(Charts.begin() + static_cast<std::ptrdiff_t>(index));
  const bool wasActive = removed.get() == ActiveChart;
  if (removeTab) {
    for (int i = 0; i < TabSet1->Tabs().Count(); ++i)
      if (TabSet1->Tabs().Strings(i) == removed->ChartName) {
        TabSet1->Tabs().Delete(i);
        break;
      }
    // Passes through the state of no selected tab, which TabSet1Change ignores, before tab 0 is
    // chosen.
    TabSet1->SetTabIndex(-1);
    if (wasActive && !Charts.empty()) TabSet1->SetTabIndex(0);
  } else {
    result = false;
  }
  // Even when tab 0 has just been activated: a run's completion then shows its last chart.
  if (wasActive) ActiveChart = nullptr;
  // Goes backwards so that erasing one wave does not shift those still to be visited. Kept waves
  // are therefore appended in reverse: A, B, C arrive as C, B, A.
  for (auto w = removed->Waves.size(); w-- > 0;) {
    if (removed->Waves[w]->WaveType == TWaveType::Simulation) continue;
    // Called while the chart still owns the wave, before the pointer is moved away.
    removed->RemoveWavesUsing(removed->Waves[w].get());
    keptWaves.push_back(std::move(removed->Waves[w]));
    removed->Waves.erase(removed->Waves.begin() + static_cast<std::ptrdiff_t>(w));
  }
  return result;
}

// Returns the first exact match, whereas RemoveChartByName takes the last.
std::int32_t TSimDataWindow::FindChartIndex(std::string_view name) const {
  for (std::size_t i = 0; i < Charts.size(); ++i)
    if (Charts[i]->ChartName == name) return static_cast<std::int32_t>(i);
  return -1;
}

TWaveChart* TSimDataWindow::FindChart(std::string_view name) const {
  const std::int32_t index = FindChartIndex(name);
  return index < 0 ? nullptr : Charts[static_cast<std::size_t>(index)].get();
}

void TSimDataWindow::ActivateChart(std::string_view name, bool repaint) {
  if (TWaveChart* chart = FindChart(name)) {
    // Set before the two calls below, since both work on the active chart. An unknown name leaves
    // the active chart as it was.
    ActiveChart = chart;
    RefreshPanel();
    UpdateHScrollRange();
  }
  if (repaint) InvalidateChart();
  Modified = true;
}

void TSimDataWindow::TabSet1Change() {
  const int index = TabSet1->TabIndex();
  // No tab is selected while RemoveChartAt rearranges the tabs; the active chart is then left
  // alone.
  if (index < 0) return;
  ActivateChart(halvane::text::shortText(TabSet1->Tabs().Strings(index)), TabChangeRedraws);
}

void TSimDataWindow::DropEmptyCharts() {
  // Stays empty, since the charts removed here have no waves to keep. The loop runs backwards so
  // that a removal does not shift charts still to be checked.
  std::vector<std::unique_ptr<TSourceWave>> kept;
  // By place, not by name: of two charts of one name the empty one may come first.
  for (auto i = Charts.size(); i-- > 0;)
    if (i < Charts.size() && Charts[i]->Waves.empty()) RemoveChartAt(i, kept, true);
}

// Leaves the tabs as they are; RebuildTabs brings them back in line with Charts.
void TSimDataWindow::FreeCharts() {
  ActiveChart = nullptr;
  Charts.clear();
}

void TSimDataWindow::RebuildTabs() {
  TabSet1->BeginUpdate();
  TabSet1->Tabs().Clear();
  for (const auto& chart : Charts) TabSet1->Tabs().Add(chart->ChartName);
  TabSet1->EndUpdate();
}

std::int64_t TSimDataWindow::TotalPointCount() const {
  // Summed in 64 bits, as the points of many long waves together can exceed the 32-bit range.
  std::int64_t total = 0;
  for (const auto& chart : Charts)
    for (const auto& wave : chart->Waves) total += wave->Points.Count();
  return total;
}

void TSimDataWindow::FitAllCharts() {
  for (const auto& chart : Charts) {
    if (chart->UseXDefaults)
      chart->FitX();
    else
      chart->FitXRange();
  }
}

// ---- Drawing ---------------------------------------------------------------------------------

Canvas& TSimDataWindow::FormCanvas() {
  // During a paint the event's own canvas is used. Between paints one is taken from the surface
  // and kept until the next paint event closes it.
  if (PaintCanvas) return *PaintCanvas;
  if (!DrawNowCanvas) DrawNowCanvas = &Surface->surfaceCanvas();
  return *DrawNowCanvas;
}

void TSimDataWindow::InvalidateChart() {
  // Without the flag the coming paint would just copy the old back bitmap.
  NeedsFullRedraw = true;
  Surface->invalidate();
}

// Draws the active chart in full when the picture is out of date, for the screen, a printer or a
// metafile. The steps build on each other: the bars settle the free area, the area gives the
// bitmap size, the canvas gives the scale, and margins and clipping must be ready before the chart
// draws.
void TSimDataWindow::FullRedraw() {
  if (!NeedsFullRedraw) {
    ShowBackBitmap();
    return;
  }
  if (!ActiveChart) {
    ClearBackground();
    TabSet1->Colors().SetTabColor(rgb(255, 255, 255));
    return;
  }
  TWaveChart& chart = *ActiveChart;
  TabSet1->Colors().SetTabColor(static_cast<halvane::platform::Color>(chart.BackgroundColor));
  // Showing or hiding a bar changes the drawing width and height, which the bitmap and the chart
  // take from here on.
  UpdateScrollBars();
  if (chart.Printing) {
    // When printing, one chart unit stays one canvas unit, with no conversion to pixels.
    chart.SetScaleX(1.0);
    chart.SetScaleY(1.0);
  } else {
    Canvas* canvas = chart.Canvas();
    if (!chart.MetafileOutput) {
      // A window too small to leave any room still gets a bitmap of at least 1 by 1.
      BackBitmap.setSize(std::max(1, DrawWidthPixels()), std::max(1, DrawHeightPixels()));
      canvas = &BackBitmap.canvas();
      chart.BufferCanvas = canvas;
      chart.SetCanvas(canvas);
    }
    const halvane::platform::Size ppi = canvas->pixelsPerInch();
    // The scale is pixels per mil: 96 pixels per inch give 0.096, so 1000 mils cover 96 pixels.
    chart.SetScaleX(ppi.cx / 1000.0);
    chart.SetScaleY(ppi.cy / 1000.0);
    halvane::platform::Font font;
    font.size = 8;
    font.color = static_cast<halvane::platform::Color>(chart.ForegroundColor);
    canvas->setFont(font);
    canvas->setBackgroundMode(halvane::platform::BackgroundMode::Transparent);
  }
  Canvas* canvas = chart.Canvas();
  // Cleared so that SetLabelMargins does not start from the margin of the previous drawing.
  chart.LeftMargin = 0;
  SetLabelMargins(chart);
  chart.ChartWidth = DrawWidthMils();
  chart.ChartHeight = DrawHeightMils();
  canvas->setClipRegion(chart.CreateClipRegion(0, 0, chart.ChartWidth, chart.ChartHeight));
  ClearBackground();
  // Read again because ClearBackground switches the chart's canvas; for the screen it ends on the
  // back bitmap.
  canvas = chart.Canvas();
  // The pen is 10 mils wide but at least one pixel: at a scale of 0.096 that is 0.96, rounded to
  // 1.
  canvas->setPen({static_cast<halvane::platform::Color>(chart.ForegroundColor),
                  std::max(1, RoundToInt(chart.ScaleX() * 10)), halvane::platform::PenStyle::Solid,
                  halvane::platform::PenMode::Copy});
  chart.Draw(VScrollBar->value());
  if (!chart.Printing && !chart.MetafileOutput) ShowBackBitmap();
  canvas->clearClip();
  // Reset at the very end, so a drawing broken off by an exception is done in full again at the
  // next paint.
  NeedsFullRedraw = false;
}

void TSimDataWindow::ShowBackBitmap() {
  Canvas& canvas = FormCanvas();
  // The size is that of the last full drawing, and the copy is made one to one, without
  // stretching.
  const halvane::platform::Rect area{0, 0, BackBitmap.width(), BackBitmap.height()};
  canvas.copyRect(area, BackBitmap.canvas(), area);
}

void TSimDataWindow::ClearBackground() {
  if (!ActiveChart) {
    Canvas& canvas = FormCanvas();
    canvas.setBrush({rgb(255, 255, 255), halvane::platform::BrushStyle::Solid});
    canvas.fillRect({0, 0, DrawWidthPixels(), DrawHeightPixels()});
    return;
  }
  TWaveChart& chart = *ActiveChart;
  const TRect area{0, 0, DrawWidthMils(), DrawHeightMils()};
  // The chart fills through its own canvas and in mils, so the canvas is made the chart's before
  // each fill.
  const auto fill = [&](Canvas& canvas) {
    chart.SetCanvas(&canvas);
    canvas.setBrush(
        {static_cast<halvane::platform::Color>(chart.BackgroundColor), halvane::platform::BrushStyle::Solid});
    chart.FillRect(area);
  };
  if (chart.Printing || chart.MetafileOutput) {
    fill(*chart.Canvas());
    return;
  }
  // The order counts: the bitmap comes second so that the chart is left drawing into it, as
  // FullRedraw expects.
  fill(FormCanvas());
  fill(BackBitmap.canvas());
}

void TSimDataWindow::UpdateScrollBars() {
  // Off while the window sets the bars itself; otherwise the change handlers would ask for another
  // redraw in the middle of this one.
  HScrollRedraws = VScrollRedraws = false;
  if (TWaveChart* chart = ActiveChart) {
    if (chart->IsTable) {
      // The number of rows that fit below the table's top. With 40 rows and room for 25, the bar
      // runs from 0 to 15.
      const std::int32_t fit = (chart->ChartHeight - chart->TableTop()) / kTableRowHeight;
      SetScrollRange(*VScrollBar, 0, std::max(chart->TableRowCount() - fit, 0), VScrollBar->value(), 1, 1);
      HScrollBar->hide();
    } else if (chart->LimitsVisiblePlots()) {
      std::int32_t minimum = 0, maximum = 0, position = 0;
      chart->GetScrollRange(minimum, maximum, position);
      SetScrollRange(*VScrollBar, minimum, maximum, position, 1, 1);
      // The horizontal range is not computed here; it comes from UpdateHScrollRange, and an empty
      // range hides the bar.
      HScrollBar->setVisible(HScrollBar->minimum() < HScrollBar->maximum());
    } else {
      // The bar counts plots: 4 plots give the range 0 to 3, and its position is the index of the
      // top plot.
      const auto plots = static_cast<std::int32_t>(chart->Cells.size());
      SetScrollRange(*VScrollBar, 0, std::max(plots - 1, 0), std::max(chart->TopCellIndex(), 0), 1, 1);
      HScrollBar->setVisible(HScrollBar->minimum() < HScrollBar->maximum());
    }
    VScrollBar->setVisible(VScrollBar->minimum() < VScrollBar->maximum());
  }
  // Needs the final visibility of both bars and still runs with the flags off.
  PlaceControls();
  HScrollRedraws = VScrollRedraws = true;
}

void TSimDataWindow::PlaceControls() {
  // Resizing lets the tab set fit its height to its tabs; it then stands on the bottom edge.
  TabSet1->resize(width(), TabSet1->height());
  // The tab set is placed first because the surface and both bars take their heights from its top
  // edge.
  TabSet1->move(0, height() - TabSet1->height());
  Surface->setGeometry(0, 0, width(), TabSet1->y());
  HScrollBar->setGeometry(0, DrawHeightPixels(), DrawWidthPixels(), HScrollBar->height());
  VScrollBar->setGeometry(DrawWidthPixels(), 0, VScrollBar->width(), DrawHeightPixels());
  // The surface spans the full width and reaches under the bars, so they have to be lifted above
  // it.
  HScrollBar->raise();
  VScrollBar->raise();
  if (!HScrollBar->isHidden() && !VScrollBar->isHidden()) {
    // The corner square between the bars.
    Canvas& canvas = FormCanvas();
    canvas.setBrush({rt::clBtnFace, halvane::platform::BrushStyle::Solid});
    canvas.fillRect({DrawWidthPixels(), DrawHeightPixels(), width(), TabSet1->y()});
    // The same canvas also serves the chart, so its brush goes back to the chart's background
    // colour.
    if (ActiveChart) canvas.setBrushColor(static_cast<halvane::platform::Color>(ActiveChart->BackgroundColor));
  }
}

void TSimDataWindow::UpdateHScrollRange() {
  HScrollRedraws = false;
  TWaveChart* chart = ActiveChart;
  // A division size of 0 would be divided by below.
  if (!chart || chart->XDivSize == 0) return;
  // Rounded because the quotient of two doubles may fall just short of a whole number. A range of
  // 10 with divisions of 1 gives 10; with 4 divisions in view, the bar runs from 0 to 6.
  const int divisions = ClampToScrollRange(std::nearbyint((chart->XMax - chart->XMin) / chart->XDivSize));
  // The bar holds whole divisions. With this off, an offset of 2.4 divisions sets the bar to 2 but
  // is not itself overwritten with 2.
  HScrollSetsOffset = false;
  SetScrollRange(*HScrollBar, 0, std::max(0, divisions - chart->XDivisions),
                 ClampToScrollRange(std::nearbyint(chart->XOffset / chart->XDivSize)), 1, chart->XDivisions);
  HScrollSetsOffset = HScrollRedraws = NeedsFullRedraw = true;
}

void TSimDataWindow::HScrollBarChange() {
  if (!ActiveChart) return;
  // The position counts divisions: 3 with a division size of 0.5 gives an offset of 1.5.
  if (HScrollSetsOffset) ActiveChart->XOffset = HScrollBar->value() * ActiveChart->XDivSize;
  if (HScrollRedraws) InvalidateChart();
  Modified = true;
}

void TSimDataWindow::VScrollBarChange() {
  TWaveChart* chart = ActiveChart;
  if (!chart) return;
  const int position = VScrollBar->value();
  const auto plots = static_cast<std::int32_t>(chart->Cells.size());
  if (chart->IsTable) {
    // A table keeps no top plot; FullRedraw passes the bar's position to Draw directly.
    if (position < 0 || position > chart->TableRowCount()) return;
  } else if (chart->LimitsVisiblePlots()) {
    // A position past the last plot leaves the chart without a top plot. The active plot follows
    // the page when the user scrolls, not when the window sets the bar.
    chart->TopCell = position < plots ? chart->Cells[static_cast<std::size_t>(position)].get() : nullptr;
    if (VScrollRedraws) KeepActivePlotOnPage(*chart);
  } else {
    if (position < 0 || position >= plots) return;
    chart->TopCell = chart->Cells[static_cast<std::size_t>(position)].get();
  }
  // The window setting the bar to the plots it shows (a document just opened) changes nothing.
  if (!VScrollRedraws) return;
  InvalidateChart();
  Modified = true;
}

void TSimDataWindow::resizeEvent(QResizeEvent* event) {
  TServerViewForm::resizeEvent(event);
  guarded([this] { FormResize(); });
}

void TSimDataWindow::showEvent(QShowEvent* event) {
  TServerViewForm::showEvent(event);
  guarded([this] { RefreshPanel(); });
}

void TSimDataWindow::changeEvent(QEvent* event) {
  TServerViewForm::changeEvent(event);
  // Qt sends this event both when the window becomes active and when it stops being so. Becoming
  // active points the panel back at this window.
  if (event->type() != QEvent::ActivationChange) return;
  if (isActiveWindow()) {
    guarded([this] { RefreshPanel(); });
  } else {
    // The mouse may have left during inactivity, so neither the cursor shape nor the hover zone is
    // carried over.
    unsetCursor();
    HoverZone = THoverZone::Nothing;
  }
}

void TSimDataWindow::FormResize() {
  // The controls are placed first, since the sizes below are read from them. All charts get the
  // new size, so one activated later does not keep an old one.
  PlaceControls();
  for (const auto& chart : Charts) {
    chart->ChartWidth = DrawWidthMils();
    chart->ChartHeight = DrawHeightMils();
  }
  InvalidateChart();
}

// The canvas parameter is unused because FormCanvas returns the same canvas through PaintCanvas
// while the event runs.
void TSimDataWindow::FormPaint(Canvas&) {
  if (Charts.empty())
    ClearBackground();
  else
    FullRedraw();
}

void TSimDataWindow::RefreshPanel() {
  // Makes this window the panel's current one, even if it has no chart to show. The window's own
  // controls are switched whether or not there is a panel.
  if (Panel) Panel->SetWindow(this);
  if (!ActiveChart) {
    if (Panel) {
      Panel->ClearReadouts();
      Panel->EnableControls(false);
    }
    EnableControls(false);
    return;
  }
  if (Panel) Panel->FillWaveList(ActiveChart);
  EnableControls(true);
  RefreshPanelReadouts(*ActiveChart);
}

void TSimDataWindow::RefreshPanelReadouts(TWaveChart& chart) {
  // Readouts must not go on showing cursors and waves that are gone, or their old names.
  if (!Panel) return;
  // Has to precede the readouts, which measure within the range computed here.
  UpdateMeasuredRange(chart);
  Panel->UpdateFromChart(&chart);
}

void TSimDataWindow::EnableControls(bool enabled) {
  HScrollBar->setEnabled(enabled);
  VScrollBar->setEnabled(enabled);
  TabSet1->setEnabled(enabled);
}

TCommandStateFacts TSimDataWindow::CommandStateFacts() const {
  // With no active chart, the facts about charts, plots and cursors keep their defaults; so does
  // CutBufferFilled, even if something has been cut.
  TCommandStateFacts facts;
  facts.PrinterInstalled = halvane::platform::printerInstalled();
  facts.AnyChart = !Charts.empty();
  if (const TWaveChart* chart = ActiveChart) {
    facts.HasChart = true;
    facts.IsTable = chart->IsTable;
    facts.IsFourier = chart->Fourier;
    facts.PagedView = chart->LimitsVisiblePlots();
    facts.HasPlot = chart->ActiveCell != nullptr;
    facts.HasWave = chart->ActiveWave != nullptr;
    // Asks for an active wave first, because otherwise a cursor on no wave would match an active
    // wave that is null.
    facts.CursorAOnWave = chart->ActiveWave && chart->CursorA.Wave == chart->ActiveWave;
    facts.CursorBOnWave = chart->ActiveWave && chart->CursorB.Wave == chart->ActiveWave;
    facts.CutBufferFilled = CutContainer != nullptr;
  }
  return facts;
}

// The facts are gathered anew for each query, and the command's parameters have no influence on
// its state.
void TSimDataWindow::GetCommandState(std::uint8_t commandIndex, const char*, std::int32_t& enabled,
                                     std::int32_t& checked, std::int32_t& visible) {
  ApplyCommandState(commandIndex, CommandStateFacts(), enabled, checked, visible);
}

}  // namespace korvel
