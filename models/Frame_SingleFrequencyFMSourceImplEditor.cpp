/*
 * Builds the parameter rows of an FM source and writes them as an SFFM(...) term. The rows and the
 * template share parameter names, which must stay the same in both.
 */
#include "Frame_SingleFrequencyFMSourceImplEditor.h"

namespace drevan {

TSingleFrequencyFMSourceImplEditorFrame::TSingleFrequencyFMSourceImplEditorFrame(QWidget* owner, std::string editorTag,
                                                                                 TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData, {FmRows()}) {}

// Static because the constructor calls it while the base class is still being initialised.
std::vector<TParameterRow> TSingleFrequencyFMSourceImplEditorFrame::FmRows() {
  // DcAcRows returns DC magnitude, AC magnitude and AC phase in that order, so indexes 1 and 2
  // below are the AC rows.
  std::vector<TParameterRow> rows = DcAcRows({"0", "1", "0"}, TValueCheck::OnExit);
  // The AC texts are stored as typed.
  rows[1].Check = rows[2].Check = TValueCheck::None;
  return rows + std::vector{EditRow("Offset", 4, "", true).Named("Edit_Offset"),
                            EditRow("Amplitude", 5, "", true).Named("Edit_Amplitude"),
                            EditRow("Carrier Frequency", 6, "", true).Named("Edit_CarrierFreq"),
                            EditRow("Modulation Index", 7, "", true).Named("Edit_ModIndex"),
                            EditRow("Signal Frequency", 8, "", true).Named("Edit_SignalFreq")};
}

// SFFM arguments are positional: the carrier comes third and the signal frequency last.
std::string TSingleFrequencyFMSourceImplEditorFrame::GetNetlistTemplate() {
  return WaveformTemplate(
      "SFFM", References({"Offset", "Amplitude", "Carrier Frequency", "Modulation Index", "Signal Frequency"}, false));
}

}  // namespace drevan
