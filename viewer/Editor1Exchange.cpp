// The commands that move waves and pictures out of and into the window: exports, imports,
// stored waves, printing and the clipboard.

#include "Editor1.h"

namespace korvel {

// Not built yet: each accepts its command and changes nothing.
void TSimDataWindow::CopyToClip(const char*) {}
void TSimDataWindow::ExportChart(const char*) {}
void TSimDataWindow::ExportPlot(const char*) {}
void TSimDataWindow::ExportWaveform(const char*) {}
void TSimDataWindow::ImportWaveforms(const char*) {}
void TSimDataWindow::PrintDocument(const char*) {}
void TSimDataWindow::RecallWaveform(const char*) {}
void TSimDataWindow::SetupPrinter(const char*) {}
void TSimDataWindow::StoreWaveform(const char*) {}
void TSimDataWindow::ExportWaves(const std::vector<TWave*>&, std::string_view) {}

}  // namespace korvel
