#include "Frame_SineSourceImplEditor.h"

namespace drevan {

TSinusoidalSourceImplEditorFrame::TSinusoidalSourceImplEditorFrame(QWidget* owner, std::string editorTag,
                                                                   TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          {DcAcRows({"0", "1", "0"}, TValueCheck::OnExit) +
                           std::vector{EditRow("Offset", 4, "0", true), EditRow("Amplitude", 5, "1", true),
                                       EditRow("Frequency", 6, "1k", true), EditRow("Delay", 7),
                                       EditRow("Damping Factor", 8), EditRow("Phase", 9)}}) {}

std::string TSinusoidalSourceImplEditorFrame::GetNetlistTemplate() {
  return WaveformTemplate("SIN",
                          References({"Offset", "Amplitude", "Frequency", "Delay", "Damping Factor", "Phase"}, true));
}

}  // namespace drevan
