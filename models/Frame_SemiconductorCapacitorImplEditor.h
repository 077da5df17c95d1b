#pragma once
// The model editor frame of a semiconductor capacitor: a value, or a model with length and width.

#include "Frame_SemiconductorPassiveImplEditor.h"

namespace drevan {

class TSemiconductorCapacitorImplEditorFrame : public TStandardImplEditor<TBaseCapacitorImplEditor> {
 public:
  TSemiconductorCapacitorImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  bool RequiresModel() override { return true; }
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
