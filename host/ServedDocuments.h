#pragma once
// What the host's own document modules share: a module holding its documents, a document
// with one view, and a view showing one widget. Each module decides which kinds it serves and
// how its documents load and save.

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "framework/RT_ClientServerInterface.h"
#include "platform/Text.h"

namespace halvane::host {

class ServedDocument;

// A view showing one widget, which it owns until the host's page takes it over (the page may
// then delete it first).
class WidgetView : public InterfacedObject, public rt::IServerDocumentView {
 public:
  WidgetView(rt::IServerDocument* document, QWidget* widget, std::string name, std::string caption)
      : document_(document), widget_(widget), name_(std::move(name)), caption_(std::move(caption)) {}
  ~WidgetView() override { delete widget_.data(); }

  void SetHolder(rt::IExternalFormHolder*) override {}
  void ParentWindowCreated() override {}
  void ParentWindowDestroyed() override {}
  void GetBounds(std::int32_t& left, std::int32_t& top, std::int32_t& width, std::int32_t& height) override {
    const QRect r = widget_ ? widget_->geometry() : QRect();
    left = r.x(), top = r.y(), width = r.width(), height = r.height();
  }
  const char* GetCaption() override { return caption_.c_str(); }
  rt::WindowHandle GetHandle() override { return widget_.data(); }
  void Hide() override {
    if (widget_) widget_->hide();
  }
  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override {
    if (widget_) widget_->setGeometry(left, top, width, height);
  }
  void SetFocus() override {
    if (widget_) widget_->setFocus();
  }
  void Show() override {
    if (widget_) widget_->show();
  }
  std::int32_t GetIsPanel() override { return 0; }
  const char* GetViewName() override { return name_.c_str(); }
  const char* GetKind() override { return document_->GetKind(); }
  void ReceiveNotification(rt::INotification*) override {}
  InterfacePtr<rt::IServerDocument> GetOwnerDocument() override { return InterfacePtr<rt::IServerDocument>(document_); }
  void ReservedHook() override {}

 protected:
  void* findInterface(const Guid& iid) override {
    if (iid == rt::IServerDocumentView::IID) return static_cast<rt::IServerDocumentView*>(this);
    if (iid == rt::IServerView::IID) return static_cast<rt::IServerView*>(this);
    if (iid == rt::IExternalForm::IID) return static_cast<rt::IExternalForm*>(this);
    return InterfacedObject::findInterface(iid);
  }

 private:
  rt::IServerDocument* document_;  // the document holds the view's reference
  QPointer<QWidget> widget_;
  std::string name_;
  std::string caption_;
};

// A document with one view; loading and saving are the kind's own.
class ServedDocument : public InterfacedObject, public rt::IServerDocument {
 public:
  ServedDocument(rt::IServerModule* module, std::string kind, std::string fileName)
      : module_(module), kind_(std::move(kind)), fileName_(std::move(fileName)) {}
  // Drops the view's reference to this document before the document goes.
  void release() { view_.reset(); }

  void AddView(rt::IServerDocumentView*) override {}
  void SetModified(std::int32_t flag) override { modified_ = flag != 0; }
  void SetHostValueA(std::int32_t value) override { hostA_ = value; }
  void SetHostValueB(std::int32_t value) override { hostB_ = value; }
  void ReservedHook() override {}
  bool IsSaved() override { return !modified_; }
  std::int32_t GetViewCount() override { return 1; }
  const char* GetFileName() override { return fileName_.c_str(); }
  const char* SetFileName(const char* fileName) override {
    if (fileName) fileName_ = fileName;
    return fileName_.c_str();
  }
  const char* GetKind() override { return kind_.c_str(); }
  bool GetModified() override { return modified_; }
  std::int32_t GetHostValueA() override { return hostA_; }
  std::int32_t GetHostValueB() override { return hostB_; }
  InterfacePtr<rt::IServerModule> GetServerModule() override { return InterfacePtr<rt::IServerModule>(module_); }
  InterfacePtr<rt::IServerDocumentView> GetView(std::int32_t index) override {
    return index == 0 ? InterfacePtr<rt::IServerDocumentView>(view_.get()) : nullptr;
  }
  InterfacePtr<rt::IServerDocumentView> GetViewByName(const char* name) override {
    return name && view_ && text::equalsNoCase(name, view_->GetViewName()) ? GetView(0) : nullptr;
  }
  void NotifyViews(rt::INotification*) override {}

 protected:
  // The view as the kind created it; null once released.
  template <class View>
  View* viewAs() const {
    return static_cast<View*>(view_.get());
  }
  void* findInterface(const Guid& iid) override {
    if (iid == rt::IServerDocument::IID) return static_cast<rt::IServerDocument*>(this);
    return InterfacedObject::findInterface(iid);
  }

  rt::IServerModule* module_;
  std::string kind_;
  std::string fileName_;
  bool modified_ = false;
  std::int32_t hostA_ = 0, hostB_ = 0;
  InterfacePtr<rt::IServerDocumentView> view_;
};

// A module of the host's own: it holds the documents it created, and has no commands.
class ServedModule : public InterfacedObject, public rt::IServerModule {
 public:
  void ApplicationIdle() override {}
  void ReceiveNotification(rt::INotification*) override {}
  void DestroyDocument(rt::IServerDocument* document) override {
    for (auto& d : documents_)
      if (d.get() == document) d->release();
    std::erase_if(documents_, [document](const auto& d) { return d.get() == document; });
  }
  InterfacePtr<rt::IClient> GetClient() override { return {}; }
  rt::ICommandLauncher* GetCommandLauncher() override { return nullptr; }
  std::int32_t GetDocumentCount() override { return static_cast<std::int32_t>(documents_.size()); }
  InterfacePtr<rt::IServerDocument> GetDocument(std::int32_t index) override {
    if (index < 0 || index >= GetDocumentCount()) return {};
    return InterfacePtr<rt::IServerDocument>(documents_[static_cast<std::size_t>(index)].get());
  }
  rt::ModuleHandle GetModuleHandle() override { return nullptr; }
  rt::IProcessControl* GetProcessControl() override { return nullptr; }
  std::int32_t GetViewCount() override { return 0; }
  InterfacePtr<rt::IServerView> GetView(std::int32_t) override { return {}; }
  std::int32_t ReservedQuery() override { return 0; }

 protected:
  void* findInterface(const Guid& iid) override {
    if (iid == rt::IServerModule::IID) return static_cast<rt::IServerModule*>(this);
    return InterfacedObject::findInterface(iid);
  }
  // Keeps the new document and hands it to the host.
  InterfacePtr<rt::IServerDocument> keep(ServedDocument* document) {
    documents_.push_back(InterfacePtr<ServedDocument>(document));
    return InterfacePtr<rt::IServerDocument>(document);
  }

 private:
  std::vector<InterfacePtr<ServedDocument>> documents_;
};

}  // namespace halvane::host
