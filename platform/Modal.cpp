#include "Modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <algorithm>

#include "Text.h"

namespace halvane::platform {
namespace {

std::shared_ptr<ModalResponder>& installed() {
  static std::shared_ptr<ModalResponder> responder;
  return responder;
}

QAbstractButton* findButton(QDialog& dialog, const std::string& name) {
  for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
    if (text::equalsNoCase(button->objectName().toStdString(), name)) return button;
  // A button without a name is found by its caption without its accelerator marks.
  for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
    if (text::equalsNoCase(button->text().remove('&').toStdString(), name)) return button;
  return nullptr;
}

void sendKey(QDialog& dialog, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(&dialog, &press);
}

void perform(QDialog& dialog, const ModalAnswer& answer) {
  switch (answer.kind) {
    case ModalAnswer::Kind::Button:
      if (answer.button.empty()) break;
      if (QAbstractButton* button = findButton(dialog, answer.button); button && button->isEnabled()) button->click();
      break;
    case ModalAnswer::Kind::Enter:
      sendKey(dialog, Qt::Key_Return);
      break;
    case ModalAnswer::Kind::Escape:
      sendKey(dialog, Qt::Key_Escape);
      break;
    case ModalAnswer::Kind::Close:
      dialog.close();
      break;
  }
}

// The dialog's size once its layout has settled: laid out dialogs that were never given a
// size take the one their contents need, as showing them would.
QSize settledSize(QDialog& dialog) {
  dialog.ensurePolished();
  if (QLayout* layout = dialog.layout()) layout->activate();
  if (!dialog.testAttribute(Qt::WA_Resized)) dialog.adjustSize();
  return dialog.size();
}

int clampedStart(int start, int length, int areaStart, int areaLength) {
  return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

// The window a dialog belongs to: its parent's, else the active window, else the
// application's shown main window (a dialog of the platform has no parent of its own).
const QWidget* dialogOwner(const QDialog& dialog) {
  if (dialog.parentWidget()) return dialog.parentWidget()->window();
  if (const QWidget* active = QApplication::activeWindow(); active && active != &dialog) return active;
  for (const QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->windowType() == Qt::Window && !qobject_cast<const QDialog*>(window))
      return window;
  return nullptr;
}

}  // namespace

void placeDialog(QDialog& dialog) {
  const QWidget* owner = dialogOwner(dialog);
  if (owner && !owner->isVisible()) owner = nullptr;
  const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  QSize size = settledSize(dialog);
  // Larger than the screen's free area it is made as small as its contents allow.
  if (size.width() > area.width() || size.height() > area.height()) {
    dialog.resize(size.boundedTo(area.size()).expandedTo(dialog.minimumSize()));
    size = dialog.size();
  }
  QRect placed(QPoint(0, 0), size);
  placed.moveCenter(owner ? owner->geometry().center() : area.center());
  dialog.move(clampedStart(placed.left(), size.width(), area.left(), area.width()),
              clampedStart(placed.top(), size.height(), area.top(), area.height()));
}

ModalResponder::~ModalResponder() = default;

ModalAnswer ModalAnswer::parse(const std::string& word) {
  const std::string w(text::trim(word));
  if (text::equalsNoCase(w, "Enter")) return {Kind::Enter, {}, {}};
  if (text::equalsNoCase(w, "Escape")) return {Kind::Escape, {}, {}};
  if (text::equalsNoCase(w, "Close")) return {Kind::Close, {}, {}};
  return press(w);
}

int runModal(QDialog& dialog, const ModalDescription& description) {
  placeDialog(dialog);
  const std::shared_ptr<ModalResponder> responder = installed();
  if (!responder) return dialog.exec();
  const ModalAnswer answer = responder->answer(description);
  QPointer<QDialog> guard(&dialog);
  dialog.setResult(QDialog::Rejected);
  // Answered by script: the dialog runs as if shown, but no window appears.
  const bool wasOffScreen = dialog.testAttribute(Qt::WA_DontShowOnScreen);
  dialog.setAttribute(Qt::WA_DontShowOnScreen, true);
  dialog.show();
  if (answer.prepare) answer.prepare(dialog);
  if (guard) perform(dialog, answer);
  // An answer that matched nothing (or a button that keeps the dialog open) still ends the run.
  if (guard && dialog.isVisible()) dialog.reject();
  if (!guard) return QDialog::Rejected;
  if (dialog.isVisible()) dialog.hide();
  dialog.setAttribute(Qt::WA_DontShowOnScreen, wasOffScreen);
  return dialog.result();
}

std::shared_ptr<ModalResponder> setModalResponder(std::shared_ptr<ModalResponder> responder) {
  return std::exchange(installed(), std::move(responder));
}

std::shared_ptr<ModalResponder> modalResponder() { return installed(); }

ModalAnswer ScriptedResponder::answer(const ModalDescription& shown) {
  shown_.push_back(shown);
  if (observer_) observer_(shown);
  if (answers_.empty()) return shown.cancelButton.empty() ? ModalAnswer{} : ModalAnswer::press(shown.cancelButton);
  ModalAnswer next = std::move(answers_.front());
  answers_.pop_front();
  return next;
}

ScopedScriptedResponder::ScopedScriptedResponder()
    : responder_(std::make_shared<ScriptedResponder>()), previous_(setModalResponder(responder_)) {}

ScopedScriptedResponder::~ScopedScriptedResponder() { setModalResponder(previous_); }

std::string modalLogLine(const ModalDescription& shown) {
  std::string line = shown.caption + ": ";
  for (std::size_t i = 0; i < shown.text.size(); ++i) {
    const char c = shown.text[i];
    if (c == '\r' && i + 1 < shown.text.size() && shown.text[i + 1] == '\n') continue;  // CR LF is one break
    if (c == '\n' || c == '\r')
      line += "\\n";
    else
      line += c;
  }
  return line;
}

}  // namespace halvane::platform
