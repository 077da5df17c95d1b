#pragma once
// The model editor frame of a behavioural source given by an equation.

#include "Frame_SourceImplEditor.h"

namespace drevan {

class TEquationSourceImplEditorFrame : public TStandardImplEditor<TSourceImplEditor> {
 public:
  TEquationSourceImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  std::string GetSpicePrefix() override { return "B"; }
  void LayoutControls() override;
  std::string GetNetlistTemplate() override;
};

}  // namespace drevan
