/*
 * Checks when the run command is enabled and how a listing that cannot be opened is reported.
 * Editor and NetlistDocument supply just enough of a server module to obtain a view, and
 * RecordingClient plays the host. The global rt::Client points at a local object during a test, so
 * it is cleared before that object ends.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "HostDoubles.h"
#include "framework/RT_API.h"
#include "framework/RT_ServerImplementation.h"
#include "platform/Modal.h"
#include "simulation/Commands.h"
#include "simulation/SimInterface.h"

namespace {

class NetlistDocument : public rt::TServerDocument {
 public:
  using TServerDocument::TServerDocument;

 protected:
  void CreateViews() override { AddView(new rt::TServerDocumentView(0, new QLabel, this, "Editor")); }
};

class Editor : public rt::TServerModule {
 public:
  Editor(rt::IClient* client, std::string name) : TServerModule(client, std::move(name)) {}

 protected:
  // enabledOn makes its document directly, so this module has nothing to create and answers with
  // an empty pointer.
  rt::InterfacePtr<rt::IServerDocument> CreateServerDocument(const std::string&, const std::string&) override {
    return {};
  }
};

// Whether "RunSimulator" is enabled on the view of a document of that editor and file name.
std::int32_t enabledOn(const std::string& editor, const std::string& fileName) {
  RecordingClient client;
  auto module = rt::InterfacePtr<rt::IServerModule>::adopt(rt::CreateServerModule<Editor>(&client, editor));
  auto document = rt::CreateServerDocument<NetlistDocument>(module.get(), "NSX", fileName);
  auto view = document->GetView(0);
  // Starting at 7 keeps a call that never sets enabled from passing as kFalse.
  std::int32_t enabled = 7, checked = 0, visible = 0;
  bool first = false, second = false;
  drevan::RunSimulatorState(view.get(), "", enabled, checked, visible, first, second);
  // client was declared first, so it outlives the view, document and module destroyed after this
  // line.
  rt::Client = nullptr;
  return enabled;
}

TEST(RunSimulatorState, IsEnabledOnlyOnNsxDocumentsOfTheNetlistEditor) {
  EXPECT_EQ(enabledOn("VadeVor", "/n/rc.nsx"), rt::kTrue);
  EXPECT_EQ(enabledOn("vadevor", "/n/rc.NSX"), rt::kTrue);
  EXPECT_EQ(enabledOn("VadeVor", "/n/rc.txt"), rt::kFalse);
  EXPECT_EQ(enabledOn("Schematic", "/n/rc.nsx"), rt::kFalse);
  std::int32_t enabled = 7, checked = 0, visible = 0;
  bool first = false, second = false;
  drevan::RunSimulatorState(nullptr, "", enabled, checked, visible, first, second);
  EXPECT_EQ(enabled, rt::kFalse);
}

TEST(Outputs, AListingTheHostCannotOpenIsReportedByItsFileName) {
  RecordingClient client;  // opens no documents
  rt::Client = &client;
  halvane::platform::ScopedScriptedResponder boxes;
  drevan::TSimulator simulator;
  simulator.NetlistFileName = "/work/rc.nsx";
  EXPECT_FALSE(simulator.OpenOutput("sim"));
  ASSERT_EQ(boxes->shown().size(), 1u);
  // The kind given to OpenOutput replaces the netlist's extension, so /work/rc.nsx leads to
  // rc.sim, shown without its folder.
  EXPECT_EQ(boxes->shown()[0].text, "Cannot locate file : rc.sim");
  rt::Client = nullptr;
}

}  // namespace
