/*
 * Adds a temperature row to the shared value-or-model rows and writes it as an optional TEMP
 * argument after the geometry.
 */
#include "Frame_SemiconductorResistorImplEditor.h"

namespace drevan {

TSemiconductorResistorImplEditorFrame::TSemiconductorResistorImplEditorFrame(QWidget* owner, std::string editorTag,
                                                                             TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          SemiconductorPassiveForm(EditRow("Temperature", 6).Named("Edit_Temperature"))) {}

std::string TSemiconductorResistorImplEditorFrame::GetNetlistTemplate() {
  // The last part comes out as ?TEMPERATURE|TEMP=@TEMPERATURE|, without quotes because the name is
  // one word.
  return DesignatorAndPins() + " " + SemiconductorPassiveGeometry() + " " +
         OptionalNamedParameter("Temperature", "TEMP");
}

}  // namespace drevan
