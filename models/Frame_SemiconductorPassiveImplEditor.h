#pragma once
// What the semiconductor capacitor and resistor frames share: the value given directly or
// through the model with length and width, and their rows.

#include <string>

#include "Frame_SimImplEditor.h"

namespace drevan {

// "Value" in row 1, "OR", "Length" and "Width" in rows 3 and 4, and the last row in row 6.
// Leaving the Value edit checks the Length edit.
TStandardFrameForm SemiconductorPassiveForm(TParameterRow lastRow);
// The silent value and model references and the optional length and width.
std::string SemiconductorPassiveGeometry();

}  // namespace drevan
