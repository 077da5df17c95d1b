/*
 * Drives the launcher of the module, made over a FakeHost, and watches where each command ends up.
 * A command name and a view go into the launcher, which finds the document behind the view and
 * calls its IKorvelCommands method. The recording document notes the method, parameters and index,
 * and a table of names and indices supplies the expected values. AbortSimulation is the exception
 * on execution: it runs two host processes, recorded in host.runs, and touches no document.
 * Further tests use views that lead to no such document.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeHost.h"
#include "platform/Text.h"
#include "viewer/Commands.h"

using korvel::IKorvelCommands;

namespace {

struct Call {
  std::string method;
  std::string parameters;
  // Stays -1 for the execute methods; GetCommandState alone fills it in.
  int index = -1;
};

// A document of this plug-in's kind that records which command method the host reached.
class RecordingDocument final : public rt::TServerDocument, public IKorvelCommands {
 public:
  RecordingDocument() : TServerDocument(nullptr, "SIMDATA", "recorded.sdf") {}
  std::vector<Call> calls;

// The method's own name is turned into the recorded string, so the two cannot drift apart. A null
// pointer is recorded as "<null>", because std::string cannot be built from null and an empty
// string would hide the difference.
#define RECORD(Method) \
  void Method(const char* parameters) override { calls.push_back({#Method, parameters ? parameters : "<null>"}); }
  RECORD(AddPlot)
  RECORD(AddWaveToPlot)
  RECORD(AddYAxis)
  RECORD(ChartSettings)
  RECORD(Clear)
  RECORD(Copy)
  RECORD(CopyToClip)
  RECORD(CreateFFTChart)
  RECORD(CrossProbeChoose)
  RECORD(CrossProbeNotify)
  RECORD(CursorA)
  RECORD(CursorB)
  RECORD(Cut)
  RECORD(Delete)
  RECORD(DeleteChart)
  RECORD(ExportChart)
  RECORD(ExportPlot)
  RECORD(ExportWaveform)
  RECORD(EditWaveform)
  RECORD(FitWaveforms)
  RECORD(FormatWave)
  RECORD(ImportWaveforms)
  RECORD(InsertCell)
  RECORD(ModifyWaveColors)
  RECORD(NewChart)
  RECORD(Paste)
  RECORD(PlotSettings)
  RECORD(PrintDocument)
  RECORD(RecallWaveform)
  RECORD(RemovePlot)
  RECORD(RemoveWave)
  RECORD(RemoveYAxis)
  RECORD(Scroll)
  RECORD(SetCurrentAnalysis)
  RECORD(SetupDocumentOptions)
  RECORD(SetupPrinter)
  RECORD(SetupScaling)
  RECORD(SourceData)
  RECORD(StoreWaveform)
  RECORD(YAxisSettings)
  RECORD(Zoom)
#undef RECORD

  // Writes recognisable values so that a test sees the call reached it.
  void GetCommandState(std::uint8_t index, const char* parameters, std::int32_t& enabled, std::int32_t& checked,
                       std::int32_t& visible) override {
    calls.push_back({"GetCommandState", parameters, index});
    // Three different numbers, so swapped output arguments would show up as well.
    enabled = 11;
    checked = 12;
    visible = 13;
  }
  korvel::TSimDataWindow* GetWindow() override { return nullptr; }

 protected:
  void CreateViews() override {}
  void* findInterface(const halvane::Guid& iid) override {
    // The class has two bases, so the cast is needed to put the address of the IKorvelCommands
    // part into the void pointer. The plain this pointer could name another part of the object.
    if (iid == IKorvelCommands::IID) return static_cast<IKorvelCommands*>(this);
    return TServerDocument::findInterface(iid);
  }
};

// A document of another plug-in.
class ForeignDocument final : public rt::TServerDocument {
 public:
  // Does not implement IKorvelCommands and leaves interface queries to its base.
  ForeignDocument() : TServerDocument(nullptr, "TEXT", "other.txt") {}

 protected:
  void CreateViews() override {}
};

class KorvelCommands : public testing::Test {
 protected:
  FakeHost host;
  // Members are built in the order written: the host comes first because the module receives its
  // address, and the launcher below is taken from the finished module. Destruction runs the other
  // way, so the host goes last.
  halvane::InterfacePtr<rt::IServerModule> module =
      halvane::InterfacePtr<rt::IServerModule>::adopt(rt::CreateServerModule<korvel::TKorvelServerModule>(&host));
  rt::ICommandLauncher* launcher = module->GetCommandLauncher();
  halvane::InterfacePtr<RecordingDocument> document{new RecordingDocument};
  // Takes the document's pointer, so the document must be declared above it.
  halvane::InterfacePtr<rt::IServerDocumentView> view{
      new rt::TServerDocumentView(0, nullptr, document.get(), "SimData")};

  struct State {
    std::int32_t enabled = 0, checked = 0, visible = 0;
    // Start as true, so a false afterwards proves that the launcher wrote them.
    bool first = true, second = true;
  };
  State stateOf(const char* command, rt::IServerView* on, const char* parameters = "") {
    State s;
    launcher->GetCommandState(command, parameters, on, s.enabled, s.checked, s.visible, s.first, s.second);
    return s;
  }
};

// The index is the number that GetCommandState receives. Sorting the table by name would break it:
// CreateFFTChart is 6 ahead of Copy at 7, and RemoveWave is 30 ahead of RemovePlot at 31.
struct CommandRow {
  const char* name;
  int index;
};

// The registration order, with its two runs out of alphabetical order.
const CommandRow kCommandTable[] = {
    {"AbortSimulation", 0},
    {"AddPlot", 1},
    {"AddWaveToPlot", 2},
    {"AddYAxis", 3},
    {"ChartSettings", 4},
    {"Clear", 5},
    {"CreateFFTChart", 6},
    {"Copy", 7},
    {"CopyToClip", 8},
    {"CrossProbeChoose", 9},
    {"CrossProbeNotify", 10},
    {"CursorA", 11},
    {"CursorB", 12},
    {"Cut", 13},
    {"Delete", 14},
    {"DeleteChart", 15},
    {"EditWaveform", 16},
    {"ExportChart", 17},
    {"ExportPlot", 18},
    {"ExportWaveform", 19},
    {"FitWaveforms", 20},
    {"FormatWave", 21},
    {"ImportWaveforms", 22},
    {"InsertCell", 23},
    {"ModifyWaveColors", 24},
    {"NewChart", 25},
    {"Paste", 26},
    {"PlotSettings", 27},
    {"PrintDocument", 28},
    {"RecallWaveform", 29},
    {"RemoveWave", 30},
    {"RemovePlot", 31},
    {"RemoveYAxis", 32},
    {"Scroll", 33},
    {"SetCurrentAnalysis", 34},
    {"SetupDocumentOptions", 35},
    {"SetupPrinter", 36},
    {"SetupScaling", 37},
    {"SourceData", 38},
    {"StoreWaveform", 39},
    {"YAxisSettings", 40},
    {"Zoom", 41},
};

}  // namespace

TEST_F(KorvelCommands, TheModuleIsKorvelWithFortyTwoCommands) {
  EXPECT_STREQ(module->GetModuleName(), "Korvel");
  // The count is read from the concrete class, and the cast holds because the fixture created
  // exactly this module type. The indices 0 to 41 make 42.
  EXPECT_EQ(static_cast<korvel::TKorvelServerModule*>(module.get())->CommandLauncher()->Count(), 42u);
}

TEST_F(KorvelCommands, EachStateHandlerPassesItsRegistrationIndexAndLeavesTheFlags) {
  for (const auto& [name, index] : kCommandTable) {
    // The registered spelling and its lower-case form must find the same entry, which makes 84
    // queries in all.
    for (const std::string& spelling : {std::string(name), halvane::text::asciiLower(name)}) {
      document->calls.clear();
      const State s = stateOf(spelling.c_str(), view.get(), "Action=Next");
      // Stops the test before calls[0] would be read from an empty vector.
      ASSERT_EQ(document->calls.size(), 1u) << spelling;
      EXPECT_EQ(document->calls[0].method, "GetCommandState") << spelling;
      EXPECT_EQ(document->calls[0].index, index) << spelling;
      EXPECT_EQ(document->calls[0].parameters, "Action=Next") << spelling;
      EXPECT_EQ(s.enabled, 11) << spelling;
      EXPECT_EQ(s.checked, 12) << spelling;
      EXPECT_EQ(s.visible, 13) << spelling;
      // The launcher's presets of the two further flags are not the handler's business.
      EXPECT_FALSE(s.first);
      EXPECT_FALSE(s.second);
    }
  }
}

TEST_F(KorvelCommands, EachExecuteHandlerCallsTheMethodOfItsNameWithTheParametersUnchanged) {
  for (const auto& [name, index] : kCommandTable) {
    // This command reaches no document method and runs host processes, so it would fail both the
    // call count below and the final check on host.runs.
    if (std::string(name) == "AbortSimulation") continue;
    document->calls.clear();
    EXPECT_NE(launcher->LaunchCommand(name, "StepType=PageUp|Direction=Vertical", 0, view.get()), 0) << name;
    ASSERT_EQ(document->calls.size(), 1u) << name;
    // Works because RECORD stores the method name, which is spelled exactly like the command.
    EXPECT_EQ(document->calls[0].method, name);
    EXPECT_EQ(document->calls[0].parameters, "StepType=PageUp|Direction=Vertical");
  }
  EXPECT_TRUE(host.runs.empty());
}

TEST_F(KorvelCommands, ViewsWithoutAKorvelDocumentReachNothingAndKeepThePresets) {
  halvane::InterfacePtr<ForeignDocument> foreign(new ForeignDocument);
  halvane::InterfacePtr<rt::IServerView> foreignView(new rt::TServerDocumentView(0, nullptr, foreign.get(), "Text"));
  halvane::InterfacePtr<rt::IServerView> orphanView(new rt::TServerDocumentView(0, nullptr, nullptr, "Orphan"));
  // The cast gives the null entry the same type as the others; a bare nullptr would leave the list
  // without a common element type. The three cases are no view, a view of another kind of document
  // and a view with no document.
  for (rt::IServerView* other : {static_cast<rt::IServerView*>(nullptr), foreignView.get(), orphanView.get()}) {
    for (const auto& [name, index] : kCommandTable) {
      launcher->LaunchCommand(name, "", 0, other);
      const State s = stateOf(name, other);
      // State starts with enabled at 0, so these values come from the launcher's presets and not
      // from a handler.
      EXPECT_EQ(s.enabled, rt::kTrue) << name;
      EXPECT_EQ(s.checked, rt::kFalse) << name;
      EXPECT_EQ(s.visible, rt::kTrue) << name;
    }
  }
  // The recording document exists throughout but belongs to none of these views.
  EXPECT_TRUE(document->calls.empty());
}

TEST_F(KorvelCommands, AbortSimulationStopsTheSimulatorThenItsControllerOnTheCurrentView) {
  halvane::InterfacePtr<rt::IServerView> current(new rt::TServerDocumentView(0, nullptr, nullptr, "Current"));
  // Differs from the view passed to LaunchCommand, so the check on run.view tells which of the two
  // was used.
  host.currentView = current.get();
  host.result = 0;  // neither process is there: the second still runs and nothing is reported
  launcher->LaunchCommand("abortsimulation", "Ignored=1", 0, view.get());
  ASSERT_EQ(host.runs.size(), 2u);
  // The order counts: the simulator is stopped first, its controller second.
  EXPECT_EQ(host.runs[0].name, "Sim:StopSimulator");
  EXPECT_EQ(host.runs[1].name, "Tolliver:AbortSimulation");
  for (const RunRecord& run : host.runs) {
    EXPECT_FALSE(run.hadBuffer);
    EXPECT_EQ(run.bufferSize, 0);
    EXPECT_EQ(run.view, current.get());
  }
  EXPECT_TRUE(document->calls.empty());
}

TEST_F(KorvelCommands, AbortSimulationRunsBothProcessesWithoutAnyDocument) {
  launcher->LaunchCommand("AbortSimulation", "", 0, nullptr);
  ASSERT_EQ(host.runs.size(), 2u);
  // No current view was set on the host, so null is handed on and both processes still run.
  EXPECT_EQ(host.runs[0].view, nullptr);
  EXPECT_EQ(host.runs[1].name, "Tolliver:AbortSimulation");
}
