/*
 * Builds a two-line template in which the second element refers to the first by name.
 */
#include "Frame_CurrentControlledSourceImplEditor.h"

namespace drevan {

TCurrentControlledSourceImplEditorFrame::TCurrentControlledSourceImplEditorFrame(QWidget* owner, std::string editorTag,
                                                                                 TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          {{EditRow("Gain", 1, "", true).Named("Edit_Gain")}, false}) {}

// SPICE uses H for a voltage output and F for a current output. A tag that does not start with a
// capital V gives F.
std::string TCurrentControlledSourceImplEditorFrame::GetSpicePrefix() { return EditorTag.starts_with('V') ? "H" : "F"; }

std::string TCurrentControlledSourceImplEditorFrame::GetNetlistTemplate() {
  const std::string designator = ParameterReference("Designator", false);
  // With designator F1 the sensing source is VF1 across %1 and %2, and F1 itself drives %3 and %4.
  return "V" + designator + " %1 %2 0V\\n" + designator + " %3 %4 V" + designator + " " +
         ParameterReference("Gain", false);
}

}  // namespace drevan
