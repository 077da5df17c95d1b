#pragma once
// The model editor frame of a lossy transmission line, described by its model alone.

#include "Frame_SimImplEditor.h"

namespace drevan {

class TLossyTxImplEditorFrame : public TStandardImplEditor<TSimImplEditor> {
 public:
  TLossyTxImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetSpicePrefix() override { return "O"; }
  void GetModelPins(std::vector<std::string>& pins) override { pins = {"1", "2", "3", "4"}; }
  bool RequiresModel() override { return true; }
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
