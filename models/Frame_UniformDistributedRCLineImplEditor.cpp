/*
 * Collects the length and segment count of an RC line and writes them after the model name as L
 * and N.
 */
#include "Frame_UniformDistributedRCLineImplEditor.h"

namespace drevan {

TUniformDistributedRCImplEditorFrame::TUniformDistributedRCImplEditorFrame(QWidget* owner, std::string editorTag,
                                                                           TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          {{EditRow("Length", 1, "", true).Named("Edit_Length"),
                            EditRow("No. Segments", 2, "", true).Named("Edit_NumSegments")},
                           true,
                           {},
                           {"Label_CompParam"}}) {}

// SPICE finds the model name by its place after the three pins, so it must precede the named
// values. The segment count goes through the optional form, the length does not.
std::string TUniformDistributedRCImplEditorFrame::GetNetlistTemplate() {
  return DesignatorAndPins() + " " + ParameterReference("Model", false) + " " + NamedParameter("Length", "L") + " " +
         OptionalNamedParameter("No. Segments", "N");
}

}  // namespace drevan
