// Where the chart's views put their parts, recorded at one pixel per mil.

#include "ChartDrawFixture.h"

using namespace korvel;
using halvane::platform::CanvasOp;
using halvane::platform::Point;

namespace {

class ChartLayout : public ChartDrawTest {
 public:
  // 8 points are 8/72 inch, which is 111.1 pixels at 1000 pixels per inch.
  static constexpr std::int32_t kLine = 111;  // recorded height of a text at 8 points

  void TwoPlots() {
    AddOnNewPlot(Sampled("V(a)", 11, 0, 1, Sine));
    AddOnNewPlot(Sampled("V(b)", 11, 0, 1, Sine));
    chart.FitX();
  }
  // Vertical lines of the recording from y1 to y2.
  int VerticalLines(std::int32_t y1, std::int32_t y2) const {
    int n = 0;
    // Both ends must match exactly and run downwards, so full-height grid lines and short ticks
    // from the same top are counted separately.
    for (const auto& [a, b] : LinesOf(recorder.calls())) n += a.x == b.x && a.y == y1 && b.y == y2;
    return n;
  }
};

// One view with the vertical position expected for its first item. A plotsPerPage of 0 means
// stacked plots, unless isTable selects the table.
struct TTopCase {
  std::int32_t plotsPerPage;
  bool isTable;
  const char* title;
  std::int32_t top;
};

class ChartTops : public ChartLayout, public ::testing::WithParamInterface<TTopCase> {};

TEST_P(ChartTops, FirstPlotSlotAndRowMoveDownByTheTitleHeightPlusSixty) {
  const TTopCase& c = GetParam();
  // The table flag is set before the wave is added, and the page count only after the plots exist.
  chart.IsTable = c.isTable;
  chart.SetTitle(c.title);
  if (c.isTable)
    chart.AddWave(Sampled("V(a)", 1, 0, 0, Sine), false, false, false);
  else
    TwoPlots();
  if (c.plotsPerPage > 0) chart.SetVisiblePlotCount(c.plotsPerPage);
  Record();
  // Each view is measured by its own quantity: the first name's y in a table, the plot area's top
  // on a page, the cell's top when stacked.
  if (c.isTable)
    EXPECT_EQ(Texts("V(a)").at(0).points[0].y, c.top);
  else if (c.plotsPerPage > 0)
    EXPECT_EQ(chart.Cells[0]->PlotTop, c.top);
  else
    EXPECT_EQ(chart.Cells[0]->Top, c.top);
}

// A title moves everything down by 111 + 60 = 171, so the stacked top goes from 365 to 536, the
// paged one from 210 to 381 and the table's from 105 to 276.
constexpr std::int32_t kTitled = ChartLayout::kLine + 60;
INSTANTIATE_TEST_SUITE_P(Views, ChartTops,
                         ::testing::Values(TTopCase{0, false, "", 365}, TTopCase{0, false, "Results", 365 + kTitled},
                                           TTopCase{2, false, "", 210}, TTopCase{2, false, "Results", 210 + kTitled},
                                           TTopCase{0, true, "", 105}, TTopCase{0, true, "Results", 105 + kTitled}));

TEST_F(ChartLayout, PagedLeftMarginHoldsABandPerAxisAndTheButtonColumn) {
  TwoPlots();
  TWaveCell* plot = chart.Cells[0].get();
  // Waves added without a new plot go to the active one; the second flag gives each its own axis,
  // which makes three axes with V, A and W.
  chart.ActiveCell = plot;
  chart.AddWave(Sampled("I(a)", 11, 0, 1, Sine, "A"), false, true, false);
  chart.AddWave(Sampled("P(a)", 11, 0, 1, Sine, "W"), false, true, false);
  ASSERT_EQ(plot->Axes.size(), 3u);
  chart.SetVisiblePlotCount(2);
  Record();
  // A band holds the widest label, 200 mils of spacing and one line of text. On screen, 150 mils
  // for the buttons are added to the three bands.
  const std::int32_t band = chart.YLabelWidth() + 200 + kLine;
  EXPECT_EQ(plot->PlotLeft, 3 * band + 150);
  // Printed pages have no buttons, so the margin shrinks to the bands alone.
  chart.Printing = true;
  chart.LayoutPagedCell(0, 0);
  EXPECT_EQ(chart.LeftMargin, 3 * band);
}

TEST_F(ChartLayout, PagedSlotsMakeRoomForCursorAndTitle) {
  TwoPlots();
  chart.SetVisiblePlotCount(2);
  chart.Cells[1]->SetTitle("Second");
  // Only the second plot carries the cursor and a title, so only its plot area is pushed down
  // within its slot.
  chart.CursorA.Wave = chart.Cells[1]->FirstWave();
  Record();
  // The two slots share what is left after 210 mils above, 200 between and 100 below. For a chart
  // height of 8000 a slot is 3745 high, the second starts at 4155 and its plot area at 4155 + 165
  // + 171 = 4491.
  const std::int32_t slot = (chart.ChartHeight - 210 - 200 - 100) / 2;
  const TWaveCell& second = *chart.Cells[1];
  EXPECT_EQ(second.PlotTop, 210 + slot + 200 + 165 + kLine + 60);
  const std::int32_t labels = kLine + 60;  // "1p" plus gap; no X caption
  // Whole-number division keeps the eight divisions equal and leaves the remainder unused: with a
  // slot of 3745, 3238 / 8 gives 404 and a plot height of 3232.
  const std::int32_t divHeight = (slot - 165 - kLine - 60 - labels) / 8;
  EXPECT_EQ(second.PlotHeight, 8 * divHeight);
  // The title's top lies on the top of the slot.
  EXPECT_EQ(Texts("Second").at(0).points[0].y, 210 + slot + 200);
  // Y labels stand 60 mils left of the axis, centred on their heights.
  const auto label = Texts("1.000 ");
  ASSERT_EQ(label.size(), 4u);  // per plot: the X axis end, then the Y maximum
  EXPECT_EQ(label[1].points[0].x + recorder.textWidth("1.000 "), chart.Cells[0]->PlotLeft - 60);
  EXPECT_EQ(label[1].points[0].y, chart.Cells[0]->PlotTop - kLine / 2);
}

TEST_F(ChartLayout, LogAxisGridsDecadesAndTicksMultiplesOverSeveralDecades) {
  AddOnNewPlot(Sampled("mag", 11, 0, 1, Sine));
  chart.XScaleMode = 1;
  chart.XMin = 1;
  chart.XMax = 1e4;
  chart.SetLogXScale(10);
  Record();
  const std::int32_t top = chart.CellsTop();
  // Decades, and the edges of the plot area.
  EXPECT_EQ(VerticalLines(top, chart.ChartHeight), 5 + 2);
  // The 80 mil ticks stand at the five decades and at the multiples 2 to 9 within each of the four
  // decades, 37 in all.
  EXPECT_EQ(VerticalLines(top, top + 80), 5 + 4 * 8);

  // Within one decade every multiple is a grid line, and labels between decades appear.
  chart.XMin = 0;
  chart.XMax = 1;
  chart.XDivisions = 1;
  chart.XDivSize = 1;
  Record();
  EXPECT_EQ(VerticalLines(top, chart.ChartHeight), 10 + 2);
  for (const char* label : {"1.000 ", "2.000 ", "5.000 ", "10.00 "}) EXPECT_EQ(Texts(label).size(), 1u) << label;
}

// Without an X unit the linear caption is the bare label, while the logarithmic one still carries
// the unit's parentheses.
TEST_F(ChartLayout, PagedCaptionsOfChartsWithoutXUnit) {
  TwoPlots();
  chart.SetVisiblePlotCount(1);
  chart.XLabel = "Frequency";
  Record();
  EXPECT_FALSE(Texts("Frequency").empty());
  chart.XScaleMode = 1;
  chart.XMin = 1;
  chart.XMax = 100;
  chart.SetLogXScale(10);
  Record();
  EXPECT_FALSE(Texts("Frequency ()").empty());
}

TEST_F(ChartLayout, TableRowsAndTheRowUnderThePointer) {
  chart.IsTable = true;
  for (const char* name : {"V(a)", "V(b)", "V(c)"}) chart.AddWave(Sampled(name, 1, 0, 0, Sine), false, false, false);
  chart.ActiveWave = chart.TableWaves[1].get();
  Record();
  const char* names[] = {"V(a)", "V(b)", "V(c)"};
  for (int i = 0; i < 3; ++i) {
    const auto name = Texts(names[i]);
    ASSERT_EQ(name.size(), 1u);
    // Rows are 210 mils apart from 105 down, so the second starts at 315, where its value is also
    // looked for at x 1555.
    EXPECT_EQ(name[0].points[0], (Point{105, 105 + 210 * i}));
    EXPECT_EQ(name[0].state.font.bold, i == 1);
  }
  const auto values = recorder.callsOf(CanvasOp::TextOut);
  EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](const auto& c) { return c.points[0] == Point{1555, 315}; }));
  TRect row;
  // Names start at x 105, so 104 misses the table. The row's box reaches 2 mils beyond it at the
  // left, top and right, and y 735 lies below the third row.
  EXPECT_EQ(chart.TableRowAt(104, 320, row), nullptr);
  EXPECT_EQ(chart.TableRowAt(105, 320, row), chart.TableWaves[1].get());
  EXPECT_EQ(row, (TRect{103, 313, chart.TableRight + 2, 525}));
  EXPECT_EQ(chart.TableRowAt(105, 105 + 3 * 210, row), nullptr);

  // No row is started that would not end inside the drawing area.
  for (int i = 0; i < 60; ++i) chart.AddWave(Sampled("W" + std::to_string(i), 1, 0, 0, Sine), false, false, false);
  Record();
  std::int32_t lowest = 0;
  for (const auto& call : recorder.callsOf(CanvasOp::TextOut)) lowest = std::max(lowest, call.points[0].y);
  // The last row must end inside the chart and the next one would not. For a height of 8000 the
  // last starts at 7665 and ends at 7875, while another would end at 8085.
  EXPECT_LE(lowest + 420, chart.ChartHeight + 210);
  EXPECT_GT(lowest + 420, chart.ChartHeight);
}

// A name wider than its column is shortened so that it ends short of the values, bold or not.
TEST_F(ChartLayout, ALongTableNameEndsBeforeTheValueColumn) {
  chart.IsTable = true;
  const std::string name = "V(" + std::string(80, 'n') + ")";
  for (int i = 0; i < 2; ++i) chart.AddWave(Sampled(name, 1, 0, 0, Sine), false, false, false);
  chart.ActiveWave = chart.TableWaves[1].get();
  Record();
  int names = 0;
  for (const auto& call : recorder.callsOf(CanvasOp::TextOut)) {
    // Names are told from the other texts by their x of 105; both must be found, the active one in
    // bold.
    if (call.points[0].x != 105) continue;
    ++names;
    EXPECT_EQ(call.text.substr(0, 10), name.substr(0, 10));
    // The width has to be measured in the font the text was drawn with, since bold text can be
    // wider.
    recorder.setFont(call.state.font);
    EXPECT_LT(105 + recorder.textExtent(call.text).cx, 1555) << call.text;
  }
  EXPECT_EQ(names, 2);
}

TEST_F(ChartLayout, StackedLegendRowsAndRangeLabels) {
  TWaveCell* plot = AddOnNewPlot(Sampled("w0", 11, 0, 1, Sine));
  chart.ActiveCell = plot;
  for (int i = 1; i < 4; ++i) chart.AddWave(Sampled("w" + std::to_string(i), 11, 0, 1, Sine), false, false, false);
  chart.FitX();
  Record();
  for (int r = 0; r < 4; ++r) {
    const auto legend = Texts("w" + std::to_string(r));
    // Rows must start 135 mils above the plot's bottom: 42 + 160 r <= 520 - 135.
    if (r < 3) {
      ASSERT_EQ(legend.size(), 1u) << r;
      EXPECT_EQ(legend[0].points[0], (Point{100, plot->Top + 42 + 160 * r}));
    } else {
      EXPECT_TRUE(legend.empty());
    }
  }
  // The label of the range's upper end stands 20 mils right of the plot, next to a 50 mil tick
  // that ends at the plot's right edge.
  const auto high = Texts("1.000 V");
  ASSERT_EQ(high.size(), 1u);
  EXPECT_EQ(high[0].points[0], (Point{plot->Left + plot->Width + 20, plot->Top + 20}));
  EXPECT_TRUE(HasLine(recorder.calls(), {plot->Left + plot->Width - 50, plot->Top + 21},
                      {plot->Left + plot->Width, plot->Top + 21}));
}

TEST_F(ChartLayout, PrintingDrawsThePageFrameAndNeitherButtonsNorTheActiveFrame) {
  TwoPlots();
  // An active plot is needed for its frame to appear on screen; the line looked for is the frame's
  // top edge, 10 mils inside the left margin.
  chart.ActiveCell = chart.Cells[0].get();
  Record();
  EXPECT_TRUE(
      HasLine(recorder.calls(), {10, chart.Cells[0]->Top + 10}, {chart.LeftMargin - 10, chart.Cells[0]->Top + 10}));
  chart.Printing = true;
  chart.SetPrintMapping(8000, 10000, 0, 0);
  Record();
  EXPECT_FALSE(
      HasLine(recorder.calls(), {10, chart.Cells[0]->Top + 10}, {chart.LeftMargin - 10, chart.Cells[0]->Top + 10}));
  // The page frame is recognised by its bottom edge, 10 mils above the chart's end.
  EXPECT_TRUE(HasLine(recorder.calls(), {0, chart.ChartHeight - 10}, {chart.ChartWidth - 10, chart.ChartHeight - 10}));

  // In the paged view the buttons' arrows are the polygons, so none may appear until printing is
  // switched off again.
  chart.SetVisiblePlotCount(2);
  Record();
  EXPECT_TRUE(recorder.callsOf(CanvasOp::Polygon).empty());
  chart.Printing = false;
  Record();
  EXPECT_EQ(recorder.callsOf(CanvasOp::Polygon).size(), 2u);  // one arrow per button
}

TEST_F(ChartLayout, ClipRegionsFollowTheScreenOrThePrintMapping) {
  halvane::platform::RecordingCanvas screen{{960, 720}, {96, 96}};
  chart.SetCanvas(&screen);
  // The size is set by hand to get round scale factors: printing maps 10000 mils of width to 5000
  // and 7500 of height to 6000.
  chart.ChartWidth = 10000;
  chart.ChartHeight = 7500;
  using halvane::platform::Rect;
  // On screen mils become pixels at 96 per inch, so 1000 gives 96 and 2500 gives 240.
  EXPECT_EQ(chart.CreateClipRegion(1000, 500, 2000, 2500).rects, (std::vector<Rect>{{96, 48, 192, 240}}));
  chart.Printing = true;
  chart.SetPrintMapping(6000, 5000, 30, 40);  // page height, page width, offsets
  // Horizontally 1000 becomes 1000 * 5000 / 10000 + 30 = 530, and vertically 500 becomes 500 *
  // 6000 / 7500 + 40 = 440.
  EXPECT_EQ(chart.CreateClipRegion(1000, 500, 2000, 2500).rects, (std::vector<Rect>{{530, 440, 1030, 2040}}));
}

TEST_F(ChartLayout, PlotButtonsShareTheColumnLeftOfThePage) {
  TwoPlots();
  AddOnNewPlot(Sampled("V(c)", 11, 0, 1, Sine));
  chart.SetVisiblePlotCount(3);
  chart.ActiveCell = chart.Cells[1].get();
  Record();
  std::vector<halvane::platform::Rect> buttons;
  for (const auto& call : recorder.callsOf(CanvasOp::FillRect))
    if (call.rect.left == 0 && call.rect.right == 15) buttons.push_back(call.rect);
  ASSERT_EQ(buttons.size(), 3u);
  // The first button also takes the space above the plots and the last one the space below. For a
  // height of 8000 each is 2563, and the buttons meet at 2773 and 5336 and end at 7999.
  const std::int32_t top = 210, gap = 100, each = (chart.ChartHeight - top - gap) / 3;
  EXPECT_EQ(buttons[0], (halvane::platform::Rect{0, 0, 15, each + top}));
  EXPECT_EQ(buttons[1], (halvane::platform::Rect{0, each + top, 15, 2 * each + top}));
  EXPECT_EQ(buttons[2], (halvane::platform::Rect{0, 2 * each + top, 15, 3 * each + top + gap}));
  // Only the active plot's button shows its arrow in black.
  const auto arrows = recorder.callsOf(CanvasOp::Polygon);
  ASSERT_EQ(arrows.size(), 3u);
  EXPECT_EQ(arrows[1].state.brush.color, halvane::platform::rgb(0, 0, 0));
  EXPECT_NE(arrows[0].state.brush.color, halvane::platform::rgb(0, 0, 0));
}

// Choosing another plot of the page presses its button at once; a position off the page is
// refused and changes nothing.
TEST_F(ChartLayout, SelectingAPagePositionRedrawsTheButtonsAndRefusesPositionsOffThePage) {
  TwoPlots();
  AddOnNewPlot(Sampled("V(c)", 11, 0, 1, Sine));
  AddOnNewPlot(Sampled("V(d)", 11, 0, 1, Sine));
  chart.SetVisiblePlotCount(3);
  chart.ActiveCell = chart.Cells[0].get();
  Record();
  // Clearing drops the full drawing, so the arrows found next come from the selection itself.
  recorder.clear();
  ASSERT_TRUE(chart.SelectPagePosition(2));
  EXPECT_EQ(chart.ActiveCell, chart.Cells[2].get());
  const auto arrows = recorder.callsOf(CanvasOp::Polygon);
  ASSERT_EQ(arrows.size(), 3u);
  // All three buttons are drawn again, because the one chosen before has to lose its black arrow.
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(arrows[i].state.brush.color == halvane::platform::rgb(0, 0, 0), i == 2) << i;

  recorder.clear();
  // Position 2 is on the page but already selected. Position 3 is refused although a fourth plot
  // exists, since the page shows three.
  for (std::int32_t position : {2, -1, 3, 7}) EXPECT_FALSE(chart.SelectPagePosition(position)) << position;
  EXPECT_EQ(chart.ActiveCell, chart.Cells[2].get());
  EXPECT_EQ(chart.ActivePagePosition, 2);
  EXPECT_TRUE(recorder.calls().empty());
}

TEST_F(ChartLayout, NoDivisionsDrawsNoGridAndNoFailure) {
  TwoPlots();
  chart.XDivisions = 0;
  chart.Cells[1]->Axes[0]->Divisions = 0;
  chart.Cells[1]->IsScaled = true;  // keeps the axis as read
  Record();
  EXPECT_EQ(VerticalLines(chart.CellsTop(), chart.ChartHeight), 2);  // the plot area's edges only
  chart.XDivisions = 8;
  // The margin exceeds the chart's width, and the plot width must stop at 0 instead of going
  // negative.
  chart.RightMargin = 20000;  // a window narrower than its margins
  chart.DrawAllCellsView();
  EXPECT_EQ(chart.Cells[0]->Width, 0);
  chart.SetVisiblePlotCount(2);
  Record();
  // The second plot's axis still has no divisions, and its plot area is laid out with no height.
  EXPECT_EQ(chart.Cells[1]->PlotHeight, 0);
  chart.XScaleMode = 1;
  // Powers of ten with such exponents overflow a double, and walking a billion divisions one by
  // one would stall the drawing.
  chart.XDivSize = 1e300;
  chart.XDivisions = 1000000000;
  chart.XMin = -1e300;
  Record();  // a log axis of absurd decades loops over the visible ones only
  // Getting here is the check: the drawing has ended without a crash or an endless loop.
  SUCCEED();
}

}  // namespace
