#pragma once
// The one road of every modal interaction (message boxes, common dialogs, a form's modal
// run): interactively the dialog runs as usual; with a responder installed (tests, the
// headless host) the responder chooses the answer and the service performs it on the dialog.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlatformApi.h"

class QDialog;

namespace halvane::platform {

// What was shown, in words a script can answer.
struct ModalDescription {
  std::string caption;
  std::string text;
  std::string dialogType;            // "warning", "error", "information", "confirmation", "custom", "dialog", ...
  std::vector<std::string> buttons;  // button names, left to right
  std::string defaultButton;         // pressed by Enter
  std::string cancelButton;          // pressed by Escape
};

// How a responder answers: press a named button, press Enter or Escape, or close the window.
struct HALVANE_PLATFORM_API ModalAnswer {
  enum class Kind { Button, Enter, Escape, Close };
  Kind kind = Kind::Escape;
  std::string button;
  // Run on the dialog, shown but invisible, before the answer: fills in what a person would
  // type or choose (tests).
  std::function<void(QDialog&)> prepare;

  static ModalAnswer press(std::string name) { return {Kind::Button, std::move(name), {}}; }
  static ModalAnswer fillThenPress(std::function<void(QDialog&)> fill, std::string name) {
    return {Kind::Button, std::move(name), std::move(fill)};
  }
  // "Enter", "Escape" and "Close" name those actions; any other word names a button.
  static ModalAnswer parse(const std::string& word);
};

class HALVANE_PLATFORM_API ModalResponder {
 public:
  virtual ~ModalResponder();
  virtual ModalAnswer answer(const ModalDescription& shown) = 0;
};

// Centres the dialog on its owner's window (without one, on the screen) at the size its
// contents settle on, and keeps it inside the available area of the owner's screen.
HALVANE_PLATFORM_API void placeDialog(QDialog& dialog);

// Runs the dialog modally, placed as above, and returns its result code. The dialog's named buttons are found
// by their object names (compared without regard to case).
HALVANE_PLATFORM_API int runModal(QDialog& dialog, const ModalDescription& description);

// Installs a responder (none restores the interactive default) and returns the previous one.
HALVANE_PLATFORM_API std::shared_ptr<ModalResponder> setModalResponder(std::shared_ptr<ModalResponder> responder);
HALVANE_PLATFORM_API std::shared_ptr<ModalResponder> modalResponder();

// The responder of tests and of the headless host: answers from a queue of scripted answers,
// else with the cancel button, and records every description it was shown.
class HALVANE_PLATFORM_API ScriptedResponder : public ModalResponder {
 public:
  using Observer = std::function<void(const ModalDescription&)>;
  explicit ScriptedResponder(Observer observer = {}) : observer_(std::move(observer)) {}

  // The next interaction is answered with this.
  void queue(ModalAnswer answer) { answers_.push_back(std::move(answer)); }
  ModalAnswer answer(const ModalDescription& shown) override;
  const std::vector<ModalDescription>& shown() const { return shown_; }

 private:
  Observer observer_;
  std::deque<ModalAnswer> answers_;
  std::vector<ModalDescription> shown_;
};

// Installs a ScriptedResponder for as long as it lives (tests).
class HALVANE_PLATFORM_API ScopedScriptedResponder {
 public:
  ScopedScriptedResponder();
  ~ScopedScriptedResponder();
  ScopedScriptedResponder(const ScopedScriptedResponder&) = delete;
  ScopedScriptedResponder& operator=(const ScopedScriptedResponder&) = delete;
  ScriptedResponder* operator->() const { return responder_.get(); }
  ScriptedResponder& operator*() const { return *responder_; }

 private:
  std::shared_ptr<ScriptedResponder> responder_;
  std::shared_ptr<ModalResponder> previous_;
};

// One line of a description for a log: "Caption: text", line breaks shown as "\n".
HALVANE_PLATFORM_API std::string modalLogLine(const ModalDescription& shown);

}  // namespace halvane::platform
