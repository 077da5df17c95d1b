/*
 * Tests the data window itself: units, painting, tabs, scrolling, command states, and the charts a
 * simulator streams into it. Much of it follows one cycle. A flush writes the chart setups to a
 * spool file and frees the charts, a new run creates charts under the same names, and the first
 * update of each gives it back its plots, cursor and selection. The tests set the window's public
 * fields directly where a user's action would have set them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <climits>
#include <filesystem>

#include "WindowFixture.h"
#include "framework/controls/XPTabs2.h"
#include "viewer/Commands.h"
#include "viewer/Editor1CutBuffer.h"
#include "viewer/Editor1Streaming.h"
#include "viewer/Panel1.h"

using korvel::TSimDataWindow;
using korvel::TWaveChart;
namespace fs = std::filesystem;

class DataWindow : public DataWindowTest {
 protected:
  // Adds a chart whose wave V(a) rises from 0 to 1 and falls back, plotted in a cell of its own.
  // The chart joins the window's list and a tab is added for it.
  TWaveChart* StackedChart(const std::string& name) {
    TWaveChart* chart = window->CreateChart(name, "", "s", "", false, 0, false, false, true);
    korvel::TSourceWave* wave = AddWave(*chart, "V(a)", {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    chart->AddWave(wave->CreatePlottedWave(), true, false, false);
    // The source points must be in place by now, since evaluating turns them into the plotted
    // wave; the fit then has data to take its range from.
    chart->Cells.back()->EvaluateWaves({"V(a)"});
    chart->FitX();
    return chart;
  }
};

TEST_F(DataWindow, ConvertsPixelsAndMilsAtTheDevicesResolution) {
  // The test device has 96 pixels to the inch, which is 1000 mils, so 48 pixels are 48 * 1000 / 96
  // = 500 mils.
  EXPECT_EQ(window->PixelsToMilsX(96), 1000);
  EXPECT_EQ(window->PixelsToMilsY(48), 500);
  EXPECT_EQ(window->MilsToPixelsX(500), 48);
  EXPECT_EQ(window->MilsToPixelsY(1000), 96);
  EXPECT_EQ(window->PlotAreaWidth(), window->DrawWidthMils() - 1455);
}

TEST_F(DataWindow, ANewWindowPaintsWhiteWithBothScrollBarsHidden) {
  EXPECT_TRUE(window->HScrollBar->isHidden());
  EXPECT_TRUE(window->VScrollBar->isHidden());
  EXPECT_EQ(window->TabSet1->Tabs().Count(), 0);
  // grab() paints into an image without the window having to be on the screen.
  const QImage picture = window->grab().toImage();
  EXPECT_EQ(picture.pixel(20, 20), qRgb(255, 255, 255));
  // With the horizontal scroll bar hidden, the drawing area reaches down to the top edge of the
  // tabs.
  EXPECT_EQ(window->DrawHeightPixels(), window->TabSet1->y());
}

TEST_F(DataWindow, ShowsTheActiveChartWithATabPerChart) {
  StackedChart("One");
  TWaveChart* two = StackedChart("Two");
  EXPECT_EQ(window->ActiveChart, two);
  EXPECT_EQ(window->TabSet1->TabIndex(), 1);
  // Selecting a tab is enough to switch charts; nothing else is called in between.
  window->TabSet1->SetTabIndex(0);
  EXPECT_EQ(window->ActiveChart, window->Charts[0].get());
  const QImage picture = window->grab().toImage();
  const auto background = static_cast<QRgb>(two->BackgroundColor);
  // The chart's colour keeps red in its lowest byte, whereas QRgb keeps it in the third, so the
  // mask is compared with qRed of the pixel.
  EXPECT_EQ(qRed(picture.pixel(300, 300)), static_cast<int>(background & 0xFF));
  EXPECT_FALSE(window->NeedsFullRedraw);

  std::vector<std::unique_ptr<korvel::TSourceWave>> kept;
  window->Charts[1]->Waves[0]->WaveType = korvel::TWaveType::UserPoints;  // user points survive the chart
  // \"Two\" is not the active chart, so the result is false, and with false as the last argument
  // its tab stays. Its wave of user points moves into kept instead of being freed with the chart.
  EXPECT_FALSE(window->RemoveChartByName("Two", kept, false));
  EXPECT_EQ(window->TabSet1->Tabs().Count(), 2);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]->Name, "V(a)");
  // Removing the active chart gives true and leaves no chart active. Here the last argument is
  // true, so the tab goes too.
  EXPECT_TRUE(window->RemoveChartByName("One", kept, true));
  EXPECT_EQ(window->TabSet1->Tabs().Count(), 1);
  EXPECT_EQ(window->ActiveChart, nullptr);
}

TEST_F(DataWindow, TheTabSetStandsOnTheBottomEdgeAtTheHeightItsTabsNeed) {
  StackedChart("One");
  StackedChart("Two");
  // The last size is given twice, because laying out again at an unchanged size must not move the
  // tabs.
  for (const QSize size : {QSize(600, 300), QSize(640, 360), QSize(640, 360)}) {
    window->resize(size);
    window->show();
    // Showing and resizing send events, which have to be handled before the positions are read.
    QCoreApplication::processEvents();
    rt::TXPTabSet& tabs = *window->TabSet1;
    EXPECT_EQ(tabs.height(), tabs.Tabs().Data(0).TabHeight + 2);
    EXPECT_EQ(tabs.y() + tabs.height(), size.height());
    // Drawing area, scroll bar if shown, and tabs must fill the height without a gap or an
    // overlap.
    EXPECT_EQ(window->DrawHeightPixels() + (window->HScrollBar->isHidden() ? 0 : window->HScrollBar->height()),
              tabs.y());
  }
}

TEST_F(DataWindow, ScrollRangesStayInsideTheScrollBarsIntegers) {
  TWaveChart* chart = StackedChart("Wide");
  // The span is 2e300, and divided by 1e-300 or even 1e-12 it exceeds the largest double. Such a
  // quotient has no int value, so the range must be limited before it reaches the scroll bar. A
  // negative size must not turn the range round either.
  for (const double divSize : {1e-300, 1e-12, -1e-300}) {
    chart->XMin = -1e300;
    chart->XMax = 1e300;
    chart->XOffset = 1e300;
    chart->XDivSize = divSize;
    window->UpdateHScrollRange();
    EXPECT_GE(window->HScrollBar->minimum(), 0) << divSize;
    EXPECT_LE(window->HScrollBar->value(), window->HScrollBar->maximum()) << divSize;
  }
  chart->XMin = 0;
  chart->XMax = 10;
  chart->XOffset = 2;
  chart->XDivSize = 1;
  window->UpdateHScrollRange();
  // A span of 10 at 1 per division is 10 divisions, less those visible at once. The offset of 2
  // puts the bar at 2.
  EXPECT_EQ(window->HScrollBar->maximum(), 10 - chart->XDivisions);
  EXPECT_EQ(window->HScrollBar->value(), 2);
  window->HScrollBar->setValue(1);  // the user scrolls: the offset follows
  EXPECT_EQ(chart->XOffset, 1);
}

TEST_F(DataWindow, DestructionStopsARunningSimulatorOnlyWhenItsServerIsLoaded) {
  // The host has no server module yet, so destroying this window must not send it a command.
  window.reset();
  EXPECT_TRUE(host.runs.empty());
  // The module has to be in place before the next window is destroyed, since that is when the host
  // is asked to stop the simulator.
  host.module =
      halvane::InterfacePtr<rt::IServerModule>::adopt(rt::CreateServerModule<korvel::TKorvelServerModule>(&host));
  host.moduleName = "Sim";
  window = std::make_unique<TSimDataWindow>(nullptr, nullptr);
  window.reset();
  ASSERT_EQ(host.runs.size(), 1u);
  EXPECT_EQ(host.runs[0].name, "Sim:StopSimulator");
  EXPECT_TRUE(host.runs[0].hadBuffer);
  EXPECT_EQ(host.runs[0].bufferSize, 255);
}

TEST_F(DataWindow, WithoutAFileNameOfItsOwnTheDocumentIsTheCurrentViews) {
  EXPECT_EQ(window->GetDocumentFileName(), "");
  auto module =
      halvane::InterfacePtr<rt::IServerModule>::adopt(rt::CreateServerModule<korvel::TKorvelServerModule>(&host));
  const std::string file = PathOf("current.sdf");
  const auto document = module->CreateDocument("SimData", file.c_str());
  const auto view = document->GetView(1);
  // The host keeps only a raw pointer to the view, which belongs to the local variable above.
  host.currentView = view.get();
  EXPECT_EQ(window->GetDocumentFileName(), file);
  window->DocumentFileName = "/elsewhere/own.sdf";
  EXPECT_EQ(window->GetDocumentFileName(), "/elsewhere/own.sdf");
  // The host outlives the view, so the pointer is cleared before the view is freed at the end of
  // the test.
  host.currentView = nullptr;
}

TEST_F(DataWindow, PumpsMessagesAtMostEveryTenthOfASecond) {
  window->PumpMessages(1000);
  EXPECT_EQ(window->LastPumpTime, 1000);
  // 1100 - 1000 is exactly 100 ms, which is not yet enough; at 1101 the gap is 101 and the
  // messages are pumped.
  window->PumpMessages(1100);
  EXPECT_EQ(window->LastPumpTime, 1000);
  window->PumpMessages(1101);
  EXPECT_EQ(window->LastPumpTime, 1101);
}

// On a straight run the first two points stay and the end moves along: of x = 0, 1, 2, 3 the
// points 0, 1 and 3 remain. A bend keeps all its points, and so does a complex wave, even when its
// values are flat.
TEST_F(DataWindow, StreamedPointsOfStraightRunsAreThinned) {
  const struct {
    const char* name;
    std::vector<std::array<double, 2>> in;
    std::vector<std::array<float, 2>> stored;
    bool complex;
  } cases[] = {
      {"flat", {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {{0, 1}, {1, 1}, {3, 1}}, false},
      {"slanted", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {{0, 0}, {1, 1}, {3, 3}}, false},
      {"vertical", {{1, 0}, {1, 1}, {1, 2}, {1, 3}}, {{1, 0}, {1, 1}, {1, 3}}, false},
      {"bent", {{0, 0}, {1, 1}, {2, 0}, {3, 1}}, {{0, 0}, {1, 1}, {2, 0}, {3, 1}}, false},
      {"complex", {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, true},
  };
  for (const auto& c : cases) {
    TWaveChart* chart = window->CreateChart(c.name, "", "", "", false, 0, false, false, true);
    korvel::TSourceWave* wave = chart->AddSourceWave("w", false, c.complex, "");
    for (const auto& p : c.in) window->AddStreamedPoint(*chart, *wave, p[0], 0, p[1], 0);
    ASSERT_EQ(wave->Points.Count(), static_cast<std::int32_t>(c.stored.size())) << c.name;
    for (std::size_t i = 0; i < c.stored.size(); ++i) {
      EXPECT_EQ(wave->GetX(wave->Points[static_cast<std::int32_t>(i)]), c.stored[i][0]) << c.name << i;
      EXPECT_EQ(wave->GetY(wave->Points[static_cast<std::int32_t>(i)]), c.stored[i][1]) << c.name << i;
    }
    // The last streamed x follows the incoming data, whether or not points were dropped on the
    // way.
    EXPECT_EQ(chart->LastStreamedX, c.in.back()[0]) << c.name;
  }
}

class SpoolFile : public DataWindow {
 protected:
  void SetUp() override {
    // The spool folder is shared by all processes of the user, so each test names its document
    // after itself. Tests running in parallel would otherwise write to the same spool file.
    window->DocumentFileName = PathOf(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".sdf";
  }
};

TEST_F(SpoolFile, LivesInAPrivateFolderUnderTheTemporaryFolder) {
  const std::string path = window->SpoolFilePath();
  const fs::path folder = fs::temp_directory_path() / ("korvel-" + std::to_string(::getuid()));
  EXPECT_EQ(fs::path(path).parent_path(), folder);
  // The suffix is added to the whole file name, so a document x.sdf has the spool file x.sdf.stp.
  EXPECT_EQ(fs::path(path).filename().string(), fs::path(window->DocumentFileName).filename().string() + ".stp");
  struct stat status {};
  ASSERT_EQ(::stat(folder.c_str(), &status), 0);
  // The mask removes the file type bits; what remains must allow access to the owner alone.
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(SpoolFile, IsWrittenAtAFlushAndRemovedWithTheWindow) {
  window->FlushWindow(true);  // nothing to keep: nothing written, nothing stored
  EXPECT_FALSE(window->RestoreSetups);
  EXPECT_FALSE(window->SpoolWritten);
  StackedChart("Tran");
  window->FlushWindow(true);
  EXPECT_TRUE(window->RestoreSetups);
  EXPECT_TRUE(window->SpoolWritten);
  // The flush frees the charts, so pointers to them from before it must not be used again.
  EXPECT_TRUE(window->Charts.empty());
  EXPECT_EQ(window->TabSet1->Tabs().Count(), 0);
  const std::string path = window->SpoolFilePath();
  const std::string text = ReadBytes(path);
  // Searching backwards from position 0 can match only at the start, so this tests how the text
  // begins.
  EXPECT_EQ(text.rfind("#ChartSetupsBegin\nChart: Tran\n", 0), 0u);
  EXPECT_NE(text.find("ChartUseXDefaults: TRUE\n"), std::string::npos);

  // The next run's chart of that name gets its plot back at its first update.
  TWaveChart* again = window->CreateChart("Tran", "", "", "", false, 0, false, false, true);
  // The new wave has the name the stored plot refers to, and different points: the setup comes
  // from the spool, the data from the new run.
  AddWave(*again, "V(a)", {{0, 0, 0}, {1, 2, 0}});
  window->UpdateChart(*again);
  EXPECT_TRUE(again->SetupsRestored);
  EXPECT_EQ(again->Cells.size(), 1u);
  window->UpdateChart(*again);
  EXPECT_EQ(again->UpdateCount, 2);

  // The path was saved beforehand because the window is gone when the file is looked for.
  window.reset();
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(SpoolFile, AChartWithoutASectionFollowsItsData) {
  StackedChart("Tran");
  window->FlushWindow(true);
  // Chart names are matched with regard to case, so the section written for Tran is not used for
  // tran, and the chart keeps its default x range.
  TWaveChart* other = window->CreateChart("tran", "", "", "", false, 0, false, false, true);
  window->UpdateChart(*other);
  EXPECT_FALSE(other->SetupsRestored);
  EXPECT_TRUE(other->UseXDefaults);
}

TEST_F(SpoolFile, IsNeverWrittenThroughASymbolicLink) {
  const std::string path = window->SpoolFilePath();
  const std::string target = PathOf("spool-target");
  WriteBytes(target, "keep");
  // A leftover at this path would make create_symlink fail.
  fs::remove(path);
  fs::create_symlink(target, path);
  StackedChart("Tran");
  window->FlushWindow(false);
  EXPECT_FALSE(window->SpoolWritten);
  // The window is destroyed before the checks, as its clean-up must leave the link and its target
  // alone as well.
  window.reset();
  EXPECT_EQ(ReadBytes(target), "keep");
  EXPECT_TRUE(fs::is_symlink(path));
  // The window did not write this entry and so leaves it; the test removes its own link.
  fs::remove(path);
}

TEST_F(SpoolFile, WithoutASpoolTheFirstUpdateReadsTheDocumentsOwnFile) {
  StackedChart("Tran");
  ASSERT_TRUE(window->SaveDocument(window->DocumentFileName));
  // The charts are freed directly and not by a flush, so no spool file is written and the saved
  // document is the only source of setups.
  window->FreeCharts();
  // A flush would have set this flag; here it is set by hand so that the first update looks for
  // setups.
  window->RestoreSetups = true;
  TWaveChart* chart = window->CreateChart("Tran", "", "", "", false, 0, false, false, false);
  AddWave(*chart, "V(a)", {{0, 0, 0}, {1, 2, 0}});
  window->UpdateChart(*chart);
  EXPECT_TRUE(chart->SetupsRestored);
  EXPECT_EQ(chart->Cells.size(), 1u);
  EXPECT_FALSE(window->SpoolWritten);
}

// A re-run streams into the chart the user has a cursor on and a wave selected in: the
// window's own references into the old chart go with it, and the new chart gets the cursor
// and the selection back at its first update while points keep arriving.
TEST_F(SpoolFile, ARerunKeepsTheCursorAndSelectionAndForgetsTheOldChartsWaves) {
  korvel::TSimDataPanel panel(nullptr);
  // This window replaces the fixture's, so the document name given in SetUp has to be set anew.
  window = std::make_unique<TSimDataWindow>(nullptr, &panel);
  window->DocumentFileName = PathOf("rerun.sdf");
  TWaveChart* chart = StackedChart("Tran");
  window->ActivateChart("Tran", false);
  window->FullRedraw();
  korvel::TPlottedWave* shown = chart->WaveById(0);
  window->SelectWave(shown, false);
  window->PlaceCursor(0, shown);
  ASSERT_EQ(chart->CursorA.Wave, shown);
  // These stand for a drag under way and an open popup menu at the moment the new run begins.
  window->DragWave = window->PopupWave = shown;
  window->DragCell = window->DragSourceCell = window->PopupCell = chart->Cells.front().get();

  window->FlushWindow(true);
  // The wave and the cell are freed by the flush, so any reference left here would point to freed
  // memory.
  EXPECT_EQ(window->DragWave, nullptr);
  EXPECT_EQ(window->PopupWave, nullptr);
  EXPECT_EQ(window->DragCell, nullptr);
  EXPECT_EQ(window->DragSourceCell, nullptr);
  EXPECT_EQ(window->PopupCell, nullptr);

  TWaveChart* again = korvel::CreateStreamedChart(*window, "Tran", false, 0, true);
  ASSERT_EQ(korvel::AddStreamedWave(*window, *again, "V(a)", "", false, false, false, "V"), 0);
  window->AddStreamedPoint(*again, *again->Waves[0], 0, 0, 0, 0);
  window->UpdateChart(*again);
  // The comparison is with the new chart's wave, so a cursor still holding the old pointer would
  // fail.
  EXPECT_EQ(again->CursorA.Wave, again->WaveById(0));
  EXPECT_EQ(again->ActiveWave, again->WaveById(0));
  window->DragWave = again->WaveById(0);
  // y alternates 1, 0, 1, 0, 1, so no straight run is thinned away and the wave really grows under
  // the cursor before it is redrawn.
  for (int x = 1; x < 6; ++x) window->AddStreamedPoint(*again, *again->Waves[0], x, 0, x % 2, 0);
  window->FullRedraw();

  // The same run's chart created again replaces this one: its plotted waves are freed too.
  TWaveChart* third = korvel::CreateStreamedChart(*window, "Tran", false, 0, false);
  // No flush comes between the two charts this time, so replacing the chart must clear the
  // reference by itself.
  EXPECT_EQ(window->DragWave, nullptr);
  korvel::AddStreamedWave(*window, *third, "V(a)", "", false, false, false, "V");
  window->AddStreamedPoint(*third, *third->Waves[0], 0, 0, 1, 0);
  korvel::CompleteStreamedData(*window);
  EXPECT_EQ(window->ActiveChart, third);
  // The window was given the address of the panel, a local of this test, so it is destroyed here
  // while the panel still exists.
  window.reset();
}

// The simulator's FFT chart joins the window without taking the user's place: the source
// chart stays shown, its tab stays selected, its cursor and selected wave stay where they were.
TEST_F(DataWindow, AStreamedFFTChartLeavesTheSourceChartShownWithItsTabCursorAndSelection) {
  korvel::TSimDataPanel panel(nullptr);
  window = std::make_unique<TSimDataWindow>(nullptr, &panel);
  StackedChart("Other");
  TWaveChart* source = StackedChart("Tran");
  // Together with the points at x = 0, 1 and 2 from StackedChart this makes 40 points for the
  // transform.
  for (int i = 3; i < 40; ++i) source->Waves[0]->AddPoint(i, 0, i % 3, 0);
  window->ActivateChart("Tran", false);
  window->FullRedraw();
  korvel::TPlottedWave* shown = source->WaveById(0);
  window->SelectWave(shown, false);
  window->PlaceCursor(0, shown);

  korvel::CreateStreamedFFTChart(*window, *source);
  ASSERT_EQ(window->Charts.size(), 3u);
  EXPECT_EQ(window->Charts[2]->ChartName, "Tran_FFT");
  EXPECT_EQ(window->ActiveChart, source);
  // \"Other\" has tab 0, so index 1 shows that the selection stayed on the source and was not
  // merely reset to the first tab.
  EXPECT_EQ(window->TabSet1->TabIndex(), 1);
  EXPECT_EQ(source->CursorA.Wave, shown);
  EXPECT_EQ(source->ActiveWave, shown);

  // The FFT chart's tab now switches to it.
  window->TabSet1->SetTabIndex(2);
  EXPECT_EQ(window->ActiveChart, window->Charts[2].get());
}

// The facts the command states are decided on, as the user's own steps leave them.
TEST_F(DataWindow, CommandStateFactsFollowWhatTheUserDid) {
  struct Facts {
    bool chart, table, fourier, paged, plot, wave, cursorA, cursorB, cut, any;
  };
  // Copies the facts into the order of the local struct, so that the expectations can be written
  // as short rows.
  const auto facts = [this] {
    const korvel::TCommandStateFacts f = window->CommandStateFacts();
    return Facts{f.HasChart, f.IsTable,       f.IsFourier,     f.PagedView,       f.HasPlot,
                 f.HasWave,  f.CursorAOnWave, f.CursorBOnWave, f.CutBufferFilled, f.AnyChart};
  };
  // std::tie compares the fields one by one, and a failure prints the step it happened at.
  const auto expect = [&](const char* step, Facts want) {
    const Facts got = facts();
    EXPECT_EQ(std::tie(got.chart, got.table, got.fourier, got.paged, got.plot, got.wave, got.cursorA, got.cursorB,
                       got.cut, got.any),
              std::tie(want.chart, want.table, want.fourier, want.paged, want.plot, want.wave, want.cursorA,
                       want.cursorB, want.cut, want.any))
        << step;
  };
  // The cut buffer does not belong to the window, so it is emptied at both ends to keep this test
  // and others apart.
  korvel::CutContainer.reset();
  // Empty braces make every fact false.
  expect("empty window", {});
  TWaveChart* chart = StackedChart("Tran");
  window->ActivateChart("Tran", false);
  window->FullRedraw();
  expect("a chart", {true, false, false, false, false, false, false, false, false, true});
  korvel::TPlottedWave* wave = chart->WaveById(0);
  window->SelectWave(wave, false);
  expect("a wave selected", {true, false, false, false, false, true, false, false, false, true});
  // Cursor 1 is B, and 0 is A.
  window->PlaceCursor(1, wave);
  expect("cursor B on it", {true, false, false, false, false, true, false, true, false, true});
  window->Copy("");
  expect("copied", {true, false, false, false, false, true, false, true, true, true});
  window->SelectPlot(chart->Cells.front().get(), false);
  EXPECT_TRUE(facts().plot);
  window->CreateFFTChart(*chart);
  window->ActivateChart("Tran_FFT", false);
  // The facts describe the active chart, so the selection and cursor left on the source no longer
  // count, while the cut buffer still does.
  expect("the FFT chart, stacked as its source", {true, false, true, false, false, false, false, false, true, true});
  window->FlushWindow(false);
  // The cut fact reads false here because there is no chart, and becomes true again as soon as the
  // table exists.
  expect("flushed", {false, false, false, false, false, false, false, false, false, false});
  window->CreateChart("Rows", "", "", "", false, 0, true, false, true);
  // The buffer holds copies of its own: a flush leaves it filled.
  expect("a table", {true, true, false, false, false, false, false, false, true, true});
  korvel::CutContainer.reset();
}

// The run's last chart was shown but got no waves: it goes, and the run's last remaining
// chart is shown in its place, with its tab.
TEST_F(DataWindow, ARunWhoseShownChartStaysEmptyEndsShowingItsLastRemainingChart) {
  for (const char* name : {"Op", "Tran", "AC"}) {
    TWaveChart* chart = korvel::CreateStreamedChart(*window, name, false, 0, false);
    // \"AC\" is left without waves on purpose, and being created last it is the chart on show.
    if (std::string(name) != "AC") korvel::AddStreamedWave(*window, *chart, "V(a)", "", false, false, false, "V");
  }
  ASSERT_EQ(window->ActiveChart, window->Charts[2].get());
  // The end of the run removes AC, which leaves Op and Tran; Tran at index 1 is the last and takes
  // over.
  korvel::CompleteStreamedData(*window);
  ASSERT_EQ(window->Charts.size(), 2u);
  EXPECT_EQ(window->ActiveChart, window->Charts[1].get());
  EXPECT_EQ(window->TabSet1->TabIndex(), 1);
}

// A chart whose cut name already ends as its FFT chart's would is not replaced by its own FFT
// chart.
TEST_F(DataWindow, TheFFTChartOfANameItWouldCutToItselfLeavesItsSourceInPlace) {
  // The name has 251 + 4 = 255 characters. Cutting it to 251 and adding _FFT again would give the
  // very same name, and the new chart would then replace its source.
  const std::string name = std::string(251, 'c') + "_FFT";
  TWaveChart* source = StackedChart(name);
  korvel::CreateStreamedFFTChart(*window, *source);
  ASSERT_EQ(window->Charts.size(), 2u);
  EXPECT_EQ(window->Charts[0].get(), source);
  EXPECT_EQ(source->ChartName, name);
  // One more character is given up, so the FFT chart gets 250 + 4 = 254 characters and a name of
  // its own.
  EXPECT_EQ(window->Charts[1]->ChartName, std::string(250, 'c') + "_FFT");
}

// A table chart's rows come back after a re-run in the order the user left them.
TEST_F(SpoolFile, ARerunGetsATableChartsRowsBack) {
  TWaveChart* table = korvel::CreateStreamedChart(*window, "Op", true, 0, false);
  for (const char* name : {"V(a)", "V(b)"})
    korvel::AddStreamedWave(*window, *table, name, "", false, false, false, "V");
  // Swapping the rows stands for the user moving them: V(b) now comes before V(a).
  std::swap(table->TableWaves[0], table->TableWaves[1]);
  window->FlushWindow(true);
  TWaveChart* again = korvel::CreateStreamedChart(*window, "Op", true, 0, true);
  // The waves arrive in their first order again, so V(b) can come out on top only through the
  // restored setup.
  for (const char* name : {"V(a)", "V(b)"})
    korvel::AddStreamedWave(*window, *again, name, "", false, false, false, "V");
  window->UpdateChart(*again);
  ASSERT_EQ(again->TableWaves.size(), 2u);
  EXPECT_EQ(again->TableWaves[0]->Name, "V(b)");
  EXPECT_EQ(again->TableWaves[1]->Name, "V(a)");
}
