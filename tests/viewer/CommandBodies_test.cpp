// The chart-editing commands of the data window: their messages when something is missing,
// removals, cut/copy/paste within and between documents, the FFT chart, deleting charts,
// switching charts and scrolling.

#include <gtest/gtest.h>

#include <QScrollBar>
#include <cmath>
#include <filesystem>

#include "WindowFixture.h"
#include "framework/Rt_Types.h"
#include "framework/controls/XPTabs2.h"
#include "viewer/API.h"
#include "viewer/Commands.h"
#include "viewer/Editor1CutBuffer.h"

using halvane::platform::ModalAnswer;
using korvel::TPlottedWave;
using korvel::TSimDataWindow;
using korvel::TSourceWave;
using korvel::TWaveCell;
using korvel::TWaveChart;

class ChartCommands : public DataWindowTest {
 protected:
  // CutContainer is shared by all windows and lives on after a test's window, so it is emptied
  // here. A copy left in it would otherwise turn up in the next test, for instance as a Paste that
  // works where an empty buffer is expected.
  void TearDown() override { korvel::CutContainer.reset(); }

  // A chart with the source wave V(a) shown in one plot, active wave none.
  TWaveChart* Chart(TSimDataWindow& w, const std::string& name, bool paged = false) {
    TWaveChart* chart = w.CreateChart(name, "", "s", "", false, 0, false, paged, true);
    // Each triple starts with X and Y, so this wave runs from X 0 to 2 and ends at Y 4. The paste
    // and fit tests below rely on these numbers.
    TSourceWave* wave = AddWave(*chart, "V(a)", {{0, 0, 0}, {1, 1, 0}, {2, 4, 0}});
    auto plotted = wave->CreatePlottedWave();
    plotted->Recalculate();
    // The chart takes ownership of the plotted wave. The first flag asks for a new plot: a second
    // call with true gives the chart two plots, while calls with false put the wave into a plot
    // that is already there.
    chart->AddWave(std::move(plotted), true, false, false);
    // With a plot active but no wave, commands such as Clear, Delete and Cut act on the whole
    // plot. Tests that want them to act on a single wave set ActiveWave themselves.
    chart->ActiveCell = chart->Cells.back().get();
    chart->FitX();
    return chart;
  }
  TWaveChart* Chart(const std::string& name, bool paged = false) { return Chart(*window, name, paged); }
  // The chart needs at least one plot, since front() of an empty list is undefined.
  static TPlottedWave* FirstWave(const TWaveChart& chart) { return chart.Cells.front()->FirstWave(); }

  // Returns the texts in the order the boxes appeared. Comparing the whole list with one expected
  // text therefore also proves that no second box was shown.
  std::vector<std::string> Errors() const {
    std::vector<std::string> texts;
    for (const auto& shown : responder->shown()) texts.push_back(shown.text);
    return texts;
  }
  // The 7s stand for values the call left alone, so a state that was not written cannot pass for
  // rt::kTrue or rt::kFalse. Only the enabled state is of interest here; the other two are
  // dropped.
  std::int32_t Enabled(TSimDataWindow& w, std::uint8_t index) {
    std::int32_t enabled = 7, checked = 7, visible = 7;
    w.GetCommandState(index, "", enabled, checked, visible);
    return enabled;
  }
};

// ---- Messages when the chart, plot or wave is missing -----------------------------------------

enum class Setup { NoChart, ChartWithoutPlot, PagedWithoutPlot, TableChart, FourierChart };

// One row of the table of refusals. The command is held as a member pointer so that a single test
// body can run all of them, and name becomes the suffix of the test's name.
struct MissingCase {
  const char* name;
  Setup setup;
  void (TSimDataWindow::*body)(const char*);
  const char* error;
};

class MissingItems : public ChartCommands, public testing::WithParamInterface<MissingCase> {};

// Builds the situation the row asks for, runs the command with empty parameters and checks that
// one error box was the only effect: no change to the modified mark, the number of charts or the
// plots.
TEST_P(MissingItems, ShowTheirErrorAndChangeNothing) {
  const MissingCase& c = GetParam();
  TWaveChart* chart = nullptr;
  if (c.setup != Setup::NoChart) {
    chart = window->CreateChart("Tran", "", "s", "", false, 0, c.setup == Setup::TableChart,
                                c.setup == Setup::PagedWithoutPlot, true);
    if (c.setup == Setup::TableChart || c.setup == Setup::FourierChart) {
      TSourceWave* wave = AddWave(*chart, "V(a)", {{0, 0, 0}, {1, 1, 0}});
      // Ownership of the plotted wave moves to the chart. In a table chart this creates no plot,
      // whereas the other kind gets one.
      chart->AddWave(wave->CreatePlottedWave(), true, false, false);
      chart->Fourier = c.setup == Setup::FourierChart;
    }
    window->ActiveChart = chart;
  }
  // Building the chart may have marked the window, so the mark is cleared to make sure that a
  // later true could only come from the command.
  window->Modified = false;
  const std::size_t charts = window->Charts.size();
  (window.get()->*c.body)("");
  EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
  ASSERT_EQ(BoxesShown(), 1u);
  EXPECT_EQ(responder->shown()[0].caption, "Halvane Error");
  EXPECT_FALSE(window->Modified);
  EXPECT_EQ(window->Charts.size(), charts);
  if (chart) {
    // Only the Fourier setup has a plot to keep. The table chart stays at 0 although it was given
    // a wave.
    EXPECT_EQ(chart->Cells.size(), c.setup == Setup::FourierChart ? 1u : 0u);
  }
}

// Texts are compared to the letter, including the missing full stop of DeleteChart. The setups
// follow the order of the checks: RemoveYAxis complains about the stacked view before it looks for
// a plot, so its missing plot can only be reached with a paged chart. The casts on RemovePlot pick
// the overload that takes the parameter string.
INSTANTIATE_TEST_SUITE_P(
    Bodies, MissingItems,
    testing::Values(
        MissingCase{"AddYAxisNoChart", Setup::NoChart, &TSimDataWindow::AddYAxis, "There is no active chart."},
        MissingCase{"AddYAxisNoPlot", Setup::ChartWithoutPlot, &TSimDataWindow::AddYAxis,
                    "There is no plot/cell selected."},
        MissingCase{"FFTNoChart", Setup::NoChart, &TSimDataWindow::CreateFFTChart, "No active chart."},
        MissingCase{"FFTOfFFT", Setup::FourierChart, &TSimDataWindow::CreateFFTChart,
                    "Active chart is already an FFT chart."},
        MissingCase{"CursorANoChart", Setup::NoChart, &TSimDataWindow::CursorA, "There is no active chart."},
        MissingCase{"CursorATable", Setup::TableChart, &TSimDataWindow::CursorA, "No cursors available for tables."},
        MissingCase{"CursorBNoWave", Setup::ChartWithoutPlot, &TSimDataWindow::CursorB, "There is no active wave."},
        MissingCase{"DeleteChartNoChart", Setup::NoChart, &TSimDataWindow::DeleteChart, "There is no active chart"},
        MissingCase{"FitNoChart", Setup::NoChart, &TSimDataWindow::FitWaveforms, "There is no active chart."},
        MissingCase{"FitNoPlots", Setup::ChartWithoutPlot, &TSimDataWindow::FitWaveforms,
                    "There are no waveforms being displayed."},
        MissingCase{"RemovePlotNoChart", Setup::NoChart,
                    static_cast<void (TSimDataWindow::*)(const char*)>(&TSimDataWindow::RemovePlot),
                    "There is no active chart."},
        MissingCase{"RemovePlotNoPlot", Setup::ChartWithoutPlot,
                    static_cast<void (TSimDataWindow::*)(const char*)>(&TSimDataWindow::RemovePlot),
                    "There is no active plot."},
        MissingCase{"RemoveWaveNoChart", Setup::NoChart, &TSimDataWindow::RemoveWave, "There is no active chart."},
        MissingCase{"RemoveWaveNoWave", Setup::ChartWithoutPlot, &TSimDataWindow::RemoveWave,
                    "There is no wave selected."},
        MissingCase{"RemoveYAxisNoChart", Setup::NoChart, &TSimDataWindow::RemoveYAxis, "No active chart."},
        MissingCase{"RemoveYAxisStacked", Setup::ChartWithoutPlot, &TSimDataWindow::RemoveYAxis,
                    "Cannot remove a Y axis in this view."},
        MissingCase{"RemoveYAxisNoPlot", Setup::PagedWithoutPlot, &TSimDataWindow::RemoveYAxis,
                    "There is no active plot/cell."},
        MissingCase{"CrossProbeChoose", Setup::NoChart, &TSimDataWindow::CrossProbeChoose, "Not implemented."},
        MissingCase{"CrossProbeNotify", Setup::NoChart, &TSimDataWindow::CrossProbeNotify, "Not implemented."}),
    [](const testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

TEST_F(ChartCommands, BodiesThatBeepShowNoMessageAndKeepTheChart) {
  TWaveChart* chart = window->CreateChart("Tran", "", "s", "", false, 0, false, false, true);
  // The chart is active but has neither plot nor wave, and the buffer is empty, so none of these
  // five has anything to work on. Cut and Copy must not leave an empty entry in the buffer either.
  for (auto body : {&TSimDataWindow::Clear, &TSimDataWindow::Copy, &TSimDataWindow::Cut, &TSimDataWindow::Delete,
                    &TSimDataWindow::Paste}) {
    (window.get()->*body)("");
    EXPECT_EQ(BoxesShown(), 0u);
    EXPECT_EQ(korvel::CutContainer, nullptr);
    EXPECT_EQ(window->ActiveChart, chart);
  }
  // The chart still exists in the window but is no longer active. The commands must not fall back
  // on it, and the check that it has no plots would catch an InsertCell that did.
  window->ActiveChart = nullptr;
  for (auto body : {&TSimDataWindow::Clear, &TSimDataWindow::Scroll, &TSimDataWindow::Zoom, &TSimDataWindow::InsertCell,
                    &TSimDataWindow::SetCurrentAnalysis})
    (window.get()->*body)("Action=NEXT");
  EXPECT_EQ(BoxesShown(), 0u);
  EXPECT_TRUE(chart->Cells.empty());
}

// ---- Removals --------------------------------------------------------------------------------

TEST_F(ChartCommands, ClearEmptiesThePlotAndDeleteRemovesIt) {
  // With no active wave, the two commands differ: Clear takes the waves out and leaves the plot,
  // so the plot pointer stays usable, while Delete destroys the plot itself. The pointer is not
  // read after that.
  TWaveChart* chart = Chart("Tran");
  TWaveCell* plot = chart->ActiveCell;
  window->Clear("");
  EXPECT_EQ(chart->Cells.size(), 1u);
  EXPECT_EQ(plot->WaveCount(), 0);
  EXPECT_TRUE(window->Modified);
  window->Delete("");
  EXPECT_TRUE(chart->Cells.empty());
  EXPECT_EQ(chart->ActiveCell, nullptr);
}

// Once a wave is active, Delete and Clear narrow their effect to that wave and behave like
// RemoveWave, so the plot has to survive all three.
TEST_F(ChartCommands, RemovingTheActiveWaveKeepsItsPlotAndDropsItsCursor) {
  TWaveChart* chart = Chart("Tran");
  for (auto body : {&TSimDataWindow::Delete, &TSimDataWindow::Clear, &TSimDataWindow::RemoveWave}) {
    chart->ActiveWave = FirstWave(*chart);
    // The cursor refers to the wave by pointer. If the removal did not reset it, it would point at
    // a destroyed wave.
    chart->CursorA.Wave = chart->ActiveWave;
    (window.get()->*body)("");
    EXPECT_EQ(chart->Cells.size(), 1u);
    EXPECT_EQ(chart->Cells.front()->WaveCount(), 0);
    EXPECT_EQ(chart->ActiveWave, nullptr);
    EXPECT_EQ(chart->CursorA.Wave, nullptr);
    EXPECT_EQ(BoxesShown(), 0u);
    // Puts a fresh wave into the emptied plot for the next round. This works because removing a
    // plotted wave leaves its source wave in the chart.
    chart->AddWave(chart->Waves.front()->CreatePlottedWave(), false, false, false);
  }
}

TEST_F(ChartCommands, RemovePlotTakesThePlotWithItsWaves) {
  TWaveChart* chart = Chart("Tran");
  // Passing false first keeps this wave in the existing plot, which then holds two waves that must
  // both go with it.
  chart->AddWave(chart->Waves.front()->CreatePlottedWave(), false, true, false);
  chart->CursorB.Wave = FirstWave(*chart);
  window->RemovePlot("");
  EXPECT_TRUE(chart->Cells.empty());
  EXPECT_EQ(chart->CursorB.Wave, nullptr);
  EXPECT_EQ(chart->PlottedWaveCount(), 0);
}

// The first insertion turns [first] into [new, first]. With no active plot the second one appends,
// giving [new, first, new], so the original plot is at index 1 both times.
TEST_F(ChartCommands, InsertCellGoesBeforeTheActivePlotOrAtTheEnd) {
  TWaveChart* chart = Chart("Tran");
  TWaveCell* first = chart->ActiveCell;
  window->InsertCell("");
  ASSERT_EQ(chart->Cells.size(), 2u);
  EXPECT_EQ(chart->Cells[1].get(), first);
  chart->ActiveCell = nullptr;
  window->InsertCell("");
  ASSERT_EQ(chart->Cells.size(), 3u);
  EXPECT_EQ(chart->Cells[1].get(), first);
}

// AddYAxis makes the new axis the active one, and RemoveYAxis takes the active one. The pair
// therefore cancels out, and the wave, which sits on the first axis, stays in the plot.
TEST_F(ChartCommands, YAxesAreAddedAndTheSelectedOneRemovedInThePagedView) {
  TWaveChart* chart = Chart("Tran", true);
  TWaveCell* plot = chart->ActiveCell;
  window->AddYAxis("");
  ASSERT_EQ(plot->Axes.size(), 2u);
  EXPECT_EQ(plot->ActiveAxis, plot->Axes.back().get());
  window->RemoveYAxis("");
  EXPECT_EQ(plot->Axes.size(), 1u);
  EXPECT_EQ(plot->WaveCount(), 1);
  EXPECT_EQ(BoxesShown(), 0u);
}

TEST_F(ChartCommands, OnlyTheChangedPlotIsDrawnAgainWhenNothingSharedChanged) {
  TWaveChart* paged = Chart("Paged", true);
  paged->AddWave(paged->Waves.front()->CreatePlottedWave(), true, false, false);
  ASSERT_EQ(paged->Cells.size(), 2u);
  TWaveCell* other = paged->Cells[0].get();
  TWaveCell* active = paged->Cells[1].get();
  ASSERT_EQ(paged->ActiveCell, active);
  // Each plot starts with one axis. After these calls the first plot has 3 and the active one 2,
  // which are the counts the first case starts from.
  other->AddAxis();
  other->AddAxis();
  active->AddAxis();
  const struct {
    TWaveCell* addTo;
    bool fullRedraw;
  } cases[] = {
      {nullptr, false},  // 2 axes become 1 beside 3: the shared axis area stays
      {active, true},    // 3 become 2 beside 2: the widest plot narrowed
  };
  for (const auto& c : cases) {
    // Prepares the second case. The active plot goes from 1 axis to 3 and the other from 3 to 2,
    // so the active one is now the widest and removing an axis from it changes the shared width.
    if (c.addTo) {
      c.addTo->AddAxis();
      c.addTo->AddAxis();
      other->Axes.pop_back();
      // The axis just destroyed may have been the active one, so the pointer is moved to an axis
      // that still exists.
      other->ActiveAxis = other->Axes.front().get();
    }
    // Grabbing the window paints it, which clears the redraw request. The flag seen after the
    // command is then the command's own.
    window->grab();
    ASSERT_FALSE(window->NeedsFullRedraw);
    window->RemoveYAxis("");
    EXPECT_EQ(window->NeedsFullRedraw, c.fullRedraw) << active->Axes.size();
  }

  TWaveChart* stacked = Chart("Stacked");
  // A second wave in the same plot, so that Clear has one to remove and one to leave.
  stacked->AddWave(stacked->Waves.front()->CreatePlottedWave(), false, false, false);
  window->grab();
  ASSERT_FALSE(window->NeedsFullRedraw);
  stacked->ActiveWave = FirstWave(*stacked);
  window->Clear("");
  EXPECT_FALSE(window->NeedsFullRedraw);
  EXPECT_EQ(stacked->Cells.front()->WaveCount(), 1);
  // Clear removed the active wave, so the remaining one has to be selected before RemoveWave has a
  // target.
  stacked->ActiveWave = FirstWave(*stacked);
  window->RemoveWave("");  // the command draws the whole chart again
  EXPECT_TRUE(window->NeedsFullRedraw);
}

// ---- Cut, copy and paste ---------------------------------------------------------------------

TEST_F(ChartCommands, APasteIntoAnotherDocumentRenamesTheCopiedSourceWaves) {
  TWaveChart* from = Chart("Tran");
  // Set to a particular type so that the check after the paste can tell whether the type travels
  // with the copied source wave.
  from->Waves.front()->WaveType = korvel::TWaveType::UserPoints;
  from->ActiveWave = FirstWave(*from);
  window->Copy("");
  // 26 is the registration index of Paste, which becomes available once the buffer is filled.
  EXPECT_EQ(Enabled(*window, 26), rt::kTrue);

  TSimDataWindow other(nullptr, nullptr);
  TWaveChart* to = other.CreateChart("Tran", "", "s", "", false, 0, false, false, true);
  // The target has its own V(a), flat at 9. That forces a new name for the pasted source wave, and
  // the differing Y values show which of the two the pasted wave reads.
  AddWave(*to, "V(a)", {{0, 9, 0}, {2, 9, 0}});
  other.Paste("");

  ASSERT_EQ(to->Waves.size(), 2u);
  const TSourceWave& pastedSource = *to->Waves[1];
  EXPECT_EQ(pastedSource.Name, "V(a)_1");
  EXPECT_EQ(pastedSource.WaveType, korvel::TWaveType::UserPoints);
  EXPECT_EQ(pastedSource.Collection, to);
  ASSERT_EQ(to->PlottedWaveCount(), 1);
  const TPlottedWave& pasted = *FirstWave(*to);
  EXPECT_EQ(pasted.Name, "V(a)_1");
  // The expression must follow the renaming. Left as V(a), it would pick up the target's own wave
  // and show 9 in place of 4.
  EXPECT_EQ(pasted.Expression, "V(a)_1");
  EXPECT_EQ(pasted.Collection, to);
  ASSERT_EQ(pasted.Points.Count(), 3);
  EXPECT_FLOAT_EQ(pasted.GetY(pasted.Points[2]), 4.0f);  // the copied data, not the chart's own V(a)
  EXPECT_TRUE(other.Modified);

  // The paste emptied the buffer: a second one does nothing and the command is disabled.
  EXPECT_EQ(korvel::CutContainer, nullptr);
  EXPECT_EQ(Enabled(other, 26), rt::kFalse);
  other.Paste("");
  EXPECT_EQ(to->PlottedWaveCount(), 1);
  EXPECT_EQ(to->Waves.size(), 2u);
  EXPECT_EQ(from->PlottedWaveCount(), 1);  // a copy leaves the source alone
}

// Here the source wave V(a) is already in the chart, so the second plotted wave is attached to it:
// no duplicate source wave, and no _1 suffix.
TEST_F(ChartCommands, APasteIntoItsOwnChartAddsNoSourceWave) {
  TWaveChart* chart = Chart("Tran");
  chart->ActiveWave = FirstWave(*chart);
  window->Copy("");
  window->Paste("");
  EXPECT_EQ(chart->Waves.size(), 1u);
  EXPECT_EQ(chart->PlottedWaveCount(), 2);
  for (TPlottedWave* wave : chart->Cells.front()->GetWaves()) EXPECT_EQ(wave->Name, "V(a)");
}

TEST_F(ChartCommands, ACutWaveOutlivesItsDocumentAndShowsTheTargetsCopy) {
  // The window is on the heap so that it can be destroyed between the cut and the paste.
  auto source = std::make_unique<TSimDataWindow>(nullptr, nullptr);
  TWaveChart* from = Chart(*source, "Tran");
  from->ActiveWave = FirstWave(*from);
  // The cursor and the hint both refer to the wave about to leave the chart, and Cut has to reset
  // them, since the wave then belongs to the buffer.
  from->CursorA.Wave = from->ActiveWave;
  source->HintWave = from->ActiveWave;
  source->Cut("");
  EXPECT_EQ(from->PlottedWaveCount(), 0);
  EXPECT_EQ(from->CursorA.Wave, nullptr);
  EXPECT_EQ(source->HintWave, nullptr);
  // From here on nothing of the source document exists. The buffer must carry its own copy of the
  // source wave, or the paste would read freed memory.
  source.reset();

  TWaveChart* to = window->CreateChart("AC", "", "Hz", "", false, 0, false, false, true);
  window->Paste("");
  ASSERT_EQ(to->PlottedWaveCount(), 1);
  ASSERT_EQ(to->Waves.size(), 1u);
  const TPlottedWave& pasted = *FirstWave(*to);
  EXPECT_EQ(pasted.Name, "V(a)");
  // The pasted wave must be tied to the source wave that was added to the target chart, not to the
  // one that went away with its window.
  EXPECT_EQ(pasted.Source, to->Waves.front().get());
  EXPECT_EQ(pasted.Points.Count(), 3);
  EXPECT_NE(to->XMax, 0.0);  // the first wave of a chart fits its X axis
}

TEST_F(ChartCommands, ACutPlotMovesWithItsWavesAndBecomesTheActivePlot) {
  TWaveChart* from = Chart("Tran");
  TSourceWave* b = AddWave(*from, "V(b)", {{0, 1, 0}, {2, 3, 0}});
  // This wave is built from an expression and has no single source wave. Both V(a) and V(b) have
  // to be found through the expression when the plot is moved.
  auto sum = std::make_unique<TPlottedWave>(from, "V(a)+V(b)", "V(a)+V(b)", -1, false, false, nullptr);
  sum->Recalculate();
  from->AddWave(std::move(sum), false, false, false);
  ASSERT_EQ(b->Collection, from);
  TWaveCell* plot = from->ActiveCell;
  from->CursorB.Wave = plot->FirstWave();
  // No wave is active, so the whole plot is cut, together with its two waves.
  window->Cut("");
  EXPECT_TRUE(from->Cells.empty());
  EXPECT_EQ(from->CursorB.Wave, nullptr);
  EXPECT_EQ(from->ActiveCell, nullptr);

  TWaveChart* to = window->CreateChart("Other", "", "s", "", false, 0, false, false, true);
  // A V(b) already in the target, flat at 5, makes one of the two names clash while V(a) stays
  // free.
  AddWave(*to, "V(b)", {{0, 5, 0}, {2, 5, 0}});
  window->Paste("");
  ASSERT_EQ(to->Cells.size(), 1u);
  // The very same plot object is moved rather than copied, which is why its old address can still
  // be compared and used.
  EXPECT_EQ(to->ActiveCell, plot);
  EXPECT_EQ(to->TopCell, plot);
  EXPECT_EQ(plot->Chart, to);
  ASSERT_EQ(to->Waves.size(), 3u);
  EXPECT_EQ(to->Waves[1]->Name, "V(b)_1");
  EXPECT_EQ(to->Waves[2]->Name, "V(a)");
  const std::vector<TPlottedWave*> waves = plot->GetWaves();
  ASSERT_EQ(waves.size(), 2u);
  // Only the clashing name is replaced inside the expression; V(a) keeps its name.
  EXPECT_EQ(waves[1]->Expression, "V(a)+V(b)_1");
  for (TPlottedWave* wave : waves) EXPECT_EQ(wave->Collection, to);
  // At the last point, X 2, V(a) is 4 and the cut V(b) is 3, which gives 7. Had the expression
  // used the target's own V(b), the sum would be 9.
  EXPECT_FLOAT_EQ(waves[1]->GetY(waves[1]->Points[waves[1]->Points.Count() - 1]), 7.0f);
}

// ---- The FFT chart ---------------------------------------------------------------------------

TEST_F(ChartCommands, TheFFTChartIsMadeOnceAndReplacedWhenMadeAgain) {
  TWaveChart* transient = window->CreateChart("Transient", "", "s", "", false, 0, false, false, true);
  // The wave has 200 samples, 1e-3 apart, and is not plotted: the FFT chart is made from source
  // waves and plots its result itself.
  TSourceWave* wave = transient->AddSourceWave("V(out)", false, false, "V");
  for (int i = 0; i < 200; ++i) wave->AddPoint(i * 1e-3, 0, std::sin(i * 0.3), 0);
  window->ActiveChart = transient;

  window->CreateFFTChart("");
  TWaveChart* fft = window->FindChart("Transient_FFT");
  ASSERT_NE(fft, nullptr);
  EXPECT_EQ(window->ActiveChart, fft);
  EXPECT_TRUE(fft->Fourier);
  ASSERT_EQ(fft->Waves.size(), 1u);
  EXPECT_EQ(fft->Waves[0]->Name, "V(out)");
  EXPECT_EQ(fft->Waves[0]->YUnitStr, "V");
  EXPECT_EQ(fft->Waves[0]->Points.Count(), 64);
  ASSERT_EQ(fft->PlottedWaveCount(), 1);
  EXPECT_EQ(FirstWave(*fft)->Points.Count(), 64);
  EXPECT_EQ(window->TabSet1->Tabs().Count(), 2);

  // The FFT chart became the active one above, so this call is refused. The transient chart has to
  // be activated again before the FFT can be remade.
  window->CreateFFTChart("");
  EXPECT_EQ(Errors(), std::vector<std::string>{"Active chart is already an FFT chart."});

  // Made again for its source, the FFT chart replaces the old one and keeps its tab; the
  // waves a user added to it stay.
  fft->AddSourceWave("Mine", false, false, "")->WaveType = korvel::TWaveType::UserPoints;
  window->ActiveChart = transient;
  window->CreateFFTChart("");
  EXPECT_EQ(window->Charts.size(), 2u);
  EXPECT_EQ(window->TabSet1->Tabs().Count(), 2);
  // Looked up by name because the earlier pointer belongs to the replaced chart.
  TWaveChart* again = window->FindChart("Transient_FFT");
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->Waves.size(), 2u);
  // The user's wave is carried over first and the newly computed one follows it. Its Collection
  // must name the new chart, since the old one is gone.
  EXPECT_EQ(again->Waves[0]->Name, "Mine");
  EXPECT_EQ(again->Waves[0]->Collection, again);
}

// The 255-character name is shortened to 251 before the four characters of _FFT are added, giving
// 255 again. If the suffix were cut off instead, the result would equal the source's name, and
// replacing the chart of that name would delete the source.
TEST_F(ChartCommands, TheFFTChartOfALongNameLeavesItsSourceInPlace) {
  TWaveChart* source = Chart(std::string(255, 'c'));
  window->CreateFFTChart("");
  ASSERT_EQ(window->Charts.size(), 2u);
  EXPECT_EQ(window->Charts[0].get(), source);
  EXPECT_EQ(window->Charts[1]->ChartName, std::string(251, 'c') + "_FFT");
}

// ---- Charts, scrolling and zooming -----------------------------------------------------------

TEST_F(ChartCommands, DeletingTheLastChartLeavesNoChartAndNoTabs) {
  TWaveChart* chart = Chart("Tran");
  // Answers are queued before the command because the question is put while the command runs. With
  // No, the chart must stay active.
  responder->queue(ModalAnswer::press("No"));
  window->DeleteChart("");
  EXPECT_EQ(window->ActiveChart, chart);
  ASSERT_EQ(BoxesShown(), 1u);
  EXPECT_EQ(responder->shown()[0].text, "Are you sure you want to delete the chart: Tran?");

  // The hint points into the chart that is about to be destroyed, so deleting the chart has to
  // reset it.
  window->HintWave = FirstWave(*chart);
  responder->queue(ModalAnswer::press("Yes"));
  window->DeleteChart("");
  EXPECT_EQ(window->HintWave, nullptr);
  EXPECT_EQ(window->ActiveChart, nullptr);
  EXPECT_TRUE(window->Charts.empty());
  EXPECT_EQ(window->TabSet1->Tabs().Count(), 0);
  // 34 is the registration index of SetCurrentAnalysis, which needs at least one chart in the
  // window.
  EXPECT_EQ(Enabled(*window, 34), rt::kFalse);
}

// A newly created chart becomes the active one, so the chart deleted here is Two, and the tab
// selection has to move back to index 0.
TEST_F(ChartCommands, DeletingAChartActivatesTheFirstThatRemains) {
  TWaveChart* first = Chart("One");
  Chart("Two");
  responder->queue(ModalAnswer::press("Yes"));
  window->DeleteChart("");
  EXPECT_EQ(window->ActiveChart, first);
  EXPECT_EQ(window->TabSet1->TabIndex(), 0);
  EXPECT_EQ(window->TabSet1->Tabs().Count(), 1);
}

// With three tabs, NEXT goes from index 2 to 0 and previous goes from 0 back to 2. The action is
// read without regard to case, and an unknown one leaves the tab alone.
TEST_F(ChartCommands, SetCurrentAnalysisWrapsAroundTheTabs) {
  for (const char* name : {"One", "Two", "Three"}) Chart(name);
  ASSERT_EQ(window->TabSet1->TabIndex(), 2);
  window->SetCurrentAnalysis("Action=NEXT");
  EXPECT_EQ(window->TabSet1->TabIndex(), 0);
  EXPECT_EQ(window->ActiveChart, window->Charts[0].get());
  window->SetCurrentAnalysis("Action=previous");
  EXPECT_EQ(window->TabSet1->TabIndex(), 2);
  window->SetCurrentAnalysis("Action=Sideways");
  EXPECT_EQ(window->TabSet1->TabIndex(), 2);
}

// The steps build on each other from 6: a page up gives 2, the next would give -2 and stops at 0,
// a line down gives 1. BOTTOM goes to 10, where a page down has no room left, and TOP returns to
// 0. The unknown direction must leave the bar there.
TEST_F(ChartCommands, ScrollMovesTheNamedBarByItsSteps) {
  Chart("Tran");
  QScrollBar& bar = *window->VScrollBar;
  bar.setRange(0, 10);
  bar.setPageStep(4);
  bar.setValue(6);
  const struct {
    const char* parameters;
    int expected;
  } steps[] = {
      {"Direction=VERTICAL|StepType=PAGEUP", 2},    {"Direction=Vertical|StepType=pageup", 0},
      {"Direction=VERTICAL|StepType=LINEDOWN", 1},  {"Direction=VERTICAL|StepType=BOTTOM", 10},
      {"Direction=VERTICAL|StepType=PAGEDOWN", 10}, {"Direction=VERTICAL|StepType=TOP", 0},
      {"Direction=DIAGONAL|StepType=BOTTOM", 0},
  };
  for (const auto& step : steps) {
    window->Scroll(step.parameters);
    EXPECT_EQ(bar.value(), step.expected) << step.parameters;
  }
}

TEST_F(ChartCommands, ScrollingSidewaysStepsASelectedCursorInsteadOfTheBar) {
  TWaveChart* chart = Chart("Tran");
  QScrollBar& bar = *window->HScrollBar;
  bar.setRange(0, 10);
  bar.setValue(5);
  // Index 1 goes with cursor B. It stays set for both scrolls, so only the Selected flag decides
  // whether the cursor or the bar moves.
  window->DragCursorIndex = 1;
  chart->CursorB.Wave = FirstWave(*chart);
  chart->CursorB.Selected = true;
  window->Scroll("Direction=HORIZONTAL|StepType=LINEDOWN");
  EXPECT_EQ(bar.value(), 5);
  chart->CursorB.Selected = false;
  window->Scroll("Direction=HORIZONTAL|StepType=LINEDOWN");
  EXPECT_EQ(bar.value(), 6);
}

TEST_F(ChartCommands, ZoomUpperCasesItsActionAndAlwaysAsksForAFullRedraw) {
  Chart("Tran");
  for (const char* parameters : {"Action=outatcenter", "Action=Redraw", "Action=Sideways", ""}) {
    // Reset in every round, so that the request seen afterwards comes from this call, even for an
    // unknown or empty action.
    window->NeedsFullRedraw = false;
    window->Zoom(parameters);
    EXPECT_TRUE(window->NeedsFullRedraw) << parameters;
  }
}

TEST_F(ChartCommands, FitWaveformsFitsXAndMarksTheWindowModified) {
  TWaveChart* chart = Chart("Tran", true);
  // The range 50 to 60 lies wholly outside the data, which runs from 0 to 2, so neither limit
  // could pass if it were left over. The upper and lower checks are inequalities because the fit
  // may be wider than the data.
  chart->XMin = 50;
  chart->XMax = 60;
  window->Modified = false;
  window->FitWaveforms("");
  EXPECT_DOUBLE_EQ(chart->XMin, chart->ComputeXFit().XMin);
  EXPECT_LE(chart->XMin, 0.0);
  EXPECT_GE(chart->XMax, 2.0);
  EXPECT_TRUE(window->Modified);
}

// Cursor A sits on the first wave throughout. Its command, index 11, is checked only when that
// wave is the active one; a cursor on another wave does not count.
TEST_F(ChartCommands, TheCursorCheckMarksFollowTheActiveWave) {
  TWaveChart* chart = Chart("Tran");
  chart->AddWave(chart->Waves.front()->CreatePlottedWave(), false, false, false);
  const std::vector<TPlottedWave*> waves = chart->ActiveCell->GetWaves();
  chart->CursorA.Wave = waves[0];
  chart->ActiveWave = waves[1];
  std::int32_t enabled = 0, checked = 7, visible = 7;
  window->GetCommandState(11, "", enabled, checked, visible);
  EXPECT_EQ(checked, rt::kFalse);
  chart->ActiveWave = waves[0];
  window->GetCommandState(11, "", enabled, checked, visible);
  EXPECT_EQ(checked, rt::kTrue);
}

// ---- The FFT chart through the streaming entry -----------------------------------------------

TEST(StreamedFFTChart, IsMadeForTheSourceChartOfAKnownWindowWhichStaysActive) {
  // The host is declared before the module so that it is destroyed after it.
  FakeHost host;
  halvane::platform::ScopedScriptedResponder responder;
  auto module =
      halvane::InterfacePtr<rt::IServerModule>::adopt(rt::CreateServerModule<korvel::TKorvelServerModule>(&host));
  const std::string file = (std::filesystem::path(testing::TempDir()) / "fft-entry.sdf").string();
  auto document = module->CreateDocument("SIMDATA", file.c_str());
  halvane::InterfacePtr<rt::IServerView> view;
  for (std::int32_t i = 0; i < document->GetViewCount(); ++i)
    if (std::string(document->GetView(i)->GetViewName()) == "SimData") view = document->GetView(i);
  // The streaming functions find their window through the host's current view, so this must be set
  // before asking for the current window.
  host.currentView = view.get();

  const auto window = KorvelAPI_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  const auto chart = KorvelAPI_Chart_Create(window, "Transient", 0, 0, 0);
  KorvelAPI_NewWaveform(window, chart, "V(out)", "", 0, 0, 0, "V");
  KorvelAPI_UpdateChart(window, chart);
  for (int i = 0; i < 100; ++i) KorvelAPI_NewDataPoint(window, chart, 0, i * 1e-6, 0, std::cos(i * 0.5), 0);

  // A window constructed directly was not obtained through the entry functions. Neither it nor a
  // null chart may lead to a new chart, hence the count of 1 below.
  TSimDataWindow stranger(nullptr, nullptr);
  KorvelAPI_ChartFFT_Create(&stranger, chart);  // never handed out
  KorvelAPI_ChartFFT_Create(window, nullptr);
  TSimDataWindow& shown = *document.query<korvel::IKorvelCommands>()->GetWindow();
  EXPECT_EQ(shown.Charts.size(), 1u);

  KorvelAPI_ChartFFT_Create(window, chart);
  ASSERT_EQ(shown.Charts.size(), 2u);
  const TWaveChart& fft = *shown.Charts[1];
  EXPECT_EQ(fft.ChartName, "Transient_FFT");
  EXPECT_TRUE(fft.Fourier);
  ASSERT_EQ(fft.Waves.size(), 1u);
  EXPECT_EQ(fft.Waves[0]->Points.Count(), 64);
  // Unlike the CreateFFTChart command, which switches to the new chart, this entry leaves the
  // source chart active.
  EXPECT_EQ(shown.ActiveChart, shown.Charts[0].get());
  EXPECT_EQ(responder->shown().size(), 0u);

  // The order matters: the host's plain pointer is cleared first, then the view is released, and
  // only then is the document destroyed.
  host.currentView = nullptr;
  view.reset();
  module->DestroyDocument(document.get());
}
