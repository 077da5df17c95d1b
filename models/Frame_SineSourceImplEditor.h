#pragma once
// The model editor frame of a sinusoidal source.

#include "Frame_SourceImplEditor.h"

namespace drevan {

class TSinusoidalSourceImplEditorFrame : public TStandardImplEditor<TSourceImplEditor> {
 public:
  TSinusoidalSourceImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
