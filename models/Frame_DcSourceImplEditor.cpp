#include "Frame_DcSourceImplEditor.h"

namespace drevan {

TDcSourceImplEditorFrame::TDcSourceImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData)
    : TStandardImplEditor(
          owner, std::move(editorTag), implData,
          {{EditRow("Value", 1, "", true), EditRow("AC Magnitude", 2, "", true), EditRow("AC Phase", 3, "", true)}}) {}

std::string TDcSourceImplEditorFrame::GetNetlistTemplate() {
  return DesignatorAndPins() + " " + ParameterReference("Value", false) + " " + AcTemplatePart();
}

}  // namespace drevan
