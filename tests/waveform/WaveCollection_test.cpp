/*
 * Checks how a collection of plots owns its plots and waves, and how the top and active plot are
 * repaired when plots are inserted, deleted or detached. Plots own their axes and axes own their
 * waves, so removing or moving something either hands over a unique_ptr or destroys the object,
 * while the collection's plain pointers have to be moved on or cleared. The last tests cover the
 * collected compile errors and a single plot used without being added to a collection.
 */
#include <gtest/gtest.h>

#include "TestChart.h"

using namespace korvel;

namespace {

class Collection : public ::testing::Test {
 protected:
  TTestChart chart;

  // Plots P0..P(n-1), each with one wave named after it.
  void MakePlots(int n) {
    for (int i = 0; i < n; ++i) chart.AddCell(chart.PlottedWithPoints(("P" + std::to_string(i)).c_str(), {}), 0);
  }
  TWaveCell* Plot(int i) const { return chart.Cells[i].get(); }
  std::string Names() const {
    std::string names;
    // A plot without a wave shows as "-", so a plot that was emptied can be told from one that was
    // deleted.
    for (const auto& cell : chart.Cells) names += cell->FirstWave() ? cell->FirstWave()->Name : "-";
    return names;
  }
};

TEST_F(Collection, FindWaveIgnoresCaseAndComplexDataIsDetected) {
  TSourceWave* vin = chart.AddSource("VIN");
  EXPECT_EQ(chart.FindWave("vin"), vin);
  EXPECT_EQ(chart.FindWave("vout"), nullptr);
  EXPECT_FALSE(chart.HasComplexData());
  // Complex data is reported when the chart itself is marked complex or when a source wave is;
  // each is tried alone.
  chart.IsComplex = true;
  EXPECT_TRUE(chart.HasComplexData());
  chart.IsComplex = false;
  chart.AddSource("H", true);
  EXPECT_TRUE(chart.HasComplexData());
}

TEST_F(Collection, AddedPlotsStackFrom365) {
  TWaveCell* first = chart.AddCell(nullptr, 4000);
  EXPECT_EQ(first->Top, 365);
  EXPECT_EQ(first->Height, 520);
  EXPECT_EQ(first->Width, 4000);
  EXPECT_EQ(chart.TopCell, first);
  // The second plot starts where the first one ends, 365 + 520 = 885. Only the first plot becomes
  // the top; later ones leave it alone.
  EXPECT_EQ(chart.AddCell(nullptr, 0)->Top, 885);
  EXPECT_EQ(chart.TopCell, first);
}

TEST_F(Collection, InsertBeforeTheTopBecomesTheTop) {
  MakePlots(2);
  // Inserting in front of the top plot makes the new plot the top. Null in place of a plot means
  // the end of the list.
  TWaveCell* inserted = chart.InsertCell(Plot(0));
  EXPECT_EQ(chart.Cells.front().get(), inserted);
  EXPECT_EQ(chart.TopCell, inserted);
  TWaveCell* appended = chart.InsertCell(nullptr);
  EXPECT_EQ(chart.Cells.back().get(), appended);
  EXPECT_EQ(inserted->Axes.size(), 1u);
}

TEST_F(Collection, DeleteInThePagedViewKeepsAFullPage) {
  MakePlots(5);
  chart.PlotsPerPage = 2;
  chart.TopCell = Plot(3);
  chart.ActiveCell = Plot(3);
  // P4 moves down to index 3 and becomes active. Four plots remain, so a full page of two starts
  // at 4 - 2 = 2 at the latest, and the top moves back from 3.
  chart.DeleteCell(Plot(3));
  EXPECT_EQ(Names(), "P0P1P2P4");
  EXPECT_EQ(chart.ActiveCell, Plot(3));  // P4, now at index 3
  EXPECT_EQ(chart.TopCellIndex(), 2);
}

TEST_F(Collection, DeleteInTheStackedViewRepairsTopAndActive) {
  MakePlots(3);
  chart.ActiveCell = Plot(2);
  // The last plot has no successor, so the one before it becomes active. When the top plot goes,
  // its successor takes over, and after the last deletion both pointers are null.
  chart.DeleteCell(Plot(2));
  EXPECT_EQ(chart.ActiveCell, Plot(1));
  EXPECT_EQ(chart.TopCell, Plot(0));
  chart.DeleteCell(Plot(0));
  EXPECT_EQ(chart.TopCell, Plot(0));  // P1
  chart.DeleteCell(Plot(0));
  EXPECT_EQ(chart.TopCell, nullptr);
  EXPECT_EQ(chart.ActiveCell, nullptr);
  EXPECT_EQ(chart.TopCellIndex(), -1);
}

TEST_F(Collection, DetachHandsThePlotOverAndRepairsThePointers) {
  MakePlots(3);
  chart.PlotsPerPage = 1;
  chart.TopCell = Plot(2);
  chart.ActiveCell = Plot(2);
  TWaveCell* last = Plot(2);
  // The plot leaves the collection alive, owned by the caller, and the collection's own pointers
  // must no longer refer to it.
  std::unique_ptr<TWaveCell> detached = chart.DetachCell(last);
  EXPECT_EQ(detached.get(), last);
  EXPECT_EQ(chart.ActiveCell, Plot(1));  // the last one goes: the previous becomes active
  EXPECT_EQ(chart.TopCell, Plot(1));
  chart.ActiveCell = Plot(0);
  // The returned plot is not kept here, so it is destroyed at the end of this statement.
  chart.DetachCell(Plot(0));
  EXPECT_EQ(chart.ActiveCell, Plot(0));  // the next one (P1)
  chart.PlotsPerPage = 0;
  chart.DetachCell(Plot(0));
  EXPECT_EQ(chart.ActiveCell, nullptr);
  EXPECT_EQ(chart.TopCell, nullptr);
  EXPECT_EQ(chart.DetachCell(nullptr), nullptr);
}

TEST_F(Collection, LookupsByObjectAndName) {
  MakePlots(3);
  TPlottedWave* p1 = Plot(1)->FirstWave();
  EXPECT_EQ(chart.FindCellOfWave(p1), Plot(1));
  EXPECT_EQ(chart.IndexOfCellByWaveName("P2"), 2);
  // Unlike FindWave, which matches source names without regard to case, this lookup needs the
  // exact spelling.
  EXPECT_EQ(chart.IndexOfCellByWaveName("p2"), -1);  // exact case
  EXPECT_EQ(chart.FindCellByWaveName("P0"), Plot(0));
  EXPECT_EQ(chart.FindCellByWaveName("none"), nullptr);
  EXPECT_EQ(chart.PlottedWaveCount(), 3);
  EXPECT_EQ(chart.ActiveCellIndex(), -1);
  chart.ActiveCell = Plot(2);
  EXPECT_EQ(chart.ActiveCellIndex(), 2);
  // Without a top plot the active index is -1, even though an active plot is still set.
  chart.TopCell = nullptr;
  EXPECT_EQ(chart.ActiveCellIndex(), -1);
}

TEST_F(Collection, MoveWaveKeepsTheEmptiedPlot) {
  MakePlots(2);
  // The pointer is kept across both moves; the wave changes owner but not address. The plot it
  // leaves stays in place, empty.
  TPlottedWave* p0 = Plot(0)->FirstWave();
  chart.MoveWave(p0, Plot(1));
  EXPECT_EQ(chart.FindCellOfWave(p0), Plot(1));
  EXPECT_EQ(Plot(1)->WaveCount(), 2);
  EXPECT_EQ(chart.Cells.size(), 2u);
  EXPECT_EQ(Plot(0)->WaveCount(), 0);
  chart.MoveWave(p0, nullptr);  // to a new plot at the end
  EXPECT_EQ(chart.Cells.size(), 3u);
  EXPECT_EQ(chart.FindCellOfWave(p0), Plot(2));
}

TEST_F(Collection, RemoveWaveDeletesAnEmptiedPlotWhenAsked) {
  MakePlots(2);
  TPlottedWave* p0 = Plot(0)->FirstWave();
  chart.ActiveWave = p0;
  // With both flags set nothing is handed back and the emptied plot goes too. With both clear the
  // wave is returned to the caller and its plot stays without a wave.
  EXPECT_EQ(chart.RemoveWave(p0, true, true), nullptr);
  EXPECT_EQ(chart.ActiveWave, nullptr);
  EXPECT_EQ(Names(), "P1");
  TPlottedWave* p1 = Plot(0)->FirstWave();
  std::unique_ptr<TPlottedWave> kept = chart.RemoveWave(p1, false, false);
  EXPECT_EQ(kept.get(), p1);
  EXPECT_EQ(Names(), "-");
}

TEST_F(Collection, PlaceWaveOnANewAxisOfAPlot) {
  MakePlots(1);
  // The first flag asks for a new axis; without it the wave joins the plot's active axis.
  chart.PlaceWave(chart.PlottedWithPoints("A", {{0, 0}, {1, 5}}), Plot(0), true, true);
  ASSERT_EQ(Plot(0)->Axes.size(), 2u);
  EXPECT_EQ(Plot(0)->Axes[1]->Waves.front()->Name, "A");
  chart.PlaceWave(chart.PlottedWithPoints("B", {}), Plot(0), false, true);
  EXPECT_EQ(Plot(0)->ActiveAxis->Waves.back()->Name, "B");
}

TEST_F(Collection, RemovingASourceRemovesTheWavesShowingIt) {
  TSourceWave* v1 = chart.AddSource("V1");
  auto shown = v1->CreatePlottedWave();
  // Taken before the wave is moved into its plot, and used later to make it the active wave.
  TPlottedWave* shownPtr = shown.get();
  chart.AddCell(std::move(shown), 0);
  MakePlots(1);
  chart.PlaceWave(v1->CreatePlottedWave(), Plot(0), false, true);  // twice in one plot
  chart.PlaceWave(v1->CreatePlottedWave(), Plot(1), true, true);   // beside another wave
  chart.ActiveWave = shownPtr;
  // V1 is shown four times across two plots. The first plot shows nothing else and disappears,
  // while the second keeps its own wave P0.
  chart.RemoveWavesUsing(v1);
  EXPECT_EQ(chart.ActiveWave, nullptr);
  EXPECT_EQ(Names(), "P0");
  EXPECT_EQ(chart.PlottedWaveCount(), 1);
}

TEST_F(Collection, ClearCellsEmptiesEverything) {
  MakePlots(3);
  chart.ActiveCell = Plot(1);
  chart.ClearCells();
  EXPECT_TRUE(chart.Cells.empty());
  EXPECT_EQ(chart.TopCell, nullptr);
  EXPECT_EQ(chart.ActiveCell, nullptr);
}

TEST(CompileErrors, TenLinesThenAnEllipsisThenNothing) {
  std::string text;
  std::int32_t count = 0;
  for (int i = 0; i < 12; ++i)
    TWaveCollection::CollectCompileError(text, count, "x" + std::to_string(i) + " : unknown function or waveform.");
  // Counting goes on after the text is full. Errors x0 to x9 each end in a line break, the
  // eleventh adds the ellipsis and the twelfth changes only the count.
  EXPECT_EQ(count, 12);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
  EXPECT_TRUE(text.ends_with("x9 : unknown function or waveform.\n..."));
  EXPECT_EQ(text.find("x11"), std::string::npos);
}

TEST(WaveCell, AxesSelectionRemovalAndClone) {
  TTestChart chart;
  chart.LeftMargin = 900;
  TWaveCell cell(&chart, true);
  EXPECT_EQ(cell.Left, 900);
  EXPECT_EQ(cell.Height, 520);
  EXPECT_TRUE(cell.XGrid && cell.YGrid && cell.MinorGrid);
  cell.AddWaveOnNewAxis(chart.PlottedWithPoints("A", {{0, 1}, {1, 2}}));
  EXPECT_EQ(cell.Axes.size(), 1u);  // an empty plot takes it on its first axis
  cell.AddWaveOnNewAxis(chart.PlottedWithPoints("B", {{0, 1}, {1, 2}}));
  ASSERT_EQ(cell.Axes.size(), 2u);
  TPlottedWave* b = cell.Axes[1]->Waves.front().get();
  EXPECT_EQ(cell.FindAxisOfWave(b), cell.Axes[1].get());
  // The first axis is selected beforehand so that the change made by SelectAxisOfWave can be seen.
  cell.SelectAxis(0);
  cell.SelectAxisOfWave(b);
  EXPECT_EQ(cell.ActiveAxis, cell.Axes[1].get());
  b->Color = 0xFF8000;
  // The colours must be saved before they are lightened, because restoring puts back what was
  // saved.
  cell.SaveWaveColors();
  cell.LightenWaveColors();
  EXPECT_EQ(b->Color, 0xFFB510);
  cell.RestoreWaveColors();
  EXPECT_EQ(b->Color, 0xFF8000);
  cell.SetTitle("Out");
  auto clone = cell.Clone();
  EXPECT_EQ(clone->Title, "Out");
  EXPECT_EQ(clone->Axes.size(), 2u);
  // The clone's active axis is its own second axis. A copied pointer would refer into the original
  // plot and dangle once that is gone.
  EXPECT_EQ(clone->ActiveAxis, clone->Axes[1].get());
  EXPECT_EQ(clone->GetWaves().size(), 2u);
  // The result tells whether the plot still shows a wave: true while A remains, false after A is
  // removed. The last axis is kept either way.
  EXPECT_TRUE(cell.DeleteSelectedAxis());  // A still shows
  EXPECT_EQ(cell.ActiveAxis, cell.Axes[0].get());
  EXPECT_FALSE(cell.RemoveWave(cell.FirstWave(), true));
  EXPECT_FALSE(cell.DeleteSelectedAxis());
  EXPECT_EQ(cell.Axes.size(), 1u);  // a plot always keeps one axis
}

TEST(WaveCell, SameUnitsFollowThePrimaryFunction) {
  TTestChart chart;
  TWaveCell cell(&chart, true);
  auto v = chart.PlottedWithPoints("V1", {});
  v->SetYUnitStr("V");
  auto a = chart.PlottedWithPoints("I1", {});
  a->SetYUnitStr("A");
  cell.Axes[0]->AddWave(std::move(v), false);
  EXPECT_TRUE(cell.SameUnits());
  cell.Axes[0]->AddWave(std::move(a), false);
  EXPECT_FALSE(cell.SameUnits());
  // Volts and amperes differ as units, but as magnitudes in decibels both waves are labelled dB
  // and can share one scale.
  chart.PrimaryYDataType = cfMagnitudeDB;  // both show dB
  EXPECT_TRUE(cell.SameUnits());
  EXPECT_TRUE(cell.UnitsOnRangeLabels(cell.FirstWave()));
}

}  // namespace
