#pragma once
// The model editor frame of a semiconductor resistor: a value, or a model with length and width.

#include "Frame_SemiconductorPassiveImplEditor.h"

namespace drevan {

class TSemiconductorResistorImplEditorFrame : public TStandardImplEditor<TBaseResistorImplEditorFrame> {
 public:
  TSemiconductorResistorImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  bool RequiresModel() override { return true; }
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
