#include "Frame_PulseSourceImplEditor.h"

namespace drevan {

TPulseSourceImplEditorFrame::TPulseSourceImplEditorFrame(QWidget* owner, std::string editorTag,
                                                         TImplementationData* implData)
    : TStandardImplEditor(
          owner, std::move(editorTag), implData,
          {DcAcRows({}, TValueCheck::OnExit) +
           std::vector{EditRow("Initial Value", 4, "", true), EditRow("Pulsed Value", 5, "", true),
                       EditRow("Time Delay", 6, "", false, TValueCheck::OnEntry),
                       EditRow("Rise Time", 7, "", false, TValueCheck::OnEntry),
                       EditRow("Fall Time", 8, "", false, TValueCheck::OnEntry),
                       EditRow("Pulse Width", 9, "", true, TValueCheck::OnEntry), EditRow("Period", 10, "", true),
                       EditRow("Phase", 11, "", false, TValueCheck::OnEntry)}}) {}

std::string TPulseSourceImplEditorFrame::GetNetlistTemplate() {
  return WaveformTemplate("PULSE", References({"Initial Value", "Pulsed Value", "Time Delay", "Rise Time", "Fall Time",
                                               "Pulse Width", "Period", "Phase"},
                                              true));
}

}  // namespace drevan
