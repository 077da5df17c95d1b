// How the data window answers the mouse: hover zones, drags, clicks, the wheel, double clicks
// and the popup menus; and the cursor, selection and zoom operations they share.

#include "Editor1.h"

namespace korvel {

// Not built yet: each accepts its command and changes nothing.
void TSimDataWindow::SelectWave(TPlottedWave*, bool) {}
void TSimDataWindow::SelectPlot(TWaveCell*, bool) {}
void TSimDataWindow::PlaceCursor(std::int32_t, TPlottedWave*) {}
void TSimDataWindow::CursorOff(std::int32_t) {}
void TSimDataWindow::StepCursor(std::int32_t) {}
void TSimDataWindow::Zoom(bool, bool) {}

}  // namespace korvel
