#pragma once
// The model editor frame of a single-frequency FM source.

#include "Frame_SourceImplEditor.h"

namespace drevan {

class TSingleFrequencyFMSourceImplEditorFrame : public TStandardImplEditor<TSourceImplEditor> {
 public:
  TSingleFrequencyFMSourceImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetNetlistTemplate() override;

 private:
  static std::vector<TParameterRow> FmRows();
};

}  // namespace drevan
