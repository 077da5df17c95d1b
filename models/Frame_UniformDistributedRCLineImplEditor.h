#pragma once
// The model editor frame of a uniform distributed RC line.

#include "Frame_SimImplEditor.h"

namespace drevan {

class TUniformDistributedRCImplEditorFrame : public TStandardImplEditor<TSimImplEditor> {
 public:
  TUniformDistributedRCImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetSpicePrefix() override { return "U"; }
  void GetModelPins(std::vector<std::string>& pins) override { pins = {"1", "2", "3"}; }
  bool RequiresModel() override { return true; }
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
