#pragma once
// The common file dialogs (open and save) and the printer setup dialog, run through runModal
// so that scripts and tests can answer them.

#include <QStringList>
#include <string>
#include <string_view>

#include "Modal.h"
#include "PlatformApi.h"

class QWidget;

namespace halvane::platform {

struct FileDialogOptions {
  std::string title;
  // Pairs of description and patterns: "Text files (*.txt)|*.TXT|All files|*.*"; patterns
  // within a pair are separated by ";".
  std::string filter;
  std::string defaultExtension;  // without its dot; added to a name typed without one
  // The proposed name; a name with a wildcard ("*.wdf") proposes nothing.
  std::string fileName;
};

// True and the chosen path when the user confirmed the dialog.
HALVANE_PLATFORM_API bool openFileDialog(const FileDialogOptions& options, std::string& path);
HALVANE_PLATFORM_API bool saveFileDialog(const FileDialogOptions& options, std::string& path);

// The name filters of a file dialog for a filter text. File names on this system are case
// sensitive, so each pattern is also matched in lower and in upper case.
HALVANE_PLATFORM_API QStringList fileDialogNameFilters(std::string_view filter);

// The answer that chooses `path` on an open or save dialog and confirms it.
HALVANE_PLATFORM_API ModalAnswer chooseFileAnswer(const std::string& path);

// The printer setup dialog on the current printer (Printing.h); false when the user cancelled
// or no printer is installed.
HALVANE_PLATFORM_API bool printerSetupDialog(QWidget* owner);

}  // namespace halvane::platform
