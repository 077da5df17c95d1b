#pragma once
// The headless host's script: one line each, "#" starts a comment.
//   Server:Process|Name=Value|...   runs that process on the current view
//   open FILE [KIND]                opens and shows a document
//   save [FILE]                     saves the current document, under FILE when given
//   png FILE                        renders the current document's main view into a PNG
//   window-png FILE                 renders the whole main window (tabs, docks, status bar)
//   close                           closes the current document
//   answer BUTTON                   the next message box is answered with BUTTON ("Yes",
//                                   "No", "OK", ...; "Enter", "Escape" and "Close" too)
//   fill FIELD TEXT                 before the next answer, TEXT is typed into the dialog's
//                                   text field FIELD (its object name) as a person types it
//   answer-file FILE                the next dialog, an open or save dialog, chooses FILE
//                                   and is confirmed
//   menu PATH                       runs the main window's menu entry PATH, its captions
//                                   joined by "/" ("Viewer/Edit/Paste"), when it is enabled
//   menu-state PATH                 prints the entry's state ("enabled", "checked") on
//                                   standard output
//   at-pump N LINE                  runs LINE inside the Nth message pump from now (a
//                                   plug-in pumping messages during a long run)

#include <functional>
#include <string>
#include <vector>

#include "platform/Modal.h"

namespace halvane::host {

class Host;

class ScriptRunner {
 public:
  explicit ScriptRunner(Host& host);
  ~ScriptRunner();
  // Runs one line; false (with a message on standard error) when it failed.
  bool runLine(const std::string& line);
  // Runs every line; stops at the first failure.
  bool runAll(const std::vector<std::string>& lines);

  static std::vector<std::string> readScript(const std::string& fileName, bool& ok);

  // Opens and shows a document, of the kind its extension says when `kind` is empty.
  bool open(const std::string& file, const std::string& kind);
  // Saves the current document, under `file` when not empty.
  bool save(const std::string& file);
  // Runs before the whole window is rendered, so that what follows a document's state (the tool
  // bar's buttons) shows as a user would see it.
  void setBeforeWindowRender(std::function<void()> refresh) { beforeWindowRender_ = std::move(refresh); }

 private:
  bool runMenuLine(const std::string& command, const std::string& path);
  bool schedule(const std::string& argument);
  bool fill(const std::string& argument);
  platform::ModalAnswer answerWithFills(const std::string& button);
  void pumped();

  struct PumpLine {
    long remaining;  // pumps until it runs
    std::string line;
  };
  struct Fill {
    std::string field;
    std::string text;
  };
  Host& host_;
  std::vector<PumpLine> pumpLines_;
  std::vector<Fill> fills_;  // typed into the dialog the next answer answers
  std::function<void()> beforeWindowRender_;
};

}  // namespace halvane::host
