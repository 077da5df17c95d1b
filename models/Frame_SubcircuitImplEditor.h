#pragma once
// The editor of a component modelled by a SPICE subcircuit from a model file: its pins and
// parameters follow the subcircuit's definition line as the dialog finds it.

#include "Frame_SimImplEditor.h"

class QTreeWidget;

namespace drevan {

class TParameterisedSubcircuitImplEditorFrame : public TSimImplEditor {
 public:
  enum { NameColumn, ValueColumn, ComponentParameterColumn };

  TParameterisedSubcircuitImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);

  void LayoutControls() override;
  // Follows the model file without forgetting earlier removals: the dialog calls it on every
  // change of the model name or location.
  void EnsureParameters() override;
  void LoadControls() override;
  void StoreControls() override;
  bool ValidateControls() override { return true; }
  std::string GetSpicePrefix() override { return "X"; }
  std::string GetNetlistTemplate() override;
  bool RequiresModel() override { return true; }
  bool IsSubcircuitModel() override { return true; }
  void GetModelPins(std::vector<std::string>& pins) override;

  QTreeWidget* ParametersTreeList;

 private:
  // The model file the dialog found, or null.
  const TModelFile* ModelFile() const;
  // The parameters of Parameters the model file names, in list order.
  std::vector<TParameterData*> ModelParameters() const;
};

}  // namespace drevan
