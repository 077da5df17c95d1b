#include "Frame_BJTImplEditor.h"

namespace drevan {

TBJTImplEditorFrame::TBJTImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData)
    : TStandardImplEditor(
          owner, std::move(editorTag), implData,
          {{EditRow("Area Factor", 1), ComboRow("Starting Condition", 2, {"", "OFF"}),
            EditRow("Initial B-E Voltage", 3), EditRow("Initial C-E Voltage", 4), EditRow("Temperature", 5)}}) {}

std::string TBJTImplEditorFrame::GetNetlistTemplate() {
  return DesignatorAndPins() + " " + ParameterReference("Model", false) + " " +
         ParameterReference("Area Factor", true) + " " + ParameterReference("Starting Condition", true) + " " +
         InitialConditions({"Initial B-E Voltage", "Initial C-E Voltage"}) + " " +
         OptionalNamedParameter("Temperature", "TEMP");
}

}  // namespace drevan
