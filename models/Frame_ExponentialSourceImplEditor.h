#pragma once
// The model editor frame of an exponential source.

#include "Frame_SourceImplEditor.h"

namespace drevan {

class TExponentialSourceImplEditorFrame : public TStandardImplEditor<TSourceImplEditor> {
 public:
  TExponentialSourceImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
