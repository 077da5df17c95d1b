/*
 * Edits a piecewise linear source whose points are shown as rows of a grid but stored as one text
 * parameter of alternating times and values. Loading splits that text into rows and storing joins
 * the rows again, so the meaning of each word rests on its position alone. Storing makes no checks
 * of its own; validation has to come before it to keep times and values paired. Cells are
 * normalised when the user edits them, through the grid's delegate, and not on loading.
 */
#include "Frame_PiecewiseLinearSourceImplEditor.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <functional>
#include <set>

#include "Rt_Drevan.h"
#include "framework/DAVClientMessageBox.h"

namespace drevan {

namespace {

// Also the key for loading, storing and the netlist reference, so these must all use this one
// constant.
constexpr const char* kPairsName = "Time-Value Pairs";
constexpr int kTimeColumn = 0, kValueColumn = 1;

// Tells the frame about a cell the user has just edited.
class TEditedCellDelegate : public QStyledItemDelegate {
 public:
  TEditedCellDelegate(QObject* parent, std::function<void(int row)> edited)
      : QStyledItemDelegate(parent), edited_(std::move(edited)) {}
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    QStyledItemDelegate::setModelData(editor, model, index);
    // The base class call must come first: it writes the new text into the cell, which the
    // callback then reads back.
    edited_(index.row());
  }

 private:
  std::function<void(int row)> edited_;
};

// A comma separates words, so "1,5" is read as the two words 1 and 5 and cannot serve as a decimal
// number.
bool isPairSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

// The tokens of the pairs text: runs of characters between blanks, tabs and commas.
std::vector<std::string> pairTokens(std::string_view pairs) {
  std::vector<std::string> tokens;
  std::size_t at = 0;
  while (at < pairs.size()) {
    while (at < pairs.size() && isPairSeparator(pairs[at])) ++at;
    const std::size_t start = at;
    while (at < pairs.size() && !isPairSeparator(pairs[at])) ++at;
    // The run is empty only when the text ends in separators, as in "0 0 ", which gives two tokens
    // and not three.
    if (at > start) tokens.emplace_back(pairs.substr(start, at - start));
  }
  return tokens;
}

// The form numbers are stored in: the netlist reads them, so "." whatever the user's separator.
QString normalisedCell(const QString& cell) {
  // An empty cell stays empty instead of becoming a number, so that ValidateControls can still
  // report it.
  if (cell.isEmpty()) return cell;
  return QString::fromStdString(FormatSpiceNumberForStorage(ParseSpiceNumber(cell.toStdString())));
}

}  // namespace

TPiecewiseLinearSourceImplEditorFrame::TPiecewiseLinearSourceImplEditorFrame(QWidget* owner, std::string editorTag,
                                                                             TImplementationData* implData)
    : TStandardImplEditor(owner, std::move(editorTag), implData,
                          {DcAcRows({}, TValueCheck::None) + std::vector{FrameOwnRow(kPairsName, "", true)}}),
      GroupBox_TimeValuePairs(new QGroupBox(" Time / Value Pairs ", this)),
      TreeList_TimeValuePairs(new QTreeWidget(GroupBox_TimeValuePairs)),
      Button_Add(new QPushButton("Add...", GroupBox_TimeValuePairs)),
      Button_Delete(new QPushButton("Delete...", GroupBox_TimeValuePairs)),
      CheckBox_TimeValuePairs(new QCheckBox(this)) {
  GroupBox_TimeValuePairs->setObjectName("GroupBox_TimeValuePairs");
  TreeList_TimeValuePairs->setObjectName("TreeList_TimeValuePairs");
  CheckBox_TimeValuePairs->setObjectName("CheckBox_TimeValuePairs");
  Button_Add->setObjectName("Button_Add");
  Button_Delete->setObjectName("Button_Delete");
  TreeList_TimeValuePairs->setColumnCount(2);
  TreeList_TimeValuePairs->setHeaderLabels({"Time (s)", "Source Value"});
  TreeList_TimeValuePairs->setRootIsDecorated(false);
  // The view does not take ownership of its delegate, so the delegate is made a child of the grid.
  // All rows are top-level, which lets the model's row number serve as the item's index.
  TreeList_TimeValuePairs->setItemDelegate(new TEditedCellDelegate(TreeList_TimeValuePairs, [this](int row) {
    TreeList_TimeValuePairsEdited(TreeList_TimeValuePairs->topLevelItem(row));
  }));
  QObject::connect(Button_Add, &QPushButton::clicked, this, [this] { Button_AddClick(); });
  QObject::connect(Button_Delete, &QPushButton::clicked, this, [this] { Button_DeleteClick(); });
}

void TPiecewiseLinearSourceImplEditorFrame::LayoutControls() {
  FRows.LayoutControls();
  const std::string prefix = GetSpicePrefix();
  // The heading follows the first letter of the SPICE prefix, in either case; an empty prefix
  // counts as a current source.
  const bool voltage = !prefix.empty() && (prefix[0] == 'V' || prefix[0] == 'v');
  TreeList_TimeValuePairs->headerItem()->setText(kValueColumn, voltage ? "Voltage (V)" : "Current (A)");

  QGroupBox* group = GroupBox_TimeValuePairs;
  const int groupTop = FRows.Edit("AC Phase")->y() + 25;
  // The 182 pixels are the left margin 20, the gap 14, the check box 128 and a right margin 20. In
  // a frame 600 wide the group is 418 wide, and the check box runs from 452 to 580.
  group->setGeometry(20, groupTop, width() - 182, height() - groupTop - 20);
  Button_Add->setGeometry(group->width() - 74, 40, 60, 24);
  Button_Delete->setGeometry(Button_Add->x(), Button_Add->y() + 32, 60, 24);
  TreeList_TimeValuePairs->setGeometry(14, 20, group->width() - 96, group->height() - 28);
  CheckBox_TimeValuePairs->setGeometry(group->x() + group->width() + 14, group->y(), 128,
                                       CheckBox_TimeValuePairs->sizeHint().height());
  CheckBox_TimeValuePairs->setText(kComponentParameterCaption);
  FitCaption(*CheckBox_TimeValuePairs, CheckBox_TimeValuePairs->width());
}

void TPiecewiseLinearSourceImplEditorFrame::LoadControls() {
  FRows.LoadControls();
  // Rows are appended below, so loading a second time would double the list without this.
  TreeList_TimeValuePairs->clear();
  bool isComponentParameter = false;
  const std::vector<std::string> tokens = pairTokens(LoadParameter(kPairsName, isComponentParameter));
  CheckBox_TimeValuePairs->setChecked(isComponentParameter);
  // Two tokens make a row: "0 0 1m" gives (0, 0) and (1m, empty), and ValidateControls refuses the
  // second.
  for (std::size_t i = 0; i < tokens.size(); i += 2)
    // An odd count of tokens leaves the last value empty.
    AddPair(QString::fromStdString(tokens[i]),
            i + 1 < tokens.size() ? QString::fromStdString(tokens[i + 1]) : QString());
}

void TPiecewiseLinearSourceImplEditorFrame::StoreControls() {
  FRows.StoreControls();
  std::string pairs;
  for (int i = 0; i < TreeList_TimeValuePairs->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = TreeList_TimeValuePairs->topLevelItem(i);
    // The rows (0, 0) and (1m, 5) become "0 0 1m 5", the form that LoadControls splits again.
    if (i > 0) pairs += ' ';
    pairs += row->text(kTimeColumn).toStdString() + " " + row->text(kValueColumn).toStdString();
  }
  StoreParameter(kPairsName, pairs, CheckBox_TimeValuePairs->isChecked());
}

bool TPiecewiseLinearSourceImplEditorFrame::ValidateControls() {
  // Compared as texts: "1m" and "0.001" are different start times here.
  std::set<QString> times;
  // Stops at the first faulty row, so the user sees one message at a time; the message counts rows
  // from 1.
  for (int i = 0; i < TreeList_TimeValuePairs->topLevelItemCount(); ++i) {
    const QTreeWidgetItem& row = *TreeList_TimeValuePairs->topLevelItem(i);
    // The pairs are stored as one list of words: a missing word would pair every later time
    // with the wrong value.
    if (row.text(kTimeColumn).trimmed().isEmpty() || row.text(kValueColumn).trimmed().isEmpty()) {
      rt::ShowError("Every row of time-value pairs must hold both a time and a value. Row " + std::to_string(i + 1) +
                    " is incomplete.");
      return false;
    }
    const QString time = row.text(kTimeColumn);
    // The insertion reports false when the same text is already in the set, which means a repeated
    // time.
    if (times.insert(time).second) continue;
    rt::ShowError("The list of start times must contain distinct values. You have repeated the value \"" +
                  time.toStdString() + "\".");
    return false;
  }
  return true;
}

std::string TPiecewiseLinearSourceImplEditorFrame::GetNetlistTemplate() {
  // A model location names a file of pairs, which then stands in for the grid's pairs.
  const std::string pairs = "?" + QuoteParameterName("ModelLocation") +
                            "|FILE=" + ParameterReference("ModelLocation", false) + "||" +
                            ParameterReference(kPairsName, false) + "|";
  return WaveformTemplate("PWL", pairs);
}

void TPiecewiseLinearSourceImplEditorFrame::Button_AddClick() {
  // The new row is complete but its time is fixed, so two added rows left unedited are refused as
  // repeating "1".
  AddPair("1", "1");
  // Set here and not in AddPair, because LoadControls also uses AddPair and loading is no change
  // by the user.
  Modified = true;
}

void TPiecewiseLinearSourceImplEditorFrame::AddPair(const QString& time, const QString& value) {
  auto* row = new QTreeWidgetItem(TreeList_TimeValuePairs, QStringList{time, value});
  // Tree items are not editable by default; without this flag no cell editor would open and the
  // delegate would never report an edit.
  row->setFlags(row->flags() | Qt::ItemIsEditable);
}

void TPiecewiseLinearSourceImplEditorFrame::Button_DeleteClick() {
  QTreeWidgetItem* row = TreeList_TimeValuePairs->currentItem();
  if (!row) return;
  // Deleting an item also takes it out of the grid, so no separate removal is needed.
  delete row;
  Modified = true;
}

void TPiecewiseLinearSourceImplEditorFrame::TreeList_TimeValuePairsEdited(QTreeWidgetItem* row) {
  if (!row) return;
  // Both cells are rewritten whichever was edited. Setting the text directly bypasses the
  // delegate, so this does not call itself again.
  for (int column : {kTimeColumn, kValueColumn}) row->setText(column, normalisedCell(row->text(column)));
}

}  // namespace drevan
