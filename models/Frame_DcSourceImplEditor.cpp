/*
 * Gives a DC source its value and AC rows, and joins the value with an inherited AC term to form a
 * one-line template.
 */
#include "Frame_DcSourceImplEditor.h"

namespace drevan {

TDcSourceImplEditorFrame::TDcSourceImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          {{EditRow("Value", 1, "", true).Named("Edit_DcValue"),
                            EditRow("AC Magnitude", 2, "", true).Named("Edit_AcMagnitude"),
                            EditRow("AC Phase", 3, "", true).Named("Edit_AcPhase")}}) {}

std::string TDcSourceImplEditorFrame::GetNetlistTemplate() {
  // The DC value goes straight after the nodes, where SPICE accepts it without a keyword.
  return DesignatorAndPins() + " " + ParameterReference("Value", false) + " " + AcTemplatePart();
}

}  // namespace drevan
