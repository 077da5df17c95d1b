/*
 * Builds the main window's menus and tool bar and turns a chosen entry into a process line for the
 * host or a document operation of the script runner. Process entries sit in one list with their
 * action, process, parameters and top menu; running an entry and refreshing its state both work
 * from that list. Entries are named by their menu path and the tool bar looks them up by it, so
 * the menus must be built first. A refresh asks the plug-ins for the states of their entries; it
 * runs when a menu opens, when the current tab changes, after a command and, in an interactive
 * host, on a timer.
 */
#include "MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <filesystem>

#include "FileStore.h"
#include "Host.h"
#include "Script.h"
#include "platform/CommonDialogs.h"
#include "platform/Text.h"

namespace halvane::host {

namespace {

// Captions and patterns alternate between the bars, and semicolons separate the patterns of one
// caption. Open and Save As share this list.
constexpr const char* kDocumentFilter =
    "Documents|*.sdf;*.nsx;*.sch;*.schlib;*.lib;*.txt;*.sim;*.err|Waveform documents (*.sdf)|*.sdf|"
    "Netlists (*.nsx)|*.nsx|Schematics (*.sch)|*.sch|All files|*.*";

// An entry's name within its menu: its caption without the mnemonic and the ellipsis.
QString entryName(QString caption) {
  // "&Open..." becomes "Open", so under the File menu the entry is found as "File/Open".
  caption.remove('&');
  if (caption.endsWith("...")) caption.chop(3);
  return caption;
}

}  // namespace

// The menus come before the first updateStates, which uses viewErrors_ and viewerMenu_ without a
// null check, and before the tool bar, which reuses their actions.
MainMenus::MainMenus(Host& host, ScriptRunner& documents) : host_(host), documents_(documents) {
  buildFileMenu();
  buildSimulateMenu();
  buildViewerMenu();
  buildToolBar();
  if (auto* tabs = qobject_cast<QTabWidget*>(host_.mainWindow()->centralWidget()))
    connect(tabs, &QTabWidget::currentChanged, this, [this] { updateStates(); });
  updateStates();
  // A window rendered to an image need not have had a menu opened first, so the states are also
  // refreshed through this callback.
  documents_.setBeforeWindowRender([this] { updateStates(); });
  // No menu opens for the tool bar: while the user works (a selection changes the states) its
  // buttons follow on a timer, outside the plug-ins' processes as idle time is.
  if (!host_.headless()) {
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] {
      if (!host_.inProcess()) updateStates();
    });
    timer->start(500);
  }
}

// The callback captures this, so it is taken back before the object goes; the script runner must
// therefore still exist here.
MainMenus::~MainMenus() { documents_.setBeforeWindowRender({}); }

// ---- Building ---------------------------------------------------------------------------------

QMenu* MainMenus::addMenu(QMenu* parent, const QString& caption) {
  QMenu* menu = parent ? parent->addMenu(caption) : host_.mainWindow()->menuBar()->addMenu(caption);
  // A submenu's name starts with its parent's, which keeps "Viewer/File" apart from the top "File"
  // menu.
  menu->setObjectName(parent ? parent->objectName() + "/" + entryName(caption) : entryName(caption));
  connect(menu, &QMenu::aboutToShow, this, [this] { updateStates(); });
  return menu;
}

QAction* MainMenus::addAction(QMenu* menu, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(menu->objectName() + "/" + entryName(caption));
  return action;
}

QAction* MainMenus::addCommand(QMenu* menu, QMenu* topMenu, const QString& caption, std::string process,
                               std::string parameters) {
  // topMenu is the menu on the menu bar, which for a viewer entry is not the menu that holds it;
  // updateStates tests its visibility.
  QAction* action = addAction(menu, caption);
  commands_.push_back({action, std::move(process), std::move(parameters), topMenu});
  // The handler keeps an index, not a reference, so it stays good as commands_ grows. Entries must
  // not be removed or reordered afterwards.
  const std::size_t index = commands_.size() - 1;
  connect(action, &QAction::triggered, this, [this, index] { runCommand(commands_[index]); });
  return action;
}

void MainMenus::buildFileMenu() {
  QMenu* file = addMenu(nullptr, "&File");
  QAction* open = addAction(file, "&Open...");
  open->setShortcut(QKeySequence::Open);
  connect(open, &QAction::triggered, this, [this] { openDocument(); });
  QAction* save = addAction(file, "&Save");
  save->setShortcut(QKeySequence::Save);
  connect(save, &QAction::triggered, this, [this] {
    if (!documents_.save("")) showError("The document could not be saved.");
    updateStates();
  });
  QAction* saveAs = addAction(file, "Save &As...");
  saveAs->setShortcut(QKeySequence::SaveAs);
  connect(saveAs, &QAction::triggered, this, [this] { saveDocumentAs(); });
  QAction* close = addAction(file, "&Close");
  close->setShortcut(QKeySequence::Close);
  connect(close, &QAction::triggered, this, [this] {
    host_.closeDocumentAsking(host_.currentDocument());
    updateStates();
  });
  // These entries need only a current document, so updateStates enables them together without
  // asking a plug-in.
  documentActions_ = {save, saveAs, close};
  file->addSeparator();
  QAction* exit = addAction(file, "E&xit");
  exit->setShortcut(QKeySequence::Quit);
  // Exit closes the window instead of quitting the application, so it takes the same path as the
  // window's own close button.
  connect(exit, &QAction::triggered, host_.mainWindow(), &QMainWindow::close);
}

void MainMenus::buildSimulateMenu() {
  QMenu* simulate = addMenu(nullptr, "&Simulate");
  addCommand(simulate, simulate, "&Run Simulation", "Sim:RunSimulator", "")->setShortcut(Qt::Key_F9);
  addCommand(simulate, simulate, "&Stop", "Sim:StopSimulator", "");
  // The plug-in's "ViewError" process shows a place in a schematic that its caller names;
  // the menu has no such place to give, so it shows the error output of the last run.
  viewErrors_ = addAction(simulate, "View &Errors");
  connect(viewErrors_, &QAction::triggered, this, [this] {
    viewErrors();
    updateStates();
  });
}

void MainMenus::buildViewerMenu() {
  static const std::vector<std::pair<const char*, std::vector<CommandItem>>> groups = {
      {"&Chart",
       {{"&New Chart", "NewChart"},
        {"Chart &Options...", "ChartSettings"},
        {"&Delete Chart", "DeleteChart"},
        {"Ne&xt Chart", "SetCurrentAnalysis", "Action=Next"},
        {"&Previous Chart", "SetCurrentAnalysis", "Action=Previous"},
        {"&FFT", "CreateFFTChart"}}},
      {"&Plot",
       {{"&Add Plot...", "AddPlot"},
        {"&Insert Plot...", "InsertCell"},
        {"Plot &Options...", "PlotSettings"},
        {"Add &Y Axis", "AddYAxis"},
        {"Remove Y A&xis", "RemoveYAxis"},
        {"Y Axis &Settings...", "YAxisSettings"},
        {"&Remove Plot", "RemovePlot"}}},
      {"&Wave",
       {{"&Add Wave To Plot...", "AddWaveToPlot"},
        {"&Edit...", "EditWaveform"},
        {"&Format...", "FormatWave"},
        {"Wave &Colours...", "ModifyWaveColors"},
        {"Cursor &A", "CursorA"},
        {"Cursor &B", "CursorB"},
        {"&Remove Wave", "RemoveWave"},
        {"&Source Data...", "SourceData"}}},
      {"&Edit",
       {{"Cu&t", "Cut"},
        {"&Copy", "Copy"},
        {"&Paste", "Paste"},
        {"&Delete", "Delete"},
        {"C&lear", "Clear"},
        {"Copy To C&lipboard", "CopyToClip"}}},
      {"&File",
       {{"Export &Chart...", "ExportChart"},
        {"Export &Plot...", "ExportPlot"},
        {"Export &Waveform...", "ExportWaveform"},
        {"&Import...", "ImportWaveforms"},
        {"&Store", "StoreWaveform"},
        {"&Recall...", "RecallWaveform"},
        {"P&rint...", "PrintDocument"},
        {"Printer Se&tup...", "SetupPrinter"},
        {"&Document Options...", "SetupDocumentOptions"}}},
      {"&View",
       {{"Zoom &In", "Zoom", "Action=InAtCenter"},
        {"Zoom &Out", "Zoom", "Action=OutAtCenter"},
        {"&Fit", "FitWaveforms"},
        {"&Redraw", "Zoom", "Action=Redraw"}}},
  };
  viewerMenu_ = addMenu(nullptr, "&Viewer");
  for (const auto& [caption, items] : groups) {
    QMenu* group = addMenu(viewerMenu_, caption);
    // Each entry gets the whole Viewer menu as its top menu, not its group, since only the Viewer
    // menu is hidden for other document kinds. "Zoom &In" in "&View" is named "Viewer/View/Zoom
    // In" and runs "Korvel:Zoom|Action=InAtCenter".
    for (const CommandItem& item : items)
      addCommand(group, viewerMenu_, item.caption, std::string("Korvel:") + item.command, item.parameters);
  }
}

// Searches all descendants of the window and gives null when no action has the name. The tool bar
// skips such a path silently, so changing a caption means changing the paths in buildToolBar too.
QAction* MainMenus::entry(const char* path) const { return host_.mainWindow()->findChild<QAction*>(path); }

void MainMenus::buildToolBar() {
  const std::pair<const char*, QStyle::StandardPixmap> icons[] = {{"File/Open", QStyle::SP_DialogOpenButton},
                                                                  {"File/Save", QStyle::SP_DialogSaveButton},
                                                                  {"Simulate/Run Simulation", QStyle::SP_MediaPlay},
                                                                  {"Simulate/Stop", QStyle::SP_MediaStop}};
  for (const auto& [path, icon] : icons)
    if (QAction* action = entry(path)) action->setIcon(QApplication::style()->standardIcon(icon));
  // The bar holds the menus' own actions, not copies, so shortcuts, icons and enabled states need
  // no separate upkeep.
  QToolBar* bar = host_.mainWindow()->addToolBar("Main");
  bar->setObjectName("Main");
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  for (const char* path :
       {"File/Open", "File/Save", "", "Simulate/Run Simulation", "Simulate/Stop", "", "Viewer/View/Zoom In",
        "Viewer/View/Zoom Out", "Viewer/View/Fit", "", "Viewer/Wave/Cursor A", "Viewer/Wave/Cursor B"}) {
    // An empty path stands for a separator.
    if (!*path)
      bar->addSeparator();
    else if (QAction* action = entry(path))
      bar->addAction(action);
  }
}

// ---- Running ----------------------------------------------------------------------------------

void MainMenus::runCommand(const CommandEntry& command) {
  // The bar is added only when there are parameters: "Sim:RunSimulator" goes out as it is, while
  // "Korvel:Zoom" with "Action=InAtCenter" is joined by "|".
  const std::string line = command.parameters.empty() ? command.process : command.process + "|" + command.parameters;
  if (!host_.runProcessLine(line))
    host_.mainWindow()->statusBar()->showMessage(QString::fromStdString(command.process + " did not run."), 5000);
  updateStates();
}

void MainMenus::openDocument() {
  std::string path;
  // A cancelled dialog ends the condition before the open is tried, so it shows no error.
  if (platform::openFileDialog({"Open", kDocumentFilter, "", ""}, path) && !documents_.open(path, ""))
    showError("\"" + path + "\" could not be opened: its kind is unknown or it cannot be read.");
  updateStates();
}

void MainMenus::saveDocumentAs() {
  // Fetched again here, as the entry's enabled state dates from the last refresh.
  HostDocument* current = host_.currentDocument();
  if (!current) return;
  std::string path;
  if (platform::saveFileDialog({"Save As", kDocumentFilter, "", current->document->GetFileName()}, path) &&
      !documents_.save(path))
    showError("The document could not be saved as \"" + path + "\".");
  updateStates();
}

void MainMenus::showError(const std::string& message) { host_.showError(message); }

// Swaps the extension of the current document's file, so "amp.sdf" leads to "amp.err". The result
// is empty without a document, without a file name or when no such file exists. An error file that
// is itself current leads to itself.
std::string MainMenus::currentErrorFile() {
  HostDocument* current = host_.currentDocument();
  const char* name = current ? current->document->GetFileName() : nullptr;
  if (!name || !*name) return {};
  std::filesystem::path errors(text::replaceBackslashes(name));
  errors.replace_extension(".err");
  return FileStore::instance().exists(errors.string()) ? errors.string() : std::string();
}

void MainMenus::viewErrors() {
  // Looked up afresh, because the file may have gone since the entry was enabled.
  const std::string errors = currentErrorFile();
  if (errors.empty()) return;
  // An error file already open shows what the last run wrote.
  if (auto open = host_.GetDocumentByPath(errors.c_str())) {
    // Reloading comes before showing, as the open document may still hold the text of an earlier
    // run.
    open->LoadFromFile();
    host_.ShowDocument(open.get());
  } else if (!documents_.open(errors, "TEXT")) {
    showError("\"" + errors + "\" could not be opened.");
  }
}

// ---- States -----------------------------------------------------------------------------------

void MainMenus::updateStates() {
  // Everything is derived anew from the current document and view, so calling this at any time, or
  // twice, does no harm beyond its cost. That cost includes a file lookup and a query for each
  // entry under a visible top menu, repeated by the timer.
  HostDocument* current = host_.currentDocument();
  for (QAction* action : documentActions_) action->setEnabled(current != nullptr);
  viewErrors_->setEnabled(!currentErrorFile().empty());
  // Must be set before the loop below, which reads this visibility to decide whether to query the
  // viewer's entries.
  viewerMenu_->menuAction()->setVisible(current && text::equalsNoCase(current->document->GetKind(), "SimData"));

  auto view = host_.GetCurrentView();
  for (const CommandEntry& command : commands_) {
    // "Korvel:Zoom" splits into the module name "Korvel" and the command "Zoom".
    const auto colon = command.process.find(':');
    auto module = host_.GetServerModuleByName(command.process.substr(0, colon).c_str());
    rt::ICommandLauncher* launcher = module ? module->GetCommandLauncher() : nullptr;
    // These values stand when nobody is asked, because the module or its launcher is missing or
    // the top menu is hidden: the entry is disabled and unchecked but stays visible, since -1 is
    // not 0.
    std::int32_t enabled = 0, checked = 0, visible = -1;
    bool firstFlag = false, secondFlag = false;
    if (launcher && command.topMenu->menuAction()->isVisible())
      launcher->GetCommandState(command.process.substr(colon + 1).c_str(), command.parameters.c_str(), view.get(),
                                enabled, checked, visible, firstFlag, secondFlag);
    command.action->setEnabled(enabled != 0);
    // An entry is checkable only while it is checked. Qt toggles a checkable action when it is
    // triggered, so the refresh after each command puts the plug-in's answer back.
    command.action->setCheckable(checked != 0);
    command.action->setChecked(checked != 0);
    command.action->setVisible(visible != 0);
  }
}

}  // namespace halvane::host
