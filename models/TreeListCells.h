#pragma once
// Cell editors of the model editors' tree-list grids: pick-list columns that offer a fixed
// list in a read-only combo box, read-only columns, and check cells holding "True"/"False".

#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

class QTreeWidgetItem;

namespace drevan {

// A column whose cells are chosen from a list; the list is asked for each time an editor
// opens, so that it may change while the grid is shown.
class TPickListDelegate : public QStyledItemDelegate {
 public:
  TPickListDelegate(QObject* parent, std::function<QStringList()> choices);
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 private:
  std::function<QStringList()> choices_;
};

// A column the user cannot edit.
class TReadOnlyDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

// Check cells: a check box whose state is the cell's Boolean value.
void SetCheckCell(QTreeWidgetItem& row, int column, bool value);
bool CheckCellValue(const QTreeWidgetItem& row, int column);

}  // namespace drevan
