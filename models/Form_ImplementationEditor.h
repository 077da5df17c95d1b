#pragma once
// The implementation editor: the modal dialog in which the user chooses and edits the
// simulation model of one schematic component (kind, prefix, model and its location,
// parameters through the kind's frame, netlist template and pin mapping), with previews of
// the netlist text and the model file.

#include <QStringList>
#include <memory>
#include <string>

#include "ImplementationData.h"
#include "SimImplementationEditorManager.h"
#include "framework/Rt_forms.h"
#include "simulation/MainImplementationEditor.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTreeWidget;

namespace rt {
class TXPTabSet;
}

namespace drevan {

class TExternalFormComponent;

class TImplementationEditorDialog : public rt::TServerDialog {
 public:
  // Pin grid columns.
  enum { SchematicPinColumn, ModelPinColumn, PinDesignatorColumn };
  // Pages of the lower tab set.
  enum { NetlistTemplatePage, NetlistPreviewPage, ModelFilePage };

  TImplementationEditorDialog(QWidget* owner, TSchHandle implementationHandle, TSchHandle componentHandle);
  ~TImplementationEditorDialog() override;

  void LoadDialog();
  // Writes the edited model link back into the schematic (after OK, with a frame).
  void WriteBack();

  // What the user does.
  void ComboBox_KindChange();
  void ListBox_SubKindsClick();
  void ComboBox_SpicePrefixChange();
  void Edit_ModelNameChange() { RefreshModelLocation(true); }
  void Edit_FilenameChange() { RefreshModelLocation(true); }
  void Edit_FullPathChange() { RefreshModelLocation(true); }
  void Button_ChooseClick();
  void Button_PreviousPartClick() { MovePart(-1); }
  void Button_NextPartClick() { MovePart(1); }
  void TreeList_PinMappingEdited();
  void TabSet_CommonInfoChange() { ShowCommonInfoPage(); }
  void Editor_NetlistChange();
  void Button_OKClick();
  // Whether a close with that modal result may happen now.
  bool FormCloseQuery(int modalResult);

  TSimImplEditor* CurrentFrame() const { return CurrentFrame_; }
  TImplementationData& ImplData() const { return *ImplData_; }
  int CurrentPart() const { return CurrentPart_; }
  const std::string& CurrentKind() const { return CurrentKind_; }
  const std::string& CurrentSubKind() const { return CurrentSubKind_; }
  // The template editor's text as a template: lines joined by the two characters "\n".
  std::string NetlistEditorTemplate() const;

  QTabWidget* TabControl_Main;
  QComboBox* ComboBox_Kind;
  QListWidget* ListBox_SubKinds;
  QComboBox* ComboBox_SpicePrefix;
  QLineEdit* Edit_ModelName;
  QLineEdit* Edit_Description;
  QGroupBox* GroupBox_ModelLocation;
  QRadioButton* RadioButton_Any;
  QRadioButton* RadioButton_InFile;
  QRadioButton* RadioButton_FullPath;
  QRadioButton* RadioButton_UseTessaly;
  QLineEdit* Edit_Filename;
  QLineEdit* Edit_FullPath;
  QPushButton* Button_Choose;
  QLabel* Label_FoundIn;
  QLabel* Label_ModelLocationPath;
  QScrollArea* Page_Parameters;
  QWidget* Panel_EditorHolder;
  QLabel* Label_PartID;
  QTreeWidget* TreeList_PinMapping;
  QWidget* Panel_PartImage;
  QLabel* Label_NoPartPreview;
  QPushButton* Button_PreviousPart;
  QPushButton* Button_NextPart;
  rt::TXPTabSet* TabSet_CommonInfo;
  QPlainTextEdit* Editor_Netlist;
  QSplitter* Panel_Preview;
  QPlainTextEdit* Editor_Preview;
  QPlainTextEdit* Editor_PreviewErrors;
  QPlainTextEdit* Editor_Model;
  QPushButton* Button_OK;
  QPushButton* Button_Cancel;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  QWidget* BuildGeneralPage();
  QWidget* BuildPinMappingPage();
  QWidget* BuildCommonInfo();
  void BindHandlers();

  void SelectKind();
  void FillSubKinds();
  void SwitchEditor();
  void ShowParametersPage();
  void UpdateModelLocationControls();
  void RefreshModelLocation(bool refreshFrame);
  void RefreshForModelChange();
  void RefreshModelFile();
  // The location the model is looked for in: the file name, the full path or nothing.
  std::string ModelLocationText() const;
  bool IsSubcircuitLookup() const;
  void ShowCommonInfoPage();
  void ShowNetlistTemplate();
  void ShowModelFile();
  void RunPreview();
  void ShowPart();
  void FillPinGrid();
  void StorePinGrid();
  void MovePart(int step);
  std::string SelectedKind() const;
  std::string SelectedSubKind() const;
  bool EditorKindUnchanged() const;

  bool Loading = true;
  bool TemplateUpdating = false;
  bool PrefixUpdating = false;
  TSimImplEditor* CurrentFrame_ = nullptr;
  std::unique_ptr<TImplementationData> ImplData_;
  std::unique_ptr<TSimImplementationEditorManager> Manager;
  int CurrentPart_ = 1;
  halvane::InterfacePtr<halvane::IInterface> PartPainter;
  TExternalFormComponent* PartImage = nullptr;
  std::string CurrentKind_;
  std::string CurrentSubKind_;
  QStringList ModelPinChoices;
};

}  // namespace drevan
