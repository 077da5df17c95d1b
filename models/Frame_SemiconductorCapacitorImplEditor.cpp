/*
 * Adds an initial voltage to the shared value-or-model rows and writes it as an optional IC
 * argument after the geometry.
 */
#include "Frame_SemiconductorCapacitorImplEditor.h"

namespace drevan {

TSemiconductorCapacitorImplEditorFrame::TSemiconductorCapacitorImplEditorFrame(QWidget* owner, std::string editorTag,
                                                                               TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          SemiconductorPassiveForm(EditRow("Initial Voltage", 6).Named("Edit_InitialVoltage"))) {}

std::string TSemiconductorCapacitorImplEditorFrame::GetNetlistTemplate() {
  // The last part comes out as ?"INITIAL VOLTAGE"|IC=@"INITIAL VOLTAGE"|, quoted because the name
  // holds a space.
  return DesignatorAndPins() + " " + SemiconductorPassiveGeometry() + " " +
         OptionalNamedParameter("Initial Voltage", "IC");
}

}  // namespace drevan
