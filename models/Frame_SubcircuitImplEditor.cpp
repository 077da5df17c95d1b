/*
 * Edits a subcircuit's parameters in a list whose rows follow the model file. EnsureParameters
 * fits the stored parameters to the file's definition, LoadControls shows them, and StoreControls
 * writes the list back. The template and pins are built from the stored parameters and the model
 * file, not from the list.
 */
#include "Frame_SubcircuitImplEditor.h"

#include <QTreeWidget>

#include "TreeListCells.h"
#include "platform/Text.h"

namespace drevan {

TParameterisedSubcircuitImplEditorFrame::TParameterisedSubcircuitImplEditorFrame(QWidget* owner, std::string editorTag,
                                                                                 TImplementationData* implData)
    : TSimImplEditor(owner, std::move(editorTag), implData) {
  ParametersTreeList = new QTreeWidget(this);
  ParametersTreeList->setObjectName("ParametersTreeList");
  ParametersTreeList->setRootIsDecorated(false);
  ParametersTreeList->setHeaderLabels({"Name", "Value", "Component Parameter"});
  ParametersTreeList->setColumnWidth(NameColumn, 95);
  ParametersTreeList->setColumnWidth(ValueColumn, 75);
  ParametersTreeList->setColumnWidth(ComponentParameterColumn, 115);
  ParametersTreeList->setEditTriggers(QAbstractItemView::AllEditTriggers);
  // Editing is enabled for the whole list, so these delegates keep the outer columns read-only and
  // leave Value open. Qt does not take ownership of a column delegate, hence the list is passed to
  // each.
  ParametersTreeList->setItemDelegateForColumn(NameColumn, new TReadOnlyDelegate(ParametersTreeList));
  ParametersTreeList->setItemDelegateForColumn(ComponentParameterColumn, new TReadOnlyDelegate(ParametersTreeList));
}

// Null without implementation data as well as without a file, so callers must test the result.
const TModelFile* TParameterisedSubcircuitImplEditorFrame::ModelFile() const {
  return ImplData ? ImplData->ModelFile.get() : nullptr;
}

// Walks the stored parameters, not the file's, so stored names that the file lacks are left out.
std::vector<TParameterData*> TParameterisedSubcircuitImplEditorFrame::ModelParameters() const {
  std::vector<TParameterData*> named;
  const TModelFile* file = ModelFile();
  if (!file) return named;
  for (int i = 0; i < FParameters.Count(); ++i)
    if (file->HasParam(FParameters.Items(i)->Name)) named.push_back(FParameters.Items(i));
  return named;
}

void TParameterisedSubcircuitImplEditorFrame::LayoutControls() {
  // Leaves margins of 14 at the sides and 20 above and below: a 400 by 300 frame gives a 372 by
  // 260 list.
  ParametersTreeList->setGeometry(14, 20, width() - 28, height() - 40);
}

void TParameterisedSubcircuitImplEditorFrame::EnsureParameters() {
  // Only a definition that was read says which parameters the subcircuit has: a name that is
  // not found (one typed half-way, a file that cannot be read) keeps the stored values.
  const TModelFile* file = ModelFile();
  if (!file || !file->HasDefinition()) return;
  // Each name ends in a carriage return, the last included: R and C give "R\rC\r".
  std::string names;
  for (int i = 0; i < file->ParamCount(); ++i) names += file->GetParamName(i) + "\r";
  PruneParameters(names);
  for (int i = 0; i < file->ParamCount(); ++i) AddDefaultParameter(file->GetParamName(i), "", false);
}

void TParameterisedSubcircuitImplEditorFrame::LoadControls() {
  // Without clearing, a second load would repeat the rows.
  ParametersTreeList->clear();
  for (TParameterData* parameter : ModelParameters()) {
    auto* row = new QTreeWidgetItem(ParametersTreeList);
    // Item flags cover the whole row, not one cell; the column delegates narrow this down to
    // Value.
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    row->setText(NameColumn, QString::fromStdString(parameter->Name));
    row->setText(ValueColumn, QString::fromStdString(parameter->Value));
    SetCheckCell(*row, ComponentParameterColumn, parameter->IsComponentParameter);
  }
}

// The name cell is the key under which each value is stored, so it must still hold the name that
// LoadControls put there.
void TParameterisedSubcircuitImplEditorFrame::StoreControls() {
  for (int i = 0; i < ParametersTreeList->topLevelItemCount(); ++i) {
    const QTreeWidgetItem& row = *ParametersTreeList->topLevelItem(i);
    StoreParameter(row.text(NameColumn).toStdString(), row.text(ValueColumn).toStdString(),
                   CheckCellValue(row, ComponentParameterColumn));
  }
}

std::string TParameterisedSubcircuitImplEditorFrame::GetNetlistTemplate() {
  std::string netlistTemplate = DesignatorAndPins() + " @MODEL";
  std::string named;
  for (const TParameterData* parameter : ModelParameters())
    named += OptionalNamedParameter(parameter->Name, parameter->Name) + " ";
  // Drops the blank left after the last term. The view points into named, which must stay
  // unchanged until the text is copied below.
  const std::string_view trimmed = halvane::text::trim(named);
  if (!trimmed.empty()) netlistTemplate += " #|PARAMS:| " + std::string(trimmed);
  return netlistTemplate;
}

// Pins keep the file's port order, and without a model file the list ends up empty.
void TParameterisedSubcircuitImplEditorFrame::GetModelPins(std::vector<std::string>& pins) {
  pins.clear();
  if (const TModelFile* file = ModelFile())
    for (int i = 0; i < file->PortCount(); ++i) pins.push_back(file->GetPortName(i));
}

}  // namespace drevan
