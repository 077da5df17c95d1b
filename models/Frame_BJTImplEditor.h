/*
 * Fixes the element letter, pin names and model requirement inline, and leaves the rows and the
 * template to the constructor and GetNetlistTemplate.
 */
#pragma once
// The model editor frame of a bipolar transistor.

#include "Frame_SimImplEditor.h"

namespace drevan {

class TBJTImplEditorFrame : public TStandardImplEditor<TSimImplEditor> {
 public:
  TBJTImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetSpicePrefix() override { return "Q"; }
  // SPICE reads the nodes of a Q element in this order.
  void GetModelPins(std::vector<std::string>& pins) override { pins = {"Collector", "Base", "Emitter"}; }
  bool RequiresModel() override { return true; }
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
