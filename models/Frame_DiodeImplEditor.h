#pragma once
// The model editor frame of a diode.

#include "Frame_SimImplEditor.h"

namespace drevan {

class TDiodeImplEditorFrame : public TStandardImplEditor<TBaseDiodeImplEditorFrame> {
 public:
  TDiodeImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
