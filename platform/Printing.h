#pragma once
// The printing system: whether a printer is installed, the current printer print jobs go to
// (the one the setup dialog last chose, else the system's default) and a page's geometry.

#include <string>

#include "PlatformApi.h"

class QPrinter;

namespace halvane::platform {

// A printer page in printer pixels.
struct PageGeometry {
  int dpiX = 0, dpiY = 0;               // logical pixels per inch
  int offsetX = 0, offsetY = 0;         // the unprintable margins at the left and the top
  int paperWidth = 0, paperHeight = 0;  // the whole sheet
};

HALVANE_PLATFORM_API bool printerInstalled();
// Null when no printer is installed. The printer lives until the application ends.
HALVANE_PLATFORM_API QPrinter* currentPrinter();
HALVANE_PLATFORM_API PageGeometry pageGeometry(QPrinter& printer);

// Makes a PDF file the one installed printer (tests and headless runs, where no printing
// system may exist); an empty path goes back to the system's printers.
HALVANE_PLATFORM_API void setPdfPrinterForTesting(const std::string& path);

}  // namespace halvane::platform
