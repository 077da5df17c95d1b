#pragma once
// The model editor frame of a piecewise-linear source: its time-value pairs in a grid, or a
// file of them given as the model location.

#include "Frame_SourceImplEditor.h"

class QCheckBox;
class QString;
class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace drevan {

class TPiecewiseLinearSourceImplEditorFrame : public TStandardImplEditor<TSourceImplEditor> {
 public:
  TPiecewiseLinearSourceImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData);
  bool RequiresModel() override { return true; }
  void LayoutControls() override;
  void LoadControls() override;
  void StoreControls() override;
  // Refuses a start time that is repeated.
  bool ValidateControls() override;
  std::string GetNetlistTemplate() override;

  // A new row with time 1 and value 1.
  void Button_AddClick();
  // Removes the focused row.
  void Button_DeleteClick();
  // After the user edited a cell of the row: both cells in their SPICE-number form.
  void TreeList_TimeValuePairsEdited(QTreeWidgetItem* row);

  QTreeWidget* TimeValuePairs() const { return TreeList_TimeValuePairs; }
  QCheckBox* TimeValuePairsCheckBox() const { return CheckBox_TimeValuePairs; }
  QGroupBox* TimeValuePairsGroup() const { return GroupBox_TimeValuePairs; }
  QPushButton* AddButton() const { return Button_Add; }
  QPushButton* DeleteButton() const { return Button_Delete; }

 private:
  void AddPair(const QString& time, const QString& value);

  QGroupBox* GroupBox_TimeValuePairs;
  QTreeWidget* TreeList_TimeValuePairs;
  QPushButton* Button_Add;
  QPushButton* Button_Delete;
  QCheckBox* CheckBox_TimeValuePairs;
};

}  // namespace drevan
