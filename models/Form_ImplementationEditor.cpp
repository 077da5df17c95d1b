/*
 * Runs a modal dialog that edits one simulation implementation of a component: its kind, model
 * name and location, parameters, netlist template and pin map. The manager supplies a frame for
 * the selected kind and sub-kind; parameters, prefix, template and port map are edited in that
 * frame, while the dialog's own widgets hold the name, description and location. SwitchEditor
 * docks a new frame and refills the pages that depend on it. Edited grid cells reach the frame's
 * port map through StorePinGrid, which must run before the grid is filled again.
 * RunImplementationEditor sets the order: construct, LoadDialog, show, and WriteBack only after
 * OK.
 */
#include "Form_ImplementationEditor.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "New_SchProcs.h"
#include "Rt_Drevan.h"
#include "Rt_DrevanTemplateSch.h"
#include "TreeListCells.h"
#include "framework/DAVClientMessageBox.h"
#include "framework/RT_API.h"
#include "framework/Rt_Param.h"
#include "framework/VFSAPI.h"
#include "framework/controls/XPTabs2.h"
#include "platform/Canvas.h"
#include "platform/Text.h"
#include "simulation/ExternalForm.h"

namespace drevan {
namespace text = halvane::text;

namespace {

// Both the first entry of the model pin choices and the text PortOfModelPinCell turns into "NC",
// so the cell text and the comparison must stay the same.
constexpr const char* kNotConnected = "Not Connected";
// Where a pin grid row keeps the model pin choice it was filled with.
constexpr int kFilledChoiceRole = Qt::UserRole + 1;
// Two characters, a backslash and the letter n, not a line feed: the frame keeps its template as
// one line, and the netlist editor shows each such pair as a line break.
constexpr const char* kTemplateLineBreak = "\\n";
constexpr int kChooserBufferSize = 65535;
constexpr int kMaxKindDropDownCount = 20;
// The General page's rows stand this close, so that the dialog opens at its form's size.
constexpr int kGeneralPageRowSpacing = 3;

// The empty prefix, then "A" to "Z" without "N" and "P".
QStringList spicePrefixes() {
  // The empty entry must stay at index 0: SwitchEditor falls back to it when the frame's prefix is
  // not in the list. The list has 25 entries, the empty one and 24 letters.
  QStringList prefixes{""};
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (letter != 'N' && letter != 'P') prefixes << QString(QChar(letter));
  return prefixes;
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A control with the object name tests and scripts find it by.
template <class T, class... Args>
T* named(const char* name, Args&&... args) {
  T* control = new T(std::forward<Args>(args)...);
  control->setObjectName(name);
  return control;
}
std::string ss(const QString& s) { return s.toStdString(); }

QPlainTextEdit* codeEditor(const char* name, QWidget* parent) {
  auto* editor = new QPlainTextEdit(parent);
  editor->setObjectName(name);
  QFont courier("Courier");
  // Where no Courier font is installed, the hint makes Qt choose another typewriter face, so
  // columns in netlists still line up.
  courier.setStyleHint(QFont::TypeWriter);
  editor->setFont(courier);
  editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  return editor;
}

void setLines(QPlainTextEdit& editor, const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& line : lines) list << qs(line);
  editor.setPlainText(list.join('\n'));
}

// The port a "Model Pin" cell stands for: its text up to "(", trimmed; "NC" for no pin.
std::string PortOfModelPinCell(const std::string& cell) {
  // For "2 (B)" the text before the parenthesis is "2 ", trimmed to "2". "Not Connected" has no
  // parenthesis, so find_first_of gives npos, substr takes the whole text and the result is "NC".
  std::size_t start = 0;
  while (start < cell.size() && IsBlankChar(cell[start])) ++start;
  const std::string_view rest = std::string_view(cell).substr(start);
  const std::string port(text::trim(rest.substr(0, rest.find_first_of("()"))));
  return port == kNotConnected ? "NC" : port;
}

}  // namespace

// ---- construction -----------------------------------------------------------------------------

TImplementationEditorDialog::TImplementationEditorDialog(QWidget* owner, TSchHandle implementationHandle,
                                                         TSchHandle componentHandle)
    : TServerDialog(owner) {
  // The data must exist before the manager, which is given a plain pointer to it, and must be
  // loaded before the kind and sub-kind are read below.
  ImplData_ = std::make_unique<TImplementationData>(implementationHandle, componentHandle);
  Manager = std::make_unique<TSimImplementationEditorManager>(this, ImplData_.get());
  ImplData_->Load();
  // A stored kind is kept here even when the manager does not offer it; SelectKind then shows the
  // first entry in its place, and picking that entry counts as a change of kind.
  CurrentKind_ = ImplData_->Kind.empty() ? TSimImplementationEditorManager::DefaultKind() : ImplData_->Kind;
  CurrentSubKind_ = ImplData_->SubKind.empty() ? TSimImplementationEditorManager::DefaultSubKind() : ImplData_->SubKind;
  BuildControls();
  BindHandlers();
  Editor_PreviewErrors->hide();
}

// The manager frees the frames (the one shown too) before the implementation data they use.
TImplementationEditorDialog::~TImplementationEditorDialog() = default;

void TImplementationEditorDialog::BuildControls() {
  setWindowTitle(" Sim Editor ");
  resize(653, 525);
  TabControl_Main = named<QTabWidget>("TabControl_Main", this);
  TabControl_Main->addTab(BuildGeneralPage(), "General");
  Panel_EditorHolder = new QWidget;
  Panel_EditorHolder->setObjectName("Panel_EditorHolder");
  auto* holderLayout = new QVBoxLayout(Panel_EditorHolder);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  // The frame fills the page; one whose controls need more room than the page has scrolls.
  Page_Parameters = named<QScrollArea>("Page_Parameters");
  Page_Parameters->setFrameShape(QFrame::NoFrame);
  Page_Parameters->setWidgetResizable(true);
  // The holder was made without a parent; the scroll area takes ownership of it here, and the tab
  // widget takes the scroll area in turn.
  Page_Parameters->setWidget(Panel_EditorHolder);
  TabControl_Main->addTab(Page_Parameters, "Parameters");
  TabControl_Main->addTab(BuildPinMappingPage(), "Pin Mapping");

  Button_OK = named<QPushButton>("Button_OK", "OK", this);
  Button_OK->setDefault(true);
  Button_Cancel = named<QPushButton>("Button_Cancel", "Cancel", this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button_OK);
  buttons->addWidget(Button_Cancel);

  auto* layout = new QVBoxLayout(this);
  // Spare height is shared three to two between the tabs above and the netlist and model pages
  // below.
  layout->addWidget(TabControl_Main, 3);
  layout->addWidget(BuildCommonInfo(), 2);
  layout->addLayout(buttons);
}

QWidget* TImplementationEditorDialog::BuildGeneralPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->setVerticalSpacing(kGeneralPageRowSpacing);
  ComboBox_Kind = named<QComboBox>("ComboBox_Kind", page);
  ListBox_SubKinds = named<QListWidget>("ListBox_SubKinds", page);
  ComboBox_SpicePrefix = named<QComboBox>("ComboBox_SpicePrefix", page);
  Edit_ModelName = named<QLineEdit>("Edit_ModelName", page);
  Edit_Description = named<QLineEdit>("Edit_Description", page);
  grid->addWidget(new QLabel("Model Kind", page), 0, 0);
  grid->addWidget(ComboBox_Kind, 0, 1);
  grid->addWidget(new QLabel("Model Sub-Kind", page), 1, 0, Qt::AlignTop);
  grid->addWidget(ListBox_SubKinds, 1, 1);
  grid->addWidget(new QLabel("Spice Prefix ", page), 2, 0);
  grid->addWidget(ComboBox_SpicePrefix, 2, 1);
  grid->addWidget(new QLabel("Model Name", page), 3, 0);
  grid->addWidget(Edit_ModelName, 3, 1);
  grid->addWidget(new QLabel("Description", page), 4, 0);
  grid->addWidget(Edit_Description, 4, 1);

  GroupBox_ModelLocation = new QGroupBox("Model Location", page);
  auto* location = new QGridLayout(GroupBox_ModelLocation);
  location->setVerticalSpacing(kGeneralPageRowSpacing);
  // Radio buttons exclude each other only under a common parent, so all four need the group box as
  // theirs. ModelLocationText and UpdateModelLocationControls rely on one being checked at most.
  RadioButton_Any = named<QRadioButton>("RadioButton_Any", "Any", GroupBox_ModelLocation);
  RadioButton_Any->setChecked(true);
  RadioButton_InFile = named<QRadioButton>("RadioButton_InFile", "In File", GroupBox_ModelLocation);
  RadioButton_FullPath = named<QRadioButton>("RadioButton_FullPath", "Full Path", GroupBox_ModelLocation);
  RadioButton_UseTessaly = named<QRadioButton>("RadioButton_UseTessaly", "In Tessaly: ", GroupBox_ModelLocation);
  Edit_Filename = named<QLineEdit>("Edit_Filename", GroupBox_ModelLocation);
  Edit_FullPath = named<QLineEdit>("Edit_FullPath", GroupBox_ModelLocation);
  Button_Choose = named<QPushButton>("Button_Choose", "&Choose...", GroupBox_ModelLocation);
  location->addWidget(RadioButton_Any, 0, 0);
  location->addWidget(RadioButton_InFile, 1, 0);
  location->addWidget(Edit_Filename, 1, 1, 1, 2);
  location->addWidget(RadioButton_FullPath, 2, 0);
  location->addWidget(Edit_FullPath, 2, 1);
  location->addWidget(Button_Choose, 2, 2);
  location->addWidget(RadioButton_UseTessaly, 3, 0, 1, 3);
  grid->addWidget(GroupBox_ModelLocation, 5, 0, 1, 2);

  Label_FoundIn = new QLabel("Found In:", page);
  Label_ModelLocationPath = named<QLabel>("Label_ModelLocationPath", "A Full Path", page);
  grid->addWidget(Label_FoundIn, 6, 0);
  grid->addWidget(Label_ModelLocationPath, 6, 1);
  return page;
}

QWidget* TImplementationEditorDialog::BuildPinMappingPage() {
  auto* page = new QWidget;
  Label_PartID = named<QLabel>("Label_PartID", "Part 'N'", page);
  TreeList_PinMapping = named<QTreeWidget>("TreeList_PinMapping", page);
  TreeList_PinMapping->setRootIsDecorated(false);
  TreeList_PinMapping->setHeaderLabels({"Schematic Pin", "Model Pin", "Designator"});
  // Hidden from the user, but StorePinGrid reads the pin designator from this column as the key
  // into the port map.
  TreeList_PinMapping->setColumnHidden(PinDesignatorColumn, true);
  TreeList_PinMapping->setEditTriggers(QAbstractItemView::AllEditTriggers);
  // Qt's editable flag counts for the whole row, and FillPinGrid sets it on each one, so what can
  // be done in a single column is left to that column's delegate.
  TreeList_PinMapping->setItemDelegateForColumn(SchematicPinColumn, new TReadOnlyDelegate(TreeList_PinMapping));
  TreeList_PinMapping->setItemDelegateForColumn(
      ModelPinColumn, new TPickListDelegate(TreeList_PinMapping, [this] { return ModelPinChoices; }));
  TreeList_PinMapping->setItemDelegateForColumn(PinDesignatorColumn, new TReadOnlyDelegate(TreeList_PinMapping));

  Panel_PartImage = named<QWidget>("Panel_PartImage", page);
  Panel_PartImage->setMinimumSize(160, 160);
  auto* imageLayout = new QVBoxLayout(Panel_PartImage);
  imageLayout->setContentsMargins(0, 0, 0, 0);
  Label_NoPartPreview = new QLabel("No Part Preview Available", Panel_PartImage);
  Label_NoPartPreview->setAlignment(Qt::AlignCenter);
  imageLayout->addWidget(Label_NoPartPreview);

  Button_PreviousPart = named<QPushButton>("Button_PreviousPart", "<<", page);
  Button_NextPart = named<QPushButton>("Button_NextPart", ">>", page);

  auto* grid = new QGridLayout(page);
  grid->addWidget(Label_PartID, 0, 0);
  grid->addWidget(TreeList_PinMapping, 1, 0, 2, 1);
  grid->addWidget(Panel_PartImage, 1, 1, 1, 2);
  grid->addWidget(Button_PreviousPart, 2, 1);
  grid->addWidget(Button_NextPart, 2, 2);
  grid->setRowStretch(1, 1);
  return page;
}

QWidget* TImplementationEditorDialog::BuildCommonInfo() {
  auto* area = new QWidget(this);
  area->setObjectName("TabControl_CommonInfo");
  TabSet_CommonInfo = named<rt::TXPTabSet>("TabSet_CommonInfo", area);
  TabSet_CommonInfo->SetTabPosition(rt::tpTop);
  // The active tab is filled in the window colour: its caption in the caption colour would not show.
  TabSet_CommonInfo->Colors().SetActiveTextColor(
      halvane::platform::systemColor(halvane::platform::SystemColor::WindowText));
  TabSet_CommonInfo->SetTabs({"Netlist Template", "Netlist Preview", "Model File"});
  TabSet_CommonInfo->SetTabIndex(NetlistTemplatePage);
  // In a layout the tab set cannot size itself: it gets the height its tabs need.
  TabSet_CommonInfo->MeasureTabs();
  TabSet_CommonInfo->setFixedHeight(TabSet_CommonInfo->Tabs().Data(0).TabHeight + 2);
  Editor_Netlist = codeEditor("Editor_Netlist", area);
  Panel_Preview = named<QSplitter>("Panel_Preview", Qt::Vertical, area);
  Editor_Preview = codeEditor("Editor_Preview", Panel_Preview);
  Editor_Preview->setReadOnly(true);
  Editor_PreviewErrors = codeEditor("Editor_PreviewErrors", Panel_Preview);
  Editor_PreviewErrors->setReadOnly(true);
  // The preview and its messages together need no more room than the template editor: the
  // dialog keeps its size whichever page shows.
  const int half = (Editor_Netlist->minimumSizeHint().height() - Panel_Preview->handleWidth()) / 2;
  // With a size hint of 192 and a handle of 6 pixels, for example, each half is 93, and 93 + 6 +
  // 93 makes 192 again.
  for (QPlainTextEdit* editor : {Editor_Preview, Editor_PreviewErrors}) editor->setMinimumHeight(half);
  Panel_Preview->hide();
  Editor_Model = codeEditor("Editor_Model", area);
  Editor_Model->setReadOnly(true);
  Editor_Model->hide();
  auto* layout = new QVBoxLayout(area);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(TabSet_CommonInfo);
  // All three pages sit in one layout with equal stretch, and the tab set does not know them:
  // ShowCommonInfoPage keeps just one visible. The two hidden above match the template tab
  // selected at the start.
  for (QWidget* page : {static_cast<QWidget*>(Editor_Netlist), static_cast<QWidget*>(Panel_Preview),
                        static_cast<QWidget*>(Editor_Model)})
    layout->addWidget(page, 1);
  return area;
}

// Widgets answer what the user does, not what the dialog itself sets.
void TImplementationEditorDialog::BindHandlers() {
  connect(ComboBox_Kind, &QComboBox::activated, this, [this] { ComboBox_KindChange(); });
  // The arrow keys choose a sub-kind as a click does: the frame shown must be the one chosen.
  // A click on the entry already selected counts too (it stands in for a sub-kind not registered).
  connect(ListBox_SubKinds, &QListWidget::itemClicked, this, [this] { ListBox_SubKindsClick(); });
  // This signal also fires when code moves the current row, which is why FillSubKinds blocks it. A
  // click on another entry raises both signals; the second finds the sub-kind already current and
  // does nothing.
  connect(ListBox_SubKinds, &QListWidget::currentItemChanged, this, [this] { ListBox_SubKindsClick(); });
  connect(ComboBox_SpicePrefix, &QComboBox::activated, this, [this] { ComboBox_SpicePrefixChange(); });
  // textEdited stays silent on setText, so LoadDialog can fill these fields without a model lookup
  // for each, and Button_ChooseClick has to call its handler itself.
  connect(Edit_ModelName, &QLineEdit::textEdited, this, [this] { Edit_ModelNameChange(); });
  connect(Edit_Filename, &QLineEdit::textEdited, this, [this] { Edit_FilenameChange(); });
  connect(Edit_FullPath, &QLineEdit::textEdited, this, [this] { Edit_FullPathChange(); });
  // clicked is not raised by setChecked. The button LoadDialog checks takes effect through the
  // SwitchEditor call at its end.
  for (QRadioButton* radio : {RadioButton_Any, RadioButton_InFile, RadioButton_FullPath, RadioButton_UseTessaly})
    connect(radio, &QRadioButton::clicked, this, [this] { UpdateModelLocationControls(); });
  connect(Button_Choose, &QPushButton::clicked, this, [this] { Button_ChooseClick(); });
  connect(Button_PreviousPart, &QPushButton::clicked, this, [this] { Button_PreviousPartClick(); });
  connect(Button_NextPart, &QPushButton::clicked, this, [this] { Button_NextPartClick(); });
  // itemChanged is raised by any setText or setData on a row, not just by the user, so FillPinGrid
  // must block signals while it builds the rows.
  connect(TreeList_PinMapping, &QTreeWidget::itemChanged, this, [this] { TreeList_PinMappingEdited(); });
  TabSet_CommonInfo->OnChange = [this](rt::TXPTabSet*) { TabSet_CommonInfoChange(); };
  // textChanged is raised by setPlainText as well; TemplateUpdating tells the handler to ignore
  // the dialog's own refills.
  connect(Editor_Netlist, &QPlainTextEdit::textChanged, this, [this] { Editor_NetlistChange(); });
  connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { done(rt::mrCancel); });
}

// ---- loading ----------------------------------------------------------------------------------

void TImplementationEditorDialog::LoadDialog() {
  // While this is set SwitchEditor returns at once, so no frame can be docked before both the kind
  // and the sub-kind have been selected.
  Loading = true;
  ComboBox_SpicePrefix->clear();
  ComboBox_SpicePrefix->addItems(spicePrefixes());
  ComboBox_Kind->clear();
  const auto& kinds = Manager->GetKinds();
  for (int i = 0; i < kinds.Count(); ++i) ComboBox_Kind->addItem(qs(kinds.Strings(i)));
  // One row more than there are kinds, up to the limit: 3 kinds give 4 visible rows, 30 kinds give
  // 20 and a scroll bar.
  ComboBox_Kind->setMaxVisibleItems(std::min(kinds.Count() + 1, kMaxKindDropDownCount));
  // The kind goes first, since FillSubKinds asks the manager for the sub-kinds of the kind now
  // shown in the box.
  SelectKind();
  FillSubKinds();
  Loading = false;

  Edit_Description->setText(qs(ImplData_->Description));
  Edit_ModelName->setText(qs(ImplData_->ModelName));
  RadioButton_UseTessaly->setEnabled(ImplData_->LibraryModelAvailable);
  if (ImplData_->LibraryModelAvailable)
    RadioButton_UseTessaly->setText(qs("In Tessaly: " + ImplData_->GetSourceLibraryName()));
  const std::string& location = ImplData_->ModelLocation;
  // The library flag wins over a stored location: the location is then put in neither field, and
  // ModelLocationText yields an empty text for it.
  if (ImplData_->UseLibraryModel) {
    RadioButton_UseTessaly->setChecked(true);
  } else if (!location.empty()) {
    // A location that differs from its own file name carries a folder, so it belongs under Full
    // Path even when it is relative; a bare file name goes under In File.
    if (location != rt::VFS_ExtractFileName(location)) {
      RadioButton_FullPath->setChecked(true);
      Edit_FullPath->setText(qs(location));
    } else {
      RadioButton_InFile->setChecked(true);
      Edit_Filename->setText(qs(location));
    }
  } else {
    RadioButton_Any->setChecked(true);
  }
  // Comes last because docking the frame looks the model up by the name, location and radio button
  // set above.
  SwitchEditor();
}

void TImplementationEditorDialog::SelectKind() {
  // MatchFixedString ignores case. A kind not found selects the first entry, and with no kinds at
  // all the index is -1, which leaves the selected kind empty.
  const int found = ComboBox_Kind->findText(qs(CurrentKind_), Qt::MatchFixedString);
  ComboBox_Kind->setCurrentIndex(found >= 0 ? found : (ComboBox_Kind->count() > 0 ? 0 : -1));
}

void TImplementationEditorDialog::FillSubKinds() {
  const QSignalBlocker blocker(ListBox_SubKinds);
  ListBox_SubKinds->clear();
  const auto* subKinds = Manager->GetSubKinds(SelectedKind());
  // A kind without sub-kinds leaves the list empty; SelectedSubKind then returns an empty text,
  // which is also what the manager is asked for.
  if (!subKinds) return;
  for (int i = 0; i < subKinds->Count(); ++i) ListBox_SubKinds->addItem(qs(subKinds->Strings(i)));
  const int found = subKinds->IndexOf(CurrentSubKind_);
  // An unknown sub-kind selects the first row but leaves CurrentSubKind_ as it was. On an empty
  // list row 0 does not exist and nothing is selected.
  ListBox_SubKinds->setCurrentRow(found >= 0 ? found : 0);
}

std::string TImplementationEditorDialog::SelectedKind() const { return ss(ComboBox_Kind->currentText()); }

std::string TImplementationEditorDialog::SelectedSubKind() const {
  const QListWidgetItem* item = ListBox_SubKinds->currentItem();
  return item ? ss(item->text()) : std::string();
}

bool TImplementationEditorDialog::EditorKindUnchanged() const {
  return text::equalsNoCase(SelectedKind(), CurrentKind_) && text::equalsNoCase(SelectedSubKind(), CurrentSubKind_);
}

// ---- the frame --------------------------------------------------------------------------------

void TImplementationEditorDialog::SwitchEditor() {
  if (Loading) return;
  if (CurrentFrame_) {
    // What was typed must be in the old frame's parameters before it is put aside, as its controls
    // are loaded from them again if it comes back.
    CurrentFrame_->StoreControls();
    CurrentFrame_->hide();
    CurrentFrame_->removeEventFilter(this);
    Panel_EditorHolder->layout()->removeWidget(CurrentFrame_);
    // The manager owns the frame, so it is detached rather than deleted; left as a child of the
    // holder it would be tied to that widget's lifetime too.
    CurrentFrame_->setParent(nullptr);
  }
  // The manager may have no frame for this pair. CurrentFrame_ is then null, which is why the
  // handlers test it before use, and the rest of the dialog stays as it was.
  CurrentFrame_ = Manager->GetEditor(SelectedKind(), SelectedSubKind());
  if (!CurrentFrame_) return;
  CurrentFrame_->setParent(Panel_EditorHolder);
  Panel_EditorHolder->layout()->addWidget(CurrentFrame_);
  // The frame gets the holder's present size now, so that LayoutControls below works with a real
  // width and not the frame's initial one.
  CurrentFrame_->resize(Panel_EditorHolder->size());
  CurrentFrame_->installEventFilter(this);
  CurrentFrame_->show();

  // The model lookup goes before layout and loading: for a subcircuit it ends in EnsureParameters,
  // and the controls have to be laid out and filled for the parameters present after it.
  RefreshForModelChange();
  CurrentFrame_->LayoutControls();
  CurrentFrame_->LoadControls();
  // The frame may sit on a tab that is not showing when it reports an error, so its page is
  // brought to the front.
  CurrentFrame_->OnError = [this] { ShowParametersPage(); };

  ShowNetlistTemplate();
  Editor_Netlist->setReadOnly(!CurrentFrame_->IsNetlistTemplateEditable());
  {
    PrefixUpdating = true;
    // A prefix missing from the list shows as the empty entry, but the frame keeps its own: with
    // "N" the box is blank and WriteBack still saves "N", because it asks the frame and not the
    // box.
    const int prefix = ComboBox_SpicePrefix->findText(qs(CurrentFrame_->GetSpicePrefix()),
                                                      Qt::MatchFixedString | Qt::MatchCaseSensitive);
    ComboBox_SpicePrefix->setCurrentIndex(prefix >= 0 ? prefix : 0);
    PrefixUpdating = false;
  }
  ComboBox_SpicePrefix->setEnabled(CurrentFrame_->IsSpicePrefixEditable());

  // A frame with an editable template can use a model name and location without requiring a model,
  // since RunPreview hands both to the template as parameters. In that case
  // UpdateModelLocationControls returns without a lookup.
  if (CurrentFrame_->RequiresModel() || CurrentFrame_->IsNetlistTemplateEditable()) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{Edit_ModelName, RadioButton_Any, RadioButton_InFile, RadioButton_FullPath})
      control->setEnabled(true);
    UpdateModelLocationControls();
  } else {
    for (QWidget* control :
         std::initializer_list<QWidget*>{Edit_Filename, Edit_FullPath, Button_Choose, RadioButton_Any,
                                         RadioButton_InFile, RadioButton_FullPath, RadioButton_UseTessaly})
      control->setEnabled(false);
  }

  // The grid is refilled from the new frame before ShowCommonInfoPage runs, whose preview branch
  // stores edited rows into the current frame; rows left over from the previous frame would end up
  // in the wrong port map.
  ShowPart();
  std::string caption = " Sim Model - " + SelectedKind();
  if (!SelectedSubKind().empty()) caption += " / " + SelectedSubKind();
  setWindowTitle(qs(caption));
  ShowCommonInfoPage();
}

void TImplementationEditorDialog::ShowParametersPage() { TabControl_Main->setCurrentWidget(Page_Parameters); }

void TImplementationEditorDialog::ComboBox_KindChange() {
  const std::string kind = SelectedKind();
  // Choosing the entry already shown raises the signal too; returning here spares the frame a
  // needless store and reload.
  if (text::equalsNoCase(kind, CurrentKind_)) return;
  CurrentKind_ = kind;
  // The list is searched for the sub-kind in use so far, so a name both kinds share stays
  // selected; otherwise the first row is taken. Either way the next line reads back what was
  // really selected.
  FillSubKinds();
  CurrentSubKind_ = SelectedSubKind();
  SwitchEditor();
}

void TImplementationEditorDialog::ListBox_SubKindsClick() {
  const std::string subKind = SelectedSubKind();
  // The text is empty when the list has no current item, and equal when the second of the two list
  // signals arrives for one click.
  if (subKind.empty() || text::equalsNoCase(subKind, CurrentSubKind_)) return;
  CurrentSubKind_ = subKind;
  SwitchEditor();
}

void TImplementationEditorDialog::ComboBox_SpicePrefixChange() {
  if (PrefixUpdating || !CurrentFrame_ || !CurrentFrame_->IsSpicePrefixEditable()) return;
  CurrentFrame_->SetSpicePrefix(ss(ComboBox_SpicePrefix->currentText()));
}

// ---- model and its location -------------------------------------------------------------------

void TImplementationEditorDialog::UpdateModelLocationControls() {
  if (!CurrentFrame_ || !CurrentFrame_->RequiresModel()) return;
  // All fields are enabled first and those the checked button rules out are disabled again, so the
  // result does not depend on which button was checked before.
  for (QWidget* control : std::initializer_list<QWidget*>{Edit_ModelName, Edit_Filename, Edit_FullPath, Button_Choose})
    control->setEnabled(true);
  std::vector<QWidget*> disabled;
  if (RadioButton_Any->isChecked())
    disabled = {Edit_Filename, Edit_FullPath, Button_Choose};
  else if (RadioButton_InFile->isChecked())
    disabled = {Edit_FullPath, Button_Choose};
  else if (RadioButton_FullPath->isChecked())
    disabled = {Edit_Filename};
  else if (RadioButton_UseTessaly->isChecked())
    disabled = {Edit_ModelName, Edit_Filename, Edit_FullPath, Button_Choose};
  for (QWidget* control : disabled) control->setEnabled(false);
  // Another button means another location to search, so the model is looked up again and not just
  // the label redrawn.
  RefreshModelLocation(true);
}

void TImplementationEditorDialog::RefreshModelLocation(bool refreshFrame) {
  // Resizing passes false: the path only has to be shortened to the new width, without searching
  // files or reloading the frame's controls.
  if (refreshFrame) RefreshForModelChange();
  // Read after the refresh, never before it, because the lookup works on this same model file
  // entry.
  const TModelFile* file = ImplData_->ModelFile.get();
  const bool fromLibrary = RadioButton_UseTessaly->isChecked();
  const QString foundIn = fromLibrary || !file ? QString() : qs(file->FoundIn);
  // The label shows at most what the host's 1024-byte path buffer would hold.
  const QString shown = qs(text::cutUtf8(ss(foundIn), 1023));
  // The 4 pixels keep the shortened text clear of the label's edge. The middle is cut so that the
  // start of the path and the file name stay readable; the tool tip carries the full path.
  Label_ModelLocationPath->setText(
      Label_ModelLocationPath->fontMetrics().elidedText(shown, Qt::ElideMiddle, Label_ModelLocationPath->width() - 4));
  Label_ModelLocationPath->setToolTip(foundIn);
  for (QLabel* label : {Label_FoundIn, Label_ModelLocationPath}) label->setEnabled(!fromLibrary);
}

// The lookup, the preview and WriteBack all take the location from here, so they agree. "Any" and
// the library button both give an empty text, which is why the library choice travels as a
// separate flag.
std::string TImplementationEditorDialog::ModelLocationText() const {
  if (RadioButton_InFile->isChecked()) return ss(Edit_Filename->text());
  if (RadioButton_FullPath->isChecked()) return ss(Edit_FullPath->text());
  return {};
}

bool TImplementationEditorDialog::IsSubcircuitLookup() const {
  // X is the SPICE element letter for a subcircuit call, so a frame with that prefix needs a
  // .SUBCKT definition even if it is not a subcircuit frame itself. The caller must have checked
  // that there is a frame.
  return CurrentFrame_->IsSubcircuitModel() || CurrentFrame_->GetSpicePrefix().starts_with('X');
}

void TImplementationEditorDialog::RefreshModelFile() {
  if (!CurrentFrame_ || !CurrentFrame_->RequiresModel() || Edit_ModelName->text().isEmpty()) return;
  ImplData_->SetModelFile(ss(Edit_ModelName->text()), ModelLocationText(), IsSubcircuitLookup(),
                          RadioButton_UseTessaly->isChecked());
}

void TImplementationEditorDialog::RefreshForModelChange() {
  RefreshModelFile();
  // Only a subcircuit frame takes its parameters, template and pins from the model found; for
  // other frames the lookup alone is enough.
  if (!CurrentFrame_ || !CurrentFrame_->IsSubcircuitModel()) return;
  // Stored first because LoadControls writes the controls again from the parameters: without this
  // step, values typed but not yet stored would be lost. EnsureParameters has to come in between
  // so that the controls show its result.
  CurrentFrame_->StoreControls();
  CurrentFrame_->EnsureParameters();
  CurrentFrame_->LoadControls();
  ShowNetlistTemplate();
  FillPinGrid();
}

void TImplementationEditorDialog::Button_ChooseClick() {
  // One buffer carries the request to the host and the answer back: the process overwrites the
  // parameters set here, and the same memory is then parsed for "Result" and "Path".
  std::vector<char> buffer(kChooserBufferSize, '\0');
  rt::SetParameterValue(buffer.data(), buffer.size(), "Dialog", "OxleyBrowser");
  rt::SetParameterValue(buffer.data(), buffer.size(), "Caption", "Choose Model Location");
  rt::SetParameterValue(buffer.data(), buffer.size(), "DocumentKind1", "SIM");
  auto view = rt::GetCurrentView();
  rt::RunProcess("Client:RunCommonDialog", buffer.data(), kChooserBufferSize, view.get());
  // Guarantees a terminating zero for the parser even if the answer fills the buffer to its last
  // byte.
  buffer.back() = '\0';
  rt::TParameterList result;
  result.ParseParameters(buffer.data());
  std::string answer, path;
  // Anything but exactly "True", a cancelled dialog included, leaves the path field and the model
  // as they were.
  if (!result.GetValue("Result", answer) || answer != "True") return;
  // The path is taken whole: a path is never cut.
  const rt::TParameter* pathParameter = result.FindParameter("Path");
  path = pathParameter ? std::string(text::trim(pathParameter->Value)) : std::string();
  Edit_FullPath->setText(qs(path));
  // A chosen path is a change of the full path like a typed one: a subcircuit frame follows
  // the model found there.
  Edit_FullPathChange();
  // The lower page may be showing the model text or the preview, and both depend on the model just
  // chosen.
  ShowCommonInfoPage();
}

// ---- lower page -------------------------------------------------------------------------------

std::string TImplementationEditorDialog::NetlistEditorTemplate() const {
  // The reverse of ShowNetlistTemplate: an editor with the lines "A" and "B" gives the four
  // characters A, backslash, n, B.
  const QStringList lines = Editor_Netlist->toPlainText().split('\n');
  return ss(lines.join(kTemplateLineBreak));
}

void TImplementationEditorDialog::ShowNetlistTemplate() {
  if (!CurrentFrame_) return;
  // Without the flag, setPlainText would come back through Editor_NetlistChange, which would write
  // the text to the frame as if the user had typed it and refill the pin grid.
  TemplateUpdating = true;
  Editor_Netlist->setPlainText(qs(CurrentFrame_->GetNetlistTemplate()).replace(kTemplateLineBreak, "\n"));
  TemplateUpdating = false;
}

void TImplementationEditorDialog::Editor_NetlistChange() {
  if (TemplateUpdating || !CurrentFrame_ || !CurrentFrame_->IsNetlistTemplateEditable()) return;
  CurrentFrame_->SetNetlistTemplate(NetlistEditorTemplate());
  // Asks the frame for its model pins again, now that its template differs, and rebuilds the grid
  // with them.
  ShowPart();
}

void TImplementationEditorDialog::ShowCommonInfoPage() {
  const int page = TabSet_CommonInfo->TabIndex();
  // The page left goes first: two shown at once would make the dialog grow to hold both.
  const std::pair<QWidget*, bool> pages[] = {{Editor_Netlist, page == NetlistTemplatePage},
                                             {Panel_Preview, page == NetlistPreviewPage},
                                             {Editor_Model, page == ModelFilePage}};
  for (const auto& [editor, shown] : pages)
    if (!shown) editor->hide();
  for (const auto& [editor, shown] : pages)
    if (shown) editor->show();
  if (!CurrentFrame_) return;
  switch (page) {
    case NetlistTemplatePage:
      ShowNetlistTemplate();
      break;
    case NetlistPreviewPage:
      Editor_Preview->clear();
      // The preview reads the frame's parameters and port map, not the controls, so typed values
      // and edited cells have to be stored before it runs.
      CurrentFrame_->StoreControls();
      StorePinGrid();
      RunPreview();
      break;
    case ModelFilePage:
      ShowModelFile();
      break;
    default:
      break;
  }
}

void TImplementationEditorDialog::ShowModelFile() {
  if (!CurrentFrame_->RequiresModel()) {
    Editor_Model->setPlainText("[No Model Required]");
    return;
  }
  // The page is filled from the name and location as they stand now, so the lookup is repeated
  // before the lines are read.
  RefreshModelFile();
  const TModelFile* file = ImplData_->ModelFile.get();
  if (!file || !file->Lines) {
    Editor_Model->setPlainText("[Error - Model Not Found]");
    return;
  }
  setLines(*Editor_Model, *file->Lines);
  const int at = Editor_Model->toPlainText().indexOf(".SUBCKT");
  if (at < 0) return;
  QTextCursor caret = Editor_Model->textCursor();
  // The offset found in the plain text serves as the caret position as it is, because a line break
  // counts as one character in both.
  caret.setPosition(at);
  Editor_Model->setTextCursor(caret);
  Editor_Model->setFocus();
}

void TImplementationEditorDialog::RunPreview() {
  std::vector<std::string> errors;
  // Works on the frame's current template and the part on display, so the preview follows edits
  // that have not been saved. The parser keeps a pointer to errors, which is declared first and so
  // outlives it.
  TNetlistTemplateParser_Sch parser(CurrentFrame_->GetNetlistTemplate(), &errors, TPinHook{}, false,
                                    ImplData_->ComponentHandle, CurrentPart_, ImplData_->ImplementationHandle);
  parser.Parse();
  TParameterDataList parameters;
  // Copies are used so that the values added below for the preview do not end up in the frame's
  // own parameters.
  parameters.AddCopies(&CurrentFrame_->Parameters());
  // Name and location come straight from the controls, since the implementation data receives them
  // only in WriteBack.
  parameters.AddValue("Model", ss(Edit_ModelName->text()));
  parameters.AddValue("ModelLocation", ModelLocationText());
  parameters.AddValue("Spice Prefix", CurrentFrame_->GetSpicePrefix());
  parameters.AddValue("Designator", ImplData_->Designator);
  parameters.AddValue("Port Map", CurrentFrame_->PortMap().GetMapText());
  std::vector<std::string> lines;
  parser.Evaluate(lines, &parameters);
  setLines(*Editor_Preview, lines);
  // Tested first because a library component has no nets whatever the parser found; the message
  // about compiling would mislead there.
  if (ImplData_->IsLibraryDocument)
    errors.push_back("[Net names not available in library editor]");
  else if (!parser.FullyConnected)
    errors.push_back("[Net names not available, project/document not compiled]");
  setLines(*Editor_PreviewErrors, errors);
  Editor_PreviewErrors->setVisible(!errors.empty());
  // Shown again after a preview without messages, the splitter would leave the messages no room.
  if (const int height = Panel_Preview->height(); !errors.empty() && Panel_Preview->sizes().value(1) == 0)
    Panel_Preview->setSizes({height - height / 3, height / 3});
}

// ---- pin mapping ------------------------------------------------------------------------------

void TImplementationEditorDialog::ShowPart() {
  if (ImplData_->ComponentHandle != 0) {
    const int parts = ImplData_->PartCount;
    Label_PartID->setText(qs("Part " + std::to_string(CurrentPart_) + "/" + std::to_string(parts)));
    Button_PreviousPart->setEnabled(CurrentPart_ > 1);
    Button_NextPart->setEnabled(CurrentPart_ < parts);
    // The painter and its image are made once, on the first part shown, and reused for later ones.
    // If the painter offers no external form, the "No Part Preview Available" label stays.
    if (!PartImage) {
      SchAPI_CreatePainter(PartPainter);
      if (auto form = PartPainter.query<rt::IExternalForm>()) {
        PartImage = new TExternalFormComponent(Panel_PartImage);
        Panel_PartImage->layout()->addWidget(PartImage);
        Label_NoPartPreview->hide();
        PartImage->SetExternalForm(form.get());
      }
    }
    if (PartPainter) SchAPI_DrawComponentByHandle(PartPainter.get(), ImplData_->ComponentHandle, CurrentPart_);
  } else {
    Label_PartID->setText(qs("Part " + std::to_string(CurrentPart_)));
    Button_PreviousPart->setEnabled(true);
    Button_NextPart->setEnabled(true);
  }
  FillPinGrid();
}

void TImplementationEditorDialog::FillPinGrid() {
  if (!CurrentFrame_) return;
  std::vector<std::string> modelPins;
  CurrentFrame_->GetModelPins(modelPins);
  // The index in this list is the port number, with 0 for no connection. Model pins C, B and E
  // give "1 (C)", "2 (B)" and "3 (E)" at indexes 1 to 3, so a new entry must not be put in front.
  ModelPinChoices = QStringList{kNotConnected};
  for (std::size_t i = 0; i < modelPins.size(); ++i)
    ModelPinChoices << qs(std::to_string(i + 1) + " (" + modelPins[i] + ")");

  // Each setText and setData below would otherwise raise itemChanged, and StorePinGrid would run
  // on rows that are only half filled.
  const QSignalBlocker blocker(TreeList_PinMapping);
  TreeList_PinMapping->clear();
  std::vector<TSchPinList::TPinCaption> pins;
  ImplData_->GetPins().GetPinCaptions(CurrentPart_, pins);
  for (const auto& [caption, pin] : pins) {
    auto* row = new QTreeWidgetItem(TreeList_PinMapping);
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    row->setText(PinDesignatorColumn, qs(pin->PinDesignator));
    row->setText(SchematicPinColumn, qs(caption));
    // A port outside the list shows as not connected: with three model pins the list has four
    // entries, so port 5 falls back, yet the port map keeps the 5 until the user edits the cell.
    const int port = CurrentFrame_->PortMap().GetPortNumber(pin->PinDesignator);
    const QString shown = port >= 0 && port < ModelPinChoices.size() ? ModelPinChoices[port] : kNotConnected;
    row->setText(ModelPinColumn, shown);
    row->setData(ModelPinColumn, kFilledChoiceRole, shown);
  }
}

// Edited rows are written to the port map and the others skipped, so it may run any number of
// times between two fills with the same result. "2 (B)" is stored as port "2", "Not Connected" as
// "NC". Pins of other parts are not in the grid and keep their entries.
void TImplementationEditorDialog::StorePinGrid() {
  if (!CurrentFrame_) return;
  for (int i = 0; i < TreeList_PinMapping->topLevelItemCount(); ++i) {
    const QTreeWidgetItem& row = *TreeList_PinMapping->topLevelItem(i);
    // A choice the user left as it was filled keeps the stored port, also one the model's
    // pins do not offer (a model that cannot be read offers none).
    if (row.text(ModelPinColumn) == row.data(ModelPinColumn, kFilledChoiceRole).toString()) continue;
    // A pin the stored map leaves out gains a pair: the choice shown must be the one written.
    CurrentFrame_->PortMap().SetOrAddPort(ss(row.text(PinDesignatorColumn)),
                                          PortOfModelPinCell(ss(row.text(ModelPinColumn))));
  }
}

void TImplementationEditorDialog::TreeList_PinMappingEdited() {
  // Stored at once, since a later refill of the grid starts from the port map and would drop a
  // choice held only in the cell.
  StorePinGrid();
  ShowCommonInfoPage();
}

void TImplementationEditorDialog::MovePart(int step) {
  // Must precede the change of part, because ShowPart clears the rows and lists the pins of
  // another part.
  StorePinGrid();
  // Stepping on from part 2 of 2 stays at 2, and back from part 1 stays at 1. The inner max covers
  // a part count of 0, since std::clamp needs its upper bound not to lie below the lower one.
  CurrentPart_ = std::clamp(CurrentPart_ + step, 1, std::max(1, static_cast<int>(ImplData_->PartCount)));
  ShowPart();
}

// ---- closing ----------------------------------------------------------------------------------

void TImplementationEditorDialog::Button_OKClick() {
  // Puts the last grid edits into the port map before the checks and WriteBack; when the checks
  // fail the dialog simply stays open.
  StorePinGrid();
  if (FormCloseQuery(rt::mrOk)) done(rt::mrOk);
}

bool TImplementationEditorDialog::FormCloseQuery(int modalResult) {
  // Cancelling needs no checks, and without a frame there is nothing to check.
  if (modalResult != rt::mrOk || !CurrentFrame_) return true;
  std::vector<std::string> modelPins, partPins;
  CurrentFrame_->GetModelPins(modelPins);
  ImplData_->GetPins().GetPinDesignators(CurrentPart_, partPins);
  // Only the part on display is counted. A part with 2 pins is refused for a model with 3, while a
  // part without any pins passes.
  if (!partPins.empty() && partPins.size() < modelPins.size()) {
    rt::ShowError("The part contains less pins than this type of model requires. Press OK to continue.");
    return false;
  }
  // Validation comes before the questions below, so the user is not asked to confirm values that
  // are then rejected.
  if (!CurrentFrame_->ValidateControls()) return false;
  if (EditorKindUnchanged())
    return !CurrentFrame_->ParametersModified() ||
           rt::ConfirmOkCancel("Some parameters may be removed/modified. Press OK to confirm changes");
  return rt::ConfirmOkCancel(
      "You have changed editor kind or subkind. Some parameters may be removed/modified.\rPress OK to confirm "
      "changes.");
}

// Needs a frame, which RunImplementationEditor checks. Nothing is saved until the last line; up to
// there the values are only collected in the implementation data.
void TImplementationEditorDialog::WriteBack() {
  TImplementationData& data = *ImplData_;
  data.SetKind(SelectedKind());
  data.SetSubKind(SelectedSubKind());
  data.SetDescription(ss(Edit_Description->text()));
  data.SetModelName(ss(Edit_ModelName->text()));
  data.SetModelLocation(ModelLocationText());
  data.SetSpicePrefix(CurrentFrame_->GetSpicePrefix());
  data.SetNetlist(CurrentFrame_->GetNetlistTemplate());
  data.SetPortMap(CurrentFrame_->PortMap().GetMapText());
  data.SetUseLibraryModel(RadioButton_UseTessaly->isChecked());
  // Brings the typed values into the frame's parameters before their address is handed over. The
  // data gets a pointer, so the frame must stay alive until Save has run.
  CurrentFrame_->StoreControls();
  data.SetParametersToWrite(&CurrentFrame_->Parameters());
  data.Save();
}

// The docked frame fills the holder: it lays its controls out again at every new size.
bool TImplementationEditorDialog::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed: the base class result is returned, so the frame still handles its
  // own resize.
  if (watched == CurrentFrame_ && event->type() == QEvent::Resize) CurrentFrame_->LayoutControls();
  return TServerDialog::eventFilter(watched, event);
}

void TImplementationEditorDialog::resizeEvent(QResizeEvent* event) {
  TServerDialog::resizeEvent(event);
  if (CurrentFrame_) CurrentFrame_->LayoutControls();
  // Shortens the path again for the label's new width, with no new model lookup.
  RefreshModelLocation(false);
}

// The list is laid out only now: the component's sub-kind is brought into sight at its size.
void TImplementationEditorDialog::showEvent(QShowEvent* event) {
  TServerDialog::showEvent(event);
  // Without a current item, as for a kind that has no sub-kinds, there is nothing to scroll to.
  if (QListWidgetItem* shown = ListBox_SubKinds->currentItem()) ListBox_SubKinds->scrollToItem(shown);
}

// ---- entry ------------------------------------------------------------------------------------

bool RunImplementationEditor(TSchHandle implementationHandle, TSchHandle componentHandle, bool /*flag*/) {
  TImplementationEditorDialog dialog(static_cast<QWidget*>(rt::GetHostMainWindow()), implementationHandle,
                                     componentHandle);
  dialog.LoadDialog();
  // Leaving by Cancel skips WriteBack, so the edits held by the frame and the controls are dropped
  // with the dialog.
  if (dialog.ShowModal() != rt::mrOk) return false;
  // WriteBack uses the frame without testing it, so it is skipped when the kind has none; the
  // function still returns true, as OK was pressed.
  if (dialog.CurrentFrame()) dialog.WriteBack();
  return true;
}

}  // namespace drevan
