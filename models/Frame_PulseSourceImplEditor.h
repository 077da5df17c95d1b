#pragma once
// The model editor frame of a pulse source.

#include "Frame_SourceImplEditor.h"

namespace drevan {

class TPulseSourceImplEditorFrame : public TStandardImplEditor<TSourceImplEditor> {
 public:
  TPulseSourceImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
