// What the data window and its charts point at when waves, plots and charts go: every way of
// freeing against every reference into a chart, each reference left null or on a live item, and
// the window drawing and tracking the mouse afterwards without touching freed memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "WavesFixture.h"
#include "viewer/Editor1CutBuffer.h"
#include "viewer/Editor1Streaming.h"
#include "viewer/FileIO.h"

using korvel::TChartRef;
using korvel::TPlottedWave;
using korvel::TSimDataWindow;
using korvel::TWaveCell;
using korvel::TWaveChart;

class References;

namespace {

enum class View { Stacked, Paged, Table };

// What a way of freeing leaves of the victim wave and its plot.
enum class Fate {
  Kept,     // taken out and put back: still referred to
  Wave,     // the wave goes, its plot stays
  Plot,     // the plot goes with its waves
  Chart,    // the whole chart goes
  Rebuilt,  // the chart's plots are freed and built again from setup lines
};

struct FreeWay {
  const char* what;
  View view;
  std::function<void(References&)> free;
  Fate fate;
};

using WaveField = TChartRef<TPlottedWave>& (*)(TSimDataWindow&);
using PlotField = TChartRef<TWaveCell>& (*)(TSimDataWindow&);

// The references the window and the active chart hold.
const std::vector<std::pair<const char*, WaveField>> kWindowWaveRefs = {
    {"HintWave", [](TSimDataWindow& w) -> TChartRef<TPlottedWave>& { return w.HintWave; }},
    {"DragWave", [](TSimDataWindow& w) -> TChartRef<TPlottedWave>& { return w.DragWave; }},
    {"PopupWave", [](TSimDataWindow& w) -> TChartRef<TPlottedWave>& { return w.PopupWave; }},
};
const std::vector<std::pair<const char*, PlotField>> kWindowPlotRefs = {
    {"DragSourceCell", [](TSimDataWindow& w) -> TChartRef<TWaveCell>& { return w.DragSourceCell; }},
    {"DragCell", [](TSimDataWindow& w) -> TChartRef<TWaveCell>& { return w.DragCell; }},
    {"PopupCell", [](TSimDataWindow& w) -> TChartRef<TWaveCell>& { return w.PopupCell; }},
};
using ChartWaveField = TChartRef<TPlottedWave>& (*)(TWaveChart&);
using ChartPlotField = TChartRef<TWaveCell>& (*)(TWaveChart&);
const std::vector<std::pair<const char*, ChartWaveField>> kChartWaveRefs = {
    {"ActiveWave", [](TWaveChart& c) -> TChartRef<TPlottedWave>& { return c.ActiveWave; }},
    {"CursorA.Wave", [](TWaveChart& c) -> TChartRef<TPlottedWave>& { return c.CursorA.Wave; }},
    {"CursorB.Wave", [](TWaveChart& c) -> TChartRef<TPlottedWave>& { return c.CursorB.Wave; }},
};
const std::vector<std::pair<const char*, ChartPlotField>> kChartPlotRefs = {
    {"TopCell", [](TWaveChart& c) -> TChartRef<TWaveCell>& { return c.TopCell; }},
    {"ActiveCell", [](TWaveChart& c) -> TChartRef<TWaveCell>& { return c.ActiveCell; }},
};

}  // namespace

class References : public WavesTest, public testing::WithParamInterface<FreeWay> {
 public:
  using WavesTest::AnswerExpression;
  using WavesTest::responder;
  using WavesTest::window;

  TWaveChart* chart = nullptr;
  TPlottedWave* wave = nullptr;  // the victim: an expression wave of V(a)
  TWaveCell* plot = nullptr;     // and its plot (none in a table)
  // References held outside the window, as a dialog or a later command would.
  TChartRef<TPlottedWave> heldWave;
  TChartRef<TWaveCell> heldPlot;

  std::string DocumentPath() const { return PathOf(std::string("references-") + GetParam().what + ".sdf"); }

 protected:
  void SetUp() override {
    window->resize(1000, 760);
    const View view = GetParam().view;
    chart = window->CreateChart("Tran", "Results", "s", "", false, 0, view == View::Table, view == View::Paged, true);
    chart->Streaming = false;
    AddWave(*chart, "V(a)", {{0, 0, 0}, {4, 4, 0}, {8, 8, 0}});
    auto doubled = std::make_unique<TPlottedWave>(chart, "2*V(a)", "V(a)*2", -1, false, false, nullptr);
    doubled->Evaluate({"V(a)"}, view == View::Table);
    chart->AddWave(std::move(doubled), true, false, false);
    auto shown = AddWave(*chart, "V(b)", {{0, 1, 0}, {8, 2, 0}})->CreatePlottedWave();
    shown->Recalculate();
    chart->AddWave(std::move(shown), true, false, false);
    chart->FitX();
    if (view == View::Paged) chart->SetVisiblePlotCount(2);
    wave = view == View::Table ? chart->TableWaves.front().get() : chart->Cells.front()->FirstWave();
    plot = view == View::Table ? nullptr : chart->Cells.front().get();
    window->FullRedraw();

    for (const auto& ref : kWindowWaveRefs) ref.second(*window) = wave;
    for (const auto& ref : kChartWaveRefs) ref.second(*chart) = wave;
    heldWave = wave;
    if (plot) {
      for (const auto& ref : kWindowPlotRefs) ref.second(*window) = plot;
      for (const auto& ref : kChartPlotRefs) ref.second(*chart) = plot;
      heldPlot = plot;
    }
  }
  void TearDown() override { korvel::CutContainer.reset(); }

  // A chart freed and one made afterwards may share an address: a chart that went is gone.
  bool ChartLives() const {
    return GetParam().fate != Fate::Chart && window &&
           std::any_of(window->Charts.begin(), window->Charts.end(), [&](const auto& c) { return c.get() == chart; });
  }
  bool LiveWave(const TPlottedWave* w) const {
    for (const auto& c : window->Charts) {
      for (const auto& row : c->TableWaves)
        if (row.get() == w) return true;
      if (c->FindCellOfWave(w)) return true;
    }
    return false;
  }
  bool LivePlot(const TWaveCell* p) const {
    return std::any_of(window->Charts.begin(), window->Charts.end(),
                       [&](const auto& c) { return c->IndexOfCell(p) >= 0; });
  }

  bool WaveGoes() const { return GetParam().fate != Fate::Kept; }
  bool PlotGoes() const { return GetParam().fate != Fate::Kept && GetParam().fate != Fate::Wave; }

  // Draws the chart and moves the pointer over every plot's labels and body, so that a
  // reference left on freed memory is read.
  void UseTheWindow() {
    if (!window || !window->ActiveChart) return;
    window->FullRedraw();
    for (const auto& c : window->ActiveChart->Cells)
      for (int y = c->Top; y < c->Top + c->Height; y += 40) window->ChartMouseMove(150, y);
    window->ResetHoverCursor();
  }
};

// The window's references and one held outside it follow the victims exactly; the chart's own
// may have moved to a neighbour or been read again from setup lines, but only onto live items.
TEST_P(References, AreClearedWhenWhatTheyPointAtIsFreed) {
  GetParam().free(*this);

  const TPlottedWave* waveLeft = WaveGoes() ? nullptr : wave;
  const TWaveCell* plotLeft = PlotGoes() ? nullptr : plot;
  EXPECT_EQ(heldWave, waveLeft);
  EXPECT_EQ(heldPlot, plotLeft);
  if (window) {
    for (const auto& [name, field] : kWindowWaveRefs) EXPECT_EQ(field(*window), waveLeft) << name;
    if (plot) {
      for (const auto& [name, field] : kWindowPlotRefs) EXPECT_EQ(field(*window), plotLeft) << name;
    }
  }
  if (ChartLives()) {
    for (const auto& [name, field] : kChartWaveRefs) {
      const TPlottedWave* ref = field(*chart);
      EXPECT_TRUE(!ref || LiveWave(ref)) << name << " points at a freed wave";
      if (GetParam().fate != Fate::Rebuilt && WaveGoes()) {
        EXPECT_EQ(ref, nullptr) << name;
      }
    }
    for (const auto& [name, field] : kChartPlotRefs) {
      const TWaveCell* ref = field(*chart);
      EXPECT_TRUE(!ref || LivePlot(ref)) << name << " points at a freed plot";
    }
  }
  UseTheWindow();
}

namespace {

void Yes(References& t) { t.responder->queue(halvane::platform::ModalAnswer::press("Yes")); }

const FreeWay kWays[] = {
    {"RemoveWave", View::Stacked, [](References& t) { t.window->RemoveWave(""); }, Fate::Wave},
    {"ClearOfATableRow", View::Table, [](References& t) { t.window->Clear(""); }, Fate::Wave},
    {"RemovePlot", View::Stacked, [](References& t) { t.window->RemovePlot(""); }, Fate::Plot},
    {"DeleteOfThePlotPopup", View::Paged, [](References& t) { t.window->DeleteCellMenuItemClick(); }, Fate::Plot},
    {"RemoveYAxis", View::Paged, [](References& t) { t.window->RemoveYAxis(""); }, Fate::Wave},
    {"CutOfTheWave", View::Stacked, [](References& t) { t.window->Cut(""); }, Fate::Wave},
    {"CutOfThePlot", View::Stacked,
     [](References& t) {
       t.chart->ActiveWave = nullptr;
       t.window->Cut("");
     },
     Fate::Plot},
    {"CutThenTheBufferFreed", View::Table,
     [](References& t) {
       t.window->Cut("");
       korvel::CutContainer.reset();
     },
     Fate::Wave},
    {"DeletingTheSourceWave", View::Stacked,
     [](References& t) {
       Yes(t);
       t.window->DeleteSourceWaves({"V(a)"});
     },
     Fate::Plot},
    {"DeletingTheSourceOfATableRow", View::Table,
     [](References& t) {
       Yes(t);
       t.window->DeleteSourceWaves({"V(a)"});
     },
     Fate::Wave},
    {"ExpressionFailingOnRecalculation", View::Paged,
     [](References& t) {
       t.wave->Failed = true;
       t.window->RecalculateAllExpressions();
     },
     Fate::Wave},
    {"EditWaveform", View::Stacked,
     [](References& t) {
       t.AnswerExpression("V(a)+1", "shifted");
       t.window->EditWaveform("");
     },
     Fate::Kept},
    {"DeleteChart", View::Stacked,
     [](References& t) {
       Yes(t);
       t.window->DeleteChart("");
     },
     Fate::Chart},
    {"ReplacedByAStreamedChartOfItsName", View::Paged,
     [](References& t) { korvel::CreateStreamedChart(*t.window, "Tran", false, 0, false); }, Fate::Chart},
    {"FlushForARerun", View::Table, [](References& t) { t.window->FlushWindow(true); }, Fate::Chart},
    {"ReadingADocumentIntoTheWindow", View::Stacked,
     [](References& t) {
       ASSERT_TRUE(t.window->SaveDocument(t.DocumentPath()));
       ASSERT_TRUE(t.window->LoadDocument(t.DocumentPath()));
     },
     Fate::Chart},
    {"ASetupSectionReadAgain", View::Paged,
     [](References& t) {
       ASSERT_TRUE(t.window->SaveDocument(t.DocumentPath()));
       std::int32_t active = 0;
       ASSERT_TRUE(korvel::ApplyChartSetups(t.DocumentPath(), *t.window, active, false, t.chart));
     },
     Fate::Rebuilt},
    {"ClosingTheDocument", View::Stacked, [](References& t) { t.window.reset(); }, Fate::Chart},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(EveryWay, References, testing::ValuesIn(kWays),
                         [](const auto& info) { return std::string(info.param.what); });
