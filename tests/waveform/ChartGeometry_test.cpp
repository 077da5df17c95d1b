// The chart draws its labels, cursor handles, Y axes, titles and X-axis band where the
// geometry's boxes say, the boxes the mouse's hit tests ask about.

#include "waveform/ChartGeometry.h"
#include "ChartDrawFixture.h"

using namespace korvel;
using halvane::platform::CanvasOp;
using halvane::platform::Point;

namespace {

class ChartGeometry : public ChartDrawTest {
 public:
  Point At(const std::string& text) const { return Texts(text).at(0).points[0]; }
  // The outline of a cursor handle drawn over `box`: its corners and its tip.
  void ExpectHandleOutline(const TRect& box, std::int32_t x) const {
    const auto& calls = recorder.calls();
    EXPECT_TRUE(HasLine(calls, {box.Left, box.Bottom - 51}, {box.Left, box.Top}));
    EXPECT_TRUE(HasLine(calls, {box.Left, box.Top}, {box.Right, box.Top}));
    EXPECT_TRUE(HasLine(calls, {box.Right, box.Top}, {box.Right, box.Bottom - 51}));
    EXPECT_TRUE(HasLine(calls, {box.Right, box.Bottom - 51}, {x, box.Bottom}));
  }
};

TEST_F(ChartGeometry, StackedLabelsHandleAndXAxisBandAreDrawnInTheirBoxes) {
  TwoTitledPlotsWithACursor(0);
  const TWaveCell& first = *chart.Cells[0];
  const TWaveCell& second = *chart.Cells[1];
  const std::int32_t right = StackedWaveLabelsRight(chart);
  for (const auto& [name, plot, row] : {std::tuple{"V(a)", &first, 0}, {"V(b)", &first, 1}, {"V(c)", &second, 0}}) {
    const TRect box = StackedWaveLabelBox(plot->Top, row, right);
    EXPECT_EQ(At(name), (Point{box.Left, box.Top})) << name;
    EXPECT_LE(box.Left + recorder.textWidth(name), box.Right) << name;
  }
  const TRect band = SharedXAxisBox(chart.CellsTop());
  EXPECT_TRUE(HasLine(recorder.calls(), {0, band.Top}, {chart.ChartWidth, band.Top}));
  const std::int32_t x = first.Left + chart.CursorA.XPos;
  ExpectHandleOutline(CursorHandleBox(x, band.Top), x);
  // The band's labels stand inside it.
  const std::int32_t labelY = At("0.500 ").y;
  EXPECT_GE(labelY, band.Top);
  EXPECT_LE(labelY + recorder.textHeight("0"), band.Bottom);
}

TEST_F(ChartGeometry, PagedLabelsHandleAxesAndTitlesAreDrawnInTheirBoxes) {
  TwoTitledPlotsWithACursor(2);
  chart.Cells[0]->AddAxis();
  Record();
  const TRect first = PagedArea(0);
  const std::int32_t width = PagedWaveLabelWidth(chart);
  for (const auto& [name, row] : {std::pair{"V(a)", 0}, {"V(b)", 1}}) {
    const TRect box = PagedWaveLabelBox(first, row, width);
    EXPECT_EQ(At(name), (Point{box.Left, box.Top})) << name;
    EXPECT_LE(box.Left + recorder.textWidth(name), box.Right) << name;
  }
  const std::int32_t x = first.Left + chart.CursorA.XPos;
  ExpectHandleOutline(CursorHandleBox(x, first.Top), x);
  // Each axis's strip ends where its ticks do, and begins where the next axis's ticks end.
  const std::int32_t band = YAxisBand(chart);
  for (std::int32_t axis : {0, 1}) {
    const std::int32_t at = YAxisX(first.Left, band, axis);
    const TRect strip = YAxisStripBox(first, band, axis, 2);
    EXPECT_TRUE(HasLine(recorder.calls(), {at, first.Top}, {at, first.Bottom})) << axis;
    EXPECT_TRUE(HasLine(recorder.calls(), {at, first.Top}, {strip.Right, first.Top})) << axis;
    EXPECT_GE(strip.Top, first.Top);
    EXPECT_LE(strip.Bottom, first.Bottom);
  }
  EXPECT_EQ(YAxisStripBox(first, band, 0, 2).Left, YAxisStripBox(first, band, 1, 2).Right);
  // The outermost strip takes in its whole band.
  EXPECT_EQ(YAxisStripBox(first, band, 1, 2).Left, first.Left - 2 * band);

  const TRect second = PagedArea(1);
  const TRect title = PlotTitleBox(second, recorder.textWidth("Second"), recorder.textHeight("Second"), false);
  EXPECT_EQ(At("Second"), (Point{title.Left, title.Top}));
  const TRect axis = PagedXAxisBox(second, chart.XAxisLabelHeight());
  // The axis's middle label, whose text lies in the band.
  const std::int32_t middle = (axis.Left + axis.Right) / 2, height = recorder.textHeight("0");
  int inside = 0;
  for (const auto& call : Texts("0.500 "))
    inside += PointInBox(call.points[0].x + recorder.textWidth("0.500 ") / 2, call.points[0].y, axis) &&
              PointInBox(middle, call.points[0].y + height, axis);
  EXPECT_EQ(inside, 1);
}

TEST_F(ChartGeometry, TheChartTitleIsDrawnInItsBoldBox) {
  TwoTitledPlotsWithACursor(0);
  const auto drawn = Texts("Results").at(0);
  ASSERT_TRUE(drawn.state.font.bold);
  auto font = recorder.font();
  font.bold = true;
  recorder.setFont(font);
  const TRect box = ChartTitleBox(chart.ChartWidth, recorder.textWidth("Results"), recorder.textHeight("Results"));
  EXPECT_EQ(drawn.points[0], (Point{box.Left, box.Top}));
}

}  // namespace
