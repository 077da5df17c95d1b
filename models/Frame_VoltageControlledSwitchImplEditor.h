/*
 * Gives the shared editor base what it needs for a SPICE S element: control pins listed ahead of
 * POS and NEG, a required model, and a netlist template defined out of line.
 */
#pragma once
// The model editor frame of a voltage-controlled switch.

#include "Frame_SimImplEditor.h"

namespace drevan {

class TVoltageControlledSwitchImplEditorFrame : public TStandardImplEditor<TSimImplEditor> {
 public:
  TVoltageControlledSwitchImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetSpicePrefix() override { return "S"; }
  void GetModelPins(std::vector<std::string>& pins) override { pins = {"POS_CTRL", "NEG_CTRL", "POS", "NEG"}; }
  bool RequiresModel() override { return true; }
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
