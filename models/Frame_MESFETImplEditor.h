#pragma once
// The model editor frame of a MESFET, which has no temperature of its own.

#include "Frame_SimImplEditor.h"

namespace drevan {

class TMESFETImplEditorFrame : public TStandardImplEditor<TSimImplEditor> {
 public:
  TMESFETImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetSpicePrefix() override { return "Z"; }
  void GetModelPins(std::vector<std::string>& pins) override { pins = {"Drain", "Gate", "Source"}; }
  bool RequiresModel() override { return true; }
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
