#pragma once
// The model editor frame of a voltage-controlled source.

#include "Frame_SourceImplEditor.h"

namespace drevan {

class TVoltageControlledSourceImplEditorFrame : public TStandardImplEditor<TSourceImplEditor> {
 public:
  TVoltageControlledSourceImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetSpicePrefix() override;
  void GetModelPins(std::vector<std::string>& pins) override { ControlledSourcePins(pins); }
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
