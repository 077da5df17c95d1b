/*
 * Declares a junction transistor's parameter rows and joins the same parameters, by name, into its
 * netlist line.
 */
#include "Frame_JFETImplEditor.h"

namespace drevan {

TJFETImplEditorFrame::TJFETImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData)
    : TStandardImplEditor(
          owner, std::move(editorTag), implData,
          {{EditRow("Area Factor", 1), ComboRow("Starting Condition", 2, {"", "OFF"}),
            EditRow("Initial D-S Voltage", 3), EditRow("Initial G-S Voltage", 4), EditRow("Temperature", 5)}}) {}

std::string TJFETImplEditorFrame::GetNetlistTemplate() {
  // SPICE reads the area and OFF by position after the model name, and the IC voltages as
  // drain-source then gate-source, so this order must stay.
  return DesignatorAndPins() + " " + ParameterReference("Model", false) + " " +
         ParameterReference("Area Factor", true) + " " + ParameterReference("Starting Condition", true) + " " +
         InitialConditions({"Initial D-S Voltage", "Initial G-S Voltage"}) + " " +
         OptionalNamedParameter("Temperature", "TEMP");
}

}  // namespace drevan
