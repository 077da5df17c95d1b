// The commands and operations that create, edit and delete source and expression waves.

#include "Editor1.h"

namespace korvel {

// Not built yet: each accepts its command and changes nothing.
void TSimDataWindow::AddWaveToPlot(const char*) {}
void TSimDataWindow::EditWaveform(const char*) {}
void TSimDataWindow::SourceData(const char*) {}
bool TSimDataWindow::NewSourceWave() { return false; }
bool TSimDataWindow::EditSourceWave(TSourceWave*) { return false; }
bool TSimDataWindow::DeleteSourceWaves(const std::vector<std::string>&) { return false; }
TPlottedWave* TSimDataWindow::NewExpressionWave(bool&) { return nullptr; }
bool TSimDataWindow::EditExpressionWave(bool&, TPlottedWave*&) { return false; }
bool TSimDataWindow::AddWaveToPlot(bool) { return false; }

}  // namespace korvel
