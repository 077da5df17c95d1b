/*
 * Presents a three-pin variable resistor as a value and a wiper position, and writes it to the
 * netlist as two fixed resistors in series. The inherited table rows create, load and store both
 * fields; the position check and the template are what this frame adds.
 */
#include "Frame_PotentiometerImplEditor.h"

#include <QLineEdit>
#include "framework/DAVClientMessageBox.h"

namespace drevan {

TPotentiometerImplEditorFrame::TPotentiometerImplEditorFrame(QWidget* owner, std::string editorTag,
                                                             TImplementationData* implData)
    : TStandardImplEditor(
          owner, std::move(editorTag), implData,
          {{EditRow("Value", 1, "", true).Named("ResistanceEdit", "CheckBox_ResistanceIsComponentLevel"),
            EditRow("Set Position", 2, "", true).Named("VariableSettingEdit", "CheckBox_SetIsComponentLevel")}}) {}

bool TPotentiometerImplEditorFrame::ValidateControls() {
  if (IsVariableSettingInRange(FRows.Text("Set Position"))) return true;
  rt::ShowError("Variable setting must be in the range 0 to 1");
  NotifyError();
  FRows.Edit("Set Position")->setFocus(Qt::OtherFocusReason);
  return false;
}

std::string TPotentiometerImplEditorFrame::GetNetlistTemplate() {
  // With Value 10k and Set Position 0.25, the A part between pins 1 and 2 gets 2.5k and the B part
  // between pins 2 and 3 the remaining 7.5k.
  const std::string value = ParameterReference("Value", false), position = ParameterReference("Set Position", false);
  // The braces hold expressions the simulation engine evaluates.
  return "@\"DESIGNATOR\"A %1 %2 {" + value + " * " + position + "}\\n@\"DESIGNATOR\"B %2 %3 {" + value + " - (" +
         value + " * " + position + ")}";
}

}  // namespace drevan
