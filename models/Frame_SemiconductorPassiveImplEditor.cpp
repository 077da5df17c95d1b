/*
 * Supplies the rows and the middle part of the netlist line for two device frames; each adds its
 * own last row and last argument.
 */
#include "Frame_SemiconductorPassiveImplEditor.h"

namespace drevan {

TStandardFrameForm SemiconductorPassiveForm(TParameterRow lastRow) {
  TParameterRow value = EditRow("Value", 1).Named("Edit_Value");
  value.CheckedRow = "Length";
  return {
      {value, EditRow("Length", 3).Named("Edit_Length"), EditRow("Width", 4).Named("Edit_Width"), std::move(lastRow)},
      true,
      {{"OR", 25, 49, "Label_OR"}}};
}

std::string SemiconductorPassiveGeometry() {
  // Length and Width come out as ?LENGTH|L=@LENGTH| and ?WIDTH|W=@WIDTH|, so each depends on its
  // own parameter.
  return TSimImplEditor::ParameterReference("Value", true) + " " + TSimImplEditor::ParameterReference("Model", true) +
         " " + TSimImplEditor::OptionalNamedParameter("Length", "L") + " " +
         TSimImplEditor::OptionalNamedParameter("Width", "W");
}

}  // namespace drevan
