/*
 * Walks the user through four stacked pages, three that collect input and a closing one, and keeps
 * the expression waves made on the way. Step is the shared state: the Next and Back handlers move
 * it, and ShowStep brings the visible page and the caption in line with it. WaveformsLB and
 * NewWaves run in parallel, row i naming wave i, so every change to one needs the same change to
 * the other. No chart is touched while the dialog runs; the caller hands one to AddCollectedWaves
 * afterwards, and the waves move into it.
 */
#include "PlotWizard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include "DialogControls.h"
#include "viewer/Editor1.h"
#include "waveform/WaveChart.h"

namespace korvel {
namespace {

// Index of the closing page, counted from 0. It has to stay the last index of both kStepCaptions
// and the pages added in the constructor.
constexpr std::int32_t kFinishStep = 3;

// Indexed by Step, so the order must match the order in which the constructor adds its pages.
const char* const kStepCaptions[] = {
    "Plot Wizard - Step 1 of 3 - Plot Title",
    "Plot Wizard - Step 2 of 3 - Plot Appearance",
    "Plot Wizard - Step 3 of 3 - Add Waves To Plot",
    "Plot Wizard - Finish",
};

// A step's panel: its picture beside the question and the controls below it.
QVBoxLayout* NewStepPage(QStackedWidget* steps, const QString& prompt, int pictureSize = 64) {
  // Page and labels start without a parent; the layouts and the stacked widget adopt them, so
  // nothing here needs deleting.
  auto* page = new QWidget;
  auto* row = new QHBoxLayout(page);
  auto* picture = new QLabel;
  picture->setPixmap(page->style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(pictureSize));
  picture->setAlignment(Qt::AlignTop);
  row->addWidget(picture);
  auto* column = new QVBoxLayout;
  auto* question = new QLabel(prompt);
  question->setWordWrap(true);
  column->addWidget(question);
  row->addLayout(column, 1);
  steps->addWidget(page);
  return column;
}

// Returns the control with its own type, so that creating, naming and storing it fit in one
// statement.
template <class Control>
Control* Named(Control* control, const char* name) {
  control->setObjectName(name);
  return control;
}

}  // namespace

TNewPlotWave::TNewPlotWave(std::unique_ptr<TPlottedWave> wave, bool newAxis)
    : Wave(std::move(wave)), NewAxis(newAxis) {}
// Defined here rather than in the header, where TPlottedWave is just a forward declaration:
// unique_ptr needs the complete type to delete the wave.
TNewPlotWave::~TNewPlotWave() = default;

TPlotWizardDialog::TPlotWizardDialog(QWidget* owner) : rt::TServerDialog(owner) {
  RemoveBorderIcons(this);
  setFixedSize(460, 312);
  // The first step's caption from the start: the modal service describes the dialog by its
  // caption before the dialog is shown.
  setWindowTitle(kStepCaptions[0]);
  auto* layout = new QVBoxLayout(this);
  Steps = new QStackedWidget(this);
  layout->addWidget(Steps, 1);

  QVBoxLayout* title = NewStepPage(Steps, "What title should this plot have?");
  PlotTitleTE = Named(new QLineEdit, "PlotTitleTE");
  title->addWidget(PlotTitleTE);
  title->addStretch();

  QVBoxLayout* appearance = NewStepPage(Steps, "How should this plot appear?");
  XGridCheck = Named(new QCheckBox("Show X Grid Lines"), "XGridCheck");
  YGridCheck = Named(new QCheckBox("Show Y Grid Lines"), "YGridCheck");
  MinorCheck = Named(new QCheckBox("Show Minor Grid Lines"), "MinorCheck");
  for (QCheckBox* box : {XGridCheck, YGridCheck, MinorCheck}) {
    box->setChecked(true);
    appearance->addWidget(box);
  }
  // Both radio buttons end up with the same parent page, which makes them exclude each other
  // without a button group.
  SolidButton = Named(new QRadioButton("Use Solid Lines"), "SolidButton");
  DottedButton = Named(new QRadioButton("Use Dotted Lines"), "DottedButton");
  appearance->addWidget(SolidButton);
  appearance->addWidget(DottedButton);
  appearance->addStretch();

  QVBoxLayout* waves = NewStepPage(Steps, "Add waveforms to the new plot.");
  auto* waveRow = new QHBoxLayout;
  WaveformsLB = Named(new QListWidget, "WaveformsLB");
  WaveformsLB->setSelectionMode(QAbstractItemView::SingleSelection);
  waveRow->addWidget(WaveformsLB, 1);
  auto* waveButtons = new QVBoxLayout;
  AddWaveButton = AddDialogButton(this, waveButtons, "AddWaveButton", "Add...");
  RemoveButton = AddDialogButton(this, waveButtons, "RemoveButton", "Remove");
  EditButton = AddDialogButton(this, waveButtons, "EditButton", "Edit...");
  // Both act on the current row, so they stay off until a wave is clicked.
  RemoveButton->setEnabled(false);
  EditButton->setEnabled(false);
  waveButtons->addStretch();
  waveRow->addLayout(waveButtons);
  waves->addLayout(waveRow);

  QVBoxLayout* finish = NewStepPage(Steps, "The Wizard now has enough information to complete the task.", 128);
  finish->addWidget(new QLabel("Click on the finish button to complete the task."));
  finish->addStretch();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  BackButton = AddDialogButton(this, buttons, "BackButton", "< Back");
  NextButton = AddDialogButton(this, buttons, "NextButton", "Next >");
  NextButton->setDefault(true);
  CancelButton = AddDialogButton(this, buttons, "CancelButton", "Cancel");
  layout->addLayout(buttons);

  connect(NextButton, &QPushButton::clicked, this, [this] { NextButtonClick(); });
  connect(BackButton, &QPushButton::clicked, this, [this] { BackButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
  connect(AddWaveButton, &QPushButton::clicked, this, [this] { AddWaveButtonClick(); });
  connect(RemoveButton, &QPushButton::clicked, this, [this] { RemoveButtonClick(); });
  connect(EditButton, &QPushButton::clicked, this, [this] { EditButtonClick(); });
  connect(WaveformsLB, &QListWidget::itemClicked, this, [this] { WaveformsLBClick(); });
}

TPlotWizardDialog::~TPlotWizardDialog() = default;

void TPlotWizardDialog::showEvent(QShowEvent* event) {
  rt::TServerDialog::showEvent(event);
  // Shown again after the expression dialog: the step and the collected waves stay.
  if (!Activated) FormActivate();
  Activated = true;
}

// Start state for the first showing. Checking SolidButton also unchecks DottedButton, and ShowStep
// must follow the reset of Step because it reads it.
void TPlotWizardDialog::FormActivate() {
  Step = 0;
  PlotTitleTE->setFocus();
  SolidButton->setChecked(true);
  NewWaves.clear();
  ShowStep();
  BackButton->setEnabled(false);
}

void TPlotWizardDialog::ShowStep() {
  Steps->setCurrentIndex(Step);
  setWindowTitle(kStepCaptions[Step]);
}

// On the closing page the button accepts the dialog instead of moving on, which keeps Step within
// 0 to 3. Going from step 2 to 3 turns its text into "&Finish".
void TPlotWizardDialog::NextButtonClick() {
  if (Step == kFinishStep) {
    accept();
    return;
  }
  ++Step;
  ShowStep();
  BackButton->setEnabled(true);
  if (Step == kFinishStep) NextButton->setText("&Finish");
}

// Mirror of NextButtonClick: going from 3 to 2 gives the button its "Next" text back, and reaching
// 0 turns Back off.
void TPlotWizardDialog::BackButtonClick() {
  if (Step == 0) return;
  --Step;
  ShowStep();
  if (Step == 0) BackButton->setEnabled(false);
  if (Step == kFinishStep - 1) NextButton->setText("&Next >");
}

void TPlotWizardDialog::CancelButtonClick() {
  // Dropped before the dialog closes, so a later AddCollectedWaves would find nothing to add.
  NewWaves.clear();
  reject();
}

void TPlotWizardDialog::AddWaveButtonClick() {
  if (!DataWindow) return;
  // Starts false so that the new-axis choice is offered; afterwards it holds the user's answer.
  bool newAxis = false;
  // The returned wave is owned from here on. Null means there is none to add, and list and vector
  // stay as they are.
  std::unique_ptr<TPlottedWave> wave(DataWindow->NewExpressionWave(newAxis));
  if (!wave) return;
  // The new row and the new vector element both go to the end, which keeps their indexes equal.
  WaveformsLB->addItem(QString::fromStdString(wave->Name));
  NewWaves.push_back(std::make_unique<TNewPlotWave>(std::move(wave), newAxis));
}

void TPlotWizardDialog::EditButtonClick() {
  const int row = WaveformsLB->currentRow();
  // currentRow() is -1 when no row is current, and the upper check keeps the index inside
  // NewWaves.
  if (!DataWindow || row < 0 || row >= static_cast<int>(NewWaves.size())) return;
  TNewPlotWave& holder = *NewWaves[static_cast<std::size_t>(row)];
  // Going in, the flag would withhold the new-axis choice; the wave goes into a plot, so the
  // choice is offered again and its answer replaces the one made when the wave was added.
  bool newAxis = false;
  TPlottedWave* wave = holder.Wave.get();
  if (!DataWindow->EditExpressionWave(newAxis, wave)) return;
  // Reached after a successful edit, so a failed one leaves the stored axis choice and the row's
  // text alone.
  holder.NewAxis = newAxis;
  WaveformsLB->item(row)->setText(QString::fromStdString(holder.Wave->Name));
}

void TPlotWizardDialog::RemoveButtonClick() {
  const int row = WaveformsLB->currentRow();
  if (row < 0 || row >= static_cast<int>(NewWaves.size())) return;
  NewWaves.erase(NewWaves.begin() + row);
  // takeItem releases the item to the caller, hence the delete. The same row leaves both
  // containers, so with rows 0, 1, 2 and row 1 removed, the old row 2 becomes 1 in each.
  delete WaveformsLB->takeItem(row);
  RemoveButton->setEnabled(false);
  EditButton->setEnabled(false);
}

void TPlotWizardDialog::WaveformsLBClick() {
  RemoveButton->setEnabled(true);
  EditButton->setEnabled(true);
}

// Moves each wave out of its holder, skipping holders already emptied, then clears the vector, so
// a second call adds nothing. The rows of WaveformsLB stay, which means the dialog is not fit for
// more editing afterwards.
void TPlotWizardDialog::AddCollectedWaves(TWaveChart& chart) {
  for (auto& holder : NewWaves)
    if (holder->Wave) chart.AddWave(std::move(holder->Wave), false, holder->NewAxis, false);
  NewWaves.clear();
}

}  // namespace korvel
