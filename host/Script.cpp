/*
 * Runs script lines one at a time: each is trimmed, split at its first blank and sent to the host,
 * to the current document or into state kept for later. That state is the fills, which gather
 * until the next "answer" line takes them all, and the scheduled lines, which the message pump
 * counts down through a hook. Fill lines therefore have to come before their answer. A scheduled
 * line goes through runLine again, nested in whatever is pumping at that moment.
 */
#include "Script.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "FileStore.h"
#include "Host.h"
#include "platform/CommonDialogs.h"
#include "platform/EventLoop.h"
#include "platform/Text.h"

namespace halvane::host {

namespace {
// The first word of a line and the rest, trimmed.
std::pair<std::string, std::string> splitCommand(const std::string& line) {
  // Only a space separates: "open  a.sch SCH" gives "open" and "a.sch SCH", and a single word
  // gives an empty rest.
  const std::string trimmed(text::trim(line));
  const auto blank = trimmed.find(' ');
  if (blank == std::string::npos) return {trimmed, {}};
  return {trimmed.substr(0, blank), std::string(text::trim(trimmed.substr(blank + 1)))};
}

// Returns false so that callers can write "action || fail(...)", which prints only when the action
// failed.
bool fail(const std::string& line, const std::string& why) {
  std::cerr << "halvane: " << why << " (line: " << line << ")\n";
  return false;
}

// A text field by its object name, or else by its accessible name (the parameter a model
// editor's field shows).
QLineEdit* findField(const QDialog& dialog, const QString& field) {
  if (auto* edit = dialog.findChild<QLineEdit*>(field)) return edit;
  // A combo box the user may type into is filled through its edit.
  if (auto* combo = dialog.findChild<QComboBox*>(field); combo && combo->lineEdit()) return combo->lineEdit();
  // Reached also when a combo box of that name cannot be typed into. The first field with a
  // matching accessible name wins.
  for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
    if (edit->accessibleName() == field) return edit;
  return nullptr;
}

}  // namespace

ScriptRunner::ScriptRunner(Host& host) : host_(host) {
  // The hook holds a bare pointer to this runner, so the destructor has to remove it before the
  // runner is gone.
  platform::setPumpHook([this] { pumped(); });
}

ScriptRunner::~ScriptRunner() { platform::setPumpHook(nullptr); }

bool ScriptRunner::schedule(const std::string& argument) {
  const auto [count, line] = splitCommand(argument);
  char* end = nullptr;
  const long n = std::strtol(count.c_str(), &end, 10);
  // "3x" is refused because the whole word has to be a number. A count of 0 is refused because
  // pumped decrements before it compares: 0 would become -1 and be dropped without running. The
  // line itself is not checked until it runs.
  if (count.empty() || *end || n < 1 || line.empty()) return false;
  pumpLines_.push_back({n, line});
  return true;
}

bool ScriptRunner::fill(const std::string& argument) {
  auto [field, typed] = splitCommand(argument);
  // A field named with blanks (a model parameter such as "Initial Voltage") is quoted.
  if (argument.starts_with('"')) {
    // For "Initial Voltage" 5 the closing quote is at index 16, so the field is the 15 characters
    // between the quotes and the typed text is 5. Without a closing quote the line fails.
    const auto close = argument.find('"', 1);
    if (close == std::string::npos) return false;
    field = argument.substr(1, close - 1);
    typed = std::string(text::trim(argument.substr(close + 1)));
  }
  if (field.empty()) return false;
  // An empty text is accepted and empties the field.
  fills_.push_back({field, typed});
  return true;
}

platform::ModalAnswer ScriptRunner::answerWithFills(const std::string& button) {
  platform::ModalAnswer answer = platform::ModalAnswer::parse(button);
  if (fills_.empty()) return answer;
  // The fills move into this one answer, and the next starts with none. The dialog may come long
  // after this line, so the function owns them. An "answer-file" line does not take them; they
  // wait for the next "answer".
  answer.prepare = [fills = std::exchange(fills_, {})](QDialog& dialog) {
    for (const auto& [field, typed] : fills) {
      QLineEdit* edit = findField(dialog, QString::fromStdString(field));
      if (!edit) {
        std::cerr << "halvane: the dialog \"" << dialog.windowTitle().toStdString() << "\" has no text field " << field
                  << "\n";
        // The script line has returned by now, so a missing field is only reported, and the
        // remaining fields are still filled.
        continue;
      }
      // Typed, not set: the dialog reacts to it as to the user's own edit.
      edit->setFocus();
      // With everything selected the insertion replaces the old text; otherwise the new text would
      // land inside it.
      edit->selectAll();
      edit->insert(QString::fromStdString(typed));
    }
  };
  return answer;
}

void ScriptRunner::pumped() {
  // Lines due now leave the list before they run: they may pump (and come here) themselves.
  std::vector<std::string> due;
  // A line scheduled with 2 goes to 1 at the first pump and to 0 at the second, where it becomes
  // due.
  for (auto& p : pumpLines_)
    if (--p.remaining == 0) due.push_back(p.line);
  std::erase_if(pumpLines_, [](const PumpLine& p) { return p.remaining <= 0; });
  // Results are dropped: a failing line prints its message but does not stop the script around it.
  // A line scheduled from here starts counting at the next pump.
  for (const auto& line : due) runLine(line);
}

std::vector<std::string> ScriptRunner::readScript(const std::string& fileName, bool& ok) {
  std::ifstream in(fileName);
  // Taken before reading, since reaching the end of the file sets the stream's fail state. It
  // tells an unreadable file from an empty one, as both give no lines.
  ok = static_cast<bool>(in);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool ScriptRunner::runAll(const std::vector<std::string>& lines) {
  for (const auto& line : lines)
    if (!runLine(line)) return false;
  return true;
}

bool ScriptRunner::runLine(const std::string& rawLine) {
  const std::string line(text::trim(rawLine));
  // Blank lines and comments count as success, so runAll goes on past them.
  if (line.empty() || line[0] == '#') return true;
  const auto [command, argument] = splitCommand(line);
  if (command == "open") {
    // The file name ends at the first blank and the rest is the kind, whereas "save" and "png"
    // take their whole argument as the file name.
    const auto [file, kind] = splitCommand(argument);
    return open(file, kind) || fail(line, "cannot open " + file);
  }
  if (command == "save") return save(argument) || fail(line, "cannot save the current document");
  if (command == "png") {
    if (argument.empty()) return fail(line, "png needs a file name");
    return host_.renderCurrentView(argument) || fail(line, "cannot render the current view");
  }
  if (command == "window-png") {
    if (argument.empty()) return fail(line, "window-png needs a file name");
    if (beforeWindowRender_) beforeWindowRender_();
    return host_.renderMainWindow(argument) || fail(line, "cannot render the main window");
  }
  if (command == "answer" || command == "answer-file") {
    const bool file = command == "answer-file";
    if (argument.empty()) return fail(line, command + (file ? " needs a file name" : " needs a button"));
    // There is a responder only in headless runs; without one there is nothing to queue the answer
    // in.
    if (!host_.responder()) return fail(line, command + " works only with --headless");
    // A file dialog starts in a folder of its own: a relative name means one beside the host's.
    host_.responder()->queue(file ? platform::chooseFileAnswer(std::filesystem::absolute(argument).string())
                                  : answerWithFills(argument));
    return true;
  }
  if (command == "fill") {
    if (!host_.responder()) return fail(line, "fill works only with --headless");
    return fill(argument) || fail(line, "fill needs a field name");
  }
  if (command == "menu" || command == "menu-state")
    return runMenuLine(command, argument) || fail(line, "no menu entry " + argument);
  if (command == "at-pump") return schedule(argument) || fail(line, "at-pump needs a pump count from 1 and a line");
  if (command == "close") return host_.closeDocument(host_.currentDocument()) || fail(line, "no document to close");
  // Anything else naming "Server:Process" is a process line (its parameters may hold blanks).
  if (line.find(':') != std::string::npos)
    return host_.runProcessLine(line) || fail(line, "the process failed or no server runs it");
  // The command words are tested before the colon, so "save C:x" is a save and not a process line.
  return fail(line, "unknown script line");
}

bool ScriptRunner::runMenuLine(const std::string& command, const std::string& path) {
  auto* entry = host_.mainWindow()->findChild<QAction*>(QString::fromStdString(path));
  // The path is the action's object name. The test for an empty path matters because such a search
  // could find an action that was given no name.
  if (!entry || path.empty()) return false;
  // As when the user opens the menu: its entries ask for their states first.
  for (QObject* holder : entry->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(holder)) emit menu->aboutToShow();
  if (command == "menu-state") {
    // A greyed and ticked entry prints as "menu-state PATH: disabled checked"; a visible, unticked
    // one has only the first word.
    std::cout << "menu-state " << path << ": " << (entry->isEnabled() ? "enabled" : "disabled")
              << (entry->isChecked() ? " checked" : "") << (entry->isVisible() ? "" : " hidden") << std::endl;
    return true;
  }
  // A disabled entry is reported but counts as success, so the script goes on; only an entry that
  // is not found fails the line.
  if (!entry->isEnabled()) {
    std::cerr << "halvane: the menu entry " << path << " is disabled\n";
    return true;
  }
  entry->trigger();
  return true;
}

bool ScriptRunner::open(const std::string& file, const std::string& kind) {
  if (file.empty()) return false;
  const std::string theKind = kind.empty() ? host_.GetDocumentKindFromFileName(file.c_str()) : kind;
  // Covers both a name whose kind the host cannot tell and a file the store does not have, before
  // a document is created.
  if (theKind.empty() || !FileStore::instance().exists(file)) return false;
  auto document = host_.OpenDocument(theKind.c_str(), file.c_str());
  if (!document) return false;
  host_.ShowDocument(document.get());
  return true;
}

bool ScriptRunner::save(const std::string& file) {
  HostDocument* current = host_.currentDocument();
  if (!current) return false;
  // The name is set first because a document such as the schematic one writes to its own file
  // name. It keeps that name afterwards.
  if (!file.empty()) current->document->SetFileName(file.c_str());
  return current->document->SaveToFile(current->document->GetKind());
}

}  // namespace halvane::host
