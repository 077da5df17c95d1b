/*
 * Makes one QPrinter on first demand and hands out the same object until it is dropped. The
 * printer, the PDF path and the exit flag share one static state, and a set path decides both
 * whether a printer counts as installed and how the next one is made.
 */
#include "Printing.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <memory>

namespace halvane::platform {
namespace {

struct PrinterState {
  std::unique_ptr<QPrinter> printer;
  std::string pdfPath;
  bool dropAtExit = false;
};

PrinterState& state() {
  static PrinterState printing;
  return printing;
}

// The printer's engine must go before the application it talks through.
void dropPrinter() { state().printer.reset(); }

int rounded(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

bool printerInstalled() { return !state().pdfPath.empty() || !QPrinterInfo::availablePrinterNames().isEmpty(); }

QPrinter* currentPrinter() {
  PrinterState& s = state();
  if (s.printer) return s.printer.get();
  if (!printerInstalled()) return nullptr;
  s.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!s.pdfPath.empty()) {
    s.printer->setOutputFormat(QPrinter::PdfFormat);
    s.printer->setOutputFileName(QString::fromStdString(s.pdfPath));
  }
  // The exit routine needs an application and is registered once, however often the printer is
  // made again.
  if (!s.dropAtExit && QCoreApplication::instance()) {
    qAddPostRoutine(dropPrinter);
    s.dropAtExit = true;
  }
  return s.printer.get();
}

PageGeometry pageGeometry(QPrinter& printer) {
  const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  // The offsets are the page's distance from the sheet's corner.
  return {printer.logicalDpiX(),
          printer.logicalDpiY(),
          rounded(page.left() - paper.left()),
          rounded(page.top() - paper.top()),
          rounded(paper.width()),
          rounded(paper.height())};
}

// Dropping the printer lets the next currentPrinter() call use the new path; pointers handed out
// before are then invalid.
void setPdfPrinterForTesting(const std::string& path) {
  state().pdfPath = path;
  state().printer.reset();
}

}  // namespace halvane::platform
