#include "Frame_ExponentialSourceImplEditor.h"

namespace drevan {

TExponentialSourceImplEditorFrame::TExponentialSourceImplEditorFrame(QWidget* owner, std::string editorTag,
                                                                     TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          {DcAcRows({}, TValueCheck::OnExit) +
                           std::vector{EditRow("Initial Value", 4, "", true), EditRow("Pulsed Value", 5, "", true),
                                       EditRow("Rise Delay Time", 6), EditRow("Rise Time Constant", 7),
                                       EditRow("Fall Delay Time", 8), EditRow("Fall Time Constant", 9)}}) {}

std::string TExponentialSourceImplEditorFrame::GetNetlistTemplate() {
  return WaveformTemplate("EXP", References({"Initial Value", "Pulsed Value", "Rise Delay Time", "Rise Time Constant",
                                             "Fall Delay Time", "Fall Time Constant"},
                                            true));
}

}  // namespace drevan
