/*
 * Gives a capacitor its two rows and a template in which the value is positional and the initial
 * voltage uses SPICE's IC keyword.
 */
#include "Frame_CapacitorImplEditor.h"

namespace drevan {

TCapacitorImplEditorFrame::TCapacitorImplEditorFrame(QWidget* owner, std::string editorTag,
                                                     TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          {{EditRow("Value", 1, "", true).Named("Edit_Capacitance"),
                            EditRow("Initial Voltage", 2).Named("Edit_InitialVoltage")}}) {}

// Checks the text as it stands in the row, under the same name the constructor gave it.
bool TCapacitorImplEditorFrame::ValidateControls() { return RequireValue("Value", FRows.Text("Value")); }

std::string TCapacitorImplEditorFrame::GetNetlistTemplate() {
  return DesignatorAndPins() + " " + ParameterReference("Value", false) + " " +
         OptionalNamedParameter("Initial Voltage", "IC");
}

}  // namespace drevan
