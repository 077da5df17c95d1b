#pragma once
// What of the data window's active chart lies under a point: the hit tests the mouse asks, on
// the chart's boxes (waveform/ChartGeometry.h), and the hover zone they decide together.

#include <cstdint>
#include <vector>

#include "Editor1MouseState.h"
#include "waveform/WaveChart.h"

namespace korvel {

inline bool PagedView(const TWaveChart& chart) { return !chart.IsTable && chart.LimitsVisiblePlots(); }

inline TChartCursor& CursorOf(TWaveChart& chart, std::int32_t index) {
  return index == 1 ? chart.CursorB : chart.CursorA;
}

// The stacked view's plots from the top plot on.
std::vector<TWaveCell*> CellsFromTop(const TWaveChart& chart);

// The page position (not clamped) of a Y in the paged view; -1 without plots or room.
std::int32_t PagePositionAt(const TWaveChart& chart, std::int32_t y);
TWaveCell* PagedPlotAt(const TWaveChart& chart, std::int32_t y);

struct TLabelHit {
  TPlottedWave* Wave = nullptr;
  TWaveCell* Plot = nullptr;
  TRect Box;
};

// The tests of the paged view lay out the plots they try: the chart's layout is left at the
// last one tried.
TLabelHit PagedLabelAt(TWaveChart& chart, std::int32_t x, std::int32_t y);
TLabelHit StackedLabelAt(const TWaveChart& chart, std::int32_t x, std::int32_t y);
TLabelHit LabelAt(TWaveChart& chart, std::int32_t x, std::int32_t y);

// The index of the cursor whose handle holds the point, or -1.
std::int32_t CursorHandleAt(TWaveChart& chart, std::int32_t x, std::int32_t y);

struct TAxisHit {
  TWaveCell* Plot = nullptr;
  std::int32_t Axis = -1;
};

// The Y-axis strip left of a paged plot; axis 0 lies nearest the plot.
TAxisHit AxisStripAt(TWaveChart& chart, std::int32_t x, std::int32_t y);
bool ChartTitleAt(TWaveChart& chart, std::int32_t x, std::int32_t y);
bool PlotTitleAt(TWaveChart& chart, std::int32_t x, std::int32_t y);
bool XAxisAt(TWaveChart& chart, std::int32_t x, std::int32_t y);
bool PlotButtonsAt(const TWaveChart& chart, std::int32_t x);

// A stacked plot whose bottom edge lies near the point; `edgeY` gets the edge.
TWaveCell* PlotEdgeAt(const TWaveChart& chart, std::int32_t x, std::int32_t y, std::int32_t& edgeY);
TWaveCell* PlotLabelAreaAt(const TWaveChart& chart, std::int32_t x, std::int32_t y);
TWaveCell* PlotBodyAt(const TWaveChart& chart, std::int32_t x, std::int32_t y);

// The zone under the point, the view's tests tried in their order; `label` gets the wave
// label under the point (the wave hints follow it).
THoverZone HoverZoneAt(TWaveChart& chart, std::int32_t x, std::int32_t y, TLabelHit& label);

}  // namespace korvel
