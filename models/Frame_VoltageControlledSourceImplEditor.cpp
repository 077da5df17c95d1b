/*
 * Edits the gain of a voltage-controlled source and picks the SPICE element from the editor's tag.
 */
#include "Frame_VoltageControlledSourceImplEditor.h"

namespace drevan {

TVoltageControlledSourceImplEditorFrame::TVoltageControlledSourceImplEditorFrame(QWidget* owner, std::string editorTag,
                                                                                 TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          {{EditRow("Gain", 1, "", true, TValueCheck::None).Named("Edit_Gain")}, false}) {}

// E is a voltage output and G a current output; a tag not starting with a capital V gives G.
std::string TVoltageControlledSourceImplEditorFrame::GetSpicePrefix() { return EditorTag.starts_with('V') ? "E" : "G"; }

// ControlledSourcePins lists the control pins first, so they are %1 and %2 here.
std::string TVoltageControlledSourceImplEditorFrame::GetNetlistTemplate() {
  // The output pins come first, the control pins after them.
  return "@DESIGNATOR %3 %4 %1 %2 " + ParameterReference("Gain", false);
}

}  // namespace drevan
