#pragma once
// The model editor frame of a DC source, with an optional AC term.

#include "Frame_SourceImplEditor.h"

namespace drevan {

class TDcSourceImplEditorFrame : public TStandardImplEditor<TSourceImplEditor> {
 public:
  TDcSourceImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
