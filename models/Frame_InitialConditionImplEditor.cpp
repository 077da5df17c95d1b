/*
 * Builds an assignment of a voltage to the net on the single pin, with the leading directive
 * chosen by the editor's tag.
 */
#include "Frame_InitialConditionImplEditor.h"

#include "platform/Text.h"

namespace drevan {

TInitialConditionEditor::TInitialConditionEditor(QWidget* owner, std::string editorTag, TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          {{EditRow("Initial Voltage", 1, "", true).Named("Edit_InitialVoltage")}, false}) {}

std::string TInitialConditionEditor::GetNetlistTemplate() {
  const std::string statement = "V(%1)=" + ParameterReference("Initial Voltage", false);
  // Case is ignored, so "set initial condition" also gives ".IC V(%1)=..."; a tag matching neither
  // name leaves the bare assignment.
  if (halvane::text::equalsNoCase(GetEditorTag(), "Set Initial Condition")) return ".IC " + statement;
  if (halvane::text::equalsNoCase(GetEditorTag(), "Initial Node Voltage Guess")) return ".NODESET " + statement;
  return statement;
}

}  // namespace drevan
