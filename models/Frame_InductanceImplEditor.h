#pragma once
// The model editor frame of an inductor: its value and initial current.

#include "Frame_SimImplEditor.h"

namespace drevan {

class TInductanceImplEditorFrame : public TStandardImplEditor<TSimImplEditor> {
 public:
  TInductanceImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetSpicePrefix() override { return "L"; }
  void GetModelPins(std::vector<std::string>& pins) override { pins = {"POS", "NEG"}; }
  bool ValidateControls() override;
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
