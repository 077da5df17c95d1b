#pragma once
// The model editor frame of two coupled inductors: both inductors and the coupling that ties them.

#include "Frame_SimImplEditor.h"

namespace drevan {

class TCoupledInductorsImplEditorFrame : public TStandardImplEditor<TSimImplEditor> {
 public:
  TCoupledInductorsImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetSpicePrefix() override { return "K"; }
  void GetModelPins(std::vector<std::string>& pins) override { pins = {"POSA", "NEGA", "POSB", "NEGB"}; }
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
