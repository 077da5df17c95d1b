#include "Frame_DiodeImplEditor.h"

namespace drevan {

TDiodeImplEditorFrame::TDiodeImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          {{EditRow("Area Factor", 1), ComboRow("Starting Condition", 2, {"", "OFF"}),
                            EditRow("Initial Voltage", 3), EditRow("Temperature", 4)}}) {}

std::string TDiodeImplEditorFrame::GetNetlistTemplate() {
  return DiodeTemplateHead() + " " + ParameterReference("Area Factor", true) + " " +
         ParameterReference("Starting Condition", true) + " " + OptionalNamedParameter("Initial Voltage", "IC") + " " +
         OptionalNamedParameter("Temperature", "TEMP");
}

}  // namespace drevan
