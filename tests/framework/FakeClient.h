/*
 * Stands in for the host: a test points rt::Client at a FakeClient, runs framework code and reads
 * what was recorded. Key strokes and status bar calls land in the GUI manager held inside the
 * client, while module file names are answered from a table the test fills. The remaining queries
 * give null or empty answers.
 */
#pragma once
// A host client for framework tests: records notifications, answers module files from a
// table and hands out a GUI manager that records key strokes.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "framework/RT_ClientServerInterface.h"

class FakeGuiManager final : public halvane::InterfacedObjectNoRef, public rt::IGUIManager {
 public:
  // Key, alt, shift and ctrl, in the order AddKeyStroke receives them.
  std::vector<std::tuple<int, int, int, int>> strokes;
  int launches = 0;
  // The answer to every AddKeyStroke until the test changes it; nonzero means the stroke completes
  // a hot key.
  int completesHotkey = 0;
  std::vector<int> statusCommands;

  void LaunchCurrentHotkey() override { ++launches; }
  std::int32_t AddKeyStroke(std::int32_t key, std::int32_t alt, std::int32_t shift, std::int32_t ctrl) override {
    strokes.emplace_back(key, alt, shift, ctrl);
    return completesHotkey;
  }
  const char* GetStatusBarText(std::int32_t) override { return ""; }
  void SetStatusBarState(std::int32_t index, const char*) override { statusCommands.push_back(index); }

 protected:
  void* findInterface(const halvane::Guid& iid) override {
    // The cast is needed because the interface is a second base: its address differs from that of
    // the object, and a void pointer carries no type to correct it later.
    return iid == rt::IGUIManager::IID ? static_cast<rt::IGUIManager*>(this)
                                       : InterfacedObjectNoRef::findInterface(iid);
  }
};

class FakeClient final : public halvane::InterfacedObjectNoRef, public rt::IClient {
 public:
  std::vector<std::pair<int, std::string>> notifications;
  std::map<std::string, std::string> moduleFiles;
  FakeGuiManager gui;

  void BroadcastNotification(rt::INotification* n) override {
    halvane::InterfacePtr<rt::INotification> keep(n);
    // The code and the old file name are copied here, so the record does not depend on the
    // notification living on.
    notifications.emplace_back(n->GetCode(), n->GetOldFileName());
  }
  rt::WindowHandle GetApplicationHandle() override { return nullptr; }
  halvane::InterfacePtr<rt::IServerView> GetCurrentView() override { return {}; }
  halvane::InterfacePtr<rt::IServerDocument> GetDocumentByPath(const char*) override { return {}; }
  rt::WindowHandle GetMainWindowHandle() override { return nullptr; }
  // Points to a member, so the manager is usable only while this client exists.
  halvane::InterfacePtr<rt::IGUIManager> GetGUIManager() override { return &gui; }
  halvane::InterfacePtr<rt::IServerModule> GetServerModuleByName(const char*) override { return {}; }
  halvane::InterfacePtr<rt::IServerDocument> OpenDocument(const char*, const char*) override { return {}; }
  const char* GetDocumentKindFromFileName(const char*) override { return ""; }
  void ShowDocument(rt::IServerDocument*) override {}
  const char* GetServerModuleFileName(const char* name) override {
    const auto it = moduleFiles.find(name ? name : "");
    // Kept in a member because the caller gets a bare pointer; the text holds until the next call.
    // An unknown or null name gives an empty string, not null.
    result_ = it == moduleFiles.end() ? std::string() : it->second;
    return result_.c_str();
  }

 protected:
  void* findInterface(const halvane::Guid& iid) override {
    return iid == rt::IClient::IID ? static_cast<rt::IClient*>(this) : InterfacedObjectNoRef::findInterface(iid);
  }

 private:
  std::string result_;
};
