#pragma once
// The editor that turns a one-pin component into an initial-condition or node-set statement
// for the net it is placed on.

#include "Frame_SimImplEditor.h"

namespace drevan {

// The tag (the registration's sub-kind) chooses the statement.
class TInitialConditionEditor : public TStandardImplEditor<TSimImplEditor> {
 public:
  TInitialConditionEditor(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetNetlistTemplate() override;
  void GetModelPins(std::vector<std::string>& pins) override { pins = {"1"}; }
};

}  // namespace drevan
