// The chart's layout on the page and the drawing of its three views: title, plots, X axes
// (linear and logarithmic), plot buttons and pointer of the paged view, and the table view.

#include <algorithm>
#include <cmath>

#include "ChartGeometry.h"
#include "ChartLines.h"
#include "WaveChart.h"

namespace korvel {
namespace {

using TPlatformCanvas = halvane::platform::Canvas;
using halvane::platform::Color;
using halvane::platform::PenStyle;
using halvane::platform::Point;
using halvane::platform::Rect;

// Layout distances here are in mils, except kButtonPixels, which is in device pixels. This one is
// where the stacked plots start when no title is shown. With a title, CellsTop adds kTitleToCells
// to the title's text height instead.
constexpr std::int32_t kStackedCellsTop = 365;
constexpr std::int32_t kTitleToCells = 425;
constexpr std::int32_t kSlotGap = 200;
constexpr std::int32_t kBelowLastSlot = 100;
constexpr std::int32_t kButtonPixels = 15;
constexpr std::int32_t kLabelMark = 60;
constexpr std::int32_t kTableValueX = kTableNameX + 1450;
// A name is shortened to end this far before the value column, so that the two never run together.
constexpr std::int32_t kTableNameGap = 100;
constexpr std::int32_t kWidestName = 1250;
// Mils set aside for a decade's label. DrawLogXAxis derives from it how many decades to skip
// between labels.
constexpr std::int32_t kLogLabelRoom = 625;

}  // namespace

// ---- Helpers ---------------------------------------------------------------------------------

void TWaveChart::TextOut(std::int32_t x, std::int32_t y, std::string_view text) { Drawing.TextOut(x, y, text); }

// Each edge is converted to device pixels on its own, so rectangles that share an edge in mils
// share it in pixels too. The canvas's current brush fills the area, so callers set its colour
// first.
void TWaveChart::FillRect(const TRect& rect) {
  if (TPlatformCanvas* canvas = Canvas())
    canvas->fillRect({Drawing.DeviceX(rect.Left), Drawing.DeviceY(rect.Top), Drawing.DeviceX(rect.Right),
                      Drawing.DeviceY(rect.Bottom)});
}

// Builds the region in device coordinates. At 96 pixels per inch an edge at 500 mils lands on
// pixel 48. Without a canvas, and when not printing, both factors stay 0 and the region collapses
// to the origin.
halvane::platform::Region TWaveChart::CreateClipRegion(std::int32_t left, std::int32_t top, std::int32_t right,
                                                       std::int32_t bottom) const {
  double fx = 0, fy = 0;
  std::int32_t ox = 0, oy = 0;
  // A printed chart is stretched to the print area and shifted by its offset, so the factors come
  // from the two sizes rather than from the resolution. The lower limit of 1 keeps an unsized
  // chart from dividing by zero.
  if (Printing) {
    fx = double(PrintWidth) / std::max(1, ChartWidth);
    fy = double(PrintHeight) / std::max(1, ChartHeight);
    ox = PrintOffsetX;
    oy = PrintOffsetY;
  } else if (const TPlatformCanvas* canvas = Canvas()) {
    fx = canvas->pixelsPerInch().cx / 1000.0;
    fy = canvas->pixelsPerInch().cy / 1000.0;
  }
  return {{Rect{ox + RoundToInt(left * fx), oy + RoundToInt(top * fy), ox + RoundToInt(right * fx),
                oy + RoundToInt(bottom * fy)}}};
}

void TWaveChart::SetPenColor(TColor color) {
  if (TPlatformCanvas* canvas = Canvas()) canvas->setPenColor(static_cast<Color>(color));
}

// The colour is part of the font, so putting back a font saved before this call also brings back
// its old text colour.
void TWaveChart::SetTextColor(TColor color) {
  TPlatformCanvas* canvas = Canvas();
  if (!canvas) return;
  halvane::platform::Font font = canvas->font();
  font.color = static_cast<Color>(color);
  canvas->setFont(font);
}

// The horizontal scale serves lines of both directions. A width that rounds to zero is raised to
// one pixel: at 0.096 pixels per mil, 5 mils give 0.48 and so 1.
void TWaveChart::SetPenWidthMils(std::int32_t mils) {
  if (TPlatformCanvas* canvas = Canvas()) canvas->setPenWidth(std::max(1, RoundToInt(ScaleX() * mils)));
}

// The X range covered by the divisions, in decades on a logarithmic axis. It passes through
// NonZeroSpan because callers divide by it.
double TWaveChart::XSpan() const { return NonZeroSpan(XDivisions * XDivSize); }

double TWaveChart::AxisSpan(const TCellAxis& axis) { return NonZeroSpan(axis.Divisions * axis.DivSize); }

// The result counts from the plot's left edge, which the caller adds. With XMin and XOffset 0, a
// span of 10 and a width of 4000, x = 2.5 gives 1000. Values outside the range are not clipped and
// fall below 0 or beyond width.
std::int32_t TWaveChart::XValueToX(std::int32_t width, double span, double x) const {
  return SafeTrunc((x - XOffset - XMin) / NonZeroSpan(span) * width);
}

// Counts downwards from the plot's top, using the PlotHeight of the latest layout. With 8
// divisions of size 1, offset 0 and a height of 4000, zero lies at 2000 and y = 1 at 1500.
std::int32_t TWaveChart::AxisValueToY(const TCellAxis& axis, double span, double y) const {
  const std::int32_t d = axis.Divisions;
  if (d <= 0) return 0;
  // Half the divisions is rounded to a whole number, so with an odd count zero still falls on a
  // division line. AxisMinOf rounds the same way, and the two must stay in step or labels and
  // waves would disagree.
  const std::int64_t half = RoundToInt(d / 2.0);
  const double top = double(half * PlotHeight) / d;
  return SafeTrunc(top - SafeTrunc((y + axis.Offset) / NonZeroSpan(span) * PlotHeight));
}

// A wave that is on no plot gives 0, which is also the position of the plot's top edge, so the
// result alone does not tell the two apart.
std::int32_t TWaveChart::WaveValueToY(const TPlottedWave& wave, double span, double y) const {
  const TWaveCell* cell = FindCellOfWave(&wave);
  const TCellAxis* axis = cell ? cell->FindAxisOfWave(&wave) : nullptr;
  return axis ? AxisValueToY(*axis, span, y) : 0;
}

namespace {

// Falls back in steps: the active plot when none is given, then the plot's active axis when the
// wave is null or not on that plot. The result is null when there is no plot or the plot has no
// active axis.
const TCellAxis* AxisOf(const TWaveChart& chart, const TPlottedWave* wave, const TWaveCell* plot) {
  if (!plot) plot = chart.ActiveCell;
  if (!plot) return nullptr;
  if (wave)
    if (const TCellAxis* axis = plot->FindAxisOfWave(wave)) return axis;
  return plot->ActiveAxis;
}

// The value at the plot's bottom edge. With 8 divisions of 2 and offset 0 it is (4 - 8) * 2 = -8,
// and an offset of 1 moves it to -9. AxisValueToY maps this value to PlotHeight.
double AxisMinOf(const TCellAxis& axis) {
  return (RoundToInt(axis.Divisions / 2.0) - axis.Divisions) * axis.DivSize - axis.Offset;
}

}  // namespace

double TWaveChart::AxisMin(const TPlottedWave* wave, const TWaveCell* plot) const {
  const TCellAxis* axis = AxisOf(*this, wave, plot);
  return axis ? AxisMinOf(*axis) : 0;
}

// The top is the bottom plus the whole span: -8 with 8 divisions of 2 gives 8. Without an axis
// both limits are 0.
double TWaveChart::AxisMax(const TPlottedWave* wave, const TWaveCell* plot) const {
  const TCellAxis* axis = AxisOf(*this, wave, plot);
  return axis ? AxisMinOf(*axis) + axis->Divisions * axis->DivSize : 0;
}

// Tries the label of each division line, both ends included, and takes the largest digit count
// within 3 to 4. One count for the whole axis gives its labels the same precision.
std::int32_t TWaveChart::XLabelDigits() const {
  std::int32_t digits = 3;
  const double lo = XMin + XOffset;
  const double hi = lo + XDivisions * XDivSize;
  for (std::int32_t i = 0; i <= XDivisions; ++i)
    digits = std::max(digits, AxisLabelDigits(XScaleMode, XScaleLogBase, lo + i * XDivSize, lo, hi));
  return std::min(4, digits);
}

std::int32_t TWaveChart::YLabelDigits(const TWaveCell* plot) const {
  std::int32_t digits = 3;
  // The paged view looks at each division line of the given plot's axes and stops at 4 digits. A
  // null plot gets the minimum of 3.
  if (LimitsVisiblePlots()) {
    if (!plot) return digits;
    for (const auto& axis : plot->Axes) {
      const double lo = AxisMinOf(*axis);
      const double hi = lo + axis->Divisions * axis->DivSize;
      for (std::int32_t i = 0; i <= axis->Divisions; ++i)
        digits = std::max(digits, AxisLabelDigits(YScaleMode, XScaleLogBase, hi - i * axis->DivSize, lo, hi));
    }
    return std::min(4, digits);
  }
  // The stacked view ignores the plot argument: the end values of all plots are tried, so they
  // share one digit count, which is not capped here.
  for (const auto& cell : Cells)
    for (double end : {cell->YMin, cell->YMax})
      digits = std::max(digits, AxisLabelDigits(YScaleMode, XScaleLogBase, end, cell->YMin, cell->YMax));
  return digits;
}

// Room for the longest label: sign, point, digits, exponent and unit. DrawLinearXAxis uses it to
// space the labels so that they do not overlap.
std::int32_t TWaveChart::XLabelWidth() const {
  return TextWidth("-0.") + XLabelDigits() * TextWidth("0") + TextWidth("e-25") + TextWidth(XUnitStr);
}

// While data streams into the stacked view the width comes from a fixed sample text, so arriving
// values cannot change it. Otherwise four digits are reserved, the most that YLabelDigits returns
// for a paged plot.
std::int32_t TWaveChart::YLabelWidth() const {
  if (Streaming && !LimitsVisiblePlots()) return TextWidth("-0.00000mV");
  return TextWidth("-0.") + 4 * TextWidth("0") + TextWidth("e-25") + MaxYUnitWidth();
}

// A fixed sample unit during streaming keeps the margin independent of the waves and saves walking
// the plots.
std::int32_t TWaveChart::MaxYUnitWidth() const {
  if (Streaming) return TextWidth("MV");
  std::int32_t widest = 0;
  for (const auto& cell : Cells) widest = std::max(widest, cell->MaxUnitWidth());
  return widest;
}

namespace {

// The plots the page shows in the paged view, all plots otherwise.
std::vector<const TWaveCell*> PlotsShown(const TWaveChart& chart) {
  std::vector<const TWaveCell*> plots;
  if (!chart.LimitsVisiblePlots()) {
    for (const auto& cell : chart.Cells) plots.push_back(cell.get());
    return plots;
  }
  // A page position without a plot is skipped, so the list can be shorter than VisiblePlotCount.
  for (std::int32_t p = 0; p < chart.VisiblePlotCount(); ++p)
    if (const TWaveCell* cell = chart.VisibleCell(p)) plots.push_back(cell);
  return plots;
}

}  // namespace

// The cap keeps one very long name from taking the width of the plots.
std::int32_t TWaveChart::MaxWaveNameWidth() const {
  std::int32_t widest = 0;
  for (const TWaveCell* cell : PlotsShown(*this)) widest = std::max(widest, cell->MaxNameWidth());
  return std::min(widest, kWidestName);
}

// LayoutPagedCell reserves this many axis bands for each plot of the page, so plots with fewer
// axes still line up on the left.
std::int32_t TWaveChart::MaxVisibleAxisCount() const {
  std::int32_t most = 0;
  for (const TWaveCell* cell : PlotsShown(*this)) most = std::max(most, static_cast<std::int32_t>(cell->Axes.size()));
  return most;
}

std::int32_t TWaveChart::CellsTop() const {
  return ShowTitle && !Title.empty() ? TextHeight(Title) + kTitleToCells : kStackedCellsTop;
}

// One line for the tick labels with its gap, plus a caption line when labels are on and there is a
// name or unit to show. LayoutPagedCell takes this from the slot before it sizes the plot.
std::int32_t TWaveChart::XAxisLabelHeight() const {
  std::int32_t height = TextHeight("1p") + kLabelGap;
  if (ShowAxisLabels && (!XLabel.empty() || !XUnitStr.empty())) height += TextHeight(XLabel + XUnitStr);
  return height;
}

namespace {

void DrawChartTitle(TWaveChart& chart) {
  TPlatformCanvas* canvas = chart.Canvas();
  if (!canvas || !chart.ShowTitle || chart.Title.empty()) return;
  const halvane::platform::Font plain = canvas->font();
  halvane::platform::Font bold = plain;
  bold.bold = true;
  // The bold font is set before the title is measured, since the box is computed from the text
  // size in the current font.
  canvas->setFont(bold);
  const TRect box = ChartTitleBox(chart.ChartWidth, chart.TextWidth(chart.Title), chart.TextHeight(chart.Title));
  chart.TextOut(box.Left, box.Top, chart.Title);
  canvas->setFont(plain);
}

}  // namespace

// ---- Views -----------------------------------------------------------------------------------

void TWaveChart::Draw(std::int32_t first) {
  if (!Canvas()) return;
  // The table is tested first, so a table chart shows its rows even when a page limit is set. The
  // argument is a row index for the table and a plot index for the paged view; the stacked view
  // does not use it.
  if (IsTable)
    DrawTableView(first);
  else if (LimitsVisiblePlots())
    DrawSingleCellView(first);
  else
    DrawAllCellsView();
}

// Needs LeftMargin and RightMargin to be set beforehand. The division width is whole mils, so the
// remainder stays free on the right: 8000 wide with margins of 1000 and 300 and 8 divisions gives
// 837 per division and a plot width of 6696.
TCellsGeometry TWaveChart::GetCellsGeometry() const {
  TCellsGeometry g;
  g.Left = LeftMargin;
  g.Top = CellsTop();
  // No divisions (a file or dialog value of 0) or a window narrower than its margins lay out
  // an empty plot width.
  g.DivWidth = XDivisions > 0 ? std::max(0, (ChartWidth - LeftMargin - RightMargin) / XDivisions) : 0;
  g.PlotWidth = g.DivWidth * std::max(0, XDivisions);
  g.Right = g.Left + g.PlotWidth;
  return g;
}

void TWaveChart::DrawAllCellsView() {
  if (!TopCell || !Canvas()) return;
  DrawChartTitle(*this);
  // The axis and its grid lines, which run down to the chart's bottom, come first so that the
  // waves are drawn over them.
  DrawSharedXAxis();
  const TCellsGeometry g = GetCellsGeometry();
  std::int32_t y = g.Top;
  bool fromTop = false;
  for (const auto& cell : Cells) {
    cell->Left = g.Left;
    cell->Width = g.PlotWidth;
    // Stays true once the top plot is reached. Plots above it get their left edge and width but
    // are neither placed nor painted.
    fromTop = fromTop || cell.get() == TopCell;
    if (!fromTop) continue;
    cell->Top = y;
    // A plot that starts below the chart is not painted, yet its Top is set and its height
    // counted, so the positions stay continuous.
    if (y < ChartHeight) {
      cell->PaintWaves(false, cell.get() == ActiveCell, true, Drawing);
      SetPenColor(ForegroundColor);
      DrawLine(Drawing, 0, y, ChartWidth, y);
    }
    y += cell->Height;
  }
  // The pen is set again because the last colour may be that of a wave, or still the grid colour
  // when no plot was painted.
  SetPenColor(ForegroundColor);
  DrawLine(Drawing, 0, y, ChartWidth, y);
  const std::int32_t axisTop = SharedXAxisBox(g.Top).Top;
  DrawLine(Drawing, 0, axisTop, ChartWidth, axisTop);
  DrawLine(Drawing, g.Left, g.Top, g.Left, ChartHeight);
  DrawLine(Drawing, g.Right, g.Top, g.Right, ChartHeight);
  if (Printing) {
    // The page's own frame: the edge lines lie just inside the page.
    const std::int32_t right = ChartWidth - 10, bottom = ChartHeight - 10;
    DrawLine(Drawing, 0, axisTop, 0, bottom);
    DrawLine(Drawing, right, axisTop, right, bottom);
    DrawLine(Drawing, 0, bottom, right, bottom);
  }
  // Cursors come last so that no plot or frame line covers them.
  DrawCursors();
}

void TWaveChart::DrawSingleCellView(std::int32_t topIndex) {
  if (Cells.empty() || !Canvas()) return;
  if (!ActiveCell) ActiveCell = Cells.front().get();
  const std::int32_t n = VisiblePlotCount();
  const auto count = static_cast<std::int32_t>(Cells.size());
  // The requested index is a wish: it is clamped to the list, then moved as little as needed to
  // bring the active plot onto the page. With 3 plots per page, active plot 5 and request 0, the
  // top becomes 5 - 3 + 1 = 3.
  TopCell = Cells[std::clamp(topIndex, 0, count - 1)].get();
  const std::int32_t active = ActiveCellIndex();
  if (active < TopCellIndex())
    TopCell = ActiveCell;
  else if (active >= TopCellIndex() + n)
    TopCell = Cells[std::max(0, active - n + 1)].get();
  // Follows the final choice of top plot, since it tells DrawCellButtons which button to show as
  // pressed. In the example above it is 2.
  ActivePagePosition = active - TopCellIndex();
  DrawChartTitle(*this);
  if (ShowsCellButtons()) DrawCellButtons(ActivePagePosition);
  const std::int32_t top = TopCellIndex();
  // The last page may hold fewer plots than slots; the remaining slots stay empty.
  for (std::int32_t p = 0; p < n && top + p < count; ++p) DrawPagedCell(top + p, p, false);
}

// Computes the margins and plot rectangle of one plot and leaves them in the chart's fields. They
// describe the plot laid out last, so code that maps values or hits on another plot must lay that
// one out first.
void TWaveChart::LayoutPagedCell(std::int32_t index, std::int32_t position) {
  const std::int32_t n = VisiblePlotCount();
  if (n <= 0 || index < 0 || index >= static_cast<std::int32_t>(Cells.size())) return;
  const TWaveCell& cell = *Cells[index];
  // Rebuilt from zero on each call, because the bands are added to it and would otherwise pile up
  // from plot to plot.
  LeftMargin = 0;
  if (LimitsVisiblePlots()) LeftMargin += MaxVisibleAxisCount() * YAxisBand(*this);
  if (!Printing && !MetafileOutput && n > 1) LeftMargin += kPlotButtonColumn;
  PlotRect.Left = LeftMargin;
  const std::int32_t buttons = n > 1 ? kPlotButtonColumn : 0;
  XDivWidth = XDivisions > 0 ? std::max(0, (ChartWidth - LeftMargin - RightMargin - buttons) / XDivisions) : 0;
  // The slots share what is left after the top, the gaps and the bottom strip. A height of 6000, a
  // top of 500 and 3 plots give (6000 - 500 - 400 - 100) / 3 = 1666, and position 1 starts at 500
  // + 1866 = 2366.
  std::int32_t slot = (ChartHeight - PagedPlotsTop() - (n - 1) * kSlotGap - kBelowLastSlot) / n;
  std::int32_t top = PagedPlotsTop() + position * (slot + kSlotGap);
  // Room for the cursor letters and the plot title is added to the top and taken from the height
  // alike, so the slot's lower end does not move into the next plot.
  if (CellHasCursor(&cell)) {
    top += kCursorRoom;
    slot -= kCursorRoom;
  }
  if (ShowPlotTitles && !cell.Title.empty()) {
    const std::int32_t room = TextHeight(cell.Title) + kPlotTitleGap;
    top += room;
    slot -= room;
  }
  const std::int32_t d = cell.Axes.empty() ? 0 : cell.Axes.front()->Divisions;
  // Whole mils per division keep the grid lines evenly spaced; the plot height is then a multiple
  // of it and may be a little less than the slot. The first axis's division count sets the height
  // for all axes of the plot.
  YDivHeight = d > 0 ? std::max(0, (slot - XAxisLabelHeight()) / d) : 0;
  PlotHeight = std::max(0, d) * YDivHeight;
  PlotWidth = XDivWidth * std::max(0, XDivisions);
  PlotRect = {PlotRect.Left, top, PlotRect.Left + PlotWidth, top + PlotHeight};
}

void TWaveChart::DrawPagedCell(std::int32_t index, std::int32_t position, bool clear) {
  const std::int32_t n = VisiblePlotCount();
  if (n <= 0 || index < 0 || index >= static_cast<std::int32_t>(Cells.size()) || !Canvas()) return;
  TWaveCell& cell = *Cells[index];
  // Clearing serves the redraw of a single plot; a full page draw passes false.
  if (clear) {
    // These strips adjoin each other with the gaps included, unlike the slots of the layout. With
    // two or more plots the left 160 mils are spared, about 15 pixels at 96 per inch, where the
    // plot buttons stand.
    const std::int32_t slot = (ChartHeight - PagedPlotsTop() - kBelowLastSlot) / n;
    const std::int32_t raise = position == 0 ? (TextHeight("1") + 1) / 2 : 0;
    Canvas()->setBrushColor(static_cast<Color>(BackgroundColor));
    FillRect({n >= 2 ? 160 : 0, PagedPlotsTop() + position * slot - raise, ChartWidth,
              PagedPlotsTop() + (position + 1) * slot});
  }
  // Scaling comes before the layout, which reads the axes' divisions. The plot area is then handed
  // to the plot before it paints itself.
  cell.EnsureScaled();
  LayoutPagedCell(index, position);
  cell.SetPlotArea(PlotRect.Left, PlotRect.Top, PlotWidth, PlotHeight);
  cell.Paint(Drawing, CellHasCursor(&cell), ActiveWave, Printing || MetafileOutput, &cell == ActiveCell);
  // The row counts the plot's waves in order across all its axes and selects each wave's symbols
  // and legend line.
  std::int32_t row = 0;
  for (TPlottedWave* wave : cell.GetWaves()) DrawWave(*wave, wave == ActiveWave, 0, row++, cell);
  // A cursor is drawn only with the plot that holds its wave, after the waves so that it stays on
  // top.
  if (CursorA.Wave && cell.FindAxisOfWave(CursorA.Wave)) DrawCursor(0);
  if (CursorB.Wave && cell.FindAxisOfWave(CursorB.Wave)) DrawCursor(1);
}

// ---- X axes ----------------------------------------------------------------------------------

void TWaveChart::DrawSharedXAxis() {
  SetPenColor(GridColor);
  SetTextColor(ForegroundColor);
  const TCellsGeometry g = GetCellsGeometry();
  const TWaveCell* first = Cells.empty() ? nullptr : Cells.front().get();
  // The labels sit one text line above the axis and the grid runs to the bottom of the chart.
  // Plot-specific settings, such as the minor grid, are taken from the first plot of the list,
  // even when the view is scrolled past it.
  DrawXAxis(g.Left, g.Right, first, g.DivWidth, g.Top - TextHeight("1"), ChartHeight, g.Top + kTickLength, g.Top);
}

void TWaveChart::DrawXAxis(std::int32_t left, std::int32_t right, const TWaveCell* plot, std::int32_t divWidth,
                           std::int32_t labelY, std::int32_t gridEndY, std::int32_t tickEndY, std::int32_t axisY) {
  // Scale mode 1 is logarithmic. That axis works out its decade width from left and right, so the
  // division width goes to the linear one alone.
  if (XScaleMode == 1)
    DrawLogXAxis(left, right, plot, labelY, gridEndY, tickEndY, axisY);
  else
    DrawLinearXAxis(left, right, plot, divWidth, labelY, gridEndY, tickEndY, axisY);
}

void TWaveChart::DrawMinorXGrid(std::int32_t x, std::int32_t y, std::int32_t divWidth, std::int32_t tickEndY) {
  for (std::int32_t k = 1; k < kMinorTicks; ++k) {
    // Multiplying before dividing keeps rounding errors from adding up across the division. The
    // major lines at both ends are left to the caller.
    const std::int32_t at = x + divWidth * k / kMinorTicks;
    DrawLine(Drawing, at, y, at, tickEndY);
  }
}

namespace {

// Writes a label centred on x with its mark from the axis downwards.
void LabelTick(TWaveChart& chart, std::int32_t x, std::int32_t labelY, std::int32_t axisY, const std::string& label) {
  chart.TextOut(x - chart.TextWidth(label) / 2, labelY, label);
  DrawLine(chart.DrawingCanvas(), x, axisY, x, axisY + kLabelMark);
}

void XCaption(TWaveChart& chart, std::int32_t left, std::int32_t right, std::int32_t labelY,
              const std::string& caption) {
  if (caption.empty()) return;
  chart.TextOut(left + (right - left - chart.TextWidth(caption)) / 2, labelY + chart.TextHeight("1"), caption);
}

}  // namespace

void TWaveChart::DrawLinearXAxis(std::int32_t left, std::int32_t right, const TWaveCell* plot, std::int32_t w,
                                 std::int32_t labelY, std::int32_t gridEndY, std::int32_t tickEndY,
                                 std::int32_t axisY) {
  const bool paged = LimitsVisiblePlots();
  if (XDivisions > 0) {
    // Every k-th division gets a label. With a label width of 700 and divisions of 300 mils, 800 /
    // 300 + 1 = 3, so divisions 0, 3, 6 and so on are labelled.
    const std::int32_t k = (XLabelWidth() + 100) / std::max(1, w) + 1;
    const std::int32_t digits = XLabelDigits();
    const double lo = XMin + XOffset;
    const double hi = lo + XDivisions * XDivSize;
    for (std::int32_t i = 0; i <= XDivisions; ++i) {
      const std::int32_t x = left + w * i;
      // The two outermost lines are the plot's edges and get neither grid line nor tick. The
      // stacked view draws its grid regardless of plot settings, while a paged plot decides by its
      // own.
      if (i > 0 && i < XDivisions) {
        if (!paged)
          Drawing.DrawStyledLine(x, axisY, x, gridEndY, PenStyle::Solid);
        else if (plot && plot->XGrid)
          Drawing.DrawStyledLine(x, axisY, x, gridEndY, GridPenStyle(plot->GridStyle));
        DrawLine(Drawing, x, axisY, x, tickEndY);
      }
      if (i % k == 0) {
        std::string label = FormatAxisLabel(XScaleMode, digits, XScaleLogBase, lo + i * XDivSize, lo, hi);
        // The unit goes on each label when no caption will carry it: in the stacked view, and in
        // the paged view with axis labels off.
        if (!paged || !ShowAxisLabels) label = AddUnitSuffix(label, XUnitStr);
        LabelTick(*this, x, labelY, axisY, label);
      }
      // Minor ticks fill the division to the right of line i, so the last line has none.
      if (i < XDivisions && plot && plot->MinorGrid) DrawMinorXGrid(x, axisY, w, tickEndY);
    }
  }
  if (paged && ShowAxisLabels)
    XCaption(*this, left, right, labelY, XUnitStr.empty() ? XLabel : XLabel + " (" + XUnitStr + ")");
}

void TWaveChart::DrawLogXAxis(std::int32_t left, std::int32_t right, const TWaveCell* plot, std::int32_t labelY,
                              std::int32_t gridEndY, std::int32_t tickEndY, std::int32_t axisY) {
  const bool paged = LimitsVisiblePlots();
  const std::int32_t base = XScaleLogBase;
  const double span = XSpan();
  // Axis values are exponents here. The axis may start inside a decade, so decades are counted
  // from the whole exponent at or below the start.
  const double start = XMin + XOffset;
  const double lo = std::floor(start);
  const double hi = std::ceil(start + span);
  // Mils per decade. A span so wide that this rounds to 0 draws no decades, which also protects
  // the divisions by g below.
  const std::int32_t g = RoundToInt((right - left) / span);
  if (g > 0 && std::isfinite(lo) && std::isfinite(hi)) {
    // Where decade 0 would lie, at or left of the plot. With start 0.5 and 1000 mils per decade it
    // is left - 500, so the value 20 in base 10, exponent 1.301, lands at left - 500 + 1301 = left
    // + 801.
    const std::int64_t x0 = std::int64_t{left} - RoundToInt((start - lo) * g);
    // Labels every k-th decade: 200 mils per decade give 625 / 200 + 1 = 4, while anything wider
    // than 625 labels each one.
    const std::int32_t k = kLogLabelRoom / g + 1;
    // Only the decades that can reach the axis: values from a file may name millions of them.
    const double firstVisible = std::max(0.0, std::floor(double(left - x0) / g) - 1);
    const double lastVisible = std::min(hi - lo, std::ceil(double(right - x0) / g));
    // Base 10 visits the multiples 1 to 9 of each decade, base 2 just the decade itself. A base
    // below 2 does the same, so its logarithm is not used as a divisor.
    const std::int32_t multiples = base >= 2 ? base - 1 : 1;
    // The lowest value lets the first label pass the spacing test; adding the gap to it cannot
    // overflow.
    std::int32_t previousEnd = INT32_MIN;
    for (double dd = firstVisible; dd <= lastVisible; ++dd) {
      const auto d = static_cast<std::int64_t>(dd);
      for (std::int32_t q = 1; q <= multiples; ++q) {
        const double position = (q == 1 ? 0.0 : std::log(double(q)) / std::log(double(base))) + dd;
        // Positions far off the axis saturate: they are placed in 64 bits.
        const std::int64_t at = std::int64_t{RoundToInt(position * g)} + x0;
        if (at < left || at > right) continue;
        const auto x = static_cast<std::int32_t>(at);
        // Across more than one decade the multiples get ticks instead of grid lines. In a paged
        // plot without an X grid every position is reduced to a tick, and the multiples of a
        // longer span show theirs only with the minor grid on.
        const bool tickOnly = (q != 1 && span > 1) || (paged && !(plot && plot->XGrid));
        if (tickOnly) {
          if (!paged || q == 1 || span <= 1 || (plot && plot->MinorGrid)) DrawLine(Drawing, x, axisY, x, tickEndY);
        } else {
          Drawing.DrawStyledLine(x, axisY, x, gridEndY,
                                 paged && plot ? GridPenStyle(plot->GridStyle) : PenStyle::Solid);
          DrawLine(Drawing, x, axisY, x, tickEndY);
        }
        const std::string label = AddUnitSuffix(FormatAxisLabel(XScaleMode, 3, base, position + lo, lo, hi), XUnitStr);
        const std::int32_t width = TextWidth(label);
        const std::int64_t nextDecade = std::int64_t{RoundToInt((dd + 1) * g)} + x0;
        // Decade labels follow the stride alone. When the axis covers at most one decade, other
        // positions are labelled too, provided they clear the previous label and the next
        // decade's, which is assumed to be as wide as this one.
        const bool decadeLabel = q == 1 && d % k == 0;
        const bool fits =
            span <= 1 && x - width / 2 >= previousEnd + kLabelGap && x + width / 2 + kLabelGap < nextDecade - width / 2;
        if (decadeLabel || fits) {
          LabelTick(*this, x, labelY, axisY, label);
          previousEnd = x + width / 2;
        }
      }
    }
  }
  if (paged && ShowAxisLabels) XCaption(*this, left, right, labelY, XLabel + " (" + XUnitStr + ")");
}

// ---- Plot buttons and pointer of the paged view -----------------------------------------------

namespace {

// Vertical layout of the plot buttons in device pixels. Both the buttons and the pointer use it,
// so the pointer meets the borders between buttons.
struct TButtonColumn {
  std::int32_t Top = 0, Gap = 0, Height = 0, Count = 0;
};

TButtonColumn ButtonColumn(const TWaveChart& chart) {
  const double fy = chart.ScaleY();
  TButtonColumn c;
  c.Top = RoundToInt(chart.PagedPlotsTop() * fy);
  c.Gap = RoundToInt(100 * fy);
  // The height without the part above the plots and the strip below. At 0.096 pixels per mil, a
  // chart of 6000 with plots from 500 gives Top 48, Gap 10 and Height 576 - 48 - 10 = 518.
  c.Height = RoundToInt(chart.ChartHeight * fy) - c.Top - c.Gap;
  c.Count = chart.VisiblePlotCount();
  return c;
}

}  // namespace

void TWaveChart::DrawCellButtons(std::int32_t active) {
  const TButtonColumn c = ButtonColumn(*this);
  if (c.Count <= 0) return;
  const std::int32_t each = c.Height / c.Count;
  for (std::int32_t i = 0; i < c.Count; ++i) {
    // The first button also covers the area above the plots and the last one the strip below. With
    // the height of 518 and 3 buttons, each is 172 and they span 0 to 220, 220 to 392 and 392 to
    // 574.
    const std::int32_t top = each * i + (i == 0 ? 0 : c.Top);
    const std::int32_t bottom = each * (i + 1) + c.Top + (i == c.Count - 1 ? c.Gap : 0);
    DrawCellButton({0, top, kButtonPixels, bottom}, i == active);
  }
}

void TWaveChart::DrawCellButton(const Rect& r, bool pressed) {
  TPlatformCanvas* canvas = Canvas();
  if (!canvas) return;
  using halvane::platform::SystemColor;
  using halvane::platform::systemColor;
  // Pen and brush are saved and put back at the end, so that drawing a button does not alter what
  // later chart drawing uses.
  const halvane::platform::Pen pen = canvas->pen();
  const halvane::platform::Brush brush = canvas->brush();
  const Color face = systemColor(SystemColor::ButtonFace);
  canvas->setBrush({face, halvane::platform::BrushStyle::Solid});
  canvas->fillRect(r);
  // Light lines on the left and top and black ones on the right and bottom make the button look
  // raised. These offsets are pixels, unaffected by the chart's scale.
  canvas->setPen({systemColor(SystemColor::ButtonHighlight), 1, PenStyle::Solid, halvane::platform::PenMode::Copy});
  canvas->moveTo(r.left + 1, r.bottom - 1);
  canvas->lineTo(r.left + 1, r.top + 1);
  canvas->lineTo(r.right - 1, r.top + 1);
  canvas->setPenColor(halvane::platform::rgb(0, 0, 0));
  canvas->moveTo(r.right - 1, r.top);
  canvas->lineTo(r.right - 1, r.bottom - 1);
  canvas->lineTo(r.left - 1, r.bottom - 1);
  const std::int32_t middle = (r.top + r.bottom) / 2;
  // The arrow marks the active plot. On other buttons it is drawn in the face colour, so it cannot
  // be seen.
  const Color arrow = pressed ? halvane::platform::rgb(0, 0, 0) : face;
  canvas->setPenColor(arrow);
  canvas->setBrushColor(arrow);
  const Point triangle[] = {{r.left + 4, middle - 7}, {r.left + 11, middle}, {r.left + 4, middle + 7}};
  canvas->polygon(triangle);
  canvas->setPen(pen);
  canvas->setBrush(brush);
}

// Marks a border between plots, from 0 above the first to Count below the last. Erasing paints the
// same triangle in the background colour, so it needs the layout that was in force when the
// pointer was drawn.
void TWaveChart::DrawCellPointer(std::int32_t position, bool erase) {
  TPlatformCanvas* canvas = Canvas();
  const TButtonColumn c = ButtonColumn(*this);
  if (!canvas || c.Count <= 0) return;
  const halvane::platform::Pen pen = canvas->pen();
  const halvane::platform::Brush brush = canvas->brush();
  const Color color = static_cast<Color>(erase ? BackgroundColor : ForegroundColor);
  canvas->setPen({color, 1, PenStyle::Solid, halvane::platform::PenMode::Copy});
  canvas->setBrush({color, halvane::platform::BrushStyle::Solid});
  // At both ends the tip keeps 5 pixels from the chart's edge, since the triangle reaches 4 pixels
  // up and down. Positions between fall on the border of two buttons.
  const std::int32_t y = position == 0         ? 5
                         : position == c.Count ? RoundToInt(ChartHeight * ScaleY()) - 5
                                               : c.Height / c.Count * position + c.Top;
  const std::int32_t x = RoundToInt(kPlotButtonColumn * ScaleY());
  const Point triangle[] = {{x + 2, y}, {x + 6, y - 4}, {x + 6, y + 4}};
  canvas->polygon(triangle);
  canvas->setPen(pen);
  canvas->setBrush(brush);
}

void TWaveChart::TrackCellPointer(std::int32_t y) {
  // The value -1 ends the tracking: a pointer still showing is erased and forgotten.
  if (y == -1) {
    if (PointerPosition >= 0) DrawCellPointer(PointerPosition, true);
    PointerPosition = -1;
    return;
  }
  const std::int32_t n = VisiblePlotCount();
  const std::int32_t slot = n > 0 ? (ChartHeight - PagedPlotsTop()) / n : 0;
  if (slot <= 0) return;
  // Adding half a slot picks the nearest border. With plots from 500 and slots of 1833, y = 2000
  // gives (2000 + 916 - 500) / 1833 = 1.
  const std::int32_t position = (y + slot / 2 - PagedPlotsTop()) / slot;
  // Moves within the same border redraw nothing. On a change the old pointer is erased before the
  // new one is drawn, and the stored position tells the next call what to erase.
  if (position == PointerPosition) return;
  if (PointerPosition >= 0) DrawCellPointer(PointerPosition, true);
  DrawCellPointer(position, false);
  PointerPosition = position;
}

// ---- Table view ------------------------------------------------------------------------------

void TWaveChart::DrawTableView(std::int32_t firstRow) {
  TPlatformCanvas* canvas = Canvas();
  if (!canvas) return;
  canvas->setBrushColor(static_cast<Color>(BackgroundColor));
  SetTextColor(ForegroundColor);
  // Starts at zero and grows to the end of the widest value drawn. TableRowAt uses it as the right
  // limit, and TableTopRow to turn a row on the page into a wave index.
  TableRight = 0;
  TableTopRow = firstRow;
  DrawChartTitle(*this);
  // Taken after the text colour is set, so that each row's font carries the colour and only the
  // weight differs for the active wave.
  const halvane::platform::Font plain = canvas->font();
  std::int32_t y = TableTop();
  for (std::int32_t i = std::max(0, firstRow); i < TableRowCount(); ++i) {
    const TPlottedWave& wave = *TableWaves[i];
    halvane::platform::Font font = plain;
    font.bold = &wave == ActiveWave;
    canvas->setFont(font);
    Drawing.TextOutTruncated(wave.Name, kTableNameX, y, kTableValueX - kTableNameX - kTableNameGap);
    // A wave without points shows its name alone and does not widen the table. Otherwise the first
    // point's value is shown.
    if (wave.Points.Count() > 0) {
      const std::string value = FormatEngineering(wave.DisplayY(0)) + ComplexUnitLabel(wave.YUnitStr, PrimaryYDataType);
      TextOut(kTableValueX, y, value);
      TableRight = std::max(TableRight, kTableValueX + TextWidth(value));
    }
    canvas->setFont(plain);
    // Stops when the next row, which would end two row heights below this one's top, does not fit
    // whole. The first row is drawn even in a chart too low for it.
    if (y + 2 * kTableRowHeight > ChartHeight) break;
    y += kTableRowHeight;
  }
}

// Finds the row from the measurements DrawTableView left behind, so the table must have been
// drawn. When nothing is hit it returns null and leaves rowRect unchanged; the returned wave stays
// owned by the table.
TPlottedWave* TWaveChart::TableRowAt(std::int32_t x, std::int32_t y, TRect& rowRect) const {
  const std::int32_t top = TableTop();
  // Positions above the first row must be turned away before the division, which rounds towards
  // zero and would count them as row 0.
  if (x < kTableNameX || x > TableRight || y < top || y > ChartHeight) return nullptr;
  const std::int32_t row = (y - top) / kTableRowHeight;
  const std::int32_t index = row + TableTopRow;
  if (index < 0 || index >= TableRowCount()) return nullptr;
  // The box needs the row on the page, not the wave index, which also counts the rows scrolled off
  // the top.
  rowRect = TableRowBox(top, row, TableRight);
  return TableWaves[index].get();
}

}  // namespace korvel
