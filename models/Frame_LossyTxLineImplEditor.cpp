/*
 * Writes a netlist line of designator, pins and model name only, so the form is given an empty row
 * list.
 */
#include "Frame_LossyTxLineImplEditor.h"

namespace drevan {

TLossyTxImplEditorFrame::TLossyTxImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData, {{}, false}) {}

std::string TLossyTxImplEditorFrame::GetNetlistTemplate() {
  return DesignatorAndPins() + " " + ParameterReference("Model", false);
}

}  // namespace drevan
