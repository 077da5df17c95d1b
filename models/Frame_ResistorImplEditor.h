#pragma once
// The model editor frame of a resistor: its value.

#include "Frame_SimImplEditor.h"

namespace drevan {

class TResistorImplEditorFrame : public TStandardImplEditor<TBaseResistorImplEditorFrame> {
 public:
  TResistorImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
