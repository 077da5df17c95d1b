/*
 * Passes plain text between UTF-8 strings and the application's clipboard; without a clipboard
 * object, reading gives an empty string and writing does nothing.
 */
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace halvane::platform {

std::string clipboardText() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text().toStdString() : std::string();
}

void setClipboardText(std::string_view text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace halvane::platform
