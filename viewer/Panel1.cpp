#include "Panel1.h"

#include "Editor1.h"

namespace korvel {

TSimDataPanel::TSimDataPanel(QWidget* owner) : QWidget(owner) {
  setObjectName("SimDataPanel");
  resize(224, 576);
}

void TSimDataPanel::SetWindow(TSimDataWindow* window) {
  if (window_ == window) return;
  window_ = window;
  if (window) window->RefreshPanel();
}

// The sections come next; until then the panel shows nothing.
void TSimDataPanel::FillWaveList(TWaveChart*) {}
void TSimDataPanel::UpdateFromChart(TWaveChart*) {}
void TSimDataPanel::UpdateCursorReadouts(TWaveChart*) {}
void TSimDataPanel::UpdateWaveMeasurements(TWaveChart*) {}
void TSimDataPanel::ClearReadouts() {}
void TSimDataPanel::EnableControls(bool) {}

}  // namespace korvel
