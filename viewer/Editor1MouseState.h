#pragma once
// The data window's mouse codes: what lies under the pointer and the drag in progress.

#include <cstdint>

namespace korvel {

// What lies under the pointer while no drag runs (`HoverZone`).
enum class THoverZone : std::int32_t {
  CursorHandle = 0,       // handle of a measurement cursor (paged and all-plots views)
  AllPlotsWaveLabel = 1,  // a wave label of the all-plots view
  PagedWaveLabel = 2,     // a wave label of the paged view
  TableRow = 3,
  PlotBottomEdge = 4,  // all-plots view
  YAxisStrip = 6,      // left of a paged plot
  ChartTitle = 7,
  PlotTitle = 8,  // paged view
  XAxisArea = 9,
  PlotButtonColumn = 10,  // paged view
  Nothing = 11,
};

// The drag in progress (`DragState`).
enum class TDragState : std::int32_t {
  MeasurementCursor = 0,
  AllPlotsWaveLabel = 1,
  PagedWaveLabel = 2,
  TableRow = 3,
  PlotHeight = 4,
  ZoomBox = 5,
  PlotPointer = 10,
  None = 11,
};

// The drag a press on a wave label starts: the label's view decides how its frame moves.
constexpr TDragState LabelDragOf(THoverZone zone) {
  return zone == THoverZone::PagedWaveLabel ? TDragState::PagedWaveLabel : TDragState::AllPlotsWaveLabel;
}

}  // namespace korvel
