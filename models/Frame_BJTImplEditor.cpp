/*
 * Supplies the rows for a bipolar transistor and a one-line netlist template that refers back to
 * them by name, so a row renamed in the constructor must be renamed in the template too.
 */
#include "Frame_BJTImplEditor.h"

namespace drevan {

TBJTImplEditorFrame::TBJTImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          {{EditRow("Area Factor", 1).Named("Edit_AreaFactor"),
                            ComboRow("Starting Condition", 2, {"", "OFF"}).Named("ComboBox_StartCondition"),
                            EditRow("Initial B-E Voltage", 3).Named("Edit_InitialBEVoltage"),
                            EditRow("Initial C-E Voltage", 4).Named("Edit_InitialCEVoltage"),
                            EditRow("Temperature", 5).Named("Edit_Temperature")}}) {}

std::string TBJTImplEditorFrame::GetNetlistTemplate() {
  // Area factor and starting condition are positional, in the order SPICE reads them after the
  // model name; temperature carries the TEMP keyword instead.
  return DesignatorAndPins() + " " + ParameterReference("Model", false) + " " +
         ParameterReference("Area Factor", true) + " " + ParameterReference("Starting Condition", true) + " " +
         InitialConditions({"Initial B-E Voltage", "Initial C-E Voltage"}) + " " +
         OptionalNamedParameter("Temperature", "TEMP");
}

}  // namespace drevan
