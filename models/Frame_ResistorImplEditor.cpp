/*
 * Edits a resistor's single value and writes it after the designator and the two pin references.
 */
#include "Frame_ResistorImplEditor.h"

namespace drevan {

// The false turns off the column heading, so the check box carries its own caption.
TResistorImplEditorFrame::TResistorImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData)
    : TStandardImplEditor(
          owner, std::move(editorTag), implData,
          {{EditRow("Value", 1, "", true).Named("ResistanceEdit", "CheckBox_ResistanceIsComponentLevel")}, false}) {}

std::string TResistorImplEditorFrame::GetNetlistTemplate() {
  return DesignatorAndPins() + " " + ParameterReference("Value", false);
}

}  // namespace drevan
