#pragma once
// The model editor frame of a junction field-effect transistor.

#include "Frame_SimImplEditor.h"

namespace drevan {

class TJFETImplEditorFrame : public TStandardImplEditor<TSimImplEditor> {
 public:
  TJFETImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetSpicePrefix() override { return "J"; }
  void GetModelPins(std::vector<std::string>& pins) override { pins = {"Drain", "Gate", "Source"}; }
  bool RequiresModel() override { return true; }
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
