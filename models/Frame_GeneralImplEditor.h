#pragma once
// The free-form model editor: the user types the netlist template and the SPICE prefix in
// the dialog and edits an open list of parameters in a grid.

#include "Frame_SimImplEditor.h"

class QAction;
class QGroupBox;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace drevan {

class TGeneralImplEditorFrame : public TSimImplEditor {
 public:
  // Grid columns, in their order.
  enum { NameColumn, ReadOnlyNameColumn, ValueColumn, ReadOnlyValueColumn, TypeColumn, ComponentParameterColumn };

  TGeneralImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);

  void EnsureParameters() override { Modified = false; }
  void LoadControls() override;
  void StoreControls() override;
  bool ValidateControls() override;
  std::string GetSpicePrefix() override { return SpicePrefix; }
  void SetSpicePrefix(const std::string& prefix) override { SpicePrefix = prefix; }
  std::string GetNetlistTemplate() override { return NetlistTemplate; }
  void SetNetlistTemplate(const std::string& netlistTemplate) override { NetlistTemplate = netlistTemplate; }
  bool IsSpicePrefixEditable() override { return true; }
  bool IsNetlistTemplateEditable() override { return true; }
  bool IsGenericEditor() override { return true; }
  bool RequiresModel() override;
  void GetModelPins(std::vector<std::string>& pins) override;

  void AddParameterButtonClick();
  void DeleteParameterButtonClick();
  void ParametersTreelistPopupMenuPopup();
  void ReadOnlyNameMenuItemClick();
  void ReadOnlyValueMenuItemClick();

  QGroupBox* GroupBox_Parameters;
  QTreeWidget* ParametersTreeList;
  QPushButton* AddParameterButton;
  QPushButton* DeleteParameterButton;
  QMenu* ParametersTreelistPopupMenu;
  QAction* ReadOnlyNameMenuItem;
  QAction* ReadOnlyValueMenuItem;

 private:
  void AddRow(TParameterData* parameter);
  static TParameterData* ParameterOf(const QTreeWidgetItem& row);
  void ToggleReadOnlyCell(QAction* item, int column);

  std::string NetlistTemplate;
  std::string SpicePrefix;
  int NewParameterCount = 0;
};

// The model pin names a template uses: the names after each "%" (a doubled "%" is a literal
// percent sign), without the input/output suffix "I"/"O" when the template holds a bracket,
// sorted without regard to case and each once.
std::vector<std::string> TemplatePinNames(std::string_view netlistTemplate);

}  // namespace drevan
