/*
 * Declares a MESFET's four parameter rows, with fixed control names, and joins the same parameters
 * by name into its netlist line.
 */
#include "Frame_MESFETImplEditor.h"

namespace drevan {

TMESFETImplEditorFrame::TMESFETImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          {{EditRow("Area Factor", 1).Named("Edit_AreaFactor"),
                            ComboRow("Starting Condition", 2, {"", "OFF"}).Named("ComboBox_StartCondition"),
                            EditRow("Initial D-S Voltage", 3).Named("Edit_InitialDSVoltage"),
                            EditRow("Initial G-S Voltage", 4).Named("Edit_InitialGSVoltage")}}) {}

std::string TMESFETImplEditorFrame::GetNetlistTemplate() {
  // Area and OFF have no keyword and are known by their position after the model, so neither may
  // move behind the initial conditions, whose own order is drain-source, then gate-source.
  return DesignatorAndPins() + " " + ParameterReference("Model", false) + " " +
         ParameterReference("Area Factor", true) + " " + ParameterReference("Starting Condition", true) + " " +
         InitialConditions({"Initial D-S Voltage", "Initial G-S Voltage"});
}

}  // namespace drevan
