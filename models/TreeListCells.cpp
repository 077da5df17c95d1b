/*
 * Lets grid cells be edited through a combo box filled from a callback, and stores Boolean cells
 * as check states of a tree row.
 */
#include "TreeListCells.h"

#include <QComboBox>
#include <QTreeWidgetItem>

namespace drevan {

TPickListDelegate::TPickListDelegate(QObject* parent, std::function<QStringList()> choices)
    : QStyledItemDelegate(parent), choices_(std::move(choices)) {}

QWidget* TPickListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* editor = new QComboBox(parent);
  editor->setEditable(false);
  editor->addItems(choices_());
  return editor;
}

void TPickListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* combo = static_cast<QComboBox*>(editor);
  // A text missing from the choices gives index -1 and no selection; setModelData then leaves the
  // cell's old value in place.
  combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
}

void TPickListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* combo = static_cast<QComboBox*>(editor);
  if (combo->currentIndex() >= 0) model->setData(index, combo->currentText(), Qt::EditRole);
}

void SetCheckCell(QTreeWidgetItem& row, int column, bool value) {
  // The flag covers the whole row, while the state belongs to the one column.
  row.setFlags(row.flags() | Qt::ItemIsUserCheckable);
  row.setCheckState(column, value ? Qt::Checked : Qt::Unchecked);
}

// A partially checked cell counts as false.
bool CheckCellValue(const QTreeWidgetItem& row, int column) { return row.checkState(column) == Qt::Checked; }

}  // namespace drevan
