// The commands that edit the active chart in place: removals, cut, copy and paste, cursors,
// the FFT chart, fitting, scrolling, zooming and switching charts.

#include "Editor1.h"

namespace korvel {

// Not built yet: each accepts its command and changes nothing.
void TSimDataWindow::AddYAxis(const char*) {}
void TSimDataWindow::Clear(const char*) {}
void TSimDataWindow::Copy(const char*) {}
void TSimDataWindow::CreateFFTChart(const char*) {}
void TSimDataWindow::CrossProbeChoose(const char*) {}
void TSimDataWindow::CrossProbeNotify(const char*) {}
void TSimDataWindow::CursorA(const char*) {}
void TSimDataWindow::CursorB(const char*) {}
void TSimDataWindow::Cut(const char*) {}
void TSimDataWindow::Delete(const char*) {}
void TSimDataWindow::DeleteChart(const char*) {}
void TSimDataWindow::FitWaveforms(const char*) {}
void TSimDataWindow::InsertCell(const char*) {}
void TSimDataWindow::Paste(const char*) {}
void TSimDataWindow::RemovePlot(const char*) {}
void TSimDataWindow::RemoveWave(const char*) {}
void TSimDataWindow::RemoveYAxis(const char*) {}
void TSimDataWindow::Scroll(const char*) {}
void TSimDataWindow::SetCurrentAnalysis(const char*) {}
void TSimDataWindow::Zoom(const char*) {}
std::unique_ptr<TPlottedWave> TSimDataWindow::RemoveChartWave(TPlottedWave*, bool, bool) { return nullptr; }
void TSimDataWindow::RemovePlot(TWaveCell*, bool) {}
void TSimDataWindow::CreateFFTChart(TWaveChart&) {}

}  // namespace korvel
