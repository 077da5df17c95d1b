#pragma once
// The plug-in side of the host interface: the base classes a plug-in derives its server
// module, documents and views from, the document notification, and the command launcher and
// process control that every server module owns.
//
// Operations the original calls virtually from a base constructor run in a second
// construction step, initialise(), which the creating code calls right after construction
// (CreateServerModule and CreateServerDocument do it).

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RT_ClientServerInterface.h"
#include "platform/BoundaryGuard.h"

namespace rt {

class TServerModule;
class TRecentExpressionList;

// The current server module of this plug-in, held without a reference of its own.
extern IServerModule* ServerModule;

// ---- Commands -------------------------------------------------------------------------------

using TExecuteHandler = void (*)(IServerView* view, const char* parameters);
using TStateHandler = void (*)(IServerView* view, const char* parameters, std::int32_t& enabled, std::int32_t& checked,
                               std::int32_t& visible, bool& firstFlag, bool& secondFlag);

struct TCommandHandler {
  TExecuteHandler Execute = nullptr;
  TStateHandler State = nullptr;
};

// Case-insensitive ordering by the locale's case rules (not only ASCII letters).
struct TCommandNameLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

class TCommandLauncher : public halvane::InterfacedObjectNoRef, public ICommandLauncher {
 public:
  // The first registration of a name (in any letter case) stays.
  void RegisterCommand(const std::string& processName, TExecuteHandler execute, TStateHandler state);

  std::int32_t LaunchCommand(const char* processName, const char* parameters, std::int32_t unused,
                             IServerView* view) override;
  void GetCommandState(const char* processName, const char* parameters, IServerView* view, std::int32_t& enabled,
                       std::int32_t& checked, std::int32_t& visible, bool& firstFlag, bool& secondFlag) override;

  std::size_t Count() const { return handlers_.size(); }

 protected:
  void* findInterface(const Guid& iid) override;

 private:
  std::map<std::string, TCommandHandler, TCommandNameLess> handlers_;
};

class TProcessControl : public halvane::InterfacedObjectNoRef, public IProcessControl {
 public:
  std::int32_t GetProcessDepth() override { return depth_; }
  void PostProcess(IInterface*, std::int32_t) override { --depth_; }
  void PreProcess(IInterface*, std::int32_t) override { ++depth_; }
  void SetProcessDepth(std::int32_t depth) override { depth_ = depth; }

 protected:
  void* findInterface(const Guid& iid) override;

 private:
  std::int32_t depth_ = 0;
};

// ---- Server module --------------------------------------------------------------------------

class TServerModule : public halvane::InterfacedObject, public IServerModule {
 public:
  TServerModule(IClient* client, std::string moduleName);
  ~TServerModule() override;
  // The rest of the construction: launcher, process control, lists, Initialize, and the
  // recent-expression list, which loads itself.
  virtual void initialise();

  void ApplicationIdle() override;
  void ReceiveNotification(INotification* notification) override;
  InterfacePtr<IServerDocument> CreateDocument(const char* kind, const char* fileName) override;
  void DestroyDocument(IServerDocument* document) override;
  InterfacePtr<IClient> GetClient() override;
  ICommandLauncher* GetCommandLauncher() override;
  std::int32_t GetDocumentCount() override;
  InterfacePtr<IServerDocument> GetDocument(std::int32_t index) override;
  ModuleHandle GetModuleHandle() override;
  const char* GetModuleName() override;
  IProcessControl* GetProcessControl() override;
  std::int32_t GetViewCount() override;
  InterfacePtr<IServerView> GetView(std::int32_t index) override;
  std::int32_t ReservedQuery() override;

  TCommandLauncher* CommandLauncher() const { return launcher_.get(); }

 protected:
  virtual InterfacePtr<IServerDocument> CreateServerDocument(const std::string& kind, const std::string& fileName) = 0;
  virtual void Initialize() {}
  virtual std::unique_ptr<TCommandLauncher> CreateCommandLauncher();
  void* findInterface(const Guid& iid) override;

  IClient* client_ = nullptr;
  std::string moduleName_;
  std::unique_ptr<TCommandLauncher> launcher_;
  std::unique_ptr<TProcessControl> processControl_;
  std::vector<InterfacePtr<IServerDocument>> documents_;
  std::vector<InterfacePtr<IServerView>> views_;
  std::unique_ptr<TRecentExpressionList> recentExpressions_;
};

// Creates a module, runs its second construction step and hands back its interface with one
// reference (what ServerFactory returns to the host). The reference is held during that step so
// that a step that throws frees the module instead of leaking it.
template <class T, class... Args>
IServerModule* CreateServerModule(Args&&... args) {
  auto* module = new T(std::forward<Args>(args)...);
  InterfacePtr<IServerModule> held(module);
  module->initialise();
  return held.detach();
}

// The body of a plug-in's ServerFactory: answers the new module, or none when creating it or
// `configure` (which may add to it, e.g. register commands) throws; the guard reports the throw.
struct NoModuleConfiguration {
  template <class T>
  void operator()(T&) const {}
};
template <class T, class Configure = NoModuleConfiguration>
void ServeModule(IServerModule** module, IClient* client, Configure configure = {},
                 halvane::platform::GuardPlace where = halvane::platform::GuardPlace::here()) {
  if (!module) return;
  *module = halvane::platform::guarded(
      [&]() -> IServerModule* {
        auto created = InterfacePtr<IServerModule>::adopt(CreateServerModule<T>(client));
        configure(static_cast<T&>(*created.get()));
        return created.detach();
      },
      nullptr, where);
}

// ---- Documents ------------------------------------------------------------------------------

class TServerDocument : public halvane::InterfacedObject, public IServerDocument {
 public:
  TServerDocument(IServerModule* module, std::string kind, std::string fileName);
  ~TServerDocument() override;
  // The second construction step: creates the views.
  virtual void initialise();

  void AddView(IServerDocumentView* view) override;
  void SetModified(std::int32_t flag) override;
  void SetHostValueA(std::int32_t value) override { hostValueA_ = value; }
  void SetHostValueB(std::int32_t value) override { hostValueB_ = value; }
  void ReservedHook() override {}
  bool LoadFromFile() override { return false; }
  bool SaveToFile(const char* kind) override { return false; }
  bool IsSaved() override { return true; }
  std::int32_t GetViewCount() override;
  const char* GetFileName() override { return fileName_.c_str(); }
  const char* SetFileName(const char* fileName) override;
  const char* GetKind() override { return kind_.c_str(); }
  bool GetModified() override { return modified_ != 0; }
  std::int32_t GetHostValueA() override { return hostValueA_; }
  std::int32_t GetHostValueB() override { return hostValueB_; }
  InterfacePtr<IServerModule> GetServerModule() override { return module_; }
  InterfacePtr<IServerDocumentView> GetView(std::int32_t index) override;
  InterfacePtr<IServerDocumentView> GetViewByName(const char* name) override;
  void NotifyViews(INotification* notification) override;

  std::int32_t ModifiedValue() const { return modified_; }

 protected:
  virtual void CreateViews() = 0;
  void* findInterface(const Guid& iid) override;

  std::string fileName_;
  std::string oldFileName_;
  std::string kind_;
  std::int32_t modified_ = 0;
  std::int32_t hostValueA_ = 0;
  std::int32_t hostValueB_ = 0;
  InterfacePtr<IServerModule> module_;
  std::vector<InterfacePtr<IServerDocumentView>> views_;
};

template <class T, class... Args>
InterfacePtr<IServerDocument> CreateServerDocument(Args&&... args) {
  auto* document = new T(std::forward<Args>(args)...);
  InterfacePtr<IServerDocument> result(document);
  document->initialise();
  return result;
}

class TDocumentNotification : public halvane::InterfacedObject, public IDocumentNotification {
 public:
  TDocumentNotification(std::int32_t code, IServerDocument* document, std::string oldFileName);
  std::int32_t GetCode() override { return code_; }
  InterfacePtr<IServerDocument> GetDocument() override { return document_; }
  const char* GetOldFileName() override { return oldFileName_.c_str(); }

 protected:
  void* findInterface(const Guid& iid) override;

 private:
  std::int32_t code_;
  InterfacePtr<IServerDocument> document_;
  std::string oldFileName_;
};

// ---- Views ----------------------------------------------------------------------------------

// Wraps a form (a widget the external form owns) so that the host can embed it.
class TExternalForm : public halvane::InterfacedObject, public virtual IExternalForm {
 public:
  explicit TExternalForm(QWidget* form);
  ~TExternalForm() override;

  void SetHolder(IExternalFormHolder* holder) override;
  void ParentWindowCreated() override;
  void ParentWindowDestroyed() override;
  void GetBounds(std::int32_t& left, std::int32_t& top, std::int32_t& width, std::int32_t& height) override;
  const char* GetCaption() override { return caption_.c_str(); }
  WindowHandle GetHandle() override { return form_.data(); }
  void Hide() override;
  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
  void SetFocus() override;
  void Show() override;

  QWidget* Form() const { return form_.data(); }

 protected:
  void* findInterface(const Guid& iid) override;

  QPointer<QWidget> form_;
  std::string caption_;
  InterfacePtr<IExternalFormHolder> holder_;
};

class TAbstractServerView : public TExternalForm, public virtual IServerView {
 public:
  TAbstractServerView(std::int32_t isPanel, QWidget* form, std::string viewName);

  std::int32_t GetIsPanel() override { return isPanel_; }
  const char* GetViewName() override { return viewName_.c_str(); }
  void ReceiveNotification(INotification*) override {}

 protected:
  void* findInterface(const Guid& iid) override;

  std::int32_t isPanel_;
  std::string viewName_;
};

class TServerDocumentView : public TAbstractServerView, public IServerDocumentView {
 public:
  TServerDocumentView(std::int32_t isPanel, QWidget* form, IServerDocument* ownerDocument, std::string viewName);

  const char* GetKind() override;
  InterfacePtr<IServerDocument> GetOwnerDocument() override { return ownerDocument_; }
  void ReservedHook() override {}
  // The owner's destruction detaches its views: a view kept longer has no owner.
  void ForgetOwner(const IServerDocument* document);

 protected:
  void* findInterface(const Guid& iid) override;

  // Held without a reference: the document's view list holds the view, not the reverse.
  IServerDocument* ownerDocument_;
};

}  // namespace rt
