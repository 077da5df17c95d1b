// The zone under the pointer, for points on and beside the boxes of a chart drawn on the
// recording canvas.

#include <gtest/gtest.h>

#include "tests/waveform/ChartDrawFixture.h"
#include "viewer/Editor1HitTests.h"
#include "waveform/ChartGeometry.h"

using namespace korvel;

namespace {

// One probe: a point and the zone expected there. The text appears in the failure message to tell
// which probe went wrong.
struct TPointCase {
  const char* what;
  std::int32_t x, y;
  THoverZone zone;
};

// Halves the width rather than adding the two edges, and rounds down: a box from 10 to 15 gives
// 12. Boxes include their right and bottom edges, which is why the tests probe Right and Right + 1
// as the last hit and the first miss.
std::int32_t MiddleX(const TRect& box) { return box.Left + (box.Right - box.Left) / 2; }
std::int32_t MiddleY(const TRect& box) { return box.Top + (box.Bottom - box.Top) / 2; }

class ChartHitTest : public ChartDrawTest {
 public:
  // The chart title's box, measured in bold as it is drawn.
  TRect TitleBox() {
    const halvane::platform::Font plain = recorder.font();
    halvane::platform::Font bold = plain;
    bold.bold = true;
    recorder.setFont(bold);
    const TRect box = ChartTitleBox(chart.ChartWidth, recorder.textWidth("Results"), recorder.textHeight("Results"));
    // The recorder keeps its font between calls, so without this later measurements on it would be
    // made in bold.
    recorder.setFont(plain);
    return box;
  }
  void ExpectZones(std::initializer_list<TPointCase> cases) {
    // Goes on after a failed probe, so one run shows every zone that is off. Each probe gets a
    // fresh label result, which is not checked here.
    for (const TPointCase& c : cases) {
      TLabelHit label;
      EXPECT_EQ(HoverZoneAt(chart, c.x, c.y, label), c.zone) << c.what << " at " << c.x << ", " << c.y;
    }
  }
};

TEST_F(ChartHitTest, ZonesOfTheStackedView) {
  // The argument picks the view: 0 here for the stacked plots, 2 in the next test for the paged
  // ones.
  TwoTitledPlotsWithACursor(0);
  const TWaveCell& first = *chart.Cells[0];
  const TWaveCell& second = *chart.Cells[1];
  const std::int32_t right = StackedWaveLabelsRight(chart);
  const TRect label = StackedWaveLabelBox(first.Top, 1, right);
  const TRect other = StackedWaveLabelBox(second.Top, 0, right);
  const TRect edge = PlotEdgeBox(chart.ChartWidth, first.Top + first.Height);
  const TRect band = SharedXAxisBox(chart.CellsTop());
  // The cursor's XPos counts from the left side of the plot, so the plot's Left is added. The
  // handle lies at the top of the shared X axis band and wins over it there; just below the handle
  // the same x belongs to the axis.
  const TRect handle = CursorGrabBox(first.Left + chart.CursorA.XPos, band.Top);
  const TRect title = TitleBox();
  const std::int32_t bodyX = first.Left + first.Width / 2;
  // Many probes come in pairs, one on the last position of a box and one just beyond it. Two of
  // them show that a zone has no sideways limit: the bottom edge answers at x = 0, and the X axis
  // even 500 to the right of the chart.
  ExpectZones({
      {"label", MiddleX(label), MiddleY(label), THoverZone::AllPlotsWaveLabel},
      {"label's corner", label.Right, label.Bottom, THoverZone::AllPlotsWaveLabel},
      {"between label rows", MiddleX(label), label.Bottom + 1, THoverZone::Nothing},
      {"right of the labels", label.Right + 1, MiddleY(label), THoverZone::Nothing},
      {"second plot's label", label.Left, MiddleY(other), THoverZone::AllPlotsWaveLabel},
      {"bottom edge", bodyX, MiddleY(edge), THoverZone::PlotBottomEdge},
      {"bottom edge's reach", 0, edge.Top, THoverZone::PlotBottomEdge},
      {"above the edge's reach", bodyX, edge.Top - 1, THoverZone::Nothing},
      {"cursor handle", MiddleX(handle), MiddleY(handle), THoverZone::CursorHandle},
      {"handle's right reach", handle.Right, handle.Top, THoverZone::CursorHandle},
      {"right of the handle", handle.Right + 1, MiddleY(handle), THoverZone::Nothing},
      {"above the handle", MiddleX(handle), handle.Top - 1, THoverZone::Nothing},
      {"below the handle: the X axis", MiddleX(handle), handle.Bottom + 1, THoverZone::XAxisArea},
      {"chart title's bold right end", title.Right, title.Bottom, THoverZone::ChartTitle},
      {"right of the title", title.Right + 1, MiddleY(title), THoverZone::Nothing},
      {"X axis at any x", chart.ChartWidth + 500, band.Bottom, THoverZone::XAxisArea},
      {"plot body", bodyX, first.Top + first.Height / 2, THoverZone::Nothing},
  });
}

TEST_F(ChartHitTest, ZonesOfThePagedView) {
  TwoTitledPlotsWithACursor(2);
  // Gives the first plot a second Y axis, so there are two strips to tell apart. The chart has to
  // be recorded again before the boxes are worked out, because the extra axis changes the layout.
  chart.Cells[0]->AddAxis();
  Record();
  const TRect first = PagedArea(0);
  const TRect label = PagedWaveLabelBox(first, 1, PagedWaveLabelWidth(chart));
  // This handle is placed from the top of the plot itself and ends just above it: first.Top - 1
  // still grabs the cursor, while first.Top is already plot body.
  const TRect handle = CursorGrabBox(first.Left + chart.CursorA.XPos, first.Top);
  const std::int32_t band = YAxisBand(chart);
  const TRect inner = YAxisStripBox(first, band, 0, 2), outer = YAxisStripBox(first, band, 1, 2);
  const TRect axis = PagedXAxisBox(first, chart.XAxisLabelHeight());
  const TRect title = TitleBox();
  const TRect second = PagedArea(1);
  const TRect plotTitle = PlotTitleBox(second, chart.TextWidth("Second"), chart.TextHeight("Second"), false);
  const std::int32_t middle = MiddleY(first);
  ExpectZones({
      {"second label", MiddleX(label), MiddleY(label), THoverZone::PagedWaveLabel},
      {"label row's bottom", label.Left, label.Bottom, THoverZone::PagedWaveLabel},
      {"below the last label", MiddleX(label), label.Bottom + 1, THoverZone::Nothing},
      {"cursor handle", MiddleX(handle), MiddleY(handle), THoverZone::CursorHandle},
      {"the mil above the plot", handle.Left, first.Top - 1, THoverZone::CursorHandle},
      {"the plot's top line", MiddleX(handle), first.Top, THoverZone::Nothing},
      {"inner axis strip over the ticks", inner.Right, middle, THoverZone::YAxisStrip},
      {"outer axis strip", MiddleX(outer), middle, THoverZone::YAxisStrip},
      {"left of the axis bands", outer.Left - 1, middle, THoverZone::PlotButtonColumn},
      {"chart title", MiddleX(title), MiddleY(title), THoverZone::ChartTitle},
      {"plot title", plotTitle.Right, plotTitle.Top, THoverZone::PlotTitle},
      {"above the plot title", MiddleX(plotTitle), plotTitle.Top - 1, THoverZone::Nothing},
      {"X axis", MiddleX(axis), axis.Bottom, THoverZone::XAxisArea},
      {"above the X axis ticks", MiddleX(axis), axis.Top - 1, THoverZone::Nothing},
      {"plot body", MiddleX(first), middle, THoverZone::Nothing},
  });
  // The strips name their axes, the one nearest the plot first.
  EXPECT_EQ(AxisStripAt(chart, inner.Right, middle).Axis, 0);
  // The strips meet without a gap: inner.Left still belongs to axis 0, and one step further left
  // is axis 1.
  EXPECT_EQ(AxisStripAt(chart, inner.Left, middle).Axis, 0);
  EXPECT_EQ(AxisStripAt(chart, inner.Left - 1, middle).Axis, 1);
}

TEST_F(ChartHitTest, ZonesOfTheTableView) {
  chart.IsTable = true;
  for (const char* name : {"V(a)", "V(b)"}) chart.AddWave(Sampled(name, 1, 0, 0, Sine), false, false, false);
  // Records only after both waves are added, so that the row box below is taken from the finished
  // table. With two waves, row 1 is the last, and a point under it hits nothing.
  Record();
  const TRect row = TableRowBox(chart.TableTop(), 1, chart.TableRight);
  ExpectZones({
      {"second row", MiddleX(row), MiddleY(row), THoverZone::TableRow},
      {"left of the names", kTableNameX - 1, MiddleY(row), THoverZone::Nothing},
      {"below the last row", MiddleX(row), row.Bottom + 1, THoverZone::Nothing},
  });
}

}  // namespace
