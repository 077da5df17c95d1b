// The simulation module's editor interface, asked of the plug-in as the host asks it: the
// editor opens on the component and the call tells whether the model link was written.

#include <gtest/gtest.h>

#include <QDialog>

#include "HostDoubles.h"
#include "platform/Modal.h"
#include "platform/Modules.h"

namespace {

using halvane::platform::ModalAnswer;

TEST(ImplementationEditorInterface, TheEditorRunsAndTheCallTellsWhetherItWasConfirmed) {
  halvane::platform::ScopedScriptedResponder responder;
  void* plugin = halvane::platform::loadModule(DREVAN_PLUGIN);
  ASSERT_NE(plugin, nullptr) << halvane::platform::lastModuleError();
  auto factory = reinterpret_cast<rt::ServerFactoryFunction>(halvane::platform::moduleSymbol(plugin, "ServerFactory"));
  ASSERT_NE(factory, nullptr);
  RecordingClient client;
  rt::IServerModule* created = nullptr;
  factory(&created, &client);
  auto module = halvane::InterfacePtr<rt::IServerModule>::adopt(created);
  auto editor = module.query<rt::ISimImplementationEditor>();
  ASSERT_TRUE(editor);

  std::string caption;
  responder->queue(
      ModalAnswer::fillThenPress([&](QDialog& shown) { caption = shown.windowTitle().toStdString(); }, "Cancel"));
  bool written = true;
  EXPECT_EQ(editor->EditImplementation(0, 0, false, written), halvane::kOk);
  EXPECT_FALSE(written);
  // A component the schematic library does not know opens on the generic editor.
  EXPECT_EQ(caption, " Sim Model - General / Generic Editor");

  responder->queue(ModalAnswer::press("OK"));
  EXPECT_EQ(editor->EditImplementation(0, 0, true, written), halvane::kOk);
  EXPECT_TRUE(written);
}

}  // namespace
