/*
 * Lets the user edit a free list of model parameters in a grid and derives the pins and the need
 * for a model from the netlist template itself. Rows hold plain pointers to the parameters in
 * FParameters: LoadControls builds the rows, edits stay in the cells, and StoreControls copies
 * them back through the pointers. Adding and deleting change the list and the grid together, so
 * that a row does not outlive its parameter. ValidateControls reads the cells, so it can judge
 * edits before they are stored.
 */
#include "Frame_GeneralImplEditor.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>
#include <cctype>

#include "SimImplementationEditorManager.h"
#include "TreeListCells.h"
#include "framework/DAVClientMessageBox.h"
#include "platform/Text.h"

namespace drevan {
namespace text = halvane::text;

namespace {

// The position of a name is the ParamType value it stands for, so reordering the table would
// change the meaning of stored types.
constexpr std::array<const char*, 4> kTypeNames = {"String", "Boolean", "Integer", "Float"};
constexpr const char* kNewParameterName = "New Parameter ";

QStringList typeNames() {
  QStringList names;
  for (const char* name : kTypeNames) names << name;
  return names;
}

// Ignores case; an empty or unknown name counts as a string.
std::uint8_t typeIndexOf(const std::string& typeName) {
  for (std::size_t i = 0; i < kTypeNames.size(); ++i)
    if (text::equalsNoCase(typeName, kTypeNames[i])) return static_cast<std::uint8_t>(i);
  return ptString;
}

// The cast matters for non-ASCII bytes: isalnum is undefined for negative values.
bool isPinNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string cellText(const QTreeWidgetItem& row, int column) { return row.text(column).toStdString(); }

}  // namespace

// Collects the distinct pin names that follow a % sign. "R1 %1 %2 %1" yields 1 and 2, in the order
// the name list keeps them rather than by appearance.
std::vector<std::string> TemplatePinNames(std::string_view netlistTemplate) {
  // One bracket anywhere changes how all names are read: in "[%1i %2i] %3o" the trailing direction
  // letters are dropped, giving 1, 2 and 3, while without brackets %1i is the pin 1i.
  const bool hasBracket = netlistTemplate.find_first_of("[]") != std::string_view::npos;
  TSortedStringList<bool> names;
  for (std::size_t i = 0; i < netlistTemplate.size(); ++i) {
    if (netlistTemplate[i] != '%') continue;
    // A doubled % is a literal percent sign. Skipping both characters keeps "%%1" from yielding a
    // pin.
    if (i + 1 < netlistTemplate.size() && netlistTemplate[i + 1] == '%') {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < netlistTemplate.size() && isPinNameChar(netlistTemplate[end])) ++end;
    std::string name(netlistTemplate.substr(i + 1, end - i - 1));
    // The loop's own increment then lands on the first character after the name, which may be the
    // next %.
    i = end - 1;
    if (name.empty()) continue;
    if (hasBracket && std::string_view("IOio").find(name.back()) != std::string_view::npos) name.pop_back();
    // Tested for empty again, because a name made of a direction letter alone has just lost it.
    if (!name.empty() && names.IndexOf(name) < 0) names.Add(name, true);
  }
  std::vector<std::string> pins;
  for (int i = 0; i < names.Count(); ++i) pins.push_back(names.Strings(i));
  return pins;
}

TGeneralImplEditorFrame::TGeneralImplEditorFrame(QWidget* owner, std::string editorTag, TImplementationData* implData)
    : TSimImplEditor(owner, std::move(editorTag), implData) {
  // Without implementation data the template and prefix keep their defaults.
  if (ImplData) {
    NetlistTemplate = ImplData->Netlist;
    SpicePrefix = ImplData->SpicePrefix;
  }

  GroupBox_Parameters = new QGroupBox(" Model Parameters ", this);
  auto* frameLayout = new QVBoxLayout(this);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  frameLayout->addWidget(GroupBox_Parameters);

  ParametersTreeList = new QTreeWidget(GroupBox_Parameters);
  ParametersTreeList->setObjectName("ParametersTreeList");
  ParametersTreeList->setRootIsDecorated(false);
  ParametersTreeList->setHeaderLabels({"Name", "RO", "Value", "RO", "Type", "Component Parameter"});
  for (auto [column, width] : {std::pair{NameColumn, 98},
                               {ReadOnlyNameColumn, 40},
                               {ValueColumn, 146},
                               {ReadOnlyValueColumn, 40},
                               {TypeColumn, 78},
                               {ComponentParameterColumn, 112}})
    ParametersTreeList->setColumnWidth(column, width);
  // The read-only flags still live in these hidden cells; the user changes them through the popup
  // menu.
  ParametersTreeList->setColumnHidden(ReadOnlyNameColumn, true);
  ParametersTreeList->setColumnHidden(ReadOnlyValueColumn, true);
  ParametersTreeList->setEditTriggers(QAbstractItemView::AllEditTriggers);
  ParametersTreeList->setItemDelegateForColumn(TypeColumn,
                                               new TPickListDelegate(ParametersTreeList, [] { return typeNames(); }));
  ParametersTreeList->setItemDelegateForColumn(ComponentParameterColumn, new TReadOnlyDelegate(ParametersTreeList));

  AddParameterButton = new QPushButton("Add", GroupBox_Parameters);
  AddParameterButton->setObjectName("AddParameterButton");
  DeleteParameterButton = new QPushButton("Delete", GroupBox_Parameters);
  DeleteParameterButton->setObjectName("DeleteParameterButton");
  for (QPushButton* button : {AddParameterButton, DeleteParameterButton}) button->setFixedSize(60, 24);
  auto* groupLayout = new QVBoxLayout(GroupBox_Parameters);
  groupLayout->addWidget(ParametersTreeList);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(AddParameterButton);
  buttons->addWidget(DeleteParameterButton);
  groupLayout->addLayout(buttons);

  ParametersTreelistPopupMenu = new QMenu(ParametersTreeList);
  ParametersTreelistPopupMenu->setObjectName("ParametersTreelistPopupMenu");
  ReadOnlyNameMenuItem = ParametersTreelistPopupMenu->addAction("Name Read-Only");
  ReadOnlyNameMenuItem->setObjectName("ReadOnlyNameMenuItem");
  ReadOnlyValueMenuItem = ParametersTreelistPopupMenu->addAction("Value Read-Only");
  ReadOnlyValueMenuItem->setObjectName("ReadOnlyValueMenuItem");
  for (QAction* item : {ReadOnlyNameMenuItem, ReadOnlyValueMenuItem}) item->setCheckable(true);
  ParametersTreeList->setContextMenuPolicy(Qt::CustomContextMenu);

  QObject::connect(AddParameterButton, &QPushButton::clicked, this, [this] { AddParameterButtonClick(); });
  QObject::connect(DeleteParameterButton, &QPushButton::clicked, this, [this] { DeleteParameterButtonClick(); });
  // The check marks are set before the menu opens, so they match the current row. The position
  // arrives in viewport coordinates, hence the mapping through the viewport.
  QObject::connect(ParametersTreeList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    ParametersTreelistPopupMenuPopup();
    ParametersTreelistPopupMenu->popup(ParametersTreeList->viewport()->mapToGlobal(at));
  });
  // Triggering toggles the check mark itself; the handlers toggle it once more, so it is
  // taken back first.
  QObject::connect(ReadOnlyNameMenuItem, &QAction::triggered, this, [this] {
    // From unchecked, Qt has already checked the item, this line unchecks it, and the handler
    // checks it and copies the state to the cell. With no current row the handler returns early
    // and the mark stays as it was.
    ReadOnlyNameMenuItem->setChecked(!ReadOnlyNameMenuItem->isChecked());
    ReadOnlyNameMenuItemClick();
  });
  QObject::connect(ReadOnlyValueMenuItem, &QAction::triggered, this, [this] {
    ReadOnlyValueMenuItem->setChecked(!ReadOnlyValueMenuItem->isChecked());
    ReadOnlyValueMenuItemClick();
  });
}

// Returns the pointer AddRow stored in the name cell, or null if the row carries none. The row
// does not own it.
TParameterData* TGeneralImplEditorFrame::ParameterOf(const QTreeWidgetItem& row) {
  return static_cast<TParameterData*>(row.data(NameColumn, Qt::UserRole).value<void*>());
}

void TGeneralImplEditorFrame::AddRow(TParameterData* parameter) {
  auto* row = new QTreeWidgetItem(ParametersTreeList);
  row->setFlags(row->flags() | Qt::ItemIsEditable);
  row->setText(NameColumn, QString::fromStdString(parameter->Name));
  row->setText(ValueColumn, QString::fromStdString(parameter->Value));
  // A type outside the table has no name: the cell stays empty until the user picks one.
  row->setText(TypeColumn, parameter->ParamType < kTypeNames.size() ? kTypeNames[parameter->ParamType] : "");
  // Bit 1 locks the name and bit 2 the value, so a state of 3 sets both cells.
  SetCheckCell(*row, ReadOnlyNameColumn, parameter->ReadOnlyState & 1);
  SetCheckCell(*row, ReadOnlyValueColumn, parameter->ReadOnlyState & 2);
  SetCheckCell(*row, ComponentParameterColumn, parameter->IsComponentParameter);
  row->setData(NameColumn, Qt::UserRole, QVariant::fromValue<void*>(parameter));
}

void TGeneralImplEditorFrame::LoadControls() {
  ParametersTreeList->clear();
  // Parameters without a name stay in the list but get no row.
  for (int i = 0; i < FParameters.Count(); ++i)
    if (!FParameters.Items(i)->Name.empty()) AddRow(FParameters.Items(i));
}

// Writes through the row pointers, so the parameters must still be alive when this runs.
void TGeneralImplEditorFrame::StoreControls() {
  for (int i = 0; i < ParametersTreeList->topLevelItemCount(); ++i) {
    const QTreeWidgetItem& row = *ParametersTreeList->topLevelItem(i);
    TParameterData* parameter = ParameterOf(row);
    if (!parameter) continue;
    parameter->Name = cellText(row, NameColumn);
    parameter->Value = cellText(row, ValueColumn);
    parameter->ParamType = typeIndexOf(cellText(row, TypeColumn));
    // Rebuilt from the two cells alone: value locked and name free gives 2.
    parameter->ReadOnlyState = static_cast<std::uint8_t>((CheckCellValue(row, ReadOnlyNameColumn) ? 1 : 0) +
                                                         (CheckCellValue(row, ReadOnlyValueColumn) ? 2 : 0));
    parameter->IsComponentParameter = CheckCellValue(row, ComponentParameterColumn);
  }
}

// Stops at the first bad row, reports it and returns false; an empty grid passes.
bool TGeneralImplEditorFrame::ValidateControls() {
  TSortedStringList<bool> names;
  for (int i = 0; i < ParametersTreeList->topLevelItemCount(); ++i) {
    const std::string name = cellText(*ParametersTreeList->topLevelItem(i), NameColumn);
    // A parameter without a name could not be told from another, nor shown again.
    if (text::trim(name).empty()) {
      rt::ShowError("The parameter in row " + std::to_string(i + 1) + " has no name. Name it or delete its row.");
      return false;
    }
    // Compares the name untrimmed, as StoreControls will save it, although the blank test above
    // ignores surrounding spaces.
    if (names.IndexOf(name) >= 0) {
      rt::ShowError("Parameter name \"" + name + "\" has been defined more than once.");
      return false;
    }
    names.Add(name, true);
  }
  return true;
}

// Looks for the reference in upper case, so "@Model" and "&model" both count, as does a longer
// name that starts with those letters.
bool TGeneralImplEditorFrame::RequiresModel() {
  const std::string upper = text::asciiUpper(NetlistTemplate);
  return upper.find("@MODEL") != std::string::npos || upper.find("&MODEL") != std::string::npos;
}

void TGeneralImplEditorFrame::GetModelPins(std::vector<std::string>& pins) {
  // Cleared first, so an empty template reports no pins instead of the caller's old ones.
  pins.clear();
  if (!NetlistTemplate.empty()) pins = TemplatePinNames(NetlistTemplate);
}

void TGeneralImplEditorFrame::AddParameterButtonClick() {
  Modified = true;
  // A name already in the list would be refused by it, leaving the new row without a
  // parameter of its own: the count moves on to the next free name.
  std::string name;
  // Counts up before the test: with the counter at 0 and "New Parameter 1" taken, the result is
  // "New Parameter 2".
  do name = kNewParameterName + std::to_string(++NewParameterCount);
  while (FParameters.Find(name));
  auto parameter = std::make_unique<TParameterData>();
  parameter->Name = name;
  // Taken before the move, which leaves the unique_ptr empty; the row needs the address
  // afterwards.
  TParameterData* added = parameter.get();
  FParameters.Add(std::move(parameter));
  AddRow(added);
}

void TGeneralImplEditorFrame::DeleteParameterButtonClick() {
  Modified = true;
  QTreeWidgetItem* row = ParametersTreeList->currentItem();
  if (!row) return;
  const TParameterData* parameter = ParameterOf(*row);
  // Matches by address rather than by name, since the name cell may hold an edit that is not
  // stored yet.
  for (int i = 0; i < FParameters.Count(); ++i)
    if (FParameters.Items(i) == parameter) {
      FParameters.Delete(i);
      break;
    }
  // Deleting the item also takes it out of the tree. Its parameter pointer is not used again after
  // the list entry is deleted.
  delete row;
}

// Copies the hidden cells of the current row to the menu; with no current row the marks keep their
// last state.
void TGeneralImplEditorFrame::ParametersTreelistPopupMenuPopup() {
  const QTreeWidgetItem* row = ParametersTreeList->currentItem();
  if (!row) return;
  ReadOnlyNameMenuItem->setChecked(CheckCellValue(*row, ReadOnlyNameColumn));
  ReadOnlyValueMenuItem->setChecked(CheckCellValue(*row, ReadOnlyValueColumn));
}

// Flips the menu mark first and then copies it to the cell, so the result is right only if the
// mark matched the cell beforehand. The parameter itself changes later, in StoreControls.
void TGeneralImplEditorFrame::ToggleReadOnlyCell(QAction* item, int column) {
  QTreeWidgetItem* row = ParametersTreeList->currentItem();
  if (!row) return;
  item->setChecked(!item->isChecked());
  SetCheckCell(*row, column, item->isChecked());
}

void TGeneralImplEditorFrame::ReadOnlyNameMenuItemClick() {
  ToggleReadOnlyCell(ReadOnlyNameMenuItem, ReadOnlyNameColumn);
}
void TGeneralImplEditorFrame::ReadOnlyValueMenuItemClick() {
  ToggleReadOnlyCell(ReadOnlyValueMenuItem, ReadOnlyValueColumn);
}

}  // namespace drevan
