/*
 * Builds a modal form of edits and check boxes, fills it from an axis and writes the accepted
 * entries back. Setup must run before the dialog is shown, since it stores the axis pointer that
 * the OK handler writes through. The pointer is not owned, so the axis has to live until the
 * dialog closes. Nothing reaches the axis before OK, and then the scale goes through a single
 * Configure call that may still adjust it.
 */
#include "YAxisSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DialogControls.h"
#include "waveform/CellAxis.h"

namespace korvel {
TYAxisSettingsDialog::TYAxisSettingsDialog(QWidget* owner) : rt::TServerDialog(owner) {
  setWindowTitle(" Y Axis Settings");
  RemoveBorderIcons(this);
  auto* layout = new QVBoxLayout(this);
  auto* labels = new QGroupBox(" Y Axis ", this);
  labels->setObjectName("LabelGp");
  auto* labelGrid = new QGridLayout(labels);
  LabelTE = new QLineEdit(labels);
  LabelTE->setObjectName("LabelTE");
  auto* labelCaption = new QLabel("&Label", labels);
  labelCaption->setBuddy(LabelTE);
  labelGrid->addWidget(labelCaption, 0, 0);
  labelGrid->addWidget(LabelTE, 0, 1, 1, 2);
  UnitsTE = new QLineEdit(labels);
  UnitsTE->setObjectName("UnitsTE");
  auto* unitsCaption = new QLabel("&Units", labels);
  unitsCaption->setBuddy(UnitsTE);
  AutoUnitsCheck = new QCheckBox("&Auto", labels);
  AutoUnitsCheck->setObjectName("AutoUnitsCheck");
  LockWhileChecked(AutoUnitsCheck, UnitsTE);
  labelGrid->addWidget(unitsCaption, 1, 0);
  labelGrid->addWidget(UnitsTE, 1, 1);
  labelGrid->addWidget(AutoUnitsCheck, 1, 2);
  layout->addWidget(labels);

  auto* scale = new QGroupBox(" Scale ", this);
  scale->setObjectName("ScaleGp");
  auto* scaleGrid = new QGridLayout(scale);
  AddAutoHeading(scaleGrid, 0);
  // Each call returns the row's edit and hands its check box back through the last argument.
  MinYTE = AddAutoEditRow(scaleGrid, 1, "&Minimum", "MinCheck", "MinYTE", MinCheck);
  MaxYTE = AddAutoEditRow(scaleGrid, 2, "Ma&ximum", "MaximumCheck", "MaxYTE", MaximumCheck);
  DivYTE = AddAutoEditRow(scaleGrid, 3, "&Division Size:", "DivCheck", "DivYTE", DivCheck);
  layout->addWidget(scale);
  AddOkCancelRow(this, layout, OKButton, CancelButton);
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
}

void TYAxisSettingsDialog::Setup(const std::string& label, const std::string& units, TCellAxis* axis, double yMax,
                                 double yMin) {
  Axis = axis;
  SetEditNumber(MinYTE, yMin);
  SetEditNumber(MaxYTE, yMax);
  SetEditText(LabelTE, label);
  SetEditText(UnitsTE, units);
  // Without an axis the range and texts are still shown, but OK then has nothing to write to.
  if (!axis) return;
  // The axis's division count turns the given range into a size: -1 to 1 over 8 divisions shows
  // 0.25. A count of 0 shows 0 rather than dividing by it.
  SetEditNumber(DivYTE, axis->Divisions != 0 ? (yMax - yMin) / axis->Divisions : 0);
  MinCheck->setChecked(axis->AutoMin);
  MaximumCheck->setChecked(axis->AutoMax);
  DivCheck->setChecked(axis->AutoDiv);
  AutoUnitsCheck->setChecked(axis->AutoUnits);
}

void TYAxisSettingsDialog::OKButtonClick() {
  double minimum = 0, maximum = 0, divSize = 0;
  // All edits are read before the axis is touched, so a failed read leaves it unchanged and the
  // dialog open. A disabled edit is skipped and its value stays 0.
  if (MinYTE->isEnabled() && !ReadNumberEdit(MinYTE, "A valid minimum value for the Y scale is required.", minimum))
    return;
  if (MaxYTE->isEnabled() && !ReadNumberEdit(MaxYTE, "A valid maximum value for the Y scale is required.", maximum))
    return;
  if (DivYTE->isEnabled() && !ReadNumberEdit(DivYTE, "A valid division size for the Y scale is required.", divSize))
    return;
  if (Axis) {
    Axis->AutoUnits = AutoUnitsCheck->isChecked();
    // With automatic units the stored text is left alone, so it is still there when the automatic
    // is switched off.
    if (!Axis->AutoUnits) Axis->SetUnits(EditText(UnitsTE));
    Axis->SetLabel(EditText(LabelTE));
    Axis->Configure(MinCheck->isChecked(), MaximumCheck->isChecked(), DivCheck->isChecked(), divSize, minimum, maximum);
  }
  accept();
}

}  // namespace korvel
