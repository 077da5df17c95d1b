/*
 * Constructing the host installs it in the global rt::Client and destroying it puts the earlier
 * client back, so code under test reaches it for as long as a local variable lives. Processes run
 * and status-bar texts are appended to public vectors in call order, for the test to read
 * afterwards. The other client calls do nothing or return null, empty or zero, except
 * GetGUIManager, which hands out this same object.
 */
#pragma once
// A host client for tests: records status-bar calls and the processes run, and answers the
// processes with a scripted result text.

#include <string>
#include <utility>
#include <vector>

#include "framework/RT_API.h"
#include "platform/Text.h"

class FakeHost final : public halvane::InterfacedObjectNoRef,
                       public rt::IClient,
                       public rt::IProcessRunner,
                       public rt::IGUIManager {
 public:
  std::vector<std::pair<int, std::string>> statusBar;
  std::vector<std::pair<std::string, std::string>> processes;  // name, parameters
  std::string answer;                                          // written back into the buffer

  FakeHost() : saved_(rt::Client) { rt::Client = this; }
  // Hosts that overlap must be destroyed in reverse order of construction, or rt::Client ends up
  // pointing at a dead one.
  ~FakeHost() { rt::Client = saved_; }

  std::int32_t RunProcess(const char* name, char* parameters, std::int32_t size, rt::IServerView*) override {
    // Record the parameters before the next step, which overwrites the same buffer with the
    // answer.
    processes.emplace_back(name, parameters);
    halvane::text::copyToBuffer(answer, parameters, static_cast<std::size_t>(size));
    // The result is 1 whatever the answer says, so a test expresses a cancelled dialog through the
    // answer text.
    return 1;
  }
  void SetStatusBarState(std::int32_t index, const char* text) override { statusBar.emplace_back(index, text); }

  void BroadcastNotification(rt::INotification*) override {}
  rt::WindowHandle GetApplicationHandle() override { return nullptr; }
  halvane::InterfacePtr<rt::IServerView> GetCurrentView() override { return {}; }
  halvane::InterfacePtr<rt::IServerDocument> GetDocumentByPath(const char*) override { return {}; }
  rt::WindowHandle GetMainWindowHandle() override { return nullptr; }
  halvane::InterfacePtr<rt::IGUIManager> GetGUIManager() override {
    return halvane::InterfacePtr<rt::IGUIManager>(this);
  }
  halvane::InterfacePtr<rt::IServerModule> GetServerModuleByName(const char*) override { return {}; }
  halvane::InterfacePtr<rt::IServerDocument> OpenDocument(const char*, const char*) override { return {}; }
  const char* GetDocumentKindFromFileName(const char*) override { return ""; }
  void ShowDocument(rt::IServerDocument*) override {}
  const char* GetServerModuleFileName(const char*) override { return ""; }
  void LaunchCurrentHotkey() override {}
  std::int32_t AddKeyStroke(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { return 0; }
  const char* GetStatusBarText(std::int32_t) override { return ""; }

 protected:
  void* findInterface(const halvane::Guid& iid) override {
    // Each cast picks the matching base subobject: the bases sit at different addresses, and void*
    // would lose that adjustment.
    if (iid == rt::IClient::IID) return static_cast<rt::IClient*>(this);
    if (iid == rt::IProcessRunner::IID) return static_cast<rt::IProcessRunner*>(this);
    if (iid == rt::IGUIManager::IID) return static_cast<rt::IGUIManager*>(this);
    return InterfacedObjectNoRef::findInterface(iid);
  }

 private:
  rt::IClient* saved_;
};
