/*
 * Puts the shared DC and AC rows ahead of six rows for the exponential waveform, and passes
 * references to those six to the inherited waveform template.
 */
#include "Frame_ExponentialSourceImplEditor.h"

namespace drevan {

TExponentialSourceImplEditorFrame::TExponentialSourceImplEditorFrame(QWidget* owner, std::string editorTag,
                                                                     TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          {DcAcRows({}, TValueCheck::OnExit) +
                           std::vector{EditRow("Initial Value", 4, "", true).Named("Edit_InitialValue"),
                                       EditRow("Pulsed Value", 5, "", true).Named("Edit_PulsedValue"),
                                       EditRow("Rise Delay Time", 6).Named("Edit_RiseDelay"),
                                       EditRow("Rise Time Constant", 7).Named("Edit_RiseTimeConst"),
                                       EditRow("Fall Delay Time", 8).Named("Edit_FallDelay"),
                                       EditRow("Fall Time Constant", 9).Named("Edit_FallTimeConst")}}) {}

std::string TExponentialSourceImplEditorFrame::GetNetlistTemplate() {
  // EXP arguments have no keywords, so their order carries the meaning: both levels, then delay
  // and time constant of the rise, then those of the fall. Swapping two names here would still
  // give a well-formed line, with the wrong waveform.
  return WaveformTemplate("EXP", References({"Initial Value", "Pulsed Value", "Rise Delay Time", "Rise Time Constant",
                                             "Fall Delay Time", "Fall Time Constant"},
                                            true));
}

}  // namespace drevan
