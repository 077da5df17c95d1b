/*
 * Edits a resistance and a wiper position, checks the position, and writes their product as the
 * resistor's value.
 */
#include "Frame_VariableResistorImplEditor.h"

#include "framework/DAVClientMessageBox.h"

namespace drevan {

TVariableResistorImplEditorFrame::TVariableResistorImplEditorFrame(QWidget* owner, std::string editorTag,
                                                                   TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          {{EditRow("Value", 1, "", true).Named("Edit_Resistance"),
                            EditRow("Set Position", 2).Named("Edit_VariableSetting")}}) {}

// Tests the text in the row itself, before it is stored, and reports a bad setting to the user.
bool TVariableResistorImplEditorFrame::ValidateControls() {
  if (IsVariableSettingInRange(FRows.Text("Set Position"))) return true;
  rt::ShowError("Variable setting must be in the range [0,1] (inclusive)");
  return false;
}

// The braces make the simulator evaluate the product: 10k at position 0.25 gives 2.5k.
std::string TVariableResistorImplEditorFrame::GetNetlistTemplate() {
  return DesignatorAndPins() + " {" + ParameterReference("Value", false) + " * " +
         ParameterReference("Set Position", false) + "}";
}

}  // namespace drevan
