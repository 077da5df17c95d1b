// The streaming functions called as an outside simulator calls them: by their exported names
// with plain handles, on a Korvel document the host shows as its current view.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FakeHost.h"
#include "framework/controls/XPTabs2.h"
#include "platform/Modal.h"
#include "viewer/API.h"
#include "viewer/Commands.h"
#include "viewer/Document.h"
#include "viewer/Editor1.h"
#include "waveform/WaveCell.h"

using korvel::TSimDataWindow;
using korvel::TWaveChart;

namespace {

// Runs the server module on a FakeHost and gives it a document, so that the exported functions
// find their window through the host's current view. Tests pass handles in and check the result on
// the window itself, reached through shown.
class StreamingApi : public testing::Test {
 protected:
  void SetUp() override {
    module =
        halvane::InterfacePtr<rt::IServerModule>::adopt(rt::CreateServerModule<korvel::TKorvelServerModule>(&host));
    const std::string file = (std::filesystem::path(testing::TempDir()) / "streaming-api.sdf").string();
    document = module->CreateDocument("SimData", file.c_str());
    for (std::int32_t i = 0; i < document->GetViewCount(); ++i)
      if (std::string(document->GetView(i)->GetViewName()) == "SimData") view = document->GetView(i);
    // The host gets a plain pointer while the view member holds the reference. TearDown therefore
    // clears the host's pointer before it releases the view.
    host.currentView = view.get();
    shown = document.query<korvel::IKorvelCommands>()->GetWindow();
    shown->resize(1000, 700);
    window = KorvelAPI_GetCurrentWindow();
  }
  void TearDown() override {
    host.currentView = nullptr;
    view.reset();
    module->DestroyDocument(document.get());
  }

  // The function gets the address of a pointer to the buffer, and only text written into the
  // buffer itself is returned. If nothing is written, the caller sees "unchanged".
  static std::string ChartName(boundary::TKorvelChart chart) {
    char buffer[300] = "unchanged";
    char* p = buffer;
    KorvelAPI_GetChartName(chart, &p);
    return buffer;
  }
  static std::string WaveName(boundary::TKorvelChart chart, std::int32_t wave) {
    char buffer[300] = "unchanged";
    char* p = buffer;
    KorvelAPI_GetWaveName(chart, wave, &p);
    return buffer;
  }
  // A chart handle is the address of the TWaveChart, so a cast reaches the object. It is good only
  // as long as the window keeps that chart.
  static TWaveChart& Chart(boundary::TKorvelChart chart) { return *static_cast<TWaveChart*>(chart); }

  // Members are destroyed in reverse order, so the host outlives the module that was given its
  // address.
  FakeHost host;
  halvane::platform::ScopedScriptedResponder responder;
  halvane::InterfacePtr<rt::IServerModule> module;
  halvane::InterfacePtr<rt::IServerDocument> document;
  halvane::InterfacePtr<rt::IServerView> view;
  TSimDataWindow* shown = nullptr;
  boundary::TKorvelWindow window = nullptr;
};

TEST_F(StreamingApi, FlagsCountOnlyTheirLowByteWhilePlotCountsAndScaleModesAreWholeNumbers) {
  ASSERT_EQ(window, shown);
  // 0x100 has a low byte of 0 but is 256 as a whole number: as a flag it reads false, as a plot
  // count it is not zero, so the chart limits its visible plots.
  const auto chart = KorvelAPI_Chart_Create(window, "A", 0x100, 0x100, 0x100);
  ASSERT_NE(chart, nullptr);
  EXPECT_FALSE(Chart(chart).IsTable);
  EXPECT_FALSE(shown->RestoreSetups);
  EXPECT_TRUE(Chart(chart).LimitsVisiblePlots());
  EXPECT_EQ(Chart(chart).PlotsPerPage, 4);

  EXPECT_EQ(KorvelAPI_NewWaveform(window, chart, "v", "", 0x100, 0x200, 0x300, "V"), 0);
  EXPECT_EQ(Chart(chart).PlottedWaveCount(), 1);
  EXPECT_FALSE(Chart(chart).Waves[0]->IsXComplex() || Chart(chart).Waves[0]->IsYComplex());

  // 256 is neither 0 nor 1: logarithmic with base 2, from the exact ends.
  KorvelAPI_Chart_FormatXAxis(window, chart, "F", "Hz", 0x100, 4, 64);
  EXPECT_EQ(Chart(chart).XScaleMode, 1);
  EXPECT_EQ(Chart(chart).XScaleLogBase, 2);
  // The ends are kept as exponents of the base: log2(4) = 2 and log2(64) = 6.
  EXPECT_EQ(Chart(chart).XMin, 2);
  EXPECT_EQ(Chart(chart).XMax, 6);

  host.currentView = nullptr;
  EXPECT_EQ(KorvelAPI_GetCurrentWindow(), nullptr);
}

// A chart made with KorvelAPI_NewChart never replaces one of its name; the completion of the
// run drops the one left empty, not the other.
TEST_F(StreamingApi, OfTwoChartsOfOneNameTheRunsCompletionDropsTheEmptyOne) {
  const auto empty = KorvelAPI_NewChart(window, "X", "s", 0, 0);
  const auto filled = KorvelAPI_NewChart(window, "X", "s", 0, 0);
  ASSERT_NE(empty, filled);
  EXPECT_EQ(shown->TabSet1->Tabs().Count(), 2);
  KorvelAPI_SetActiveChart(window, filled);
  EXPECT_EQ(shown->ActiveChart, empty) << "the first chart of the name is shown";
  EXPECT_EQ(shown->TabSet1->TabIndex(), 1) << "the last tab of the name is selected";

  KorvelAPI_NewWaveform(window, filled, "v", "", 0, 0, 0, "V");
  for (int x = 0; x < 3; ++x) KorvelAPI_NewDataPoint(window, filled, 0, x, 0, x * x, 0);
  KorvelAPI_UpdateChart(window, filled);
  // Only filled has a wave by now. After this call empty is the handle of a chart the window has
  // dropped, so just filled is used below.
  KorvelAPI_DataComplete(window, 0, "");
  ASSERT_EQ(shown->Charts.size(), 1u);
  EXPECT_EQ(shown->Charts[0].get(), filled);
  EXPECT_EQ(Chart(filled).Waves.at(0)->Points.Count(), 3);
  EXPECT_EQ(shown->ActiveChart, filled);
  EXPECT_EQ(shown->TabSet1->Tabs().Count(), 1);
  EXPECT_EQ(ChartName(filled), "X");
}

}  // namespace
