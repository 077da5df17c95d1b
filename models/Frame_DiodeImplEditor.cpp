/*
 * Gives a diode its optional rows and appends them to a template head inherited from the diode
 * base class.
 */
#include "Frame_DiodeImplEditor.h"

namespace drevan {

TDiodeImplEditorFrame::TDiodeImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          {{EditRow("Area Factor", 1).Named("Edit_AreaFactor"),
                            ComboRow("Starting Condition", 2, {"", "OFF"}).Named("ComboBox_StartCondition"),
                            EditRow("Initial Voltage", 3).Named("Edit_InitialVoltage"),
                            EditRow("Temperature", 4).Named("Edit_Temperature")}}) {}

std::string TDiodeImplEditorFrame::GetNetlistTemplate() {
  // The order follows the SPICE diode line: area and OFF are recognised without a keyword, so they
  // come before the IC and TEMP terms, which are named.
  return DiodeTemplateHead() + " " + ParameterReference("Area Factor", true) + " " +
         ParameterReference("Starting Condition", true) + " " + OptionalNamedParameter("Initial Voltage", "IC") + " " +
         OptionalNamedParameter("Temperature", "TEMP");
}

}  // namespace drevan
