#pragma once
// The model editor frame of a lossless transmission line: its impedance, its delay or frequency
// and length, and the initial conditions at its two ports.

#include "Frame_SimImplEditor.h"

class QGroupBox;

namespace drevan {

class TLosslessTxLineImplEditorFrame : public TStandardImplEditor<TSimImplEditor> {
 public:
  TLosslessTxLineImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetSpicePrefix() override { return "T"; }
  void GetModelPins(std::vector<std::string>& pins) override { pins = {"1", "2", "3", "4"}; }
  void LayoutControls() override;
  std::string GetNetlistTemplate() override;

  QGroupBox* InitialConditionsGroup() const { return GroupBox_InitialConditions; }

 private:
  static TStandardFrameForm LosslessForm();
  QGroupBox* GroupBox_InitialConditions;
};

}  // namespace drevan
