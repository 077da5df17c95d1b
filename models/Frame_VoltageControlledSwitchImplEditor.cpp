/*
 * Offers a switch's initial state as a choice and writes it at the end of the netlist line.
 */
#include "Frame_VoltageControlledSwitchImplEditor.h"

namespace drevan {

// The blank first choice lets the state be left unspecified.
TVoltageControlledSwitchImplEditorFrame::TVoltageControlledSwitchImplEditorFrame(QWidget* owner, std::string editorTag,
                                                                                 TImplementationData* implData)
    : TStandardImplEditor(
          owner, std::move(editorTag), implData,
          {{ComboRow("Initial Condition", 1, {"", "ON", "OFF"}).Named("ComboBox_InitialCondition")}, false}) {}

// SPICE expects ON or OFF after the model name, so the two references must keep this order.
std::string TVoltageControlledSwitchImplEditorFrame::GetNetlistTemplate() {
  // The switched pins first, the control pins after them.
  return "@DESIGNATOR %3 %4 %1 %2 " + ParameterReference("Model", false) + " " +
         ParameterReference("Initial Condition", true);
}

}  // namespace drevan
