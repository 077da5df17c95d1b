#pragma once
// The data window's pictures of its active chart: drawn on a printer page or into a metafile
// for the clipboard by the window's one drawing routine, and where a page puts the drawing.

#include <cstdint>

#include "platform/Canvas.h"
#include "platform/Printing.h"

namespace korvel {

class TSimDataWindow;
class TWave;

// Where the window's drawing area lands on a printer page, in printer pixels.
struct TPrinterMapping {
  std::int32_t FontSize = 0;       // points of the chart canvas's font
  std::int32_t Left = 0, Top = 0;  // from the printable area's origin
  std::int32_t Width = 0, Height = 0;
};

// Three quarters of an inch of margin all round; the drawing keeps the window's proportions
// and fills the rest of the page in one direction.
TPrinterMapping ComputePrinterMapping(const halvane::platform::PageGeometry& page, std::int32_t drawWidthMils,
                                      std::int32_t drawHeightMils);
// Maps the window's mils onto the page and gives the active chart the same mapping for its
// clip regions.
void SetPrinterMapping(TSimDataWindow& window, halvane::platform::Canvas& printerCanvas,
                       const halvane::platform::PageGeometry& page);
// Draws the active chart on the page, then redraws the screen picture.
void PrintActiveChart(TSimDataWindow& window, halvane::platform::Canvas& printerCanvas,
                      const halvane::platform::PageGeometry& page);
// Puts a metafile of the window's drawing area (one pixel more each way) on the clipboard.
void CopyAsMetafile(TSimDataWindow& window);

// The stored-wave file dialogs. Storing asks for a file and writes the wave into it (a failed
// write is reported); true when the file was written. Recalling asks for a file and appends its
// wave to the active chart; true when a wave was added, which marks the window modified.
bool StoreWaveToChosenFile(TSimDataWindow& window, const TWave& wave);
bool RecallWaveFromChosenFile(TSimDataWindow& window);

}  // namespace korvel
