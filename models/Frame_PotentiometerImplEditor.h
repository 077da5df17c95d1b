#pragma once
// The model editor frame of a potentiometer: two resistors that share the value by the wiper position.

#include "Frame_SimImplEditor.h"

namespace drevan {

class TPotentiometerImplEditorFrame : public TStandardImplEditor<TBaseResistorImplEditorFrame> {
 public:
  TPotentiometerImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  void GetModelPins(std::vector<std::string>& pins) override { pins = {"1", "2", "3"}; }
  bool ValidateControls() override;
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
