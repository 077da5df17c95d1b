#pragma once
// The model editor frame of a MOS transistor: its geometry in the first column, its initial conditions in the second.

#include "Frame_SimImplEditor.h"

namespace drevan {

class TMOSFETImplEditorFrame : public TStandardImplEditor<TSimImplEditor> {
 public:
  TMOSFETImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetSpicePrefix() override { return "M"; }
  void GetModelPins(std::vector<std::string>& pins) override { pins = {"Drain", "Gate", "Source"}; }
  bool RequiresModel() override { return true; }
  std::string GetNetlistTemplate() override;

 private:
  static std::vector<TParameterRow> MosfetRows();
};

}  // namespace drevan
