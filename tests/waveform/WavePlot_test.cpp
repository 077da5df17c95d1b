// Waves, cursors and incremental drawing: recorded at one pixel per mil, or on bitmaps.

#include <QImage>
#include <limits>
#include <set>

#include "ChartDrawFixture.h"
#include "DenseChart.h"
#include "platform/Clock.h"
#include "waveform/WavePlot.h"

using namespace korvel;
using halvane::platform::Bitmap;
using halvane::platform::CanvasOp;
using halvane::platform::PenMode;
using halvane::platform::Point;
using halvane::platform::RecordedCall;

namespace {

// The fixture replaces the platform clock with one that moves when a test moves it, so whether a
// streamed point is drawn at once or held back by the throttle does not depend on how fast the
// test runs.
class WavePlot : public ChartDrawTest {
 public:
  std::int64_t now = 1000;

  void SetUp() override {
    // The lambda reads the member at each call, so adding to it takes effect without installing
    // the clock again. It holds a pointer to this fixture, which is why TearDown must remove it
    // before the fixture is destroyed.
    halvane::platform::setClockForTesting([this] { return now; });
  }
  void TearDown() override { halvane::platform::setClockForTesting({}); }

  // The calls drawn in the wave's colour with the clip of a plot's waves.
  std::vector<RecordedCall> WaveCalls(const TPlottedWave& wave, CanvasOp op) const {
    std::vector<RecordedCall> calls;
    // Pen colour is what ties a call to its wave, so two waves compared in one test need different
    // colours. Shapes drawn in that colour outside the plot, such as legend symbols, are returned
    // too and must be sorted out by the caller.
    for (const RecordedCall& call : recorder.callsOf(op))
      if (call.state.pen.color == static_cast<halvane::platform::Color>(wave.Color)) calls.push_back(call);
    return calls;
  }
  // A streamed point as the plotted wave reports it.
  void Stream(TPlottedWave& wave, double x, double y) {
    wave.AddPoint(x, 0, y, 0);
    // The wave's extents are widened before the chart is told of the point, so that they already
    // cover it when the chart works out whether its range still holds.
    wave.YMin = std::min(wave.YMin, y);
    wave.YMax = std::max(wave.YMax, y);
    chart.WavePointAdded(&wave, x);
  }
};

TEST_F(WavePlot, ColumnSummariesDrawWhatEveryPointDraws) {
  Bitmap reduced(1920, 1080), everyPoint(1920, 1080);
  PrepareChartPass(chart, reduced.canvas());
  FillDenseChart(chart, 4, 250000, chart.ChartHeight);
  DrawOn(reduced.canvas());
  chart.DrawEveryPoint = true;
  DrawOn(everyPoint.canvas());
  int differing = 0, waved = 0;
  for (int y = 0; y < 1080; ++y)
    for (int x = 0; x < 1920; ++x) {
      // The comparison adds 1 for each pixel that differs in any way, however slight the
      // difference in colour.
      differing += reduced.pixel(x, y) != everyPoint.pixel(x, y);
      waved += everyPoint.pixel(x, y) == static_cast<halvane::platform::Color>(chart.Cells[0]->FirstWave()->Color);
    }
  // Two blank pictures would agree perfectly, so the wave must first be shown to cover a good part
  // of the bitmap.
  EXPECT_GT(waved, 20000);
  // The limit is half a percent of the picture: 2073600 / 200 = 10368 pixels.
  EXPECT_LE(differing, 1920 * 1080 / 200) << differing;
  RecordProperty("DifferingPixels", differing);
}

TEST_F(WavePlot, EachRunOfADcSweepIsDrawnByItself) {
  TWaveChart sweep("DC Sweep 1", &owner);
  TSourceWave* source = sweep.AddSourceWave("V(out)", false, false, "V");
  // X runs from 0 to 5 twice, 12 points in all, and Y is X in the first run and twice X in the
  // second. The fall of X from 5 back to 0 is where one run ends and the next begins.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i <= 5; ++i) source->AddPoint(i, 0, i * (pass + 1), 0);
  auto plotted = source->CreatePlottedWave();
  plotted->Recalculate();
  ASSERT_TRUE(plotted->IsDCSweep);
  // The pointer is taken before the move below hands the wave to the chart, because the unique
  // pointer is empty afterwards.
  TPlottedWave* wave = plotted.get();
  sweep.AddWave(std::move(plotted), true, false, false);
  sweep.FitX();
  PrepareChartPass(sweep, recorder);
  sweep.Draw(0);
  const auto lines = LinesOf(WaveCalls(*wave, CanvasOp::Line));
  ASSERT_EQ(lines.size(), 10u);  // five segments a run, no retrace
  // Joining all 12 points would give 11 segments, one of them running right to left from X = 5 to
  // X = 0. Lines that all run to the right show that this one is absent.
  for (const auto& [from, to] : lines) EXPECT_LT(from.x, to.x);
}

TEST_F(WavePlot, SpectrumBarsStandOnZeroAndLeaveTheLeftEdge) {
  chart.Fourier = true;
  // The values are 1 to 5 at X = 0 to 4, so no bar has zero height and each point yields a line of
  // its own.
  TWaveCell* plot = AddOnNewPlot(Sampled("mag", 5, 0, 4, [](double x) { return x + 1; }));
  chart.FitX();
  chart.XMin = 0;  // the first bar on the plot's left edge
  Record();
  const TPlottedWave& wave = *plot->FirstWave();
  const auto bars = LinesOf(WaveCalls(wave, CanvasOp::Line));
  ASSERT_EQ(bars.size(), 5u);
  // YToPixel counts from the top of the plot, so Top is added to get a position on the canvas.
  const std::int32_t zero = plot->YToPixel(plot->Height, 0) + plot->Top;
  // The point at X = 0 maps to the edge itself, and its bar is expected 10 mils to the right of
  // it.
  EXPECT_EQ(bars.front().first, (Point{plot->Left + 10, zero}));
  for (const auto& [foot, head] : bars) EXPECT_EQ(foot.y, zero);
}

TEST_F(WavePlot, ASinglePointIsADotUnlessStreaming) {
  AddOnNewPlot(Sampled("one", 1, 0.5, 0.5, Sine));
  // One point spans no width in X, so the axis is set by hand instead of with FitX.
  chart.XMin = 0;
  chart.XDivSize = 0.125;
  Record();
  const TPlottedWave& wave = *chart.Cells[0]->FirstWave();
  const auto dots = WaveCalls(wave, CanvasOp::Ellipse);
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_EQ(dots[0].rect.width(), 8);
  // Nothing but this flag changes between the two recordings, so the dot's absence is due to
  // streaming.
  chart.Streaming = true;
  Record();
  EXPECT_TRUE(WaveCalls(wave, CanvasOp::Ellipse).empty());
}

TEST_F(WavePlot, DataPointsInsideThePlotGetCircles) {
  TWaveCell* plot = AddOnNewPlot(Sampled("d", 5, 0, 4, [](double x) { return x; }));
  chart.FitX();
  chart.XOffset = 0.5;  // the first point now lies left of the plot
  chart.ShowDataPoints = true;
  Record();
  const auto circles = WaveCalls(*plot->FirstWave(), CanvasOp::Ellipse);
  // The points lie at X = 0 to 4, and the offset of 0.5 leaves 1, 2, 3 and 4 in view. The first
  // circle therefore belongs to X = 1, and it is 40 wide with its centre on the point.
  ASSERT_EQ(circles.size(), 4u);
  const std::int32_t x = plot->Left + chart.XValueToX(plot->Width, chart.XSpan(), 1);
  EXPECT_EQ(circles[0].rect.left, x - 20);
  EXPECT_EQ(circles[0].rect.width(), 40);
}

// Values far below a fixed axis put their Y at the bottom of the integer range: the plot's
// top added to it must saturate there, not wrap round to a line running upwards, and the dot
// of a single such point keeps its size.
TEST_F(WavePlot, ValuesFarBelowAFixedAxisStayBelowIt) {
  TWaveCell* plot = AddOnNewPlot(Plotted("far", {{0, 0.5}, {1, -1e30}}));
  // AddWave puts the second wave into the active cell, so both waves share one plot and one fixed
  // axis. The count asserted below confirms it.
  chart.ActiveCell = plot;
  chart.AddWave(Plotted("dot", {{0.5, -1e30}}), false, false, false);
  ASSERT_EQ(plot->GetWaves().size(), 2u);
  chart.SetVisiblePlotCount(1);
  // An axis fitted to the data would stretch to hold -1e30, and the point would no longer lie far
  // below it.
  plot->Axes.front()->Configure(false, false, false, 0.125, 0, 1);
  plot->IsScaled = true;  // as a document's setup block leaves it
  chart.XMin = 0;
  chart.XDivSize = 0.125;
  chart.DrawEveryPoint = true;
  Record();
  const auto lines = LinesOf(WaveCalls(*plot->GetWaves()[0], CanvasOp::Line));
  ASSERT_FALSE(lines.empty());
  // A position that wrapped round would be negative and so lie above the plot. Ending below the
  // plot's bottom shows that the sum saturated.
  EXPECT_GT(lines.back().second.y, plot->PlotTop + plot->PlotHeight);
  const auto dots = WaveCalls(*plot->GetWaves()[1], CanvasOp::Ellipse);
  ASSERT_EQ(dots.size(), 1u);
  // The centre saturates at 2147483647. Adding the radius of 4 must stay there, while subtracting
  // it gives 2147483643, so the upper half of the dot survives.
  EXPECT_EQ(dots[0].rect.bottom, INT32_MAX);
  EXPECT_EQ(dots[0].rect.top, INT32_MAX - 4);
}

// A logarithmic axis zoomed into a sliver of one decade puts the next decade at the end of the
// integer range; its place beside the axis must be worked out without overflowing.
TEST_F(WavePlot, ALogAxisZoomedIntoADecadeDrawsOnlyItsOwnTicks) {
  AddOnNewPlot(Sampled("v", 5, 1, 1.0000001, [](double) { return 1; }));
  chart.XScaleMode = 1;
  chart.XMin = 1;
  chart.XMax = 1.0000001;
  chart.SetLogXScale(10);
  // After SetLogXScale the limits are logarithms, so 0 stands for X = 1.
  chart.XMin = 0;  // the axis starts at 1, the start of a decade
  chart.XDivisions = 8;
  // Eight divisions of 1e-8 make the axis 8e-8 of a decade wide. The next decade is one whole unit
  // away, which is 12.5 million axis widths to the right and far past a 32-bit position.
  chart.XDivSize = 1e-8;
  Record();
  // All recorded lines are checked, whatever they belong to, because a misplaced tick cannot be
  // told from others by its colour.
  for (const auto& [from, to] : LinesOf(recorder.calls())) {
    EXPECT_LE(std::max(from.x, to.x), chart.ChartWidth);
    EXPECT_GE(std::min(from.x, to.x), 0);
  }
}

TEST_F(WavePlot, AllNegativeLogAxisLeavesTheFirstPointOut) {
  // A transient from X = 0 on a logarithmic axis of 1 ns to 1 ms.
  TWaveCell* plot = AddOnNewPlot(Sampled("v", 7, 0, 0, [](double) { return 1; }));
  TSourceWave& source = *chart.Waves.back();
  // Points 1 to 6 get X = 1e-9 to 1e-4, while point 0 stays at X = 0, which has no logarithm.
  for (int i = 1; i < 7; ++i) source.Points[i][0] = static_cast<float>(std::pow(10.0, i - 10));
  // Writing to the source's rows does not change what the plotted wave already holds, so it has to
  // be calculated again.
  plot->FirstWave()->Recalculate();
  chart.XScaleMode = 1;
  chart.XMin = 1e-9;
  chart.XMax = 1e-3;
  chart.SetLogXScale(10);
  // The upper limit is now the logarithm of 1e-3, which is -3. The case under test needs the whole
  // axis to lie below zero.
  ASSERT_LT(chart.XMax, 0);
  chart.DrawEveryPoint = true;
  Record();
  const auto lines = LinesOf(WaveCalls(*plot->FirstWave(), CanvasOp::Line));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().first.x, plot->Left);  // from the point at 1 ns, not from X = 0
  chart.XMax = 1;  // an axis reaching 1: X = 0 is drawn where its logarithm stands in for it
  Record();
  EXPECT_EQ(LinesOf(WaveCalls(*plot->FirstWave(), CanvasOp::Line)).front().first.x,
            plot->Left + chart.XValueToX(plot->Width, chart.XSpan(), plot->FirstWave()->DisplayX(source.Points[0])));
}

TEST_F(WavePlot, WavesAreClippedToTheirPlotInEachView) {
  AddOnNewPlot(Sampled("a", 50, 0, 1, Sine));
  AddOnNewPlot(Sampled("b", 50, 0, 1, Sine));
  chart.FitX();
  // Zero leaves the chart in its stacked view, and 2 switches it to pages of two plots. The
  // stacked view comes first because the loop does not switch back.
  for (int perPage : {0, 2}) {
    if (perPage) chart.SetVisiblePlotCount(perPage);
    Record();
    // The second plot is used because its top is not the top of the first, so a clip made for the
    // wrong plot would show.
    const TWaveCell& plot = *chart.Cells[1];
    const TPlottedWave& wave = *plot.FirstWave();
    const auto lines = WaveCalls(wave, CanvasOp::Line);
    ASSERT_FALSE(lines.empty());
    // The two views keep a plot's frame in different fields: the Plot fields when paged, and Left,
    // Top, Width and Height when stacked.
    const TRect frame =
        perPage ? TRect{plot.PlotLeft, plot.PlotTop, plot.PlotLeft + plot.PlotWidth, plot.PlotTop + plot.PlotHeight}
                : TRect{plot.Left, plot.Top, plot.Left + plot.Width, plot.Top + plot.Height};
    // The clip reaches 10 below the frame but not past the chart's bottom. It is built by the
    // chart's own method, so that both sides of the comparison are rounded alike.
    const auto clip =
        chart.CreateClipRegion(frame.Left, frame.Top, frame.Right, std::min(frame.Bottom + 10, chart.ChartHeight));
    for (const RecordedCall& call : lines) {
      EXPECT_TRUE(call.state.clipped);
      EXPECT_EQ(call.state.clip, clip) << "view " << perPage;
    }
  }
}

TEST_F(WavePlot, IncrementalPiecesJoinWhereTheLastOneEnded) {
  TWaveCell* plot = AddOnNewPlot(Sampled("V(x)", 0, 0, 0, Sine));
  TPlottedWave& wave = *plot->FirstWave();
  chart.Streaming = true;
  chart.SetXRange(false, 0, 1);
  halvane::platform::RecordingCanvas buffer{{10000, 8000}, {1000, 1000}};
  PrepareChartPass(chart, buffer);
  chart.BufferCanvas = &buffer;
  chart.ScreenCanvas = [&] { return &recorder; };
  Record();
  // These first two points reach -1 and 1, so the smaller values streamed later stay inside the Y
  // range and can be added piece by piece.
  Stream(wave, 0, -1);
  now += 150;
  Stream(wave, 0.01, 1);  // the range now covers the data
  for (int piece = 0; piece < 5; ++piece) {
    // The joint is copied before streaming, because drawing the next piece moves LastDrawnPoint
    // on.
    const TMilPoint joint = wave.LastDrawnPoint;
    recorder.clear();
    buffer.clear();
    // Round 0 adds X = 0.02, 0.05 and 0.08 and then 0.11 below; round 1 starts at 0.12. X
    // therefore keeps growing and ends at 0.51, inside the range of 0 to 1.
    for (int i = 0; i < 3; ++i) Stream(wave, 0.02 + 0.1 * piece + 0.03 * i, 0.5 * Sine(0.1 * piece + 0.03 * i));
    EXPECT_TRUE(recorder.callsOf(CanvasOp::FillRect).empty()) << "piece " << piece << " repainted the plot";
    now += 150;  // the points above waited for the throttle
    // The clock has moved on, so this one point releases the three held back before it, and they
    // are drawn as a single piece.
    Stream(wave, 0.11 + 0.1 * piece, 0.2);
    const auto lines = LinesOf(WaveCalls(wave, CanvasOp::Line));
    ASSERT_FALSE(lines.empty()) << piece;
    EXPECT_EQ(lines.front().first, (Point{joint.X, joint.Y})) << piece;
    // FirstUndrawn names the last point itself, not the index after it. After round 0 there are 2
    // + 4 = 6 points, and it is 5.
    EXPECT_EQ(wave.FirstUndrawn, wave.Points.Count() - 1);
    // The back buffer got the same piece first.
    EXPECT_EQ(LinesOf(buffer.callsOf(CanvasOp::Line)).back(), LinesOf(recorder.callsOf(CanvasOp::Line)).back());
  }
  // A piece starts at the stored end of the last one, not at its first point redrawn.
  wave.LastDrawnPoint = {1234, 567};
  recorder.clear();
  now += 150;
  // No streamed point maps to the position planted above, so a piece that starts there must have
  // taken its start from LastDrawnPoint.
  Stream(wave, 0.9, 0.1);
  EXPECT_EQ(LinesOf(WaveCalls(wave, CanvasOp::Line)).front().first, (Point{1234, 567}));
}

// The symbols along each wave of a stacked plot, as drawn in its colour inside the plot.
std::set<std::vector<std::pair<int, int>>> SymbolsOf(const std::vector<RecordedCall>& polygons, const TWaveCell& plot) {
  // A set ignores the order of drawing and counts a symbol once even if two pieces both draw it,
  // so streamed and full drawings can be compared directly.
  std::set<std::vector<std::pair<int, int>>> symbols;
  for (const RecordedCall& call : polygons) {
    if (call.points.front().x < plot.Left) continue;  // the legend's
    std::vector<std::pair<int, int>> outline;
    for (const Point& p : call.points) outline.emplace_back(p.x, p.y);
    symbols.insert(outline);
  }
  return symbols;
}

TEST_F(WavePlot, StreamedPiecesDrawTheWaveSymbolsOfAFullRedraw) {
  TWaveCell* plot = AddOnNewPlot(Sampled("V(a)", 0, 0, 0, Sine));
  chart.ActiveCell = plot;
  chart.AddWave(Sampled("V(b)", 0, 0, 0, Sine), false, false, false);
  TPlottedWave& first = *plot->GetWaves()[0];
  TPlottedWave& second = *plot->GetWaves()[1];
  chart.ShowWaveSymbols = true;
  chart.Streaming = true;
  chart.SetXRange(false, 0, 1);
  chart.ScreenCanvas = [&] { return &recorder; };
  Record();
  // Each wave first reaches -1 and 1, so that the values of half that size below do not force a
  // repaint.
  for (TPlottedWave* wave : {&first, &second}) {
    Stream(*wave, 0, -1);
    now += 150;
    Stream(*wave, 0.01, 1);  // the range now covers the data
  }
  recorder.clear();
  // The last X is 0.01 + 0.0245 * 40 = 0.99, still inside the range of 0 to 1.
  for (int i = 1; i <= 40; ++i) {
    now += 150;
    Stream(first, 0.01 + 0.0245 * i, 0.5 * Sine(0.1 * i));
    Stream(second, 0.01 + 0.0245 * i, -0.5 * Sine(0.1 * i));
  }
  // A repaint would draw the symbols as a full redraw does, and the comparison below would then
  // say nothing about pieces.
  ASSERT_TRUE(recorder.callsOf(CanvasOp::FillRect).empty()) << "streaming repainted the plot";
  const auto streamedFirst = SymbolsOf(WaveCalls(first, CanvasOp::Polygon), *plot);
  const auto streamedSecond = SymbolsOf(WaveCalls(second, CanvasOp::Polygon), *plot);
  // Recording again replaces the streamed calls, so their symbols have to be collected before
  // this.
  Record();
  const auto redrawnFirst = SymbolsOf(WaveCalls(first, CanvasOp::Polygon), *plot);
  // Without a least number, two empty sets would count as equal.
  EXPECT_GE(redrawnFirst.size(), 6u);
  EXPECT_EQ(streamedFirst, redrawnFirst);
  EXPECT_EQ(streamedSecond, SymbolsOf(WaveCalls(second, CanvasOp::Polygon), *plot));
}

TEST_F(WavePlot, StreamingBeyondTheRangeRepaintsThePlot) {
  TWaveCell* plot = AddOnNewPlot(Sampled("V(x)", 0, 0, 0, Sine));
  TPlottedWave& wave = *plot->FirstWave();
  chart.Streaming = true;
  chart.SetXRange(false, 0, 1);
  chart.ScreenCanvas = [&] { return &recorder; };
  Record();
  Stream(wave, 0, -1);
  now += 150;
  Stream(wave, 0.1, 1);
  recorder.clear();
  now += 150;
  // The range so far covers -1 to 1, so 5 cannot be shown by adding a piece.
  Stream(wave, 0.2, 5);
  EXPECT_FALSE(recorder.callsOf(CanvasOp::FillRect).empty());
  EXPECT_GE(plot->YMax, 5);

  // The paged view refits the axis once a point leaves its range widened by a tenth.
  chart.SetVisiblePlotCount(1);
  // The paged view is drawn once before its axis is asked for its range, and those calls are then
  // cleared so that their fills do not count as a repaint.
  Record();
  double low, high;
  plot->Axes[0]->GetRange(low, high);
  recorder.clear();
  now += 150;
  // On an axis from -1 to 6, for example, a tenth of the range is 0.7. This point would be 6.3,
  // only 0.3 beyond the top, so no repaint follows; the next would be 9, which is 3 beyond.
  Stream(wave, 0.3, high * 1.05);
  EXPECT_TRUE(recorder.callsOf(CanvasOp::FillRect).empty());
  now += 150;
  Stream(wave, 0.4, high * 1.5);
  EXPECT_FALSE(recorder.callsOf(CanvasOp::FillRect).empty());
}

TEST_F(WavePlot, RangeScanOfAPlainWaveMatchesTheTransformedOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto plain = Sampled("p", 0, 0, 0, Sine);
  // A NaN is passed over in its own coordinate: the row at X = 2 has no Y, and the first row gives
  // nothing. The largest Y, 1e39, is more than a single can hold.
  for (auto [x, y] : {std::pair{nan, nan}, {1.0, 3.0}, {2.0, nan}, {-4.0, 1e39}, {5.0, -2.0}})
    plain->AddPoint(x, 0, y, 0);
  double xMin, xMax, yMin, yMax;
  plain->GetExtents(xMin, xMax, yMin, yMax);
  EXPECT_EQ(xMin, -4);
  EXPECT_EQ(xMax, 5);
  EXPECT_EQ(yMin, -2);
  EXPECT_EQ(yMax, double(3.4e38f));  // the stored float narrowed as the transform narrows it
  auto empty = Sampled("e", 0, 0, 0, Sine);
  empty->GetExtents(xMin, xMax, yMin, yMax);
  // An empty wave reports a minimum above its maximum, so callers must not take these values for a
  // real range.
  EXPECT_EQ(xMin, 1e20);
  EXPECT_EQ(yMax, -1e20);
}

// The cases are filled in by position, with each maximum before its minimum, in the order
// RangeExceeded takes them.
struct TRangeCase {
  double plotMax, plotMin, waveMax, waveMin;
  bool exceeded;
};

TEST(WavePlotRange, RangeExceededAllowsATenthOfAPercent) {
  // The allowance must widen the range whatever the sign of the limit. A maximum of -1 reaches up
  // to about -0.999, so -0.9995 passes, whereas multiplying -1 by 1.001 would give -1.001 and
  // reject it. With limits of zero there is no allowance, and equal values still pass.
  const TRangeCase cases[] = {
      {1, 0, 1.0005, 0, false},   {1, 0, 1.002, 0, true},   {-1, -2, -0.9995, -2, false},
      {-1, -2, -0.998, -2, true}, {2, 1, 2, 0.9995, false}, {2, 1, 2, 0.998, true},
      {1, -1, 1, -1.0005, false}, {1, -1, 1, -1.002, true}, {0, 0, 0, 0, false},
  };
  for (const TRangeCase& c : cases)
    EXPECT_EQ(TWaveChart::RangeExceeded(c.plotMax, c.plotMin, c.waveMax, c.waveMin), c.exceeded)
        << c.plotMax << " " << c.plotMin << " " << c.waveMax << " " << c.waveMin;
}

class CursorDrawing : public WavePlot {
 public:
  // This points into the chart's first cell and is good until the cells are cleared; MakeChart
  // sets it anew.
  TPlottedWave* wave = nullptr;

  void MakeChart(int perPage) {
    AddOnNewPlot(Sampled("V(a)", 101, 0, 1, Sine));
    wave = chart.Cells[0]->FirstWave();
    chart.FitX();
    if (perPage) chart.SetVisiblePlotCount(perPage);
    // Cursor a stands at X = 0.25 with Y = 1, and b at X = 0.75 with Y = -1. The pixel position
    // XPos is worked out when the chart is drawn.
    chart.CursorA = {0, 0, 0.25, 1, 'a', wave, false};
    chart.CursorB = {0, 0, 0.75, -1, 'b', wave, true};
  }
};

TEST_F(CursorDrawing, DrawingTheCursorsTwiceRestoresThePicture) {
  for (int perPage : {0, 1}) {
    MakeChart(perPage);
    Bitmap bitmap(960, 720);
    DrawOn(bitmap.canvas());
    // A deep copy is needed, because the bitmap is drawn on again while this picture has to stay
    // as it is.
    const QImage before = bitmap.image().copy();
    chart.DrawCursors();
    // XOR drawing toggles the pixels. One call must change the picture, or the equality after the
    // second would hold even if nothing were drawn.
    EXPECT_NE(bitmap.image(), before);
    chart.DrawCursors();
    EXPECT_EQ(bitmap.image(), before) << "view " << perPage;
    // The next round reads its wave from Cells[0], which must be the plot it adds itself.
    chart.ClearCells();
  }
}

TEST_F(CursorDrawing, HandleLetterAndLinesOfTheStackedView) {
  MakeChart(0);
  Record();
  const TWaveCell& plot = *chart.Cells[0];
  const std::int32_t x = plot.Left + chart.XValueToX(plot.Width, chart.XSpan(), 0.25);
  const std::int32_t tip = chart.CellsTop() - 165;
  const auto& calls = recorder.calls();
  // The handle is an open V above the plot: this is its left side, and the next line is its right
  // side, which ends on the tip.
  EXPECT_TRUE(HasLine(calls, {x - 10, tip - 10}, {x - 52, tip - 51}));
  EXPECT_TRUE(HasLine(calls, {x + 52, tip - 51}, {x, tip}));
  // Letter a from (x - 20, tip - 60).
  EXPECT_TRUE(HasLine(calls, {x - 10, tip - 60}, {x + 20, tip - 60}));
  EXPECT_TRUE(HasLine(calls, {x - 20, tip - 70}, {x - 20, tip - 90}));
  // The vertical dashes run from the tip down.
  EXPECT_TRUE(HasLine(calls, {x, tip}, {x, tip + 30}));
  const std::int32_t y = plot.Top + plot.YToPixel(plot.Height, 1);
  EXPECT_TRUE(HasLine(calls, {plot.Left, y}, {plot.Left + 30, y}));
  // Letter b of the second cursor.
  const std::int32_t xb = plot.Left + chart.XValueToX(plot.Width, chart.XSpan(), 0.75);
  EXPECT_TRUE(HasLine(calls, {xb - 20, tip - 60}, {xb - 20, tip - 140}));
  for (const RecordedCall& call : calls)
    if (call.op == CanvasOp::Line && call.points[0] == Point{x - 10, tip - 10}) {
      EXPECT_EQ(call.state.pen.mode, PenMode::Xor);
      // XOR with the background turns this pen into the wave's own colour there. A wave of
      // 0x0000FF on 0xFFFFFF gives a pen of 0xFFFF00, and 0xFFFFFF ^ 0xFFFF00 is 0x0000FF again.
      EXPECT_EQ(call.state.pen.color, static_cast<halvane::platform::Color>(wave->Color ^ chart.BackgroundColor));
    }
}

TEST_F(CursorDrawing, PrintedAndMetafileCursorsAreDrawnPlainlyInTheWaveColour) {
  MakeChart(0);
  for (bool printing : {true, false}) {
    // Exactly one of the two flags is set in each round, so each must lead to plain drawing by
    // itself.
    chart.Printing = printing;
    chart.MetafileOutput = !printing;
    chart.SetPrintMapping(8000, 10000, 0, 0);
    Record();
    const TWaveCell& plot = *chart.Cells[0];
    // Positions are read again after each recording, since the print mapping and the flags may
    // change the layout.
    const std::int32_t x = plot.Left + chart.XValueToX(plot.Width, chart.XSpan(), 0.25);
    const std::int32_t tip = chart.CellsTop() - 165;
    int handles = 0;
    for (const RecordedCall& call : recorder.calls())
      if (call.op == CanvasOp::Line && call.points[0] == Point{x - 10, tip - 10}) {
        ++handles;
        EXPECT_EQ(call.state.pen.mode, PenMode::Copy);
        EXPECT_EQ(call.state.pen.color, static_cast<halvane::platform::Color>(wave->Color));
      }
    // The loop above would pass if no line matched, so the handle is also counted: it must be
    // there, and be drawn just once.
    EXPECT_EQ(handles, 1) << (printing ? "printing" : "metafile");
  }
}

TEST_F(CursorDrawing, PagedCursorStandsAboveItsPlot) {
  MakeChart(1);
  Record();
  const TWaveCell& plot = *chart.Cells[0];
  // XPos counts from the left edge of the plot, not of the chart.
  const std::int32_t x = plot.PlotLeft + chart.CursorA.XPos;
  EXPECT_EQ(chart.CursorA.XPos, chart.XValueToX(plot.PlotWidth, chart.XSpan(), 0.25));
  // These offsets are the stacked handle's with its tip 10 above the plot: PlotTop - 10 - 10 and
  // PlotTop - 10 - 51.
  EXPECT_TRUE(HasLine(recorder.calls(), {x - 10, plot.PlotTop - 20}, {x - 52, plot.PlotTop - 61}));
  // The plot makes room for the cursor above it.
  EXPECT_EQ(plot.PlotTop, chart.PagedPlotsTop() + 165);
}

TEST_F(WavePlot, SymbolsAlongWavesAreStaggeredByLegendRow) {
  // All nine waves are flat at zero, so their symbols can differ in place along the plot only by
  // the stagger.
  TWaveCell* plot = AddOnNewPlot(Sampled("w0", 11, 0, 1, [](double) { return 0; }));
  chart.ActiveCell = plot;
  for (int i = 1; i < 9; ++i)
    chart.AddWave(Sampled("w" + std::to_string(i), 11, 0, 1, [](double) { return 0; }), false, false, false);
  chart.FitX();
  chart.ShowWaveSymbols = true;
  plot->Height = 3000;
  Record();
  // The leftmost symbol of each wave along the plot (legend symbols stand left of it).
  const auto firstSymbolX = [&](int row) {
    std::int32_t leftmost = INT32_MAX;
    const TPlottedWave& wave = *plot->GetWaves()[row];
    for (const RecordedCall& call : WaveCalls(wave, CanvasOp::Polygon)) {
      std::int32_t x = INT32_MAX;
      for (const Point& p : call.points) x = std::min(x, p.x);
      // A symbol centred on the plot's left edge reaches past it, so the limit lies 42 to the
      // left. It keeps such a symbol and still shuts out the legend's.
      if (x >= plot->Left - 42) leftmost = std::min(leftmost, x);
    }
    return leftmost;
  };
  // The stagger repeats after eight rows, so rows 0 and 8 start alike, while row 7 starts furthest
  // left of the rows compared, centred on the plot's edge.
  EXPECT_EQ(firstSymbolX(0), firstSymbolX(8));
  EXPECT_LT(firstSymbolX(7), firstSymbolX(0));
  EXPECT_EQ(firstSymbolX(7), plot->Left - 32);  // the upright T reaches 32 mils left of its centre
}

TEST_F(WavePlot, PlotPointerFollowsTheDragAndIsErased) {
  AddOnNewPlot(Sampled("a", 11, 0, 1, Sine));
  AddOnNewPlot(Sampled("b", 11, 0, 1, Sine));
  chart.FitX();
  chart.SetVisiblePlotCount(2);
  Record();
  recorder.clear();
  // Two plots share the height below the top of the paged area, so one slot down is the boundary
  // between them.
  const std::int32_t slot = (chart.ChartHeight - chart.PagedPlotsTop()) / 2;
  chart.TrackCellPointer(chart.PagedPlotsTop() + slot);  // the gap between the two plots
  EXPECT_EQ(chart.PointerPosition, 1);
  auto arrows = recorder.callsOf(CanvasOp::Polygon);
  ASSERT_EQ(arrows.size(), 1u);
  const std::int32_t height = chart.ChartHeight - chart.PagedPlotsTop() - 100;
  EXPECT_EQ(arrows[0].points[0], (Point{152, height / 2 + chart.PagedPlotsTop()}));
  EXPECT_EQ(arrows[0].state.brush.color, static_cast<halvane::platform::Color>(chart.ForegroundColor));
  chart.TrackCellPointer(chart.PagedPlotsTop() + slot + 10);  // same place: nothing drawn
  EXPECT_EQ(recorder.callsOf(CanvasOp::Polygon).size(), 1u);
  chart.TrackCellPointer(-1);
  arrows = recorder.callsOf(CanvasOp::Polygon);
  // Erasing is a second arrow in the background colour, so the recorder, which was not cleared,
  // now holds both.
  ASSERT_EQ(arrows.size(), 2u);
  EXPECT_EQ(arrows[1].state.brush.color, static_cast<halvane::platform::Color>(chart.BackgroundColor));
  EXPECT_EQ(chart.PointerPosition, -1);
}

TEST_F(WavePlot, DashesOfThirtyWithTheLastRunningToTheEnd) {
  // This test draws without a full recording, so the canvas and the chart's height are set by
  // hand.
  chart.SetCanvas(&recorder);
  chart.ChartHeight = 8000;
  chart.DrawDashedVLine(130, 0, 500);
  const auto lines = LinesOf(recorder.calls());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::make_pair(Point{500, 0}, Point{500, 30}));
  EXPECT_EQ(lines[1], std::make_pair(Point{500, 60}, Point{500, 90}));
  // Dashes start every 60 and are 30 long. The third would run from 120 to 150 but is cut off at
  // the line's end, 130.
  EXPECT_EQ(lines[2], std::make_pair(Point{500, 120}, Point{500, 130}));
  recorder.clear();
  chart.DrawDashedHLine(0, 100, 50, 60, 200);  // above the plot: nothing
  EXPECT_TRUE(recorder.calls().empty());
}

}  // namespace
