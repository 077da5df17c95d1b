// A plot's own drawing: the paged plot with its Y axes, grid, captions and labels, and the
// stacked plot with its waves, range labels, cleared areas and active-plot frame.

#include <algorithm>

#include "ChartGeometry.h"
#include "ChartLines.h"
#include "WaveCell.h"
#include "WaveChart.h"

namespace korvel {
namespace {

using halvane::platform::PenStyle;

// Must equal the inset that YToPixel uses in the layout code. The range marks sit this far inside
// the plot, so with a different value here they would no longer line up with the heights YToPixel
// gives for YMax and YMin.
constexpr std::int32_t kRangeInset = 21;
constexpr std::int32_t kRangeMark = 50;
constexpr std::int32_t kAreaInset = 10;

// Null when the plot has no chart or belongs to a collection that is not a TWaveChart, so callers
// test the result before drawing.
TWaveChart* ChartOf(const TWaveCell& cell) { return dynamic_cast<TWaveChart*>(cell.Chart); }

// A caption reading upwards whose visual box starts at (x, bottom) and runs up.
void TextOutUpwards(TDrawingCanvas& canvas, std::int32_t x, std::int32_t bottom, const std::string& text) {
  // The canvas font is shared with the text drawn after this, so a copy is kept and put back. An
  // orientation of 900 is a quarter turn in tenths of a degree.
  halvane::platform::Canvas* target = canvas.GetCanvas();
  const halvane::platform::Font plain = target->font();
  halvane::platform::Font rotated = plain;
  rotated.orientation = 900;
  target->setFont(rotated);
  canvas.TextOut(x, bottom, text);
  target->setFont(plain);
}

}  // namespace

// Draws the axes and labels of a paged plot but not its waves. It relies on the rectangle that
// SetPlotArea stored, and leaves the chart's pen and text colours at the foreground colour for
// whatever is drawn next.
void TWaveCell::Paint(TDrawingCanvas& canvas, bool hasCursor, const TPlottedWave* activeWave, bool plain, bool active) {
  TWaveChart* chart = ChartOf(*this);
  halvane::platform::Canvas* target = canvas.GetCanvas();
  if (!chart || !target) return;
  const std::int32_t l = PlotLeft, t = PlotTop, wd = PlotWidth, ht = PlotHeight, b = t + ht;
  const std::int32_t lineHeight = canvas.TextHeight("1");
  chart->SetPenColor(chart->GridColor);
  chart->SetTextColor(chart->ForegroundColor);

  if (chart->ShowPlotTitles && !Title.empty()) {
    // TruncateText shortens its argument in place, so it works on a copy and the stored title
    // stays whole.
    std::string title = Title;
    canvas.TruncateText(title, wd);
    const TRect box = PlotTitleBox({l, t, l + wd, b}, canvas.TextWidth(title), canvas.TextHeight(title), hasCursor);
    canvas.TextOut(box.Left, box.Top, title);
  }

  // A chart without X divisions gets a width of 0 here instead of a division by zero.
  const std::int32_t divWidth = chart->XDivisions > 0 ? wd / chart->XDivisions : 0;
  chart->DrawXAxis(l, l + wd, this, divWidth, b + kLabelGap, t, b - kTickLength, b);
  DrawLine(canvas, l + wd, t, l + wd, b);

  const std::int32_t labelWidth = chart->YLabelWidth();
  const std::int32_t band = YAxisBand(*chart);
  const bool severalAxes = Axes.size() > 1;
  for (std::size_t i = 0; i < Axes.size(); ++i) {
    const std::int32_t x = YAxisX(l, band, static_cast<std::int32_t>(i));
    // Only the active axis of the active plot is thickened, and not in a plain drawing. The pen
    // width is put back at once so that the axes after it come out thin.
    const bool bold = Axes[i].get() == ActiveAxis && active && !plain;
    if (bold) target->setPenWidth(3);
    DrawLine(canvas, x, t, x, b);
    if (bold) chart->SetPenWidthMils(10);
  }

  if (chart->ShowAxisLabels) {
    for (std::size_t i = 0; i < Axes.size(); ++i) {
      const TCellAxis& axis = *Axes[i];
      if (axis.Waves.empty()) continue;
      std::string caption = axis.GetCaption(severalAxes, activeWave);
      // The caption runs along the axis, so the plot's height limits its length, not the width.
      canvas.TruncateText(caption, ht);
      const std::int32_t captionHeight = canvas.TextHeight(caption);
      const std::int32_t xi = YAxisX(l, labelWidth + kAxisBandExtra + captionHeight, static_cast<std::int32_t>(i));
      const std::int32_t x = xi - labelWidth - captionHeight - kLabelGap;
      // The text starts at its lower end, so centring adds half its length to the middle of the
      // plot. With t = 200, ht = 1000 and a caption 300 long it starts at 850 and ends at 550,
      // around the middle at 700.
      TextOutUpwards(canvas, x, t + (ht + canvas.TextWidth(caption)) / 2, caption);
    }
  }

  // Asked once for the whole plot, so the labels of all its axes are formatted with the same
  // digits.
  const std::int32_t digits = chart->YLabelDigits(this);
  for (std::size_t i = 0; i < Axes.size(); ++i) {
    const TCellAxis& axis = *Axes[i];
    const std::int32_t d = axis.Divisions;
    // An axis of no divisions (from a file) has no heights to draw at.
    if (d <= 0) continue;
    const std::int32_t x = YAxisX(l, band, static_cast<std::int32_t>(i));
    const std::int32_t step = ht / d;
    for (std::int32_t j = 0; j <= d; ++j) {
      const std::int32_t y = t + j * step;
      // Lines across the plot come from the first axis alone; further axes may have other
      // divisions and add just their ticks. The top and bottom lines are drawn even with YGrid
      // off.
      if (i == 0) {
        if (j == 0 || j == d)
          DrawLine(canvas, l, y, l + wd, y);
        else if (YGrid)
          canvas.DrawStyledLine(l, y, l + wd, y, GridPenStyle(GridStyle));
      }
      DrawLine(canvas, x, y, x + kTickLength, y);
    }
    // With several axes, the labels take the colour of the axis's first wave to show which axis
    // they belong to. The foreground colour returns after each axis.
    if (!axis.Waves.empty() && severalAxes) chart->SetTextColor(axis.Waves.front()->Color);
    double minimum, maximum;
    axis.GetRange(minimum, maximum);
    for (std::int32_t j = 0; j <= d; ++j) {
      const std::int32_t y = t + j * step;
      // When two text heights do not fit in one division, every second label is left out. At a
      // text height of 60, a step of 130 labels each division, and a step of 100 just the even
      // ones.
      if (!axis.Waves.empty() && (j % 2 == 0 || 2 * lineHeight < step)) {
        // Divisions are counted from the top down, so values fall as j grows: with a maximum of 5
        // and a DivSize of 1, j = 2 is labelled 3.
        std::string label = FormatAxisLabel(chart->YScaleMode, digits, chart->XScaleLogBase, maximum - j * axis.DivSize,
                                            minimum, maximum);
        if (!chart->ShowAxisLabels && (activeWave || SameUnits()))
          label = AddUnitSuffix(label, axis.GetUnitsLabel(activeWave));
        canvas.TextOut(x - kLabelGap - canvas.TextWidth(label), y - lineHeight / 2, label);
      }
      // Minor ticks fill the space below a division line, and nothing follows the last one.
      if (j < d && MinorGrid)
        for (std::int32_t k = 1; k < kMinorTicks; ++k) {
          // Multiplying before dividing keeps each tick within a mil of its true place; dividing
          // first would let the lost fraction grow with k.
          const std::int32_t at = y + step * k / kMinorTicks;
          DrawLine(canvas, x, at, x + kTickLength, at);
        }
    }
    chart->SetTextColor(chart->ForegroundColor);
  }
  chart->SetPenColor(chart->ForegroundColor);
}

// The order matters: areas are cleared before anything is drawn in them, and the Y range is
// computed before the range labels print it.
void TWaveCell::PaintWaves(bool clear, bool frame, bool clearLabelArea, TDrawingCanvas& canvas) {
  TWaveChart* chart = ChartOf(*this);
  if (!chart || !canvas.GetCanvas()) return;
  if (clear) {
    ClearAreas(clearLabelArea, true, true);
    // Comes after the fills, which would paint over any part of the shared axis inside the cleared
    // areas.
    chart->DrawSharedXAxis();
  }
  // Leaves the previous range in place when no wave of the plot has points.
  ComputeYRange();
  std::int32_t row = 0;
  for (TPlottedWave* wave : GetWaves()) chart->DrawWave(*wave, wave == chart->ActiveWave, 0, row++, *this);
  DrawRangeLabels(canvas);
  if (frame) DrawFrame(chart->ForegroundColor);
}

namespace {

// The rows a stacked plot's areas cover; empty when the plot lies below the drawing area.
bool AreaRows(const TWaveCell& cell, const TWaveChart& chart, std::int32_t& top, std::int32_t& bottom) {
  // Both ends are set even when the result is false. A plot at Top 500 with Height 520 on a chart
  // 900 high covers rows 510 to 900, the lower end being cut at the chart's edge.
  top = std::max(0, cell.Top + kAreaInset);
  bottom = std::min(cell.Top + cell.Height - kAreaInset, chart.ChartHeight);
  return top <= chart.ChartHeight;
}

}  // namespace

void TWaveCell::ClearAreas(bool labelArea, bool plotArea, bool rightArea) {
  TWaveChart* chart = ChartOf(*this);
  std::int32_t top, bottom;
  // AreaRows stands last because it needs the chart and fills in top and bottom for the code
  // below.
  if (!chart || !chart->Canvas() || !AreaRows(*this, *chart, top, bottom)) return;
  chart->Canvas()->setBrushColor(static_cast<halvane::platform::Color>(chart->BackgroundColor));
  if (plotArea) chart->FillRect({Left + kAreaInset, top, Left + Width - kAreaInset, bottom});
  if (labelArea) chart->FillRect({0, top, Left - kAreaInset, bottom});
  if (rightArea) chart->FillRect({Left + Width + kAreaInset, top, Left + Width + chart->RightMargin, bottom});
}

void TWaveCell::DrawFrame(TColor color) {
  TWaveChart* chart = ChartOf(*this);
  std::int32_t top, bottom;
  // The frame marks the active plot on screen, so it is left out of printed output.
  if (!chart || chart->Printing || !chart->Canvas() || !AreaRows(*this, *chart, top, bottom)) return;
  chart->SetPenColor(color);
  TDrawingCanvas& canvas = chart->DrawingCanvas();
  // Two nested rectangles in the label area to the left of the plot, which is why clearing that
  // area also removes the frame.
  canvas.DrawFrame({10, top, Left - 10, bottom}, PenStyle::Solid);
  canvas.DrawFrame({20, top + 1, Left - 20, bottom - 1}, PenStyle::Solid);
  chart->SetPenColor(chart->ForegroundColor);
}

void TWaveCell::DrawRangeLabels(TDrawingCanvas& canvas) {
  TWaveChart* chart = ChartOf(*this);
  const TPlottedWave* first = FirstWave();
  if (!chart || !first) return;
  const std::uint8_t mode = chart->YScaleMode;
  const std::int32_t base = chart->XScaleLogBase;
  // Both ends are formatted with the larger digit count either of them needs, so the two labels
  // match in precision.
  const std::int32_t digits =
      std::max(AxisLabelDigits(mode, base, YMax, YMin, YMax), AxisLabelDigits(mode, base, YMin, YMin, YMax));
  std::string high = FormatAxisLabel(mode, digits, base, YMax, YMin, YMax);
  std::string low = FormatAxisLabel(mode, digits, base, YMin, YMin, YMax);
  // The first wave's unit can speak for the whole plot only when the waves agree on it; otherwise
  // the numbers stand alone.
  if (SameUnits()) {
    const std::string unit = ComplexUnitLabel(first->YUnitStr, chart->PrimaryYDataType);
    high = AddUnitSuffix(high, unit);
    low = AddUnitSuffix(low, unit);
  }
  chart->SetTextColor(chart->ForegroundColor);
  const std::int32_t right = Left + Width;
  canvas.TextOut(right + 20, Top + 20, high);
  canvas.TextOut(right + 20, Top + Height - canvas.TextHeight("1"), low);
  chart->SetPenColor(chart->GridColor);
  // The marks show where the two labelled values lie. In a plot 520 high, YToPixel puts YMax at 21
  // and YMin at 21 + 478 = 499, which is the height less the inset.
  DrawLine(canvas, right - kRangeMark, Top + kRangeInset, right, Top + kRangeInset);
  DrawLine(canvas, right - kRangeMark, Top + Height - kRangeInset, right, Top + Height - kRangeInset);
  chart->SetPenColor(chart->ForegroundColor);
}

}  // namespace korvel
