#pragma once
// A host client for viewer tests: a settable current view and server module, and a record of
// the processes run with their parameter buffers and views; the answer can be made to fail.

#include <string>
#include <vector>

#include "framework/RT_API.h"

struct RunRecord {
  std::string name;
  bool hadBuffer = false;
  std::int32_t bufferSize = 0;
  rt::IServerView* view = nullptr;
};

class FakeHost final : public halvane::InterfacedObjectNoRef, public rt::IClient, public rt::IProcessRunner {
 public:
  std::vector<RunRecord> runs;
  rt::IServerView* currentView = nullptr;
  std::int32_t result = 1;

  FakeHost() : saved_(rt::Client) { rt::Client = this; }
  ~FakeHost() { rt::Client = saved_; }

  std::int32_t RunProcess(const char* name, char* parameters, std::int32_t size, rt::IServerView* view) override {
    runs.push_back({name ? name : "", parameters != nullptr, size, view});
    return result;
  }

  void BroadcastNotification(rt::INotification*) override {}
  rt::WindowHandle GetApplicationHandle() override { return nullptr; }
  halvane::InterfacePtr<rt::IServerView> GetCurrentView() override { return currentView; }
  halvane::InterfacePtr<rt::IServerDocument> GetDocumentByPath(const char*) override { return {}; }
  rt::WindowHandle GetMainWindowHandle() override { return nullptr; }
  rt::IGUIManager* guiManager = nullptr;
  halvane::InterfacePtr<rt::IGUIManager> GetGUIManager() override { return guiManager; }
  // The one server module the host reports, under this name.
  halvane::InterfacePtr<rt::IServerModule> module;
  std::string moduleName;
  halvane::InterfacePtr<rt::IServerModule> GetServerModuleByName(const char* name) override {
    return name && moduleName == name ? module : nullptr;
  }
  halvane::InterfacePtr<rt::IServerDocument> OpenDocument(const char*, const char*) override { return {}; }
  const char* GetDocumentKindFromFileName(const char*) override { return ""; }
  void ShowDocument(rt::IServerDocument*) override {}
  const char* GetServerModuleFileName(const char*) override { return ""; }

 protected:
  void* findInterface(const halvane::Guid& iid) override {
    if (iid == rt::IClient::IID) return static_cast<rt::IClient*>(this);
    if (iid == rt::IProcessRunner::IID) return static_cast<rt::IProcessRunner*>(this);
    return InterfacedObjectNoRef::findInterface(iid);
  }

 private:
  rt::IClient* saved_;
};
