/*
 * Exercises a whole chart through its public calls: paging through plots, adding, colouring and
 * numbering waves, fitting and converting the X axis, moving plots and table rows, and computing Y
 * ranges. The tests share the fixture's chart and its helpers, where Plot and WaveOf look things
 * up by current index, so their results shift when plots move or go. Much of the checking concerns
 * the plain pointers a chart keeps, such as the top and active plot, the active wave and the
 * cursors' waves, which have to follow each change to the plots and waves they point at.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ChartFixture.h"
#include "platform/RecordingCanvas.h"

using namespace korvel;

namespace {

using Chart = ChartTest;

TEST_F(Chart, StartsWithTheDocumentDefaults) {
  EXPECT_EQ(chart.ChartName, "Transient");
  EXPECT_EQ(chart.BackgroundColor, DocumentDefaults.BackgroundColor);
  EXPECT_EQ(chart.GridColor, DocumentDefaults.GridColor);
  EXPECT_EQ(chart.XDivisions, 8);
  EXPECT_EQ(chart.XScaleLogBase, 10);
  // The last streamed X starts far below ordinary data instead of at 0, which could be a real X
  // value.
  EXPECT_EQ(chart.LastStreamedX, -1e20);
  EXPECT_EQ(chart.CursorA.Letter, 'a');
  EXPECT_EQ(chart.CursorB.Letter, 'b');
  EXPECT_EQ(chart.PointerPosition, -1);
  EXPECT_TRUE(chart.AutoXMin && chart.AutoXMax && chart.AutoXDiv && chart.ShowTitle);
  // These scales are read while no canvas is set; both are then 1.
  EXPECT_EQ(chart.ScaleX(), 1.0);
  EXPECT_EQ(chart.ScaleY(), 1.0);
  EXPECT_EQ(chart.Canvas(), nullptr);
}

// One paging request and the top plot expected from it; ten plots exist in each case.
struct PageCase {
  std::int32_t active;  // index of the active plot, -1 for the plot of the active wave below
  std::int32_t activeWavePlot;
  std::int32_t perPage;
  std::int32_t top;
};

TEST_F(Chart, PagingShowsAFullPageHoldingTheActivePlot) {
  const PageCase cases[] = {
      {9, -1, 2, 8},  {2, -1, 2, 2},  {5, -1, 4, 5}, {9, -1, 4, 6},
      {0, -1, 1, 0},  {3, -1, 20, 0}, {-1, 7, 2, 7},  // the active wave chooses the plot
      {-1, -1, 3, 0},                                 // nothing active: the first plot
  };
  // The top plot is the active one unless that would leave the page short. With ten plots and two
  // per page, active plot 9 gives 10 - 2 = 8 and active plot 2 stays at 2; a page of 20 holds all
  // the plots and starts at 0. Each round returns to the unpaged view before it makes new plots,
  // so no case inherits the previous top plot.
  for (const PageCase& c : cases) {
    chart.ClearCells();
    chart.PlotsPerPage = 0;
    MakePlots(10);
    chart.ActiveCell = c.active >= 0 ? Plot(c.active) : nullptr;
    chart.ActiveWave = c.activeWavePlot >= 0 ? WaveOf(c.activeWavePlot) : nullptr;
    chart.SetVisiblePlotCount(c.perPage);
    EXPECT_EQ(chart.TopCellIndex(), c.top) << c.active << " " << c.perPage;
    EXPECT_EQ(chart.VisibleCell(0), Plot(c.top));
  }
}

// A count of -1 turns paging off, which also drops the active plot and the page position.
TEST_F(Chart, ShowingAllPlotsAgainStartsAtTheFirst) {
  MakePlots(4);
  chart.SetVisiblePlotCount(2);
  chart.ActivePagePosition = 1;
  chart.TopCell = Plot(2);
  chart.ActiveWave = WaveOf(3);
  chart.SetVisiblePlotCount(-1);
  EXPECT_EQ(chart.TopCell, Plot(0));
  EXPECT_EQ(chart.ActiveCell, nullptr);
  EXPECT_EQ(chart.ActivePagePosition, -1);
  EXPECT_FALSE(chart.LimitsVisiblePlots());
  std::int32_t lo, hi, pos;
  // With four plots and three per page the top can be 0 or 1, so the scroll range ends at 1. The
  // active wave is in plot 3, which is only on the page when the top is 1.
  chart.SetVisiblePlotCount(3);
  chart.GetScrollRange(lo, hi, pos);
  EXPECT_EQ(hi, 1);
  EXPECT_EQ(pos, 1);  // the page ends at the last plot and holds the active wave's plot
  // Position 2 on a page starting at plot 1 is plot 3. The second call returns false because that
  // position is already selected.
  EXPECT_TRUE(chart.SelectPagePosition(2));
  EXPECT_EQ(chart.ActiveCell, Plot(3));
  EXPECT_FALSE(chart.SelectPagePosition(2));
  chart.TopCell = Plot(1);
  // Plot 3 is 3 - 1 = 2 places down the page; plot 0 lies above it and has no position.
  EXPECT_EQ(chart.VisiblePosition(3), 2);
  EXPECT_EQ(chart.VisiblePosition(0), -1);
}

TEST_F(Chart, AddWaveKeepsTheActivePlotOnThePage) {
  MakePlots(5);
  chart.SetVisiblePlotCount(2);
  // Active plot below the page: the page moves down to it.
  chart.TopCell = Plot(0);
  // The page moves just far enough to end at the active plot: 4 - 2 + 1 = 3.
  chart.ActiveCell = Plot(4);
  EXPECT_EQ(chart.AddWave(Plotted("A"), false, false, false), Plot(4));
  EXPECT_EQ(chart.TopCellIndex(), 3);
  // Active plot above the page: it starts the page.
  chart.ActiveCell = Plot(1);
  chart.AddWave(Plotted("B"), false, false, false);
  EXPECT_EQ(chart.TopCellIndex(), 1);
  // A new plot goes at the end and becomes the active one.
  TWaveCell* added = chart.AddWave(Plotted("C"), true, false, false);
  // The new plot is number 5 of six, so a full page of two that shows it starts at 4.
  EXPECT_EQ(added, chart.Cells.back().get());
  EXPECT_EQ(chart.ActiveCell, added);
  EXPECT_EQ(chart.TopCellIndex(), 4);
}

// With no active plot the wave goes to the plot that holds the active wave, here on a new axis.
// The view is not paged, so the top plot stays the first.
TEST_F(Chart, AddWaveToTheStackedViewUsesTheActiveWavesPlot) {
  MakePlots(3);
  chart.ActiveCell = nullptr;
  chart.ActiveWave = WaveOf(1);
  EXPECT_EQ(chart.AddWave(Plotted("A"), false, true, false), Plot(1));
  EXPECT_EQ(Plot(1)->Axes.size(), 2u);
  EXPECT_EQ(chart.TopCell, Plot(0));
}

TEST_F(Chart, NewWavesTakeAFreePaletteColourOrTheLastOneTried) {
  auto first = Plotted("A");
  chart.AddWave(std::move(first), true, false, false);
  EXPECT_EQ(WaveOf(0)->Color, PaletteColor(0, chart.BackgroundColor));
  auto kept = Plotted("B");
  // The last argument of AddWave decides whether the wave keeps the colour it came with; wave A
  // passed false and got a palette colour.
  kept->Color = 0x123456;
  chart.AddWave(std::move(kept), true, false, true);
  EXPECT_EQ(WaveOf(1)->Color, 0x123456);

  // Every colour the search can reach is taken.
  for (int i = 0; i < 10; ++i) {
    // Two waves exist already and ten more are added, so the next one is number 12 and its search
    // begins at palette entry 12. Entries 12 to 21 are occupied here, one by each of the ten
    // waves.
    auto w = Plotted("C" + std::to_string(i));
    w->Color = PaletteColor(12 + i, chart.BackgroundColor);
    chart.AddWave(std::move(w), false, false, true);
  }
  ASSERT_EQ(chart.PlottedWaveCount(), 12);
  auto last = Plotted("D");
  // The wave arrives with a colour that is in use and without the request to keep it, so the
  // search runs, finds nothing free and settles on the last entry tried, 12 + 9 = 21.
  last->Color = WaveOf(0)->Color;  // in use
  chart.AddWave(std::move(last), false, false, false);
  EXPECT_EQ(chart.Cells.back()->GetWaves().back()->Color, PaletteColor(12 + 9, chart.BackgroundColor));
}

// Q is added last but gets number 1, because numbering finishes all axes of plot 0 before it goes
// on to plot 1. Saved setups refer to waves by these numbers, so a change of order would attach
// them to other waves.
TEST_F(Chart, WaveNumbersRunPlotByPlotAndAxisByAxis) {
  MakePlots(2);
  chart.ActiveCell = Plot(0);
  chart.AddWave(Plotted("Q"), false, true, false);  // second axis of plot 0
  const std::vector<std::string> order{"P0", "Q", "P1"};
  for (std::int32_t id = 0; id < 3; ++id) {
    ASSERT_NE(chart.WaveById(id), nullptr);
    EXPECT_EQ(chart.WaveById(id)->Name, order[id]);
    EXPECT_EQ(chart.WaveId(chart.WaveById(id)), id);
  }
  EXPECT_EQ(chart.WaveById(3), nullptr);
  EXPECT_EQ(chart.WaveById(-1), nullptr);
  auto stray = Plotted("S");
  // A wave outside the chart gets the number of waves, 3, which WaveById turns into null, so the
  // pair stays consistent.
  EXPECT_EQ(chart.WaveId(stray.get()), 3);
  chart.ReassignColors();
  EXPECT_EQ(chart.WaveById(2)->Color, PaletteColor(2, chart.BackgroundColor));
  chart.CursorB.Wave = chart.WaveById(1);
  EXPECT_TRUE(chart.CellHasCursor(Plot(0)));
  EXPECT_FALSE(chart.CellHasCursor(Plot(1)));
  EXPECT_FALSE(chart.ActiveCellHasMostAxes(false));
  EXPECT_TRUE(chart.ActiveCellHasMostAxes(true));
}

TEST_F(Chart, HintsReachTheWavesShowingTheSourceAndRestoredSetupsAreNotRescaled) {
  TWaveCell* plot = chart.AddWave(Plotted("V1", {{0, 0}, {1, 4}}), true, false, false);
  chart.ActiveCell = plot;
  chart.AddWave(std::make_unique<TPlottedWave>(&chart, "V1*2", "V1*2", -1, false, false, nullptr), false, false, false);
  // The hint reaches the wave that shows V1 itself. V1*2 is computed from the same source but
  // keeps an empty hint.
  chart.SetWaveHint(0, "output node");
  EXPECT_EQ(plot->GetWaves()[0]->Hint, "output node");
  EXPECT_EQ(plot->GetWaves()[1]->Hint, "");
  EXPECT_EQ(chart.Waves[0]->GetYUnitStr(), "V");

  TCellAxis& axis = *plot->Axes[0];
  // 7 is a marker that automatic scaling would replace, so it shows whether AutoScaleCells touched
  // the axis. It survives only while SetupsRestored is set.
  axis.DivSize = 7;
  chart.SetupsRestored = true;
  chart.AutoScaleCells();
  EXPECT_EQ(axis.DivSize, 7);
  chart.SetupsRestored = false;
  chart.AutoScaleCells();
  EXPECT_NE(axis.DivSize, 7);
}

// ---- X axis ----------------------------------------------------------------------------------

struct LogCase {
  // The range in real X values, then the exponents and the number of divisions expected after the
  // switch to a logarithmic scale.
  double xMin, xMax;
  double logMin, logMax;
  std::int32_t divisions;
};

TEST_F(Chart, LogScaleSnapsToWholeDecades) {
  const LogCase cases[] = {
      {1e-3, 1e6, -3, 6, 9}, {20, 50, 1, 2, 1}, {100, 100, 1, 3, 2}, {0, -5, 0, 2, 2},  // no logarithm: both read as 1
      {1e6, 1e-3, 0, 1, 1},                                                             // reversed and no wave to help
  };
  // Limits are turned into exponents and widened to whole decades, one division each. For 20 to 50
  // the logarithms are about 1.3 and 1.7, giving 1 to 2 and one division; 1e-3 to 1e6 gives -3 to
  // 6 and nine. Equal limits are spread apart, since a range of zero could not be divided.
  for (const LogCase& c : cases) {
    chart.XMin = c.xMin;
    chart.XMax = c.xMax;
    chart.SetLogXScale(10);
    EXPECT_EQ(chart.XMin, c.logMin) << c.xMin << " " << c.xMax;
    EXPECT_EQ(chart.XMax, c.logMax) << c.xMin << " " << c.xMax;
    EXPECT_EQ(chart.XDivisions, c.divisions);
    EXPECT_EQ(chart.XDivSize, 1);
  }
  // A reversed range takes its start from a source wave's second point.
  chart.AddSourceWave("F", false, false, "");
  // The second point, 1e-4, supplies the start -4, while the end still comes from XMax, 1e-3, as
  // -3.
  for (double x : {1e-5, 1e-4, 1e-3}) chart.Waves.back()->AddPoint(x, 0, 1, 0);
  chart.XMin = 1e6;
  chart.XMax = 1e-3;
  chart.SetLogXScale(0);  // 0 keeps the base
  EXPECT_EQ(chart.XScaleLogBase, 10);
  EXPECT_EQ(chart.XMin, -4);
  EXPECT_EQ(chart.XMax, -3);
}

TEST_F(Chart, ApplyXScaleConvertsCursorsBetweenModes) {
  chart.AddWave(Plotted("V", {{1, 1}, {1000, 2}}), true, false, false);
  chart.CursorA.Wave = WaveOf(0);
  chart.CursorA.XVal = 100;
  chart.CursorB.XVal = 100;  // off: not converted
  // In logarithmic mode a cursor holds the exponent, so X = 100 becomes 2, and going back to
  // linear raises 10 to it again. The limits are passed as real values in both modes; XMin is then
  // stored as -3.
  chart.ApplyXScale(9, 1, 1e-3, 1e6, 10);
  EXPECT_NEAR(chart.CursorA.XVal, 2, 1e-12);
  EXPECT_EQ(chart.CursorB.XVal, 100);
  EXPECT_EQ(chart.XScaleMode, 1);
  EXPECT_EQ(chart.XMin, -3);
  chart.ApplyXScale(10, 0, 0, 1, 10);
  EXPECT_NEAR(chart.CursorA.XVal, 100, 1e-9);
  EXPECT_DOUBLE_EQ(chart.XDivSize, 0.1);
  // No divisions is one division, not a division by zero.
  chart.ApplyXScale(0, 0, 0, 5, 10);
  EXPECT_EQ(chart.XDivisions, 1);
  EXPECT_EQ(chart.XDivSize, 5);
}

TEST_F(Chart, XFitFollowsTheDataOrTheAnnouncedRange) {
  // No data: the range 1 to 2.
  TXFit fit = chart.ComputeXFit();
  EXPECT_DOUBLE_EQ(fit.XMin, 1);
  EXPECT_DOUBLE_EQ(fit.XMax, 2);
  EXPECT_EQ(fit.Divisions, 10);

  // Data ending at 0.95 is rounded out to 1, in ten steps of 0.1.
  chart.AddWave(Plotted("V", {{0, 0}, {0.5, 1}, {0.95, 2}}), true, false, false);
  // A fit has an offset of 0, so 3 does not match it. FitXRange takes over the range and leaves
  // the offset alone, which is why the match only comes with FitX.
  chart.XOffset = 3;
  fit = chart.ComputeXFit();
  EXPECT_DOUBLE_EQ(fit.XMin, 0);
  EXPECT_DOUBLE_EQ(fit.XMax, 1);
  EXPECT_DOUBLE_EQ(fit.DivSize, 0.1);
  EXPECT_EQ(fit.Offset, 0);
  EXPECT_FALSE(chart.XMatchesFit());
  chart.FitXRange();
  EXPECT_EQ(chart.XOffset, 3);
  EXPECT_FALSE(chart.XMatchesFit());
  chart.FitX();
  EXPECT_TRUE(chart.XMatchesFit());

  // The limits are given in reverse and stored in order. From here on the announced end 2e-3
  // decides the fit, although the data runs to 0.95.
  chart.SetXRange(false, 2e-3, 0);
  EXPECT_EQ(chart.DataXMin, 0);
  EXPECT_EQ(chart.DataXMax, 2e-3);
  EXPECT_DOUBLE_EQ(chart.XMax, 2e-3);
  fit = chart.ComputeXFit();
  EXPECT_DOUBLE_EQ(fit.XMax, 2e-3);
  chart.SetXRange(true, 5, 7);
  EXPECT_EQ(chart.XMin, 5);
  EXPECT_EQ(chart.XMax, 7);
}

TEST_F(Chart, LogXFitAlwaysGivesARange) {
  chart.XScaleMode = 1;
  // Decades from the second point: the first of a sweep may sit at 0.
  chart.AddWave(Plotted("H", {{0, 1}, {1e-3, 1}, {1, 1}, {1e6, 1}}), true, false, false);
  // X = 0 has no logarithm, so the start is taken from 1e-3, which gives -3; the end 1e6 gives 6,
  // and 6 - (-3) makes nine divisions.
  TXFit fit = chart.ComputeXFit();
  EXPECT_EQ(fit.XMin, -3);
  EXPECT_EQ(fit.XMax, 6);
  EXPECT_EQ(fit.Divisions, 9);
  EXPECT_EQ(fit.DivSize, 1);

  // Points only at X = 0 give no position on a logarithmic axis.
  chart.ClearCells();
  // The source waves are cleared along with the plots, so that the points of H cannot provide a
  // range for this second half.
  chart.Waves.clear();
  chart.AddWave(Plotted("Z", {{0, 1}, {0, 2}}), true, false, false);
  fit = chart.ComputeXFit();
  EXPECT_EQ(fit.XMin, 0);
  EXPECT_EQ(fit.XMax, 1);
  EXPECT_EQ(fit.Divisions, 1);
}

// ---- Moving plots and table rows --------------------------------------------------------------

struct MoveCase {
  // position counts from the top of the page, not from the first plot. gap n is the space in front
  // of slot n, so gap 4 is the end of a page of four.
  std::int32_t top, position, gap;
  bool moved;
  const char* order;
};

TEST_F(Chart, DraggingAPagedPlotMovesItToTheGap) {
  const MoveCase cases[] = {
      {0, 0, 1, false, "P0P1P2P3P4P5"}, {0, 0, 2, true, "P1P0P2P3P4P5"},  {0, 1, 3, true, "P0P2P1P3P4P5"},
      {0, 2, 0, true, "P2P0P1P3P4P5"},  {0, 3, 4, false, "P0P1P2P3P4P5"}, {0, 1, 1, false, "P0P1P2P3P4P5"},
      {1, 0, 3, true, "P0P2P3P1P4P5"},
  };
  // A gap directly before or after the dragged plot leaves the order alone, as with position 0 and
  // gap 1. With top 1, position 0 is P1 and gap 3 lies before P4, so P1 ends up behind P3.
  for (const MoveCase& c : cases) {
    chart.ClearCells();
    MakePlots(6);
    chart.SetVisiblePlotCount(4);
    chart.ChartHeight = 210 + 4 * 1000;  // four slots of 1000 mils under an empty title
    chart.TopCell = Plot(c.top);
    chart.ActivePagePosition = c.position;
    // This is half a slot above the gap's own edge, the smallest y that still counts as that gap:
    // for gap 2 it is 1710, which is 1.5 slots below the page top at 210.
    const std::int32_t y = 210 + c.gap * 1000 - 500;
    EXPECT_EQ(chart.MovePagedCell(y), c.moved) << c.position << "->" << c.gap;
    EXPECT_EQ(Order(), c.order) << c.position << "->" << c.gap;
    // Looked up after the move: the page keeps its first index even when another plot now stands
    // there.
    EXPECT_EQ(chart.TopCell, Plot(c.top));
  }
  chart.ChartHeight = 100;  // shorter than the page top: no slots
  chart.ActivePagePosition = 0;
  EXPECT_FALSE(chart.MovePagedCell(3000));
}

TEST_F(Chart, TableRowsMoveByTheirRowHeight) {
  chart.IsTable = true;
  // A table has no plots, so AddWave has none to return.
  for (const char* name : {"A", "B", "C", "D"}) EXPECT_EQ(chart.AddWave(Plotted(name), false, false, false), nullptr);
  ASSERT_EQ(chart.TableRowCount(), 4);
  const auto names = [&] {
    std::string s;
    for (const auto& w : chart.TableWaves) s += w->Name;
    return s;
  };
  // The point lies 430 below the first row, and 430 / 210 rounds down to row 2, where A ends up.
  // Points above the rows mean the first place, points far below them the last.
  chart.MoveTableWave(chart.TableWaves[0].get(), 105 + 2 * 210 + 10);  // title empty: rows from 105
  EXPECT_EQ(names(), "BCAD");
  chart.MoveTableWave(chart.TableWaves[3].get(), 50);
  EXPECT_EQ(names(), "DBCA");
  chart.MoveTableWave(chart.TableWaves[0].get(), 100000);
  EXPECT_EQ(names(), "BCAD");
}

// ---- Clean-up ---------------------------------------------------------------------------------

struct FreeCase {
  // Used as the test's name, so it may hold only letters, digits and underscores.
  const char* what;
  std::function<void(ChartTest&)> free;
  // True where the call takes plot 0 away, so that the top has to pass to the plot that is left.
  bool topGoes;
};

class ChartCleanUp : public ChartTest, public ::testing::WithParamInterface<FreeCase> {};

// The active wave and both cursors point into plot 0, which is also the top and active plot.
TEST_P(ChartCleanUp, NoReferenceOutlivesWhatIsFreed) {
  MakePlots(2);
  chart.ActiveCell = Plot(0);
  chart.TopCell = Plot(0);
  chart.ActiveWave = WaveOf(0);
  chart.CursorA.Wave = WaveOf(0);
  chart.CursorB.Wave = WaveOf(0);
  // Fetched before the call, because plot 1 has another index once plot 0 is gone.
  TWaveCell* kept = Plot(1);
  GetParam().free(*this);
  EXPECT_EQ(chart.ActiveWave, nullptr);
  EXPECT_EQ(chart.CursorA.Wave, nullptr);
  EXPECT_EQ(chart.CursorB.Wave, nullptr);
  // These two may be null, but one that is set must belong to a plot the chart still holds.
  // ClearCells leaves no plot at all, hence the check for an empty list before the top is
  // compared.
  for (TWaveCell* cell : {chart.TopCell, chart.ActiveCell}) {
    if (!cell) continue;
    EXPECT_GE(chart.IndexOfCell(cell), 0) << "dangling plot";
  }
  if (GetParam().topGoes && !chart.Cells.empty()) {
    EXPECT_EQ(chart.TopCell, kept);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Chart, ChartCleanUp,
    ::testing::Values(FreeCase{"RemoveWave", [](ChartTest& t) { t.chart.RemoveWave(t.WaveOf(0), false, true); }, false},
                      FreeCase{"DeleteSelectedAxis", [](ChartTest& t) { t.Plot(0)->DeleteSelectedAxis(); }, false},
                      FreeCase{"DeleteCell", [](ChartTest& t) { t.chart.DeleteCell(t.Plot(0)); }, true},
                      FreeCase{"ClearCells", [](ChartTest& t) { t.chart.ClearCells(); }, true},
                      FreeCase{"StartSetupSection", [](ChartTest& t) { t.chart.StartSetupSection(); }, true},
                      FreeCase{"RemoveWavesUsing",
                               [](ChartTest& t) { t.chart.RemoveWavesUsing(t.chart.FindWave("P0")); }, true}),
    [](const auto& info) { return std::string(info.param.what); });

// The wave object itself moves and its pointer stays valid, yet the cursor is detached just as it
// is when a wave is freed.
TEST_F(Chart, MovingAWaveDetachesCursorsButKeepsTheWave) {
  MakePlots(2);
  TPlottedWave* wave = WaveOf(0);
  chart.CursorA.Wave = wave;
  chart.MoveWave(wave, Plot(1));
  EXPECT_EQ(chart.CursorA.Wave, nullptr);
  EXPECT_EQ(chart.FindCellOfWave(wave), Plot(1));
}

TEST_F(Chart, ClearingTableRowsDropsTheActiveRow) {
  chart.IsTable = true;
  chart.AddWave(Plotted("A"), false, false, false);
  chart.ActiveWave = chart.TableWaves[0].get();
  chart.ClearTableWaves();
  EXPECT_EQ(chart.ActiveWave, nullptr);
  EXPECT_EQ(chart.TableRowCount(), 0);
}

// ---- Y range -----------------------------------------------------------------------------------

TEST_F(Chart, PlotYRangeIsNiceAndSitsInsideThePlot) {
  chart.AddWave(Plotted("V", {{0, 0.05}, {1, 0.97}}), true, false, false);
  TWaveCell& plot = *Plot(0);
  plot.ComputeYRange();
  EXPECT_DOUBLE_EQ(plot.GetYMin(), 0);
  EXPECT_DOUBLE_EQ(plot.GetYMax(), 1);
  // The drawing area runs from 21 pixels below the top to 21 above the bottom, so a height of 542
  // leaves 500 for the range 0 to 1. The value 0.5 sits at 21 + 250 = 271.
  EXPECT_EQ(plot.YToPixel(542, 1), 21);
  EXPECT_EQ(plot.YToPixel(542, 0), 521);
  EXPECT_EQ(plot.YToPixel(542, 0.5), 271);
  EXPECT_EQ(plot.YToPixel(542, -1e30), INT32_MAX);  // saturated, not wrapped
  // Values above the range give negative distances. The distance is limited first and the margin
  // of 21 is added afterwards, which explains the sum.
  EXPECT_EQ(plot.YToPixel(542, 1e30), -2147483647 + 21);

  // A flat wave while streaming shows its one value.
  chart.Streaming = true;
  TWaveCell* flat = chart.AddWave(Plotted("F", {{0, 3}, {1, 3}}), true, false, false);
  flat->ComputeYRange();
  EXPECT_EQ(flat->YMin, 3);
  EXPECT_EQ(flat->YMax, 3);
  EXPECT_EQ(flat->YToPixel(542, 3), 21);  // a span of 0 counts as 1
}

TEST_F(Chart, LabelWidthsAreMeasuredAndCapped) {
  halvane::platform::RecordingCanvas canvas;
  chart.SetCanvas(&canvas);
  TWaveCell* plot = chart.AddWave(Plotted("VOUT"), true, false, false);
  chart.ActiveCell = plot;
  // The canvas has to be set before any text can be measured. The 300-letter name would be far
  // wider, so the result is the cap of 1250; without a cap one long name could take up the plot's
  // width.
  chart.AddWave(Plotted(std::string(300, 'n')), false, false, false);
  EXPECT_EQ(plot->MaxNameWidth(), 1250);
  EXPECT_EQ(plot->MaxUnitWidth(), 5);  // "V"
}

}  // namespace
