#pragma once
// Schematic documents of the stand-in schematic library for the tests, reached through the
// same binder the plug-in uses.

#include <string>

#include "framework/RT_ClientServerInterface.h"
#include "models/New_SchClass.h"

namespace fixture {

// Opens a document of tests/models/data (or an absolute path) in the schematic library.
drevan::TSchHandle openDocument(const std::string& name);
std::string dataPath(const std::string& name);
// The component of that designator in the document, 0 when there is none.
drevan::TSchHandle component(drevan::TSchHandle document, const std::string& designator);
// The component's first simulation implementation, 0 without one.
drevan::TSchHandle implementation(drevan::TSchHandle component);

// Opens or closes a project in the workspace library, which the test program loads at its
// start (after showing that the workspace binding finds none before).
bool openProject(const std::string& fileName);
void closeProject(const std::string& fileName);

// A host whose current view shows one document, and which tells document kinds by extension
// (".schlib" files are schematic libraries).
class CurrentDocumentHost final : public halvane::InterfacedObjectNoRef, public rt::IClient {
 public:
  explicit CurrentDocumentHost(rt::IServerDocument* document) : document_(document) {}
  void BroadcastNotification(rt::INotification*) override {}
  rt::WindowHandle GetApplicationHandle() override { return nullptr; }
  halvane::InterfacePtr<rt::IServerView> GetCurrentView() override {
    return halvane::InterfacePtr<rt::IServerView>(document_->GetView(0).get());
  }
  halvane::InterfacePtr<rt::IServerDocument> GetDocumentByPath(const char*) override { return {}; }
  rt::WindowHandle GetMainWindowHandle() override { return nullptr; }
  halvane::InterfacePtr<rt::IGUIManager> GetGUIManager() override { return {}; }
  halvane::InterfacePtr<rt::IServerModule> GetServerModuleByName(const char*) override { return {}; }
  halvane::InterfacePtr<rt::IServerDocument> OpenDocument(const char*, const char*) override { return {}; }
  const char* GetDocumentKindFromFileName(const char* path) override {
    return std::string(path).ends_with(".schlib") ? "SchLib" : "SCH";
  }
  void ShowDocument(rt::IServerDocument*) override {}
  const char* GetServerModuleFileName(const char*) override { return ""; }

 protected:
  void* findInterface(const halvane::Guid& iid) override {
    return iid == rt::IClient::IID ? static_cast<rt::IClient*>(this) : InterfacedObjectNoRef::findInterface(iid);
  }

 private:
  rt::IServerDocument* document_;
};

}  // namespace fixture
