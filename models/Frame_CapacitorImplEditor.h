#pragma once
// The model editor frame of a capacitor: its value and initial voltage.

#include "Frame_SimImplEditor.h"

namespace drevan {

class TCapacitorImplEditorFrame : public TStandardImplEditor<TBaseCapacitorImplEditor> {
 public:
  TCapacitorImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  bool ValidateControls() override;
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
