/*
 * Defines a sine source's parameter rows and turns them into a SIN(...) term. GetNetlistTemplate
 * looks the parameters up by the names given to the rows, so a name changed in one place must
 * change in the other.
 */
#include "Frame_SineSourceImplEditor.h"

namespace drevan {

// DcAcRows takes rows 1 to 3, so the waveform rows start at 4.
TSinusoidalSourceImplEditorFrame::TSinusoidalSourceImplEditorFrame(QWidget* owner, std::string editorTag,
                                                                   TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          {DcAcRows({"0", "1", "0"}, TValueCheck::OnExit, "Edit_DCValue") +
                           std::vector{EditRow("Offset", 4, "0", true).Named("Edit_Offset"),
                                       EditRow("Amplitude", 5, "1", true).Named("Edit_Amplitude"),
                                       EditRow("Frequency", 6, "1k", true).Named("Edit_Frequency"),
                                       EditRow("Delay", 7).Named("Edit_Delay"),
                                       EditRow("Damping Factor", 8).Named("Edit_DampingFactor"),
                                       EditRow("Phase", 9).Named("Edit_PhaseDelay")}}) {}

// SPICE reads SIN arguments by position, so this order must stay; the defaults begin it with 0, 1
// and 1k.
std::string TSinusoidalSourceImplEditorFrame::GetNetlistTemplate() {
  return WaveformTemplate("SIN",
                          References({"Offset", "Amplitude", "Frequency", "Delay", "Damping Factor", "Phase"}, true));
}

}  // namespace drevan
