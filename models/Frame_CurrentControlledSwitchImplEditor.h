#pragma once
// The model editor frame of a current-controlled switch, which senses the current through a 0 V source between its
// control pins.

#include "Frame_SimImplEditor.h"

namespace drevan {

class TCurrentControlledSwitchImplEditorFrame : public TStandardImplEditor<TSimImplEditor> {
 public:
  TCurrentControlledSwitchImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetSpicePrefix() override { return "W"; }
  void GetModelPins(std::vector<std::string>& pins) override { pins = {"POS", "NEG", "POS_CTRL", "NEG_CTRL"}; }
  bool RequiresModel() override { return true; }
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
