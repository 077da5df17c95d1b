/*
 * Sets up an inductor's two rows and builds its netlist line. The constructor, the value check and
 * the template find a parameter by its exact name, so renaming a row here means renaming it
 * wherever it is used.
 */
#include "Frame_InductanceImplEditor.h"

namespace drevan {

TInductanceImplEditorFrame::TInductanceImplEditorFrame(QWidget* owner, std::string editorTag,
                                                       TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          {{EditRow("Value", 1, "", true).Named("Edit_Inductance"),
                            EditRow("Initial Current", 2).Named("Edit_InitialCurrent")}}) {}

bool TInductanceImplEditorFrame::ValidateControls() { return RequireValue("Value", FRows.Text("Value")); }

std::string TInductanceImplEditorFrame::GetNetlistTemplate() {
  return DesignatorAndPins() + " " + ParameterReference("Value", false) + " " +
         OptionalNamedParameter("Initial Current", "IC");
}

}  // namespace drevan
