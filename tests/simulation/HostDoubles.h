#pragma once
// A host for the simulation plug-in's pieces: a client whose GUI manager records the status
// bar commands, and (exported by the test program) the host file functions they call.

#include <string>
#include <vector>

#include "framework/RT_ClientServerInterface.h"

struct StatusCommand {
  std::int32_t index;
  std::string text;
  bool operator==(const StatusCommand&) const = default;
};

class RecordingGui final : public halvane::InterfacedObjectNoRef, public rt::IGUIManager {
 public:
  void LaunchCurrentHotkey() override {}
  std::int32_t AddKeyStroke(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { return 0; }
  const char* GetStatusBarText(std::int32_t panel) override { return panel == 2 ? messagePanel.c_str() : ""; }
  void SetStatusBarState(std::int32_t index, const char* text) override;

  int steps() const;
  std::vector<StatusCommand> commands;
  std::string messagePanel;

 protected:
  void* findInterface(const halvane::Guid& iid) override;
};

// Only the GUI manager is answered.
class RecordingClient final : public halvane::InterfacedObjectNoRef, public rt::IClient {
 public:
  void BroadcastNotification(rt::INotification*) override {}
  rt::WindowHandle GetApplicationHandle() override { return nullptr; }
  rt::InterfacePtr<rt::IServerView> GetCurrentView() override { return {}; }
  rt::InterfacePtr<rt::IServerDocument> GetDocumentByPath(const char*) override { return {}; }
  rt::WindowHandle GetMainWindowHandle() override { return nullptr; }
  rt::InterfacePtr<rt::IGUIManager> GetGUIManager() override { return rt::InterfacePtr<rt::IGUIManager>(&gui); }
  rt::InterfacePtr<rt::IServerModule> GetServerModuleByName(const char*) override { return {}; }
  rt::InterfacePtr<rt::IServerDocument> OpenDocument(const char*, const char*) override { return {}; }
  const char* GetDocumentKindFromFileName(const char*) override { return ""; }
  void ShowDocument(rt::IServerDocument*) override {}
  const char* GetServerModuleFileName(const char*) override { return ""; }

  RecordingGui gui;

 protected:
  void* findInterface(const halvane::Guid& iid) override;
};

// The real files behind the host's "vfs:/" names live below this folder.
inline const std::string kStoreFolder = std::string(TEST_OUTPUT_DIR) + "/store";
