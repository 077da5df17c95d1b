// The commands that open the settings dialogs: plots, charts, Y axes, wave formats, colours
// and the document options.

#include "Editor1.h"

namespace korvel {

// Not built yet: each accepts its command and changes nothing.
void TSimDataWindow::AddPlot(const char*) {}
void TSimDataWindow::ChartSettings(const char*) {}
void TSimDataWindow::FormatWave(const char*) {}
void TSimDataWindow::ModifyWaveColors(const char*) {}
void TSimDataWindow::NewChart(const char*) {}
void TSimDataWindow::PlotSettings(const char*) {}
void TSimDataWindow::SetupDocumentOptions(const char*) {}
void TSimDataWindow::YAxisSettings(const char*) {}
void TSimDataWindow::FormatWaveDialog(TPlottedWave*) {}

}  // namespace korvel
