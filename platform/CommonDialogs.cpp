#include "CommonDialogs.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPushButton>

#include "Printing.h"

namespace halvane::platform {
namespace {

QStringList splitOn(std::string_view text, char separator) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).split(QChar(separator));
}

QString casePatterns(const QString& patterns) {
  QStringList all;
  for (const QString& pattern : patterns.split(';', Qt::SkipEmptyParts))
    for (const QString& form : {pattern.trimmed(), pattern.trimmed().toLower(), pattern.trimmed().toUpper()})
      if (!form.isEmpty() && !all.contains(form)) all << form;
  return all.join(' ');
}

bool runFileDialog(const FileDialogOptions& options, bool forOpening, std::string& path) {
  const QString title = QString::fromStdString(options.title);
  QFileDialog dialog(nullptr, title);
  // The dialog's widgets, not the desktop's, so that a script can fill them in.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  // Its overwrite question would run outside runModal, where no script could answer it.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setAcceptMode(forOpening ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(forOpening ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (const QStringList filters = fileDialogNameFilters(options.filter); !filters.isEmpty())
    dialog.setNameFilters(filters);
  if (!options.defaultExtension.empty()) dialog.setDefaultSuffix(QString::fromStdString(options.defaultExtension));
  if (!options.fileName.empty() && options.fileName.find_first_of("*?") == std::string::npos)
    dialog.selectFile(QString::fromStdString(options.fileName));
  // The confirming button is captioned "Open" or "Save"; one name serves both.
  if (auto* box = dialog.findChild<QDialogButtonBox*>())
    for (QAbstractButton* button : box->buttons())
      if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) button->setObjectName("Accept");
  const std::string accept = forOpening ? "Open" : "Save";
  const ModalDescription shown{options.title,      options.fileName, forOpening ? "openFile" : "saveFile",
                               {accept, "Cancel"}, accept,           "Cancel"};
  if (runModal(dialog, shown) != QDialog::Accepted) return false;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return false;
  path = files.front().toStdString();
  return true;
}

}  // namespace

QStringList fileDialogNameFilters(std::string_view filter) {
  QStringList filters;
  if (filter.empty()) return filters;
  const QStringList parts = splitOn(filter, '|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString patterns = casePatterns(parts[i + 1]);
    const QString description = parts[i].trimmed().isEmpty() ? patterns : parts[i].trimmed();
    filters << description + " (" + patterns + ")";
  }
  return filters;
}

bool openFileDialog(const FileDialogOptions& options, std::string& path) { return runFileDialog(options, true, path); }

bool saveFileDialog(const FileDialogOptions& options, std::string& path) { return runFileDialog(options, false, path); }

ModalAnswer chooseFileAnswer(const std::string& path) {
  return ModalAnswer::fillThenPress(
      [path](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (!files) return;
        // A missing file on an open dialog would raise the dialog's own warning box; leaving
        // the name empty lets the run end as a cancel instead.
        if (files->fileMode() == QFileDialog::ExistingFile && !QFileInfo(QString::fromStdString(path)).isFile()) return;
        files->selectFile(QString::fromStdString(path));
      },
      "Accept");
}

bool printerSetupDialog(QWidget* owner) {
  QPrinter* printer = currentPrinter();
  if (!printer) return false;
  QPrintDialog dialog(printer, owner);
  dialog.setWindowTitle("Print Setup");
  // The dialog chooses and sets up the printer; printing is a separate command.
  if (auto* box = dialog.findChild<QDialogButtonBox*>())
    if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText("OK");
  return runModal(dialog, {"Print Setup", "", "printSetup", {"OK", "Cancel"}, "OK", "Cancel"}) == QDialog::Accepted;
}

}  // namespace halvane::platform
