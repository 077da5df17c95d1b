/*
 * Runs the modal dialogs that a caller asks for through one text buffer, which carries the request
 * in and the answer out. runCommonDialog picks the dialog by name; the chosen runner reads its own
 * parameters from the same buffer with parameterOf, shows the dialog and hands the outcome to
 * writeAnswer. The parameters have to be read before the answer is written, because the answer
 * overwrites them. A return of true means that an answer was delivered, even for a cancelled
 * dialog; what the user decided stands in the Result field.
 */
#include "CommonDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <charconv>
#include <cstring>

#include "platform/Modal.h"
#include "platform/Text.h"

namespace halvane::host {

bool writeAnswer(char* parameters, std::int32_t size, std::string answer) {
  const std::size_t room = size > 0 ? static_cast<std::size_t>(size) : 0;
  // The terminating zero needs a byte too, hence >=. "Result=False" has 12 characters, so it fits
  // a buffer of 13 bytes; with 12 or fewer the second test leaves an empty string instead.
  if (answer.size() >= room) answer = "Result=False";
  if (answer.size() >= room) {
    if (room > 0) parameters[0] = '\0';
    return false;
  }
  std::memcpy(parameters, answer.c_str(), answer.size() + 1);
  return true;
}

namespace {

platform::ModalDescription describe(const QDialog& dialog) {
  return {dialog.windowTitle().toStdString(), {}, "dialog", {"OK", "Cancel"}, "OK", "Cancel"};
}

// Colours travel as 0x00BBGGRR.
QColor toQColor(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// The inverse of toQColor; alpha is dropped. Red 255, green 128, blue 0 gives 0x0080FF, which
// travels as the decimal text 33023.
std::uint32_t fromQColor(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
         static_cast<std::uint32_t>(c.blue()) << 16;
}

// Reads decimal digits from the start of the text: "255" is pure red, while "0xFF" stops at the x
// and gives 0. Empty, non-numeric or overflowing text leaves 0, which is black.
std::uint32_t readColor(const std::string& text) {
  std::uint32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value & 0xFFFFFF;
}

// Model files of the schematic's simulation models.
constexpr const char* kModelFileFilter = "Simulation models (*.mdl *.ckt *.lib);;All files (*)";

std::string chooseModelFile(const std::string& caption) {
  QDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle(QString::fromStdString(caption.empty() ? "Choose Model Location" : caption));
  auto* path = new QLineEdit(&dialog);
  path->setObjectName("Path");
  path->setMinimumWidth(360);
  auto* browse = new QPushButton("Browse...", &dialog);
  browse->setObjectName("Browse");
  auto* ok = new QPushButton("OK", &dialog);
  ok->setObjectName("OK");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", &dialog);
  cancel->setObjectName("Cancel");
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  // The captured dialog and path outlive every click, because the dialog runs modally inside this
  // function. Cancelling the file dialog leaves the typed path as it was.
  QObject::connect(browse, &QPushButton::clicked, &dialog, [&dialog, path] {
    QFileDialog files(&dialog, dialog.windowTitle(), path->text(), kModelFileFilter);
    files.setFileMode(QFileDialog::ExistingFile);
    files.setOption(QFileDialog::DontUseNativeDialog);
    if (platform::runModal(files, describe(files)) == QDialog::Accepted && !files.selectedFiles().isEmpty())
      path->setText(files.selectedFiles().front());
  });
  auto* row = new QHBoxLayout;
  row->addWidget(path);
  row->addWidget(browse);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(row);
  layout->addLayout(buttons);
  if (platform::runModal(dialog, describe(dialog)) != QDialog::Accepted) return {};
  return std::string(text::trim(path->text().toStdString()));
}

}  // namespace

// Walks the pairs from left to right, and the first match wins. In "Dialog=Color|Color = 255" a
// search for "color" skips the first pair, goes on at position 13 and returns "255". A value may
// contain '=', since the pair is split at its first one, but not '|'.
std::string parameterOf(const std::string& parameters, const std::string& name) {
  std::size_t start = 0;
  while (start <= parameters.size()) {
    const std::size_t end = std::min(parameters.find('|', start), parameters.size());
    const std::string_view pair = std::string_view(parameters).substr(start, end - start);
    const std::size_t equals = pair.find('=');
    if (equals != std::string_view::npos && text::equalsNoCase(text::trim(pair.substr(0, equals)), text::trim(name)))
      return std::string(text::trim(pair.substr(equals + 1)));
    // After the last pair end is the string's size, so start moves past it and the loop ends.
    start = end + 1;
  }
  return {};
}

bool runColorDialog(char* parameters, std::int32_t size) {
  // Without a Color parameter the text is empty and the dialog opens on black.
  QColorDialog dialog(toQColor(readColor(parameterOf(parameters, "Color"))));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  const platform::ModalDescription description{"Color", {}, "color", {"OK", "Cancel"}, "OK", "Cancel"};
  const bool chosen = platform::runModal(dialog, description) == QDialog::Accepted;
  return writeAnswer(
      parameters, size,
      chosen ? "Result=True|Color=" + std::to_string(fromQColor(dialog.currentColor())) : "Result=False");
}

bool runModelLocationChooser(char* parameters, std::int32_t size) {
  const std::string chosen = chooseModelFile(parameterOf(parameters, "Caption"));
  return writeAnswer(parameters, size, chosen.empty() ? "Result=False" : "Result=True|Path=" + chosen);
}

bool runCommonDialog(char* parameters, std::int32_t size) {
  // The runners turn the buffer into a string without a test of their own, so null is turned away
  // here.
  if (!parameters || size <= 0) return false;
  const std::string dialog = parameterOf(parameters, "Dialog");
  if (text::equalsNoCase(dialog, "Color")) return runColorDialog(parameters, size);
  if (text::equalsNoCase(dialog, "OxleyBrowser")) return runModelLocationChooser(parameters, size);
  return false;
}

}  // namespace halvane::host
