#pragma once
// Where a chart puts what the mouse can point at: wave labels, cursor handles, Y-axis strips,
// titles, X axes and plot edges. The drawing draws into these boxes and the mouse's hit tests
// ask whether a point lies in one (a point on a box's border lies in it). Lengths are mils.

#include <cstdint>
#include <limits>

#include "Wave.h"
#include "WaveUtils.h"

namespace korvel {

class TWaveChart;

// ---- Lengths ---------------------------------------------------------------------------------

// Wave labels: right of a paged plot, or in the label column left of the stacked plots.
constexpr std::int32_t kWaveLabelGap = 100;  // the plot's right edge, or the chart's left edge, to the labels
constexpr std::int32_t kWaveLabelRow = 160;  // one label per row, from the plot's top
constexpr std::int32_t kStackedLabelsTop = 42;
// A stacked label is grabbed over its line of text only; the rest of its row lies between labels.
constexpr std::int32_t kStackedLabelGrabHeight = 110;
constexpr std::int32_t kWaveSymbolRoom = 84;  // a wave's symbol before its label
// Margins beside the plots besides the widest label: the stacked label column is never
// narrower than kSmallestLabelColumn and keeps kWaveLabelGap on both sides of its labels; the
// paged labels keep kPagedLabelMargin in all; the stacked range labels kRangeLabelMargin.
constexpr std::int32_t kSmallestLabelColumn = 500;
constexpr std::int32_t kPagedLabelMargin = 310;
constexpr std::int32_t kRangeLabelMargin = 100;

// A measurement cursor's mark ends in a tip kCursorTipGap above its paged plot, or above the
// stacked view's shared X-axis band; its handle is an outline 2 x kCursorHandleHalfWidth wide
// and kCursorHandleHeight high above the tip. A paged plot with a cursor makes room for both.
constexpr std::int32_t kCursorTipGap = 10;
constexpr std::int32_t kCursorHandleHalfWidth = 52;
constexpr std::int32_t kCursorHandleHeight = 155;
constexpr std::int32_t kCursorRoom = kCursorTipGap + kCursorHandleHeight;
// A handle is grabbed in the outline's box moved down past the tip to the mil above the
// plot's top line, and reaching further right than the outline.
constexpr std::int32_t kCursorGrabBelowTip = kCursorTipGap - 1;
constexpr std::int32_t kCursorGrabExtraRight = 53;

constexpr std::int32_t kChartTitleTop = 60;
constexpr std::int32_t kPlotTitleGap = 60;       // a paged plot's title to the plot, or to its cursor room
constexpr std::int32_t kSharedXAxisBand = 155;   // the stacked view's X-axis labels above the plots
constexpr std::int32_t kPlotEdgeReach = 20;      // a stacked plot's bottom edge is grabbed this near
constexpr std::int32_t kPlotButtonColumn = 150;  // the paged view's plot buttons, left of everything
constexpr std::int32_t kTableRowHeight = 210;
constexpr std::int32_t kTableNameX = 105;
constexpr std::int32_t kTableRowOutset = 2;  // a table row's box reaches this far beyond its text

// ---- Boxes -----------------------------------------------------------------------------------

inline bool PointInBox(std::int32_t x, std::int32_t y, const TRect& box) {
  return PointInBox(x, y, box.Left, box.Top, box.Right, box.Bottom);
}

// Wave labels by row: a plot's waves counted axis by axis. A paged label is grabbed over its
// whole row, `width` wide (PagedWaveLabelWidth); a stacked one over its text line, from the
// label column's left to `right`.
TMilPoint PagedWaveLabelAt(const TRect& plot, std::int32_t row);
TMilPoint StackedWaveLabelAt(std::int32_t plotTop, std::int32_t row);
TRect PagedWaveLabelBox(const TRect& plot, std::int32_t row, std::int32_t width);
TRect StackedWaveLabelBox(std::int32_t plotTop, std::int32_t row, std::int32_t right);
std::int32_t PagedWaveLabelWidth(const TWaveChart& chart);
std::int32_t StackedWaveLabelsRight(const TWaveChart& chart);
// The stacked view's left and right margins, the paged view's right one (its layout finds the
// left one itself), set by the owner before each drawing pass.
void SetLabelMargins(TWaveChart& chart);
std::int32_t PagedRightMargin(const TWaveChart& chart);

// A cursor handle whose mark stands at x, over `top`: the paged plot's top, or the top of the
// stacked view's X-axis band (SharedXAxisBox). The outline's box ends at the tip.
std::int32_t CursorTipY(std::int32_t top);
TRect CursorHandleBox(std::int32_t x, std::int32_t top);
TRect CursorGrabBox(std::int32_t x, std::int32_t top);

// The Y axes left of a paged plot, each one band further left (axis 0 on the plot's edge). The
// strip of an axis runs from the next axis's ticks (the outermost strip from its band's edge)
// to its own ticks, which point right into the strip.
std::int32_t YAxisBand(const TWaveChart& chart);
std::int32_t YAxisX(std::int32_t plotLeft, std::int32_t band, std::int32_t axis);
TRect YAxisStripBox(const TRect& plot, std::int32_t band, std::int32_t axis, std::int32_t axes);

// Titles of `width` x `height`: the chart's centred on the chart; a paged plot's centred over
// the plot with its top on the plot slot's top, above the cursor room when a cursor takes it.
TRect ChartTitleBox(std::int32_t chartWidth, std::int32_t width, std::int32_t height);
TRect PlotTitleBox(const TRect& plot, std::int32_t width, std::int32_t height, bool hasCursor);

// A paged plot's X axis from its ticks down over its labels; the stacked view's shared X axis
// band above the plots, at any x.
TRect PagedXAxisBox(const TRect& plot, std::int32_t labelHeight);
TRect SharedXAxisBox(std::int32_t cellsTop);

// The band around a stacked plot's bottom edge line, across the drawing.
TRect PlotEdgeBox(std::int32_t chartWidth, std::int32_t bottom);

// Row `row` of the table view (counted from the first row shown), its box reaching to `right`.
TRect TableRowBox(std::int32_t tableTop, std::int32_t row, std::int32_t right);

}  // namespace korvel
