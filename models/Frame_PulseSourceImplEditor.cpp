/*
 * Declares the fields of a pulse waveform source and hands references to them to the shared
 * waveform template. The template finds the parameters by the same names as the rows, so a row
 * renamed in the table must be renamed in the template's list too.
 */
#include "Frame_PulseSourceImplEditor.h"

namespace drevan {

// Initial Value, Pulsed Value and Period take EditRow's default check on leaving the field. The
// other five are checked on entering, which tests the text already there before the user types.
TPulseSourceImplEditorFrame::TPulseSourceImplEditorFrame(QWidget* owner, std::string editorTag,
                                                         TImplementationData* implData)
    : TStandardImplEditor(
          owner, std::move(editorTag), implData,
          {DcAcRows({}, TValueCheck::OnExit) +
           std::vector{EditRow("Initial Value", 4, "", true).Named("Edit_InitialValue"),
                       EditRow("Pulsed Value", 5, "", true).Named("Edit_PulsedValue"),
                       EditRow("Time Delay", 6, "", false, TValueCheck::OnEntry).Named("Edit_DelayTime"),
                       EditRow("Rise Time", 7, "", false, TValueCheck::OnEntry).Named("Edit_RiseTime"),
                       EditRow("Fall Time", 8, "", false, TValueCheck::OnEntry).Named("Edit_FallTime"),
                       EditRow("Pulse Width", 9, "", true, TValueCheck::OnEntry).Named("Edit_PulseWidth"),
                       EditRow("Period", 10, "", true).Named("Edit_Period"),
                       EditRow("Phase", 11, "", false, TValueCheck::OnEntry).Named("Edit_Phase")}}) {}

std::string TPulseSourceImplEditorFrame::GetNetlistTemplate() {
  return WaveformTemplate("PULSE", References({"Initial Value", "Pulsed Value", "Time Delay", "Rise Time", "Fall Time",
                                               "Pulse Width", "Period", "Phase"},
                                              true));
}

}  // namespace drevan
