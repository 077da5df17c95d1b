/*
 * Shows a chart's source waves by name and passes each action on to the data window, which does
 * the real work. Setup supplies the chart and the window and must run before the buttons can do
 * anything, since the handlers return or skip their work while those pointers are null. Items
 * carry just their text, so a wave is found again through its name. After a wave is created or
 * recalled the list is rebuilt, while a deletion takes out the affected rows alone.
 */
#include "SourceData.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "Editor1.h"
#include "Editor1Exchange.h"
#include "platform/BoundaryGuard.h"

namespace korvel {

using halvane::platform::guarded;

namespace {

// The list sorts its names without regard to case, as the side panel does.
class TNameItem : public QListWidgetItem {
 public:
  using QListWidgetItem::QListWidgetItem;
  // The list widget sorts through this operator. With it "v(b)" lands between "V(A)" and "V(C)"; a
  // case-sensitive comparison would put it after both.
  bool operator<(const QListWidgetItem& other) const override {
    return text().compare(other.text(), Qt::CaseInsensitive) < 0;
  }
};

}  // namespace

TSourceDataDialog::TSourceDataDialog(QWidget* owner) : TServerDialog(owner) {
  setObjectName("SourceDataDialog");
  setWindowTitle(" Source Data");
  auto* group = new QGroupBox(" Waveforms ", this);
  group->setObjectName("WaveGp");
  WaveListBox = new QListWidget(group);
  WaveListBox->setObjectName("WaveListBox");
  WaveListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  WaveListBox->setSortingEnabled(true);
  WaveListBox->setStyleSheet("QListWidget { background: rgb(240, 240, 240); }");
  connect(WaveListBox, &QListWidget::itemSelectionChanged, this, [this] { guarded([this] { ListBoxClick(); }); });

  const auto button = [&](const char* caption, const char* name, void (TSourceDataDialog::*handler)()) {
    auto* b = new QPushButton(caption, group);
    b->setObjectName(name);
    // With auto-default on, a focused button would take over the Enter key from the OK button.
    b->setAutoDefault(false);
    if (handler) connect(b, &QPushButton::clicked, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    return b;
  };
  CreateButton = button("&Create...", "CreateButton", &TSourceDataDialog::CreateButtonClick);
  EditButton = button("&Edit...", "EditButton", &TSourceDataDialog::EditButtonClick);
  DeleteButton = button("&Delete", "DeleteButton", &TSourceDataDialog::DeleteButtonClick);
  StoreButton = button("&Store...", "StoreButton", &TSourceDataDialog::StoreButtonClick);
  RecallButton = button("&Recall...", "RecallButton", &TSourceDataDialog::RecallButtonClick);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {CreateButton, EditButton, DeleteButton, StoreButton, RecallButton}) buttons->addWidget(b);
  buttons->addStretch();
  auto* inside = new QHBoxLayout(group);
  inside->addWidget(WaveListBox);
  inside->addLayout(buttons);

  DoneButton = new QPushButton("OK", this);
  DoneButton->setObjectName("DoneButton");
  DoneButton->setDefault(true);
  connect(DoneButton, &QPushButton::clicked, this, &QDialog::accept);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(DoneButton);
  auto* form = new QVBoxLayout(this);
  form->addWidget(group);
  form->addLayout(bottom);
  // Nothing is listed yet, so this starts Edit, Delete and Store disabled.
  UpdateButtons();
}

// Both pointers are kept without ownership, so chart and window must outlive the dialog's use of
// them.
void TSourceDataDialog::Setup(TWaveChart* chart, TSimDataWindow* window) {
  Chart = chart;
  Window = window;
  FillList();
}

// Rebuilds from the chart, or leaves the list empty without one. Clearing deletes the old items,
// so item pointers taken earlier are no longer valid and the selection is gone.
void TSourceDataDialog::FillList() {
  WaveListBox->clear();
  if (Chart)
    for (const auto& wave : Chart->Waves) WaveListBox->addItem(new TNameItem(QString::fromStdString(wave->Name)));
}

void TSourceDataDialog::UpdateButtons() {
  // With no selection all three are off, with one item all three are on, and with two or more just
  // Delete is on.
  const auto selected = WaveListBox->selectedItems().size();
  DeleteButton->setEnabled(selected > 0);
  EditButton->setEnabled(selected == 1);
  StoreButton->setEnabled(selected == 1);
}

void TSourceDataDialog::ListBoxClick() { UpdateButtons(); }

void TSourceDataDialog::CreateButtonClick() {
  if (Window && Window->NewSourceWave()) FillList();
  // A refill drops the selection, so the buttons are brought in line with it.
  UpdateButtons();
}

void TSourceDataDialog::EditButtonClick() {
  const QListWidgetItem* item = WaveListBox->currentItem();
  if (!item || !Window || !Chart) return;
  Window->EditSourceWave(Chart->FindWave(item->text().toStdString()));
}

void TSourceDataDialog::StoreButtonClick() {
  const QListWidgetItem* item = WaveListBox->currentItem();
  if (!item || !Window || !Chart) return;
  // The lookup can come back null, in which case nothing is stored.
  if (const TSourceWave* wave = Chart->FindWave(item->text().toStdString())) StoreWaveToChosenFile(*Window, *wave);
}

void TSourceDataDialog::RecallButtonClick() {
  if (Window && RecallWaveFromChosenFile(*Window)) FillList();
}

void TSourceDataDialog::DeleteButtonClick() {
  if (!Window) return;
  // In the list's order, top first, whatever the order they were selected in.
  std::vector<QListWidgetItem*> selected;
  // Names and items are gathered before the deletion is asked for, as the loop relies on row
  // numbers that shift once items go.
  std::vector<std::string> names;
  for (int i = 0; i < WaveListBox->count(); ++i)
    if (QListWidgetItem* item = WaveListBox->item(i); item->isSelected()) {
      selected.push_back(item);
      names.push_back(item->text().toStdString());
    }
  // If the window reports that nothing was deleted, rows and selection stay as they were.
  if (!Window->DeleteSourceWaves(names)) return;
  // Deleting an item also takes it out of its list widget. Working with pointers avoids the
  // renumbering of rows that follows.
  for (QListWidgetItem* item : selected) delete item;
  UpdateButtons();
}

}  // namespace korvel
