/*
 * Recolours the waves of a window's active chart live, with a way back. ShowModifyWaveColors has
 * each plot save its colours and then runs the dialog, whose buttons change the chart at once and
 * redraw it. OK therefore only marks the window modified, while reject puts the saved colours
 * back, which is why the save must come before the dialog opens.
 */
#include "ModifyWaveColors.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "DialogControls.h"
#include "viewer/Editor1.h"

namespace korvel {

TModifyWaveColorsDialog::TModifyWaveColorsDialog(TSimDataWindow* window) : rt::TServerDialog(window), Window(window) {
  setWindowTitle("Modify Wave Colors");
  RemoveBorderIcons(this);
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox("Wave Colors", this);
  auto* row = new QHBoxLayout(group);
  ReassignButton = AddDialogButton(this, row, "ReassignButton", "&Reassign");
  DarkenButton = AddDialogButton(this, row, "DarkenButton", "&Darken");
  LightenButton = AddDialogButton(this, row, "LightenButton", "&Lighten");
  layout->addWidget(group);
  AddOkCancelRow(this, layout, OKBtn, CancelBtn, "OKBtn", "CancelBtn");
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKButtonClick(); });
  connect(LightenButton, &QPushButton::clicked, this, [this] { LightenButtonClick(); });
  connect(DarkenButton, &QPushButton::clicked, this, [this] { DarkenButtonClick(); });
  connect(ReassignButton, &QPushButton::clicked, this, [this] { ReassignButtonClick(); });
}

template <class Change>
void TModifyWaveColorsDialog::ChangePlots(Change change) {
  // Looked up on every call; without a window or an active chart the buttons do nothing.
  TWaveChart* chart = Window ? Window->ActiveChart : nullptr;
  if (!chart) return;
  for (const auto& plot : chart->Cells) change(*plot);
  Window->InvalidateChart();
}

void TModifyWaveColorsDialog::LightenButtonClick() {
  ChangePlots([](TWaveCell& plot) { plot.LightenWaveColors(); });
}

void TModifyWaveColorsDialog::DarkenButtonClick() {
  ChangePlots([](TWaveCell& plot) { plot.DarkenWaveColors(); });
}

void TModifyWaveColorsDialog::ReassignButtonClick() {
  TWaveChart* chart = Window ? Window->ActiveChart : nullptr;
  if (!chart) return;
  chart->ReassignColors();
  Window->InvalidateChart();
}

void TModifyWaveColorsDialog::OKButtonClick() {
  if (Window) Window->Modified = true;
  accept();
}

void TModifyWaveColorsDialog::reject() {
  // Going through ChangePlots also invalidates the chart, so the restored colours get drawn.
  ChangePlots([](TWaveCell& plot) { plot.RestoreWaveColors(); });
  rt::TServerDialog::reject();
}

bool ShowModifyWaveColors(TSimDataWindow* window) {
  if (!window) return false;
  // reject restores from this copy, so it is taken once per showing and not again between button
  // clicks.
  if (window->ActiveChart)
    for (const auto& plot : window->ActiveChart->Cells) plot->SaveWaveColors();
  TModifyWaveColorsDialog dialog(window);
  dialog.ShowModal();
  return false;
}

}  // namespace korvel
