#pragma once
// The stand-in host environment: loads the plug-ins, implements the client, process runner and
// GUI manager they talk to, holds the open documents and embeds their views in the main window.

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/RT_ClientServerInterface.h"
#include "platform/Modal.h"

class QTabWidget;
class QLabel;
class QProgressBar;

namespace halvane::host {

class GuiManager;
class ViewHolder;

// One loaded plug-in (or a module the host serves itself).
struct LoadedModule {
  void* library = nullptr;  // null for the host's own modules
  std::string path;
  InterfacePtr<rt::IServerModule> module;
  int activeProcesses = 0;
};

struct HostDocument {
  InterfacePtr<rt::IServerDocument> document;
  LoadedModule* owner = nullptr;
  QWidget* page = nullptr;
  std::vector<InterfacePtr<ViewHolder>> holders;
  std::vector<QWidget*> docks;
  std::vector<int> openingWidths;  // of each dock, applied when it first shows (0 after)
};

// The host lives as long as the process: references to it count nothing.
class Host final : public InterfacedObjectNoRef, public rt::IClient, public rt::IProcessRunner {
 public:
  explicit Host(bool headless);
  ~Host() override;
  static Host* instance();

  // Loads the host's own libraries that the plug-ins find already loaded (the schematic,
  // workspace and component-library libraries) from the folder; they stay loaded for the life of the process.
  void loadSiblingLibraries(const std::string& folder);
  // Loads every library in the folder that exports ServerFactory. Returns how many loaded.
  int loadPluginFolder(const std::string& folder);
  bool loadPlugin(const std::string& path);
  // Releases every document and module (never while one of its processes runs).
  void shutdown();

  QMainWindow* mainWindow() const { return window_.get(); }
  GuiManager& guiManager() const { return *gui_; }
  bool headless() const { return headless_; }
  // Headless runs answer every modal interaction by script; none when interactive.
  platform::ScriptedResponder* responder() const { return responder_.get(); }

  // True while one of the plug-ins' processes runs (a long one pumps messages meanwhile).
  bool inProcess() const { return processDepth_ > 0; }
  // Runs "Server:Process|params" on the current view; false when nothing ran it.
  bool runProcessLine(const std::string& line);
  HostDocument* currentDocument();
  bool closeDocument(HostDocument* document);
  // Closes the document as the user closes it: the interactive host first asks whether a
  // modified document is to be saved. False when it stays open (cancelled, or not saved).
  bool closeDocumentAsking(HostDocument* document);
  // Asks for every modified document as the interactive host exits; false when cancelled.
  bool confirmExit();
  // The host's own error box, "Halvane: message".
  void showError(const std::string& message);
  // How many error boxes the headless host has answered so far.
  int errorBoxesShown() const { return errorBoxes_; }
  // Renders the main view of the current document into an image file.
  bool renderCurrentView(const std::string& fileName);
  // Renders the whole main window (menus, tabs, docked panels, status bar) into an image file.
  bool renderMainWindow(const std::string& fileName);
  const std::vector<std::unique_ptr<LoadedModule>>& modules() const { return modules_; }
  // Host processes ("Client:Name") are looked up here.
  void registerHostProcess(const std::string& name, std::function<bool(char* parameters, std::int32_t size)> body);

  // IClient
  void BroadcastNotification(rt::INotification* notification) override;
  rt::WindowHandle GetApplicationHandle() override;
  InterfacePtr<rt::IServerView> GetCurrentView() override;
  InterfacePtr<rt::IServerDocument> GetDocumentByPath(const char* path) override;
  rt::WindowHandle GetMainWindowHandle() override;
  InterfacePtr<rt::IGUIManager> GetGUIManager() override;
  InterfacePtr<rt::IServerModule> GetServerModuleByName(const char* name) override;
  InterfacePtr<rt::IServerDocument> OpenDocument(const char* kind, const char* path) override;
  const char* GetDocumentKindFromFileName(const char* path) override;
  void ShowDocument(rt::IServerDocument* document) override;
  const char* GetServerModuleFileName(const char* name) override;

  // IProcessRunner
  std::int32_t RunProcess(const char* processName, char* parameters, std::int32_t bufferSize,
                          rt::IServerView* view) override;

 protected:
  void* findInterface(const Guid& iid) override;

 private:
  LoadedModule* moduleByName(const std::string& name);
  // The simulation model editor of the first loaded module that provides one.
  InterfacePtr<rt::ISimImplementationEditor> implementationEditor() const;
  HostDocument* find(rt::IServerDocument* document);
  void embedViews(HostDocument& document);
  // Only the current document's panels are shown; the others are hidden, not destroyed.
  void showCurrentPanels();
  bool askToSave(HostDocument& document);
  void callIdle();

  bool headless_;
  std::shared_ptr<platform::ScriptedResponder> responder_;
  std::unique_ptr<QMainWindow> window_;
  QTabWidget* tabs_ = nullptr;
  InterfacePtr<GuiManager> gui_;
  std::vector<std::unique_ptr<LoadedModule>> modules_;
  std::vector<std::unique_ptr<HostDocument>> documents_;
  std::vector<std::pair<std::string, std::function<bool(char*, std::int32_t)>>> hostProcesses_;
  std::string kindResult_;
  std::string moduleFileResult_;
  int processDepth_ = 0;
  int errorBoxes_ = 0;
};

// Status bar panels, their saved copies and the progress gauge.
class GuiManager final : public InterfacedObject, public rt::IGUIManager {
 public:
  GuiManager(QMainWindow* window, Host& host);
  // A key stroke completes a hot key when one is bound to it in the current document's kind;
  // launching runs its process on the current view.
  void LaunchCurrentHotkey() override;
  std::int32_t AddKeyStroke(std::int32_t keyCode, std::int32_t alt, std::int32_t shift, std::int32_t ctrl) override;
  const char* GetStatusBarText(std::int32_t panelIndex) override;
  void SetStatusBarState(std::int32_t index, const char* text) override;

  int gaugeSteps() const { return gaugeSteps_; }
  bool gaugeRunning() const { return gaugeRunning_; }
  std::string gaugeCaption() const { return gaugeCaption_; }

 protected:
  void* findInterface(const Guid& iid) override;

 private:
  static constexpr int kPanels = 4;
  static constexpr std::size_t kMessagePanel = 2;  // the panel that takes the room left
  std::vector<std::string> panels_ = std::vector<std::string>(kPanels);
  std::vector<std::vector<std::string>> saved_;
  std::vector<QLabel*> labels_;
  QProgressBar* gauge_ = nullptr;
  bool gaugeRunning_ = false;
  int gaugeSteps_ = 0;
  std::string gaugeCaption_;
  std::string textResult_;
  Host& host_;
  std::string hotKeyLine_;  // of the hot key the last key stroke completed
};

// The holder the host gives each embedded view: the widget the view's form goes into.
class ViewHolder final : public InterfacedObject, public rt::IExternalFormHolder {
 public:
  explicit ViewHolder(QWidget* container) : container_(container) {}
  rt::WindowHandle GetParentWindow() override { return container_; }
  QWidget* container() const { return container_; }

 protected:
  void* findInterface(const Guid& iid) override;

 private:
  QWidget* container_;
};

}  // namespace halvane::host
