// The mouse's hit tests on the active chart and the hover zone they decide.

#include "Editor1HitTests.h"

#include <cstdlib>

#include "waveform/ChartGeometry.h"

namespace korvel {
namespace {

// Calls `visit(plot, position)` for each plot on the page after laying it out; a true answer
// stops the walk and leaves that plot's layout in the chart.
template <class Visit>
bool ForEachPagedPlot(TWaveChart& chart, Visit visit) {
  for (std::int32_t position = 0; position < chart.VisiblePlotCount(); ++position) {
    TWaveCell* plot = chart.VisibleCell(position);
    if (!plot) continue;
    // The chart holds the layout of one plot at a time, and the visitors read it from
    // chart.PlotRect, so each plot is laid out just before its visit.
    chart.LayoutPagedCell(chart.IndexOfCell(plot), position);
    if (visit(*plot, position)) return true;
  }
  return false;
}

// Label i of a plot's waves, axis by axis, whose box `boxOf(i)` holds the point.
template <class BoxOf>
TLabelHit LabelOfPlot(TWaveCell& plot, std::int32_t x, std::int32_t y, BoxOf boxOf) {
  // The row goes up with every wave of the plot, which ties the box to the wave's place in
  // GetWaves. The first box that holds the point wins.
  std::int32_t row = 0;
  for (TPlottedWave* wave : plot.GetWaves()) {
    const TRect box = boxOf(row++);
    if (PointInBox(x, y, box)) return {wave, &plot, box};
  }
  return {};
}

}  // namespace

// Keeps the chart's order. The list is empty when TopCell is none of the chart's cells.
std::vector<TWaveCell*> CellsFromTop(const TWaveChart& chart) {
  std::vector<TWaveCell*> cells;
  bool fromTop = false;
  for (const auto& cell : chart.Cells) {
    fromTop = fromTop || cell.get() == chart.TopCell;
    if (fromTop) cells.push_back(cell.get());
  }
  return cells;
}

std::int32_t PagePositionAt(const TWaveChart& chart, std::int32_t y) {
  const std::int32_t count = chart.VisiblePlotCount();
  // Plots share the height below the top evenly. With ChartHeight 1000, a top of 100 and three
  // plots, a slot is 300: Y 750 gives 650 / 300 = 2, and Y 1000 gives 3, one past the last.
  // Callers must clamp or check the answer.
  const std::int32_t slot = count > 0 ? (chart.ChartHeight - chart.PagedPlotsTop()) / count : 0;
  return slot > 0 ? (y - chart.PagedPlotsTop()) / slot : -1;
}

TWaveCell* PagedPlotAt(const TWaveChart& chart, std::int32_t y) {
  const std::int32_t position = PagePositionAt(chart, y);
  return position >= 0 && position < chart.VisiblePlotCount() ? chart.VisibleCell(position) : nullptr;
}

TLabelHit PagedLabelAt(TWaveChart& chart, std::int32_t x, std::int32_t y) {
  const std::int32_t width = PagedWaveLabelWidth(chart);
  TLabelHit hit;
  ForEachPagedPlot(chart, [&](TWaveCell& plot, std::int32_t) {
    const TRect area = chart.PlotRect;
    // Plots the point misses vertically are passed over without building their label boxes.
    if (y < area.Top || y > area.Bottom) return false;
    hit = LabelOfPlot(plot, x, y, [&](std::int32_t row) { return PagedWaveLabelBox(area, row, width); });
    return hit.Wave != nullptr;
  });
  return hit;
}

TLabelHit StackedLabelAt(const TWaveChart& chart, std::int32_t x, std::int32_t y) {
  const std::int32_t right = StackedWaveLabelsRight(chart);
  for (TWaveCell* plot : CellsFromTop(chart)) {
    // A first test against the plot's whole label column saves going through the waves of plots
    // that cannot hold the point.
    if (!PointInBox(x, y, kWaveLabelGap, plot->Top, right, plot->Top + plot->Height)) continue;
    const TLabelHit hit =
        LabelOfPlot(*plot, x, y, [&](std::int32_t row) { return StackedWaveLabelBox(plot->Top, row, right); });
    if (hit.Wave) return hit;
  }
  return {};
}

TLabelHit LabelAt(TWaveChart& chart, std::int32_t x, std::int32_t y) {
  return PagedView(chart) ? PagedLabelAt(chart, x, y) : StackedLabelAt(chart, x, y);
}

std::int32_t CursorHandleAt(TWaveChart& chart, std::int32_t x, std::int32_t y) {
  // Cursor A is tried first, so it is the one grabbed where both handles overlap.
  for (std::int32_t index : {0, 1}) {
    const TChartCursor& cursor = CursorOf(chart, index);
    if (!cursor.Wave) continue;
    TRect box;
    if (chart.LimitsVisiblePlots()) {
      if (!chart.ActiveCell) continue;
      const std::int32_t plot = chart.IndexOfCell(chart.FindCellOfWave(cursor.Wave));
      const std::int32_t position = chart.VisiblePosition(plot);
      // A cursor whose wave has no plot, or whose plot is scrolled off the page, has no handle to
      // grab.
      if (plot < 0 || position < 0 || position >= chart.VisiblePlotCount()) continue;
      // XPos counts from the plot's left edge, so PlotRect must be that of this very plot before
      // the box is built.
      chart.LayoutPagedCell(plot, position);
      box = CursorGrabBox(cursor.XPos + chart.PlotRect.Left, chart.PlotRect.Top);
    } else {
      if (!chart.TopCell) continue;
      // Over the shared X axis, whose band ends on the top plot.
      box = CursorGrabBox(cursor.XPos + chart.TopCell->Left, SharedXAxisBox(chart.TopCell->Top).Top);
    }
    if (PointInBox(x, y, box)) return index;
  }
  return -1;
}

TAxisHit AxisStripAt(TWaveChart& chart, std::int32_t x, std::int32_t y) {
  // Every axis of a plot gets its own strip in the band left of it, and the answer names both plot
  // and axis. A miss leaves Plot null, which is what callers test.
  const std::int32_t band = YAxisBand(chart);
  TAxisHit hit;
  ForEachPagedPlot(chart, [&](TWaveCell& plot, std::int32_t) {
    const auto axes = static_cast<std::int32_t>(plot.Axes.size());
    for (std::int32_t j = 0; j < axes; ++j)
      if (PointInBox(x, y, YAxisStripBox(chart.PlotRect, band, j, axes))) {
        hit = {&plot, j};
        return true;
      }
    return false;
  });
  return hit;
}

bool ChartTitleAt(TWaveChart& chart, std::int32_t x, std::int32_t y) {
  halvane::platform::Canvas* canvas = chart.Canvas();
  if (!canvas || !chart.ShowTitle || chart.Title.empty()) return false;
  // Measured in the bold type it is drawn in.
  const halvane::platform::Font plain = canvas->font();
  halvane::platform::Font bold = plain;
  bold.bold = true;
  canvas->setFont(bold);
  const TRect box = ChartTitleBox(chart.ChartWidth, chart.TextWidth(chart.Title), chart.TextHeight(chart.Title));
  // The canvas is shared with the drawing code, so the plain font goes back before the answer is
  // given.
  canvas->setFont(plain);
  return PointInBox(x, y, box);
}

bool PlotTitleAt(TWaveChart& chart, std::int32_t x, std::int32_t y) {
  if (!chart.ShowPlotTitles) return false;
  return ForEachPagedPlot(chart, [&](TWaveCell& plot, std::int32_t) {
    if (plot.Title.empty()) return false;
    // The box also depends on whether the plot carries a cursor, so the test has to ask the same
    // question as the layout.
    const TRect box = PlotTitleBox(chart.PlotRect, chart.TextWidth(plot.Title), chart.TextHeight(plot.Title),
                                   chart.CellHasCursor(&plot));
    return PointInBox(x, y, box);
  });
}

bool XAxisAt(TWaveChart& chart, std::int32_t x, std::int32_t y) {
  // The stacked view has one X axis for all plots; in the paged view each plot has its own under
  // its layout.
  if (!chart.LimitsVisiblePlots()) return PointInBox(x, y, SharedXAxisBox(chart.CellsTop()));
  const std::int32_t labels = chart.XAxisLabelHeight();
  return ForEachPagedPlot(
      chart, [&](TWaveCell&, std::int32_t) { return PointInBox(x, y, PagedXAxisBox(chart.PlotRect, labels)); });
}

bool PlotButtonsAt(const TWaveChart& chart, std::int32_t x) {
  // Only X is tested: the column runs the full height, and ActivatePlotAt later finds the plot
  // from Y. With a single plot there is nothing to choose or reorder.
  return PagedView(chart) && x <= kPlotButtonColumn && chart.VisiblePlotCount() > 1;
}

TWaveCell* PlotEdgeAt(const TWaveChart& chart, std::int32_t x, std::int32_t y, std::int32_t& edgeY) {
  // Where the edge zones of two low plots overlap, the upper plot wins.
  for (TWaveCell* plot : CellsFromTop(chart)) {
    const std::int32_t bottom = plot->Top + plot->Height;
    if (PointInBox(x, y, PlotEdgeBox(chart.ChartWidth, bottom))) {
      edgeY = bottom;
      return plot;
    }
  }
  return nullptr;
}

TWaveCell* PlotLabelAreaAt(const TWaveChart& chart, std::int32_t x, std::int32_t y) {
  for (TWaveCell* plot : CellsFromTop(chart))
    if (PointInBox(x, y, 0, plot->Top, chart.LeftMargin, plot->Top + plot->Height)) return plot;
  return nullptr;
}

TWaveCell* PlotBodyAt(const TWaveChart& chart, std::int32_t x, std::int32_t y) {
  // With the range labels right of the plot.
  for (TWaveCell* plot : CellsFromTop(chart))
    if (PointInBox(x, y, plot->Left, plot->Top, plot->Left + plot->Width + chart.RightMargin, plot->Top + plot->Height))
      return plot;
  return nullptr;
}

// The first test that holds decides the zone, so the order settles overlaps. In the paged view the
// button column comes last because it looks at X only and would otherwise cover labels and axis
// strips lying in it.
THoverZone HoverZoneAt(TWaveChart& chart, std::int32_t x, std::int32_t y, TLabelHit& label) {
  label = {};
  if (chart.IsTable) {
    TRect row;
    return chart.TableRowAt(x, y, row) ? THoverZone::TableRow : THoverZone::Nothing;
  }
  std::int32_t edgeY = 0;
  if (chart.LimitsVisiblePlots()) {
    label = PagedLabelAt(chart, x, y);
    if (label.Wave) return THoverZone::PagedWaveLabel;
    if (CursorHandleAt(chart, x, y) >= 0) return THoverZone::CursorHandle;
    if (AxisStripAt(chart, x, y).Plot) return THoverZone::YAxisStrip;
    if (ChartTitleAt(chart, x, y)) return THoverZone::ChartTitle;
    if (PlotTitleAt(chart, x, y)) return THoverZone::PlotTitle;
    if (XAxisAt(chart, x, y)) return THoverZone::XAxisArea;
    if (PlotButtonsAt(chart, x)) return THoverZone::PlotButtonColumn;
    return THoverZone::Nothing;
  }
  label = StackedLabelAt(chart, x, y);
  // The edge is tried before the label, so a plot can still be resized where both overlap. `label`
  // is filled all the same, which lets the hint follow the wave while the zone is the edge.
  if (PlotEdgeAt(chart, x, y, edgeY)) return THoverZone::PlotBottomEdge;
  if (label.Wave) return THoverZone::AllPlotsWaveLabel;
  if (CursorHandleAt(chart, x, y) >= 0) return THoverZone::CursorHandle;
  if (ChartTitleAt(chart, x, y)) return THoverZone::ChartTitle;
  if (XAxisAt(chart, x, y)) return THoverZone::XAxisArea;
  return THoverZone::Nothing;
}

}  // namespace korvel
