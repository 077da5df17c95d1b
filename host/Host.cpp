/*
 * Ties modules, documents and the main window together. Modules create the documents; embedViews
 * gives each document a tab page and a dock for each panel view, and closeDocument takes them
 * apart in the order that views, widgets and module need. RunProcess routes a name such as
 * "Server:Process" to a host function or to a module's command launcher. Most methods search the
 * shared lists documents_ and modules_, while activeProcesses keeps a running module from being
 * released and processDepth_ holds back idle calls. GuiManager serves the status bar, the gauge
 * and hot keys, whose lines it runs back through the host.
 */
#include "Host.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <utility>

#include "CommonDialogs.h"
#include "FileStore.h"
#include "HotKeys.h"
#include "SchematicDocument.h"
#include "TextDocuments.h"
#include "platform/BoundaryGuard.h"
#include "platform/Modules.h"
#include "platform/Text.h"

namespace halvane::host {
namespace fs = std::filesystem;

namespace {
Host* theHost = nullptr;

// The progress gauge's least width, and the room its text leaves to the bar's ends.
constexpr int kGaugeWidth = 160;
constexpr int kGaugeTextMargin = 24;

// Parameter buffers the host hands to processes it runs for a script line.
constexpr std::size_t kProcessBufferSize = 64000;

// Backslashes count as separators too: "C:\work\rc.sdf" gives "rc.sdf".
std::string fileNamePart(const std::string& path) {
  return fs::path(text::replaceBackslashes(path)).filename().string();
}

// Asks about unsaved documents when the user closes the main window; a cancel keeps it open.
class ExitQuestion final : public QObject {
 public:
  ExitQuestion(Host& host, QObject* parent) : QObject(parent), host_(host) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // confirmExit comes last in the test, so the questions appear for nothing but a close of the
    // main window. Returning true keeps the event from the window, and ignore() tells Qt that the
    // close was refused.
    if (event->type() == QEvent::Close && watched == parent() && !host_.confirmExit()) {
      event->ignore();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  Host& host_;
};

// Without margins or spacing the form that embedViews adds to this layout fills the whole page or
// dock.
QWidget* newContainer(QWidget* parent) {
  auto* container = new QWidget(parent);
  auto* layout = new QVBoxLayout(container);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return container;
}
}  // namespace

// ---- Host -------------------------------------------------------------------------------------

Host::Host(bool headless) : headless_(headless), window_(std::make_unique<QMainWindow>()) {
  theHost = this;
  if (headless_) {
    // Every box is shown as one line on standard error and answered by the script.
    responder_ = std::make_shared<platform::ScriptedResponder>([this](const platform::ModalDescription& shown) {
      std::cerr << platform::modalLogLine(shown) << std::endl;
      if (shown.dialogType == "error") ++errorBoxes_;
    });
    // Set before the window's contents and the modules are made, so that a box shown during their
    // set-up is answered too.
    platform::setModalResponder(responder_);
  }
  window_->setWindowTitle("Halvane");
  tabs_ = new QTabWidget(window_.get());
  tabs_->setDocumentMode(true);
  window_->setCentralWidget(tabs_);
  // Also fires when the first tab is added or the current one is removed, so the panels follow
  // without a call from those places.
  QObject::connect(tabs_, &QTabWidget::currentChanged, window_.get(), [this] { showCurrentPanels(); });
  if (!headless_) window_->installEventFilter(new ExitQuestion(*this, window_.get()));
  gui_ = InterfacePtr<GuiManager>(new GuiManager(window_.get(), *this));
  window_->resize(1280, 800);
  // Schematic documents are the host's own.
  auto schematics = std::make_unique<LoadedModule>();
  // Plug-ins are loaded after the constructor, so the module gets a lookup to call when it needs
  // the editor, not an editor found now.
  schematics->module = InterfacePtr<rt::IServerModule>(new SchematicModule([this] { return implementationEditor(); }));
  // The order of modules_ is the order in which OpenDocument asks for a document. The host's own
  // modules are entered here, so they are asked before any plug-in.
  modules_.push_back(std::move(schematics));
  // So are netlists (the netlist editor) and the text files a run writes.
  for (auto* served : {new TextModule("VadeVor", "NSX", true), new TextModule("TextViewer", "Text", false)}) {
    auto module = std::make_unique<LoadedModule>();
    module->module = InterfacePtr<rt::IServerModule>(served);
    modules_.push_back(std::move(module));
  }
  window_->show();
  registerHostProcess("RunCommonDialog", runCommonDialog);
  // The current document is looked up at each call, not at registration; with no document open the
  // process gets null.
  registerHostProcess("EditSimulationModel", [this](char* parameters, std::int32_t size) {
    HostDocument* current = currentDocument();
    return runEditSimulationModel(current ? current->document.get() : nullptr, parameters, size);
  });

  auto* idle = new QTimer(window_.get());
  QObject::connect(idle, &QTimer::timeout, [this] { callIdle(); });
  idle->start(100);
}

Host::~Host() {
  // Documents and modules go while the window still stands, because closing a document deletes
  // widgets that live in it.
  shutdown();
  // A responder that someone else has set since is left in place.
  if (responder_ && platform::modalResponder() == responder_) platform::setModalResponder(nullptr);
  if (theHost == this) theHost = nullptr;
}

Host* Host::instance() { return theHost; }

// Each cast selects the base the caller will use. The two interfaces are separate bases that can
// lie at different addresses, and a void pointer can no longer be adjusted afterwards.
void* Host::findInterface(const Guid& iid) {
  if (iid == rt::IClient::IID) return static_cast<rt::IClient*>(this);
  if (iid == rt::IProcessRunner::IID) return static_cast<rt::IProcessRunner*>(this);
  return InterfacedObjectNoRef::findInterface(iid);
}

// A library that fails to load is reported and the rest are still tried. The handles are not kept,
// so nothing here unloads them.
void Host::loadSiblingLibraries(const std::string& folder) {
  for (const char* name : {"libpellor.so", "libmarrowick.so", "libtessaly.so"}) {
    const std::string path = (fs::path(folder) / name).string();
    if (!platform::loadModule(path))
      std::cerr << "halvane: cannot load " << path << ": " << platform::lastModuleError() << "\n";
  }
}

int Host::loadPluginFolder(const std::string& folder) {
  // With an error code a missing or unreadable folder yields an empty list and a count of 0
  // instead of an exception.
  std::error_code ec;
  std::vector<fs::path> candidates;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.starts_with("lib") && name.ends_with(".so")) candidates.push_back(entry.path());
  }
  // A folder is listed in no particular order. Sorting makes the load order, and with it the order
  // in which modules are asked for documents, the same on each run.
  std::sort(candidates.begin(), candidates.end());
  int loaded = 0;
  for (const auto& path : candidates) {
    void* library = platform::loadModule(path.string());
    if (!library) {
      std::cerr << "halvane: cannot load " << path.string() << ": " << platform::lastModuleError() << "\n";
      continue;
    }
    // Libraries without the entry point (the engine beside the plug-ins) are not plug-ins.
    if (!platform::moduleSymbol(library, "ServerFactory")) {
      platform::unloadModule(library);
      continue;
    }
    platform::unloadModule(library);  // loadPlugin takes its own reference
    if (loadPlugin(path.string())) ++loaded;
  }
  return loaded;
}

bool Host::loadPlugin(const std::string& path) {
  void* library = platform::loadModule(path);
  if (!library) {
    std::cerr << "halvane: cannot load " << path << ": " << platform::lastModuleError() << "\n";
    return false;
  }
  auto factory = reinterpret_cast<rt::ServerFactoryFunction>(platform::moduleSymbol(library, "ServerFactory"));
  if (!factory) {
    std::cerr << "halvane: " << path << " is not a plug-in (no ServerFactory)\n";
    platform::unloadModule(library);
    return false;
  }
  rt::IServerModule* module = nullptr;
  const auto create = [&] {
    factory(&module, this);
    return true;
  };
  // A factory that throws has made no module the host could use.
  if (!platform::guarded(create, false)) module = nullptr;
  if (!module) {
    std::cerr << "halvane: " << path << " created no server module\n";
    return false;
  }
  auto loaded = std::make_unique<LoadedModule>();
  loaded->library = library;
  // The path comes from the loaded library, not from the argument; GetServerModuleFileName reports
  // it.
  loaded->path = platform::modulePath(library);
  // The factory handed its reference out through the pointer, so it is taken over here, not added
  // to.
  loaded->module = InterfacePtr<rt::IServerModule>::adopt(module);
  modules_.push_back(std::move(loaded));
  return true;
}

// Documents are closed first, while the modules that made them can still destroy them.
// closeDocument removes the entry from the list, which is what ends the loop.
void Host::shutdown() {
  while (!documents_.empty()) closeDocument(documents_.back().get());
  // Modules go in the reverse order of loading; one whose process is still running stays.
  for (auto it = modules_.rbegin(); it != modules_.rend(); ++it)
    if ((*it)->activeProcesses == 0) (*it)->module.reset();
  // Entries are removed after the loop, since erasing inside it would invalidate its iterators.
  // Until then emptied entries stay in the list, which is why other loops test m->module before
  // they use it.
  std::erase_if(modules_, [](const auto& m) { return !m->module; });
  // The libraries stay mapped until the process ends: Qt objects they created may still be
  // torn down by Qt at exit.
}

LoadedModule* Host::moduleByName(const std::string& name) {
  for (const auto& m : modules_)
    if (m->module && text::equalsNoCase(m->module->GetModuleName(), text::trim(name))) return m.get();
  return nullptr;
}

// The first module that offers the interface wins; the result is empty when none does.
InterfacePtr<rt::ISimImplementationEditor> Host::implementationEditor() const {
  for (const auto& m : modules_)
    if (auto editor = m->module.query<rt::ISimImplementationEditor>()) return editor;
  return {};
}

// Documents are matched by pointer, not by name. Null means that the host does not hold the
// document, and callers then skip their work on it.
HostDocument* Host::find(rt::IServerDocument* document) {
  for (const auto& d : documents_)
    if (d->document.get() == document) return d.get();
  return nullptr;
}

// The name comes without the "Client:" prefix, which RunProcess strips. The first match runs, so
// registering a name again does not replace the earlier body.
void Host::registerHostProcess(const std::string& name, std::function<bool(char*, std::int32_t)> body) {
  hostProcesses_.emplace_back(name, std::move(body));
}

// ---- IClient ----------------------------------------------------------------------------------

void Host::BroadcastNotification(rt::INotification* notification) {
  if (!notification) return;
  // Holds the notification until the last module has seen it, even if a receiver lets go of the
  // reference that kept it alive.
  InterfacePtr<rt::INotification> keep(notification);
  if (notification->GetCode() == rt::kNotificationFileNameChanged)
    if (HostDocument* d = find(notification->GetDocument().get()))
      tabs_->setTabText(tabs_->indexOf(d->page), QString::fromStdString(fileNamePart(d->document->GetFileName())));
  for (const auto& m : modules_)
    if (m->module) m->module->ReceiveNotification(notification);
}

rt::WindowHandle Host::GetApplicationHandle() { return window_.get(); }
rt::WindowHandle Host::GetMainWindowHandle() { return window_.get(); }
InterfacePtr<rt::IGUIManager> Host::GetGUIManager() { return InterfacePtr<rt::IGUIManager>(gui_.get()); }

// Matched by the page widget, so the tabs and documents_ need not be in the same order.
HostDocument* Host::currentDocument() {
  QWidget* page = tabs_->currentWidget();
  for (const auto& d : documents_)
    if (d->page == page) return d.get();
  return nullptr;
}

InterfacePtr<rt::IServerView> Host::GetCurrentView() {
  HostDocument* d = currentDocument();
  if (!d) return {};
  for (std::int32_t i = 0; i < d->document->GetViewCount(); ++i) {
    auto view = d->document->GetView(i);
    // Panels are passed over: the current view is the first one that sits in the document's tab
    // page.
    if (view && !view->GetIsPanel()) return InterfacePtr<rt::IServerView>(view.get());
  }
  return {};
}

InterfacePtr<rt::IServerDocument> Host::GetDocumentByPath(const char* path) {
  if (!path) return {};
  // "rc.sdf" and "/work/rc.sdf" name one document.
  const std::string wanted = FileStore::wholeName(path);
  for (const auto& d : documents_)
    if (FileStore::wholeName(d->document->GetFileName() ? d->document->GetFileName() : "") == wanted)
      return d->document;
  return {};
}

InterfacePtr<rt::IServerModule> Host::GetServerModuleByName(const char* name) {
  LoadedModule* m = name ? moduleByName(name) : nullptr;
  return m ? m->module : nullptr;
}

const char* Host::GetServerModuleFileName(const char* name) {
  LoadedModule* m = name ? moduleByName(name) : nullptr;
  // The returned pointer aims into this member and holds until the next call. An unknown name
  // gives an empty string, not null.
  moduleFileResult_ = m ? m->path : std::string();
  return moduleFileResult_.c_str();
}

const char* Host::GetDocumentKindFromFileName(const char* path) {
  static const std::vector<std::pair<std::string, std::string>> kinds = {
      {".sdf", "SimData"}, {".nsx", "NSX"},  {".sch", "SCH"},  {".schlib", "SchLib"},
      {".lib", "Lib"},     {".txt", "Text"}, {".sim", "Text"}, {".err", "Text"},
  };
  // Cleared first, so an unknown extension or a null path answers "" and not the previous kind.
  // Case is ignored: "RC.SDF" gives "SimData". The pointer holds until the next call.
  kindResult_.clear();
  const std::string extension = path ? fs::path(text::replaceBackslashes(path)).extension().string() : "";
  for (const auto& [ext, kind] : kinds)
    if (text::equalsNoCase(ext, extension)) kindResult_ = kind;
  return kindResult_.c_str();
}

InterfacePtr<rt::IServerDocument> Host::OpenDocument(const char* kind, const char* path) {
  if (!kind || !path) return {};
  // The kind has to match as well. The same file asked for under another kind goes on to the
  // modules and can become a second document.
  if (auto existing = GetDocumentByPath(path); existing && text::equalsNoCase(existing->GetKind(), kind))
    return existing;
  const std::string whole = FileStore::wholeName(path);
  InterfacePtr<rt::IServerDocument> document;
  LoadedModule* owner = nullptr;
  for (const auto& m : modules_) {
    if (!m->module) continue;
    // Modules are asked in load order, and the first to return a document becomes its owner, which
    // closeDocument later asks to destroy it.
    document = m->module->CreateDocument(kind, whole.c_str());
    if (document) {
      owner = m.get();
      break;
    }
  }
  if (!document) return {};
  auto entry = std::make_unique<HostDocument>();
  entry->document = document;
  entry->owner = owner;
  HostDocument& d = *entry;
  // Entered before the views are embedded, so that a lookup made during that step, such as the one
  // for the first tab's panels, finds the document.
  documents_.push_back(std::move(entry));
  embedViews(d);
  // Loaded after embedding, so the views are in place when the content arrives. A name without a
  // file leaves the document as the module created it.
  if (FileStore::instance().exists(whole)) document->LoadFromFile();
  return document;
}

void Host::embedViews(HostDocument& d) {
  // Made without a parent; addTab below hands it to the tab widget.
  d.page = newContainer(nullptr);
  for (std::int32_t i = 0; i < d.document->GetViewCount(); ++i) {
    auto view = d.document->GetView(i);
    if (!view) continue;
    QWidget* container = d.page;
    if (view->GetIsPanel()) {
      auto* dock = new QDockWidget(QString::fromUtf8(view->GetViewName()), window_.get());
      container = newContainer(dock);
      dock->setWidget(container);
      window_->addDockWidget(Qt::RightDockWidgetArea, dock);
      dock->hide();  // shown while its document is current
      d.docks.push_back(dock);
    }
    auto holder = InterfacePtr<ViewHolder>(new ViewHolder(container));
    // The order matters: the view gets its holder, then hears that the parent window exists, and
    // is asked for its form after that, so it can create the form in either call.
    view->SetHolder(holder.get());
    view->ParentWindowCreated();
    auto* form = static_cast<QWidget*>(view->GetHandle());
    if (form) container->layout()->addWidget(form);
    // One width goes in for each dock, 0 when the view has no form, because showCurrentPanels
    // reads docks and widths with the same index.
    if (container != d.page) d.openingWidths.push_back(form ? form->width() : 0);
    d.holders.push_back(holder);
  }
  // Added last: the first tab becomes current at once, and showCurrentPanels then uses the docks
  // and widths filled in above.
  tabs_->addTab(d.page, QString::fromStdString(fileNamePart(d.document->GetFileName())));
}

void Host::showCurrentPanels() {
  const QWidget* page = tabs_->currentWidget();
  // Other documents' docks are hidden in a pass of their own, so they give up their room before
  // the current ones are shown and sized.
  for (const auto& d : documents_)
    if (d->page != page)
      for (QWidget* dock : d->docks) dock->hide();
  for (const auto& d : documents_) {
    if (d->page != page) continue;
    for (std::size_t i = 0; i < d->docks.size(); ++i) {
      auto* dock = static_cast<QDockWidget*>(d->docks[i]);
      dock->show();
      // A panel opens at its form's own width, so that it reads without dragging the splitter.
      if (int& width = d->openingWidths[i]; width > 0) {
        window_->resizeDocks({dock}, {width}, Qt::Horizontal);
        // Used up after the first showing. A form 320 wide opens at 320; when its document becomes
        // current again the 0 skips the resize, and a width the user has dragged is kept.
        width = 0;
      }
    }
  }
}

void Host::ShowDocument(rt::IServerDocument* document) {
  if (HostDocument* d = find(document)) {
    tabs_->setCurrentWidget(d->page);
    // setCurrentWidget signals nothing when the page is already current, so the panels are brought
    // up here in any case.
    showCurrentPanels();
  }
}

bool Host::closeDocument(HostDocument* d) {
  if (!d) return false;
  // Document and owner are copied out because d is gone once the entry is erased below, while
  // DestroyDocument still needs both.
  InterfacePtr<rt::IServerDocument> document = d->document;
  LoadedModule* owner = d->owner;
  // The views let go of their holders before the containers around their forms are deleted.
  for (std::int32_t i = 0; i < document->GetViewCount(); ++i)
    if (auto view = document->GetView(i)) view->SetHolder(nullptr);
  for (QWidget* dock : d->docks) delete dock;
  d->docks.clear();  // removing the page makes another document current, whose panels show
  delete d->page;
  std::erase_if(documents_, [d](const auto& p) { return p.get() == d; });
  if (owner && owner->module) owner->module->DestroyDocument(document.get());
  return true;
}

// True means that the caller may go on: nothing to save, a headless run, the answer No, or a save
// that worked. Cancel and a failed save give false, so the document stays open.
bool Host::askToSave(HostDocument& d) {
  if (headless_ || !d.document->GetModified()) return true;
  tabs_->setCurrentWidget(d.page);  // the question is about the document the user sees
  const std::string question = "Save changes to " + fileNamePart(d.document->GetFileName()) + "?";
  QMessageBox box(QMessageBox::Question, "Halvane", QString::fromStdString(question), QMessageBox::NoButton,
                  window_.get());
  // The object names serve as the answer below, so the result does not depend on the button
  // captions.
  box.addButton(QMessageBox::Yes)->setObjectName("Yes");
  box.addButton(QMessageBox::No)->setObjectName("No");
  box.addButton(QMessageBox::Cancel)->setObjectName("Cancel");
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  platform::runModal(box, {"Halvane", question, "confirmation", {"Yes", "No", "Cancel"}, "Yes", "Cancel"});
  const QAbstractButton* pressed = box.clickedButton();
  // A box that ends without a pressed button counts as Cancel, so no changes are dropped by it.
  const QString answer = pressed ? pressed->objectName() : QString("Cancel");
  if (answer == "No") return true;
  if (answer != "Yes") return false;
  if (d.document->SaveToFile(d.document->GetKind())) return true;
  showError("The document could not be saved.");
  return false;
}

void Host::showError(const std::string& message) {
  QMessageBox box(QMessageBox::Critical, "Halvane", QString::fromStdString(message), QMessageBox::NoButton,
                  window_.get());
  box.addButton(QMessageBox::Ok)->setObjectName("OK");
  // In a headless run the type "error" is what makes the responder count the box in errorBoxes_.
  platform::runModal(box, {"Halvane", message, "error", {"OK"}, "OK", "OK"});
}

bool Host::closeDocumentAsking(HostDocument* d) {
  if (!d || !askToSave(*d)) return false;
  return closeDocument(d);
}

// Stops at the first refusal. Documents saved up to then stay saved, and none is closed here; one
// answered with No is still modified, so a later exit asks about it again.
bool Host::confirmExit() {
  for (const auto& d : documents_)
    if (!askToSave(*d)) return false;
  return true;
}

// ---- Processes --------------------------------------------------------------------------------

std::int32_t Host::RunProcess(const char* processName, char* parameters, std::int32_t bufferSize,
                              rt::IServerView* view) {
  if (!processName) return 0;
  const std::string full = processName;
  // "Client:RunCommonDialog" splits into the server "Client" and the process "RunCommonDialog";
  // spaces around either are dropped. A name without a colon runs nothing and gives 0.
  const auto colon = full.find(':');
  if (colon == std::string::npos) return 0;
  const std::string server(text::trim(full.substr(0, colon)));
  const std::string process(text::trim(full.substr(colon + 1)));
  char empty[1] = {0};
  // A process called without parameters gets a writable empty string instead of null, and host
  // processes are told its size of 1.
  char* buffer = parameters ? parameters : empty;

  if (text::equalsNoCase(server, "Client")) {
    for (const auto& [name, body] : hostProcesses_)
      if (text::equalsNoCase(name, process)) return body(buffer, parameters ? bufferSize : 1) ? 1 : 0;
    return 0;
  }
  LoadedModule* m = moduleByName(server);
  if (!m) return 0;
  InterfacePtr<rt::IServerModule> module = m->module;  // stays alive for the whole call
  // While this count is above zero shutdown leaves the entry in modules_, so m is still valid for
  // the decrement below even if the process shuts the host down.
  ++m->activeProcesses;
  ++processDepth_;
  rt::IProcessControl* control = module->GetProcessControl();
  if (control) control->PreProcess(nullptr, 0);
  // A command that throws counts as 0. Catching it here also makes sure that PostProcess and both
  // decrements run; otherwise idle calls would stop for good.
  const std::int32_t result = platform::guarded(
      [&] {
        return module->GetCommandLauncher()
                   ? module->GetCommandLauncher()->LaunchCommand(process.c_str(), buffer, 0, view)
                   : 0;
      },
      0);
  if (control) control->PostProcess(nullptr, 0);
  --processDepth_;
  --m->activeProcesses;
  return result;
}

bool Host::runProcessLine(const std::string& line) {
  // The line is cut at its first bar: "Client:RunCommonDialog|Dialog=Color|Color=255" has the
  // parameters "Dialog=Color|Color=255". Without a bar the whole line is the name.
  const auto bar = line.find('|');
  const std::string name = line.substr(0, bar);
  std::string parameters = bar == std::string::npos ? std::string() : line.substr(bar + 1);
  // The buffer is larger than most parameters need because a process writes its answer into it.
  // The zero fill ends the copied text, and the extra byte keeps room for that zero when the
  // parameters are very long.
  std::vector<char> buffer(std::max(kProcessBufferSize, parameters.size() + 1), '\0');
  std::copy(parameters.begin(), parameters.end(), buffer.begin());
  auto view = GetCurrentView();
  return RunProcess(name.c_str(), buffer.data(), static_cast<std::int32_t>(buffer.size()), view.get()) != 0;
}

// The timer goes on firing while a process shows a modal dialog, since the dialog's event loop
// runs inside the process. The depth also counts nested processes, so idle calls resume when the
// outermost one returns.
void Host::callIdle() {
  if (processDepth_ > 0) return;  // idle time is time outside every process
  for (const auto& m : modules_)
    if (m->module) m->module->ApplicationIdle();
}

bool Host::renderCurrentView(const std::string& fileName) {
  auto view = GetCurrentView();
  auto* widget = view ? static_cast<QWidget*>(view->GetHandle()) : nullptr;
  if (!widget) return false;
  // Pending layout and paint work is done first, so that the picture shows the view's present
  // state.
  QApplication::processEvents();
  const QPixmap picture = widget->grab();
  return !picture.isNull() && picture.save(QString::fromStdString(fileName), "PNG");
}

// Needs no open document, unlike renderCurrentView.
bool Host::renderMainWindow(const std::string& fileName) {
  QApplication::processEvents();
  const QPixmap picture = window_->grab();
  return !picture.isNull() && picture.save(QString::fromStdString(fileName), "PNG");
}

// ---- GUI manager ------------------------------------------------------------------------------

GuiManager::GuiManager(QMainWindow* window, Host& host) : host_(host) {
  for (int i = 0; i < kPanels; ++i) {
    auto* label = new QLabel(window);
    // The message panel alone gets a stretch factor and so takes the free width. The labels are
    // stored in panel order, because SetStatusBarState finds them by panel index.
    window->statusBar()->addWidget(label, i == kMessagePanel ? 1 : 0);
    labels_.push_back(label);
  }
  gauge_ = new QProgressBar(window);
  gauge_->setRange(0, 100);
  gauge_->hide();
  window->statusBar()->addPermanentWidget(gauge_);
}

// Finds the line for the key in the current document's kind and keeps it for LaunchCurrentHotkey;
// 1 says that there is one. A key without a line clears what an earlier key left behind.
std::int32_t GuiManager::AddKeyStroke(std::int32_t keyCode, std::int32_t alt, std::int32_t shift, std::int32_t ctrl) {
  HostDocument* current = host_.currentDocument();
  hotKeyLine_ = current ? hotKeyLine(current->document->GetKind(), keyCode, alt != 0, shift != 0, ctrl != 0) : "";
  return hotKeyLine_.empty() ? 0 : 1;
}

void GuiManager::LaunchCurrentHotkey() {
  // Taken out before it runs, so that a process which handles keys itself neither runs the line
  // again nor loses a new one it stores.
  const std::string line = std::exchange(hotKeyLine_, std::string());
  if (!line.empty()) host_.runProcessLine(line);
}

void* GuiManager::findInterface(const Guid& iid) {
  if (iid == rt::IGUIManager::IID) return static_cast<rt::IGUIManager*>(this);
  return InterfacedObject::findInterface(iid);
}

const char* GuiManager::GetStatusBarText(std::int32_t panelIndex) {
  // An index outside the panels gives an empty string. The returned pointer holds until the next
  // call.
  textResult_ = panelIndex >= 0 && panelIndex < kPanels ? panels_[static_cast<std::size_t>(panelIndex)] : std::string();
  return textResult_.c_str();
}

// The index is either a panel, from 0 up, or a command below 0. An index past the last panel
// changes no text.
void GuiManager::SetStatusBarState(std::int32_t index, const char* text) {
  const std::string value = text ? text : "";
  auto show = [this] {
    for (int i = 0; i < kPanels; ++i)
      labels_[static_cast<std::size_t>(i)]->setText(QString::fromStdString(panels_[static_cast<std::size_t>(i)]));
    // The running gauge carries the message panel's text as its caption: shown once, the
    // whole text and the gauge find room; another message shows beside the gauge.
    labels_[kMessagePanel]->setVisible(!gaugeRunning_ || panels_[kMessagePanel] != gaugeCaption_);
  };
  if (index >= 0) {
    if (index < kPanels) panels_[static_cast<std::size_t>(index)] = value;
  } else if (index == rt::kStatusClear) {
    std::fill(panels_.begin(), panels_.end(), std::string());
  } else if (index == rt::kStatusSave) {
    // Saves form a stack, so nested save and restore pairs work: the last saved texts come back
    // first. A restore without a save changes nothing.
    saved_.push_back(panels_);
  } else if (index == rt::kStatusRestore) {
    if (!saved_.empty()) {
      panels_ = saved_.back();
      saved_.pop_back();
    }
  } else if (index == rt::kStatusGaugeStart) {
    gaugeRunning_ = true;
    gaugeSteps_ = 0;
    gaugeCaption_ = value;
    // Qt puts the percentage in place of %p: the caption "Analysis" reads "Analysis 42%" after 42
    // steps.
    gauge_->setFormat(QString::fromStdString(value) + " %p%");
    // The bar is as wide as its whole text at 100 percent, so that no caption is cut.
    const QString widest = QString::fromStdString(value) + " 100%";
    gauge_->setMinimumWidth(std::max(kGaugeWidth, gauge_->fontMetrics().horizontalAdvance(widest) + kGaugeTextMargin));
    gauge_->setValue(0);
    gauge_->show();
  } else if (index == rt::kStatusGaugeStep) {
    // One step is one percent of the range set in the constructor. Steps past 100, or without a
    // running gauge, are ignored.
    if (gaugeRunning_ && gaugeSteps_ < 100) {
      // The bar would repaint itself (and the whole window's pending paints) at once at every
      // step; it is shown with the window's next paint instead.
      gauge_->setUpdatesEnabled(false);
      gauge_->setValue(++gaugeSteps_);
      gauge_->setUpdatesEnabled(true);
    }
  } else if (index == rt::kStatusGaugeEnd) {
    // Once this is false the label test in show() no longer looks at the caption, so the message
    // panel is visible again.
    gaugeRunning_ = false;
    gauge_->hide();
  }
  // Run after each branch, because both the texts and the gauge's state decide what the labels
  // show. With the gauge captioned "Running" the message "Running" is hidden, while "Reading file"
  // appears beside it.
  show();
}

void* ViewHolder::findInterface(const Guid& iid) {
  if (iid == rt::IExternalFormHolder::IID) return static_cast<rt::IExternalFormHolder*>(this);
  return InterfacedObject::findInterface(iid);
}

}  // namespace halvane::host
