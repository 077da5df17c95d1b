// The commands that move waves and pictures out of and into the window: exports, imports,
// stored waves, printing and the clipboard.

#include "Editor1Exchange.h"

#include <QPrinter>
#include <algorithm>
#include <unordered_set>

#include "Editor1.h"
#include "FileIO.h"
#include "Panel1.h"
#include "framework/DAVClientMessageBox.h"
#include "framework/RT_API.h"
#include "platform/BoundaryGuard.h"
#include "platform/CanvasTargets.h"
#include "platform/ClipboardPicture.h"
#include "platform/CommonDialogs.h"

namespace korvel {

using halvane::platform::guarded;

namespace {

using halvane::platform::FileDialogOptions;

constexpr const char* kNoChart = "There is no active chart.";
constexpr const char* kCsvFilter = "Comma-separated value files (*.csv)|*.csv|Text files (*.txt)|*.TXT";
// Kept without its dot: the file dialogs take it as it is, while proposed names and the "*.wdf"
// pattern add the dot themselves.
constexpr const char* kStoredWaveExtension = "wdf";
constexpr const char* kStoredWaveFilter = "Stored Wave files (*.wdf)|*.WDF";
constexpr const char* kNoPrinter = "There are no printers installed on your computer.";
constexpr std::int32_t kStatusPanel = 2;

// One wave per name, the last of equal names kept, in the list's order.
std::vector<TWave*> LastOfEachName(const std::vector<TWave*>& waves) {
  std::vector<TWave*> kept;
  std::unordered_set<std::string> seen;
  // Walking backwards makes the first insertion of a name its last occurrence. For a1, b, a2,
  // where a1 and a2 share a name, the walk keeps a2, then b, and skips a1; the reversal below
  // gives b, a2.
  for (auto it = waves.rbegin(); it != waves.rend(); ++it)
    if (seen.insert((*it)->Name).second) kept.push_back(*it);
  std::reverse(kept.begin(), kept.end());
  return kept;
}

// A wave's name as a proposed file name: a slash would name a folder.
std::string FileNameOf(std::string name) {
  // Only slashes change, so "V/out" becomes "V_out". The name is a by-value copy, and the wave or
  // chart it came from keeps its own.
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

// The chart's printing or metafile flag, set for one redraw.
class TRedrawFlag {
 public:
  // Holds a reference, so the flag must outlive this object. The destructor writes false instead
  // of restoring an earlier value, so two of these must not nest on one flag. Leaving the scope by
  // an exception clears it too.
  explicit TRedrawFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~TRedrawFlag() { flag_ = false; }
  TRedrawFlag(const TRedrawFlag&) = delete;
  TRedrawFlag& operator=(const TRedrawFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// ---- Pictures -----------------------------------------------------------------------------

TPrinterMapping ComputePrinterMapping(const halvane::platform::PageGeometry& page, std::int32_t drawWidthMils,
                                      std::int32_t drawHeightMils) {
  TPrinterMapping mapping;
  // The font size shrinks as the resolution grows: 600 dpi gives 13. The lower bound of 1 prevents
  // a division by zero for a page that reports no resolution.
  mapping.FontSize = RoundToInt(8000.0 / std::max(1, page.dpiY));
  // Margins are three quarters of an inch in device pixels, 450 at 600 dpi, worked out per axis
  // because the two resolutions may differ.
  const std::int32_t marginX = RoundToInt(page.dpiX * 0.75);
  const std::int32_t marginY = RoundToInt(page.dpiY * 0.75);
  // The page offset is taken off the margin: 450 with an offset of 100 starts at 350. An offset
  // larger than the margin gives 0, not a negative origin.
  mapping.Left = std::max(marginX - page.offsetX, 0);
  mapping.Top = std::max(marginY - page.offsetY, 0);
  // The size comes from the whole paper less both margins: 5100 by 6600 pixels at 600 dpi leaves
  // 4200 by 5700.
  mapping.Width = page.paperWidth - 2 * marginX;
  mapping.Height = page.paperHeight - 2 * marginY;
  // Without a drawing size there is no aspect ratio to keep, so the full area inside the margins
  // is returned and the divisions below are not reached.
  if (drawWidthMils <= 0 || drawHeightMils <= 0) return mapping;
  // Shrinks one side so that the drawing keeps its proportions. In an area of 4200 by 5700, a
  // drawing of 8000 by 4000 mils has aspect 2 and the height drops to 2100; one of 4000 by 8000
  // has aspect 0.5 and the width drops to 2850. Left and Top stay, so the picture sits at the top
  // left, not centred.
  const double aspect = double(drawWidthMils) / drawHeightMils;
  if (mapping.Width >= mapping.Height * aspect)
    mapping.Width = RoundToInt(mapping.Height * aspect);
  else
    mapping.Height = RoundToInt(mapping.Width / aspect);
  return mapping;
}

void SetPrinterMapping(TSimDataWindow& window, halvane::platform::Canvas& printerCanvas,
                       const halvane::platform::PageGeometry& page) {
  const std::int32_t widthMils = window.DrawWidthMils(), heightMils = window.DrawHeightMils();
  const TPrinterMapping m = ComputePrinterMapping(page, widthMils, heightMils);
  halvane::platform::Font font = printerCanvas.font();
  font.size = m.FontSize;
  printerCanvas.setFont(font);
  // The chart gets the same rectangle as the canvas mapping below, but takes height before width.
  if (window.ActiveChart) window.ActiveChart->SetPrintMapping(m.Height, m.Width, m.Left, m.Top);
  halvane::platform::Mapping mapping;
  // Drawing coordinates are mils, stretched onto the viewport rectangle in device pixels. The
  // lower bound of 1 keeps an empty drawing from giving a zero extent.
  mapping.windowExtent = {std::max(1, widthMils), std::max(1, heightMils)};
  mapping.viewportOrigin = {m.Left, m.Top};
  mapping.viewportExtent = {m.Width, m.Height};
  printerCanvas.setMapping(mapping);
}

void PrintActiveChart(TSimDataWindow& window, halvane::platform::Canvas& printerCanvas,
                      const halvane::platform::PageGeometry& page) {
  if (!window.ActiveChart) return;
  TWaveChart& chart = *window.ActiveChart;
  chart.SetCanvas(&printerCanvas);
  SetPrinterMapping(window, printerCanvas, page);
  {
    // The inner block ends the flag before the second redraw, which therefore runs with Printing
    // false.
    TRedrawFlag printing(chart.Printing);
    window.NeedsFullRedraw = true;
    window.FullRedraw();
  }
  window.NeedsFullRedraw = true;
  window.FullRedraw();
}

void CopyAsMetafile(TSimDataWindow& window) {
  if (!window.ActiveChart) return;
  TWaveChart& chart = *window.ActiveChart;
  // One pixel is added each way so that a line drawn at the full width or height still falls
  // inside the picture.
  halvane::platform::SvgMetafile metafile(window.DrawWidthPixels() + 1, window.DrawHeightPixels() + 1,
                                          window.FormCanvas().pixelsPerInch().cy);
  {
    TRedrawFlag metafileOutput(chart.MetafileOutput);
    chart.SetCanvas(&metafile.canvas());
    window.NeedsFullRedraw = true;
    window.FullRedraw();
  }
  halvane::platform::setClipboardPicture(metafile.finish());
  // The metafile and its canvas are local, so the chart must be pointed back at the form's canvas
  // before this function returns, or it would keep a dangling pointer.
  chart.SetCanvas(&window.FormCanvas());
  window.NeedsFullRedraw = true;
}

// ---- Command bodies -----------------------------------------------------------------------

void TSimDataWindow::CopyToClip(const char*) {
  guarded([&] { CopyAsMetafile(*this); });
}

void TSimDataWindow::PrintDocument(const char*) {
  guarded([&] {
    QPrinter* printer = halvane::platform::currentPrinter();
    if (!printer) {
      rt::ShowInformation(kNoPrinter);
      return;
    }
    const std::int32_t page = 1;  // the document prints its active chart only
    rt::PushStatusBar();
    bool started = false;
    {
      // The printer state is read only once the job object exists. The inner block destroys that
      // object before the status bar is restored and before an error is shown, which is why the
      // result is held outside.
      halvane::platform::PrinterPage job(*printer);
      started = printer->printerState() != QPrinter::Error && printer->printerState() != QPrinter::Aborted;
      if (started) {
        rt::SetStatusBarText(kStatusPanel, "Printing page " + std::to_string(page) + "...");
        PrintActiveChart(*this, job.canvas(), halvane::platform::pageGeometry(*printer));
      }
    }
    rt::PopStatusBar();
    if (!started) rt::ShowError("The printer could not start the print job.");
  });
}

void TSimDataWindow::SetupPrinter(const char*) {
  guarded([&] {
    if (!halvane::platform::currentPrinter()) {
      rt::ShowInformation(kNoPrinter);
      return;
    }
    setEnabled(false);
    halvane::platform::printerSetupDialog(this);
    setEnabled(true);
  });
}

void TSimDataWindow::ExportChart(const char*) {
  guarded([&] {
    if (!ActiveChart) return rt::ShowError(kNoChart);
    std::vector<TWave*> waves;
    // Takes the chart's source waves, plotted or not. The pointers are borrowed and the chart
    // keeps ownership.
    for (const auto& wave : ActiveChart->Waves) waves.push_back(wave.get());
    if (waves.empty()) return rt::ShowError("No waves shown in current chart.");
    ExportWaves(LastOfEachName(waves), ActiveChart->ChartName);
  });
}

void TSimDataWindow::ExportPlot(const char*) {
  guarded([&] {
    if (!ActiveChart) return rt::ShowError(kNoChart);
    if (!ActiveChart->ActiveCell) return rt::ShowError("There is no plot/cell selected.");
    const std::vector<TPlottedWave*> plotted = ActiveChart->ActiveCell->GetWaves();
    if (plotted.empty()) return rt::ShowError("No waves in current plot.");
    // A name plotted more than once is exported once, with the last one's data. The proposed file
    // name comes from the first plotted wave.
    ExportWaves(LastOfEachName({plotted.begin(), plotted.end()}), plotted.front()->Name);
  });
}

void TSimDataWindow::ExportWaveform(const char*) {
  guarded([&] {
    if (!ActiveChart) return rt::ShowError(kNoChart);
    TPlottedWave* wave = ActiveChart->ActiveWave;
    if (!wave) return rt::ShowError("There is no wave selected.");
    ExportWaves({wave}, wave->Name);
  });
}

void TSimDataWindow::ExportWaves(const std::vector<TWave*>& waves, std::string_view defaultName) {
  guarded([&] {
    if (waves.empty()) return rt::ShowError("There are no waveforms selected.");
    const FileDialogOptions options{"Export Selected Waveforms", kCsvFilter, "",
                                    FileNameOf(std::string(defaultName)) + ".csv"};
    if (std::string path; halvane::platform::saveFileDialog(options, path)) ExportWavesCsv(path, waves, *this);
  });
}

void TSimDataWindow::ImportWaveforms(const char*) {
  guarded([&] {
    if (!ActiveChart) return rt::ShowError(kNoChart);
    const FileDialogOptions options{"Import Waveforms", kCsvFilter, "csv", ""};
    if (std::string path; halvane::platform::openFileDialog(options, path)) ImportWavesCsv(path, *this);
    // The list is refilled even after a cancelled dialog, and the active chart is tested again
    // because the import ran in between.
    if (TSimDataPanel* panel = GetPanel(); panel && ActiveChart) panel->FillWaveList(ActiveChart);
  });
}

// False covers both a cancelled dialog and a failed write, but only the failure shows a message,
// so callers need to report success alone.
bool StoreWaveToChosenFile(TSimDataWindow& window, const TWave& wave) {
  const FileDialogOptions options{"Store Selected Waveform", kStoredWaveFilter, kStoredWaveExtension,
                                  FileNameOf(wave.Name) + "." + kStoredWaveExtension};
  std::string path;
  if (!halvane::platform::saveFileDialog(options, path)) return false;
  // A file that did not arrive is not reported as stored.
  if (WriteStoredWave(path, window, wave)) return true;
  rt::ShowError("File write error.");
  return false;
}

bool RecallWaveFromChosenFile(TSimDataWindow& window) {
  if (!window.ActiveChart) return false;
  const FileDialogOptions options{"Recall Stored Waveform", kStoredWaveFilter, kStoredWaveExtension,
                                  std::string("*.") + kStoredWaveExtension};
  std::string path;
  if (!halvane::platform::openFileDialog(options, path)) return false;
  // A failed read leaves Modified as it was. Refilling the panel's wave list is left to the
  // caller.
  if (!ReadStoredWave(path, window.ActiveChart->HasComplexData(), window)) return false;
  // The recalled wave belongs to the document now: closing it must offer to save.
  window.Modified = true;
  return true;
}

void TSimDataWindow::StoreWaveform(const char*) {
  guarded([&] {
    if (!ActiveChart) return rt::ShowError(kNoChart);
    TPlottedWave* wave = ActiveChart->ActiveWave;
    if (!wave) return rt::ShowError("There is no waveform selected.");
    if (StoreWaveToChosenFile(*this, *wave)) rt::ShowInformation(wave->Name + " stored successfully.");
  });
}

void TSimDataWindow::RecallWaveform(const char*) {
  guarded([&] {
    if (!ActiveChart) return rt::ShowError(kNoChart);
    if (!RecallWaveFromChosenFile(*this)) return;
    if (TSimDataPanel* panel = GetPanel()) panel->FillWaveList(ActiveChart);
  });
}

}  // namespace korvel
