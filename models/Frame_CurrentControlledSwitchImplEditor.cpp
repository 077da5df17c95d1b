/*
 * Offers the starting state of the switch as its one row and writes a sensing source followed by
 * the switch that names it.
 */
#include "Frame_CurrentControlledSwitchImplEditor.h"

namespace drevan {

TCurrentControlledSwitchImplEditorFrame::TCurrentControlledSwitchImplEditorFrame(QWidget* owner, std::string editorTag,
                                                                                 TImplementationData* implData)
    : TStandardImplEditor(
          owner, std::move(editorTag), implData,
          {{ComboRow("Initial Condition", 1, {"", "ON", "OFF"}).Named("ComboBox_InitialCondition")}, false}) {}

std::string TCurrentControlledSwitchImplEditorFrame::GetNetlistTemplate() {
  const std::string designator = ParameterReference("Designator", false);
  // The control pins come third and fourth in GetModelPins, so the sensing source takes %3 and %4.
  // With designator W1 it is VW1, and W1 switches %1 and %2.
  return "V" + designator + " %3 %4 0V\\n" + designator + " %1 %2 V" + designator + " " +
         ParameterReference("Model", false) + " " + ParameterReference("Initial Condition", true);
}

}  // namespace drevan
