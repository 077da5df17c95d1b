#pragma once
// The model editor frame of a variable resistor: the part of its value set by the wiper position.

#include "Frame_SimImplEditor.h"

namespace drevan {

class TVariableResistorImplEditorFrame : public TStandardImplEditor<TBaseResistorImplEditorFrame> {
 public:
  TVariableResistorImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  bool ValidateControls() override;
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
