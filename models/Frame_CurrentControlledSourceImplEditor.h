#pragma once
// The model editor frame of a current-controlled source, which senses the current through a 0 V source between its
// control pins.

#include "Frame_SourceImplEditor.h"

namespace drevan {

class TCurrentControlledSourceImplEditorFrame : public TStandardImplEditor<TSourceImplEditor> {
 public:
  TCurrentControlledSourceImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetSpicePrefix() override;
  void GetModelPins(std::vector<std::string>& pins) override { ControlledSourcePins(pins); }
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
