#pragma once
// The host's own module for schematic documents (kind "SCH"): a document is opened in the
// stand-in schematic library and workspace, so that the plug-ins reach it there, and shown as
// the list of its components.

#include <QPointer>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "framework/RT_ClientServerInterface.h"

namespace halvane::host {

class SchematicDocument;

class SchematicModule final : public InterfacedObject, public rt::IServerModule {
 public:
  void ApplicationIdle() override {}
  void ReceiveNotification(rt::INotification*) override {}
  InterfacePtr<rt::IServerDocument> CreateDocument(const char* kind, const char* fileName) override;
  void DestroyDocument(rt::IServerDocument* document) override;
  InterfacePtr<rt::IClient> GetClient() override { return {}; }
  rt::ICommandLauncher* GetCommandLauncher() override { return nullptr; }
  std::int32_t GetDocumentCount() override { return static_cast<std::int32_t>(documents_.size()); }
  InterfacePtr<rt::IServerDocument> GetDocument(std::int32_t index) override;
  rt::ModuleHandle GetModuleHandle() override { return nullptr; }
  const char* GetModuleName() override { return "Schematic"; }
  rt::IProcessControl* GetProcessControl() override { return nullptr; }
  std::int32_t GetViewCount() override { return 0; }
  InterfacePtr<rt::IServerView> GetView(std::int32_t) override { return {}; }
  std::int32_t ReservedQuery() override { return 0; }

 protected:
  void* findInterface(const Guid& iid) override;

 private:
  std::vector<InterfacePtr<SchematicDocument>> documents_;
};

// The component list of one schematic.
class SchematicView final : public InterfacedObject, public rt::IServerDocumentView {
 public:
  explicit SchematicView(SchematicDocument* document);
  ~SchematicView() override;
  // Fills the list from the document's file; a file that cannot be read shows why.
  void refresh();

  void SetHolder(rt::IExternalFormHolder* holder) override { holder_ = holder; }
  void ParentWindowCreated() override {}
  void ParentWindowDestroyed() override {}
  void GetBounds(std::int32_t& left, std::int32_t& top, std::int32_t& width, std::int32_t& height) override;
  const char* GetCaption() override { return "Components"; }
  rt::WindowHandle GetHandle() override;
  void Hide() override;
  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
  void SetFocus() override;
  void Show() override;
  std::int32_t GetIsPanel() override { return 0; }
  const char* GetViewName() override { return "SchematicComponents"; }
  const char* GetKind() override { return "SCH"; }
  void ReceiveNotification(rt::INotification*) override {}
  InterfacePtr<rt::IServerDocument> GetOwnerDocument() override;
  void ReservedHook() override {}

 protected:
  void* findInterface(const Guid& iid) override;

 private:
  SchematicDocument* document_;  // the document holds the view's reference
  rt::IExternalFormHolder* holder_ = nullptr;
  // Embedded, the list belongs to the host's page, which may delete it first.
  QPointer<QTreeWidget> list_;
};

class SchematicDocument final : public InterfacedObject, public rt::IServerDocument {
 public:
  SchematicDocument(SchematicModule* module, std::string fileName);
  ~SchematicDocument() override;
  // Drops the view's reference to this document before the document goes.
  void release();

  void AddView(rt::IServerDocumentView*) override {}
  void SetModified(std::int32_t flag) override { modified_ = flag != 0; }
  void SetHostValueA(std::int32_t value) override { hostA_ = value; }
  void SetHostValueB(std::int32_t value) override { hostB_ = value; }
  void ReservedHook() override {}
  bool LoadFromFile() override;
  bool SaveToFile(const char* kind) override;
  bool IsSaved() override { return !modified_; }
  std::int32_t GetViewCount() override { return 1; }
  const char* GetFileName() override { return fileName_.c_str(); }
  const char* SetFileName(const char* fileName) override;
  const char* GetKind() override { return "SCH"; }
  bool GetModified() override { return modified_; }
  std::int32_t GetHostValueA() override { return hostA_; }
  std::int32_t GetHostValueB() override { return hostB_; }
  InterfacePtr<rt::IServerModule> GetServerModule() override { return InterfacePtr<rt::IServerModule>(module_); }
  InterfacePtr<rt::IServerDocumentView> GetView(std::int32_t index) override;
  InterfacePtr<rt::IServerDocumentView> GetViewByName(const char* name) override;
  void NotifyViews(rt::INotification*) override {}

 protected:
  void* findInterface(const Guid& iid) override;

 private:
  SchematicModule* module_;
  std::string fileName_;
  std::int32_t handle_ = 0;  // the schematic library's document
  bool modified_ = false;
  std::int32_t hostA_ = 0, hostB_ = 0;
  InterfacePtr<SchematicView> view_;
};

}  // namespace halvane::host
