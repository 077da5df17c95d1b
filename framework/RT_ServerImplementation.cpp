/*
 * Implements the plug-in's half of the host interface: a module that creates and lists documents,
 * documents that hold views, and views that wrap Qt widgets for embedding in the host's windows.
 * Construction takes two steps, because the second one calls methods that derived classes
 * override. Host calls that run plug-in handlers or create documents pass through a guard, which
 * keeps exceptions from reaching the host. References run downwards from module to document to
 * view, while a view points back to its document without one and is told when that document dies.
 * The globals Client and ServerModule are set as soon as a module is constructed.
 */
#include "RT_ServerImplementation.h"

#include <QString>
#include <algorithm>

#include "RT_API.h"
#include "Rt_RecentExpressions.h"
#include "Rt_forms.h"
#include "platform/BoundaryGuard.h"
#include "platform/EventLoop.h"
#include "platform/Modules.h"
#include "platform/Text.h"

namespace rt {

IServerModule* ServerModule = nullptr;

namespace {
// Interface results for an index outside the list are none.
template <class T>
InterfacePtr<T> itemAt(const std::vector<InterfacePtr<T>>& list, std::int32_t index) {
  // With three items, indexes 0 to 2 give an item, while 3 and -1 give none.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
  return list[static_cast<std::size_t>(index)];
}
}  // namespace

// ---- Commands -------------------------------------------------------------------------------

bool TCommandNameLess::operator()(const std::string& a, const std::string& b) const {
  // Names are decoded from UTF-8 first, so case folding works on characters, not bytes. Names that
  // differ only in case order as equal, which makes them one key in the handler map.
  return QString::compare(QString::fromUtf8(a), QString::fromUtf8(b), Qt::CaseInsensitive) < 0;
}

void TCommandLauncher::RegisterCommand(const std::string& processName, TExecuteHandler execute, TStateHandler state) {
  // try_emplace leaves an existing entry untouched, so a repeated name is ignored without a
  // report. Either handler may be null; the launch and state calls check for that.
  handlers_.try_emplace(processName, TCommandHandler{execute, state});
}

std::int32_t TCommandLauncher::LaunchCommand(const char* processName, const char* parameters, std::int32_t,
                                             IServerView* view) {
  // The result tells whether a handler was found and called, not whether it succeeded: a handler
  // that throws still gives 1. An unknown name, or one registered without an execute handler,
  // gives 0.
  if (!processName) return 0;
  const auto it = handlers_.find(processName);
  if (it == handlers_.end() || !it->second.Execute) return 0;
  halvane::platform::guarded([&] { it->second.Execute(view, parameters ? parameters : ""); });
  return 1;
}

void TCommandLauncher::GetCommandState(const char* processName, const char* parameters, IServerView* view,
                                       std::int32_t& enabled, std::int32_t& checked, std::int32_t& visible,
                                       bool& firstFlag, bool& secondFlag) {
  // The defaults are written before any early return, so the host gets defined values even for an
  // unknown command. A state handler needs to write only what differs from enabled, unchecked and
  // visible.
  enabled = kTrue;
  checked = kFalse;
  visible = kTrue;
  firstFlag = false;
  secondFlag = false;
  if (!processName) return;
  const auto it = handlers_.find(processName);
  if (it == handlers_.end() || !it->second.State) return;
  halvane::platform::guarded(
      [&] { it->second.State(view, parameters ? parameters : "", enabled, checked, visible, firstFlag, secondFlag); });
}

// The cast to the exact interface matters: with several bases the interface may sit at another
// address than the object, and a void pointer can no longer be adjusted.
void* TCommandLauncher::findInterface(const Guid& iid) {
  if (iid == ICommandLauncher::IID) return static_cast<ICommandLauncher*>(this);
  return InterfacedObjectNoRef::findInterface(iid);
}

void* TProcessControl::findInterface(const Guid& iid) {
  if (iid == IProcessControl::IID) return static_cast<IProcessControl*>(this);
  return InterfacedObjectNoRef::findInterface(iid);
}

// ---- Server module --------------------------------------------------------------------------

TServerModule::TServerModule(IClient* client, std::string moduleName)
    : client_(client), moduleName_(std::move(moduleName)) {
  Client = client;
  ServerModule = this;
}

void TServerModule::initialise() {
  // The launcher and process control must exist before Initialize runs, so that an override can
  // register commands. The recent-expression list comes after it and is not yet available there.
  launcher_ = CreateCommandLauncher();
  processControl_ = std::make_unique<TProcessControl>();
  Initialize();
  recentExpressions_ = std::make_unique<TRecentExpressionList>(moduleName_);
  RecentExpressions = recentExpressions_.get();
}

TServerModule::~TServerModule() {
  // The global is cleared before the list is destroyed, and only if it still points to this
  // module's list, so another module's list stays reachable.
  if (RecentExpressions == recentExpressions_.get()) RecentExpressions = nullptr;
  recentExpressions_.reset();  // saves the list
  views_.clear();
  launcher_.reset();
  documents_.clear();
  processControl_.reset();
  // Cleared last, so ServerModule is still set while the views and documents above are released. A
  // newer module that has taken its place is left alone.
  if (ServerModule == this) ServerModule = nullptr;
}

std::unique_ptr<TCommandLauncher> TServerModule::CreateCommandLauncher() {
  return std::make_unique<TCommandLauncher>();
}

void TServerModule::ApplicationIdle() {
  // Wakes the plug-in's side of the message loop when messages wait, as the host's idle call
  // expects; Qt has no per-plug-in idle processing to run after it.
  if (halvane::platform::eventsPending()) halvane::platform::postWakeUp(nullptr);
}

void TServerModule::ReceiveNotification(INotification*) {}

InterfacePtr<IServerDocument> TServerModule::CreateDocument(const char* kind, const char* fileName) {
  // If creation throws, the host gets none and the list is unchanged. A created document is held
  // by the list as well as by the caller.
  return halvane::platform::guarded(
      [&] {
        auto document = CreateServerDocument(kind ? kind : "", fileName ? fileName : "");
        if (document) documents_.push_back(document);
        return document;
      },
      InterfacePtr<IServerDocument>());
}

void TServerModule::DestroyDocument(IServerDocument* document) {
  // This drops only the list's reference; the document lives on while someone else holds it. A
  // pointer that is not in the list changes nothing.
  std::erase_if(documents_, [document](const InterfacePtr<IServerDocument>& d) { return d.get() == document; });
}

InterfacePtr<IClient> TServerModule::GetClient() { return client_; }
ICommandLauncher* TServerModule::GetCommandLauncher() { return launcher_.get(); }
std::int32_t TServerModule::GetDocumentCount() { return static_cast<std::int32_t>(documents_.size()); }
InterfacePtr<IServerDocument> TServerModule::GetDocument(std::int32_t index) { return itemAt(documents_, index); }

bool TServerModule::HoldsDocument(const IServerDocument* document) const {
  return std::any_of(documents_.begin(), documents_.end(),
                     [document](const InterfacePtr<IServerDocument>& d) { return d.get() == document; });
}

ModuleHandle TServerModule::GetModuleHandle() {
  // The plug-in's own library: the one that holds this function's code.
  return halvane::platform::moduleContaining(reinterpret_cast<const void*>(&ServerModule));
}

const char* TServerModule::GetModuleName() { return moduleName_.c_str(); }
IProcessControl* TServerModule::GetProcessControl() { return processControl_.get(); }
std::int32_t TServerModule::GetViewCount() { return static_cast<std::int32_t>(views_.size()); }
InterfacePtr<IServerView> TServerModule::GetView(std::int32_t index) { return itemAt(views_, index); }
std::int32_t TServerModule::ReservedQuery() { return 0; }

void* TServerModule::findInterface(const Guid& iid) {
  if (iid == IServerModule::IID) return static_cast<IServerModule*>(this);
  return InterfacedObject::findInterface(iid);
}

// ---- Documents ------------------------------------------------------------------------------

TServerDocument::TServerDocument(IServerModule* module, std::string kind, std::string fileName)
    : fileName_(std::move(fileName)), kind_(std::move(kind)), module_(module) {}

TServerDocument::~TServerDocument() {
  // A caller may still hold one of the views: it must not reach this document any more.
  for (const auto& view : views_)
    if (auto* own = dynamic_cast<TServerDocumentView*>(view.get())) own->ForgetOwner(this);
}

// The creating code holds a reference during this step, so views that take and release the
// document cannot free it halfway.
void TServerDocument::initialise() { CreateViews(); }

void TServerDocument::AddView(IServerDocumentView* view) {
  if (view) views_.emplace_back(view);
}

void TServerDocument::SetModified(std::int32_t flag) {
  // The value changes only when it flips between zero and non-zero. After 1, a call with 5 keeps
  // 1; after 0, the same call stores 5.
  if ((flag != 0) != (modified_ != 0)) modified_ = flag;
}

std::int32_t TServerDocument::GetViewCount() { return static_cast<std::int32_t>(views_.size()); }

const char* TServerDocument::SetFileName(const char* fileName) {
  // The new name is in place before the broadcast, so a receiver that asks the document gets the
  // new name and reads the old one from the notification.
  oldFileName_ = std::exchange(fileName_, fileName ? fileName : "");
  // Temporary saves are not announced.
  const bool temporary =
      halvane::text::endsWithNoCase(oldFileName_, ".$$$") || halvane::text::endsWithNoCase(fileName_, ".$$$");
  // Either name can mark a save as temporary: going from "a.lib" to "a.$$$" and back announces
  // neither step.
  if (!temporary && Client) {
    InterfacePtr<INotification> notification(
        new TDocumentNotification(kNotificationFileNameChanged, this, oldFileName_));
    Client->BroadcastNotification(notification.get());
  }
  return oldFileName_.c_str();
}

InterfacePtr<IServerDocumentView> TServerDocument::GetView(std::int32_t index) { return itemAt(views_, index); }

InterfacePtr<IServerDocumentView> TServerDocument::GetViewByName(const char* name) {
  // The first match in list order wins. A null name is looked up as an empty one.
  for (const auto& view : views_)
    if (halvane::text::equalsNoCase(view->GetViewName(), name ? name : "")) return view;
  return {};
}

void TServerDocument::NotifyViews(INotification* notification) {
  // The copy also holds references, so a view removed during the loop stays alive until the loop
  // ends. A view added meanwhile is not told.
  const auto snapshot = views_;  // a view may change the list while it is told
  for (const auto& view : snapshot) view->ReceiveNotification(notification);
}

void* TServerDocument::findInterface(const Guid& iid) {
  if (iid == IServerDocument::IID) return static_cast<IServerDocument*>(this);
  return InterfacedObject::findInterface(iid);
}

TDocumentNotification::TDocumentNotification(std::int32_t code, IServerDocument* document, std::string oldFileName)
    : code_(code), document_(document), oldFileName_(std::move(oldFileName)) {}

void* TDocumentNotification::findInterface(const Guid& iid) {
  if (iid == IDocumentNotification::IID) return static_cast<IDocumentNotification*>(this);
  if (iid == INotification::IID) return static_cast<INotification*>(this);
  return InterfacedObject::findInterface(iid);
}

// ---- Views ----------------------------------------------------------------------------------

TExternalForm::TExternalForm(QWidget* form) : form_(form) {
  if (form) {
    // The caption is copied once; later changes of the window title do not reach GetCaption.
    caption_ = form->windowTitle().toStdString();
    form->setWindowFlag(Qt::FramelessWindowHint, true);
  }
}

// The QPointer turns null when Qt has already deleted the form together with its parent, so the
// form is not deleted twice.
TExternalForm::~TExternalForm() { delete form_.data(); }

void TExternalForm::SetHolder(IExternalFormHolder* holder) {
  // A new holder is only stored here; the form moves into its window when ParentWindowCreated is
  // called. Passing null detaches the form at once.
  holder_ = holder;
  if (!holder && form_) ParentWindowDestroyed();
}

void TExternalForm::ParentWindowCreated() {
  if (!form_) return;
  // The position is read first because setParent moves a widget to (0, 0) and hides it. Below, the
  // form is shown again and its old position restored.
  const QPoint topLeft = form_->pos();
  QWidget* parent = holder_ ? static_cast<QWidget*>(holder_->GetParentWindow()) : nullptr;
  if (parent) {
    form_->setParent(parent);
    form_->setVisible(true);
  } else {
    form_->setVisible(false);
  }
  form_->setGeometry(topLeft.x(), topLeft.y(), form_->width(), form_->height());
}

void TExternalForm::ParentWindowDestroyed() {
  if (!form_) return;
  form_->setVisible(false);
  // A Qt parent deletes its children, so a form left inside the host's window would be destroyed
  // with it.
  form_->setParent(nullptr);
}

void TExternalForm::GetBounds(std::int32_t& left, std::int32_t& top, std::int32_t& width, std::int32_t& height) {
  // Once the form is gone, the empty rectangle gives 0 for all four values.
  const QRect r = form_ ? form_->geometry() : QRect();
  left = r.left();
  top = r.top();
  width = r.width();
  height = r.height();
}

void TExternalForm::Hide() {
  if (form_) form_->hide();
}

void TExternalForm::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  if (form_) form_->setGeometry(left, top, width, height);
}

void TExternalForm::SetFocus() {
  if (form_ && form_->isVisible() && form_->isEnabled() && form_->focusPolicy() != Qt::NoFocus) form_->setFocus();
}

void TExternalForm::Show() {
  if (form_) form_->show();
}

void* TExternalForm::findInterface(const Guid& iid) {
  if (iid == IExternalForm::IID) return static_cast<IExternalForm*>(this);
  return InterfacedObject::findInterface(iid);
}

TAbstractServerView::TAbstractServerView(std::int32_t isPanel, QWidget* form, std::string viewName)
    : TExternalForm(form), isPanel_(isPanel), viewName_(std::move(viewName)) {
  // A panel answers F1 itself; the main views leave it to the host.
  if (auto* withHelp = dynamic_cast<TFormWithHelp*>(form)) withHelp->SetHelpEnabled(isPanel != 0);
}

void* TAbstractServerView::findInterface(const Guid& iid) {
  if (iid == IServerView::IID) return static_cast<IServerView*>(this);
  return TExternalForm::findInterface(iid);
}

TServerDocumentView::TServerDocumentView(std::int32_t isPanel, QWidget* form, IServerDocument* ownerDocument,
                                         std::string viewName)
    : TAbstractServerView(isPanel, form, std::move(viewName)), ownerDocument_(ownerDocument) {}

// The text belongs to the document; a view that has outlived its document answers an empty kind.
const char* TServerDocumentView::GetKind() { return ownerDocument_ ? ownerDocument_->GetKind() : ""; }

void TServerDocumentView::ForgetOwner(const IServerDocument* document) {
  // The comparison protects a view that is listed by one document but owned by another: it keeps
  // its owner when the listing document dies.
  if (ownerDocument_ == document) ownerDocument_ = nullptr;
}

void* TServerDocumentView::findInterface(const Guid& iid) {
  // Each class answers its own identifier and passes the rest to its base, so this view also
  // answers as a server view and an external form.
  if (iid == IServerDocumentView::IID) return static_cast<IServerDocumentView*>(this);
  return TAbstractServerView::findInterface(iid);
}

}  // namespace rt
