#include "Frame_SemiconductorPassiveImplEditor.h"

namespace drevan {

TStandardFrameForm SemiconductorPassiveForm(TParameterRow lastRow) {
  TParameterRow value = EditRow("Value", 1);
  value.CheckedRow = "Length";
  return {{value, EditRow("Length", 3), EditRow("Width", 4), std::move(lastRow)}, true, {{"OR", 25, 49}}};
}

std::string SemiconductorPassiveGeometry() {
  return TSimImplEditor::ParameterReference("Value", true) + " " + TSimImplEditor::ParameterReference("Model", true) +
         " " + TSimImplEditor::OptionalNamedParameter("Length", "L") + " " +
         TSimImplEditor::OptionalNamedParameter("Width", "W");
}

}  // namespace drevan
