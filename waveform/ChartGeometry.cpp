// The boxes of a chart's labels, cursor handles, axis strips, titles and X axes.

#include "ChartGeometry.h"

#include <algorithm>

#include "ChartLines.h"
#include "WaveChart.h"

namespace korvel {

// For a plot with its right edge at 3000 and top at 500, row 2 lies at 3100, 820.
TMilPoint PagedWaveLabelAt(const TRect& plot, std::int32_t row) {
  return {plot.Right + kWaveLabelGap, plot.Top + kWaveLabelRow * row};
}

TMilPoint StackedWaveLabelAt(std::int32_t plotTop, std::int32_t row) {
  return {kWaveLabelGap, plotTop + kStackedLabelsTop + kWaveLabelRow * row};
}

// Boxes of neighbouring rows share a border, so a point on it lies in both and the order of
// testing decides.
TRect PagedWaveLabelBox(const TRect& plot, std::int32_t row, std::int32_t width) {
  const TMilPoint at = PagedWaveLabelAt(plot, row);
  return {at.X, at.Y, at.X + width, at.Y + kWaveLabelRow};
}

TRect StackedWaveLabelBox(std::int32_t plotTop, std::int32_t row, std::int32_t right) {
  const TMilPoint at = StackedWaveLabelAt(plotTop, row);
  return {at.X, at.Y, right, at.Y + kStackedLabelGrabHeight};
}

std::int32_t PagedWaveLabelWidth(const TWaveChart& chart) {
  return chart.MaxWaveNameWidth() + (chart.ShowWaveSymbols ? kWaveSymbolRoom : 0);
}

// Leaves out the room for symbols, which SetLabelMargins adds to the column afterwards.
std::int32_t StackedWaveLabelsRight(const TWaveChart& chart) { return kWaveLabelGap + chart.MaxWaveNameWidth(); }

std::int32_t PagedRightMargin(const TWaveChart& chart) { return chart.MaxWaveNameWidth() + kPagedLabelMargin; }

void SetLabelMargins(TWaveChart& chart) {
  if (chart.LimitsVisiblePlots()) {
    chart.RightMargin = PagedRightMargin(chart);
    return;
  }
  // A widest name of 250 needs 450 and gets the minimum of 500. Symbol room is added after the
  // minimum is applied, making it 584.
  chart.LeftMargin = std::max(StackedWaveLabelsRight(chart) + kWaveLabelGap, kSmallestLabelColumn) +
                     (chart.ShowWaveSymbols ? kWaveSymbolRoom : 0);
  chart.RightMargin = chart.YLabelWidth() + kRangeLabelMargin;
}

std::int32_t CursorTipY(std::int32_t top) { return top - kCursorTipGap; }

TRect CursorHandleBox(std::int32_t x, std::int32_t top) {
  const std::int32_t tip = CursorTipY(top);
  return {x - kCursorHandleHalfWidth, tip - kCursorHandleHeight, x + kCursorHandleHalfWidth, tip};
}

// With x at 1000 and top at 1000 the outline spans 948 to 1052 and 835 to 990, while the grab box
// spans 948 to 1105 and 844 to 999.
TRect CursorGrabBox(std::int32_t x, std::int32_t top) {
  const TRect handle = CursorHandleBox(x, top);
  return {handle.Left, handle.Top + kCursorGrabBelowTip, handle.Right + kCursorGrabExtraRight,
          handle.Bottom + kCursorGrabBelowTip};
}

// Axis labels add the height of one line of text to the band.
std::int32_t YAxisBand(const TWaveChart& chart) {
  return chart.YLabelWidth() + kAxisBandExtra + (chart.ShowAxisLabels ? chart.TextHeight("1") : 0);
}

std::int32_t YAxisX(std::int32_t plotLeft, std::int32_t band, std::int32_t axis) { return plotLeft - axis * band; }

// With the plot's left edge at 2000, a band of 600 and two axes, axis 0 gets 1480 to 2080 and axis
// 1 gets 800 to 1480. The outermost strip has no neighbour's ticks to leave out.
TRect YAxisStripBox(const TRect& plot, std::int32_t band, std::int32_t axis, std::int32_t axes) {
  const bool outermost = axis + 1 >= axes;
  return {YAxisX(plot.Left, band, axis + 1) + (outermost ? 0 : kTickLength), plot.Top,
          YAxisX(plot.Left, band, axis) + kTickLength, plot.Bottom};
}

TRect ChartTitleBox(std::int32_t chartWidth, std::int32_t width, std::int32_t height) {
  const std::int32_t left = (chartWidth - width) / 2;
  return {left, kChartTitleTop, left + width, kChartTitleTop + height};
}

// For a plot top of 1000 and a height of 120 the title starts at 820, or at 655 when a cursor
// takes its 165.
TRect PlotTitleBox(const TRect& plot, std::int32_t width, std::int32_t height, bool hasCursor) {
  const std::int32_t left = plot.Left + (plot.Right - plot.Left - width) / 2;
  const std::int32_t top = plot.Top - (hasCursor ? kCursorRoom : 0) - kPlotTitleGap - height;
  return {left, top, left + width, top + height};
}

TRect PagedXAxisBox(const TRect& plot, std::int32_t labelHeight) {
  return {plot.Left, plot.Bottom - kTickLength, plot.Right, plot.Bottom + labelHeight};
}

TRect SharedXAxisBox(std::int32_t cellsTop) {
  // The left bound comes out as the smallest 32-bit value without overflowing. The box suits point
  // tests only, as its width does not fit in 32 bits.
  constexpr std::int32_t kAnyX = std::numeric_limits<std::int32_t>::max();
  return {-kAnyX - 1, cellsTop - kSharedXAxisBand, kAnyX, cellsTop};
}

TRect PlotEdgeBox(std::int32_t chartWidth, std::int32_t bottom) {
  return {0, bottom - kPlotEdgeReach, chartWidth, bottom + kPlotEdgeReach};
}

// With the table top at 300, row 0 covers 298 to 510 and row 1 starts at 508, so neighbouring
// boxes overlap by two mils.
TRect TableRowBox(std::int32_t tableTop, std::int32_t row, std::int32_t right) {
  const std::int32_t top = tableTop + row * kTableRowHeight;
  return {kTableNameX - kTableRowOutset, top - kTableRowOutset, right + kTableRowOutset, top + kTableRowHeight};
}

}  // namespace korvel
