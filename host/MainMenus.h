#pragma once
// The main window's menus and tool bar: each command entry runs a plug-in's command as a
// process on the current view and shows the enabled and checked state the plug-in's command
// state handler gives it.

#include <QObject>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace halvane::host {

class Host;
class ScriptRunner;

class MainMenus final : public QObject {
 public:
  // Documents are opened and saved as the script's "open" and "save" lines do. The menus
  // go before the host: closing its documents changes the current one, which they follow.
  MainMenus(Host& host, ScriptRunner& documents);
  ~MainMenus() override;

  // Asks the plug-ins for the state of every entry and shows it; runs when a menu opens,
  // when another document becomes current and after each entry ran.
  void updateStates();

 private:
  struct CommandEntry {
    QAction* action;
    std::string process;  // "Server:Command"
    std::string parameters;
    QMenu* topMenu;  // the entry is off while its top menu is hidden
  };
  struct CommandItem {
    const char* caption;
    const char* command;
    const char* parameters = "";
  };

  QMenu* addMenu(QMenu* parent, const QString& caption);
  QAction* addAction(QMenu* menu, const QString& caption);
  QAction* addCommand(QMenu* menu, QMenu* topMenu, const QString& caption, std::string process, std::string parameters);
  void buildFileMenu();
  void buildSimulateMenu();
  void buildViewerMenu();
  void buildToolBar();
  void runCommand(const CommandEntry& entry);
  void openDocument();
  void saveDocumentAs();
  void showError(const std::string& message);
  // The error output beside the current document's file (a netlist, its results, its
  // listing), empty when there is none.
  std::string currentErrorFile();
  void viewErrors();
  QAction* entry(const char* path) const;

  Host& host_;
  ScriptRunner& documents_;
  QMenu* viewerMenu_ = nullptr;
  QAction* viewErrors_ = nullptr;          // off while the current document has no error output
  std::vector<QAction*> documentActions_;  // off without a current document
  std::vector<CommandEntry> commands_;
};

}  // namespace halvane::host
