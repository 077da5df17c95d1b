/*
 * Edits the name, units and colour of one wave. Setup loads the controls and belongs before the
 * dialog is shown; OK copies them into the public Name, Units and Color, which the caller reads
 * once the dialog has been accepted. Nothing else in the dialog's code writes those three, so they
 * hold no edit until OK succeeds.
 */
#include "FormatWave.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DialogControls.h"
#include "framework/DAVClientMessageBox.h"

namespace korvel {

TFormatWaveDialog::TFormatWaveDialog(QWidget* owner) : rt::TServerDialog(owner) {
  setWindowTitle(" Format Wave ");
  RemoveBorderIcons(this);
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(" Wave ", this);
  group->setObjectName("NamingGp");
  auto* form = new QFormLayout(group);
  NameTE = new QLineEdit(group);
  NameTE->setObjectName("NameTE");
  ColorPanel = new TColorPanel(group);
  ColorPanel->setObjectName("ColorPanel");
  UnitsTE = new QLineEdit(group);
  UnitsTE->setObjectName("UnitsTE");
  form->addRow("Name", NameTE);
  form->addRow("Color", ColorPanel);
  form->addRow("Units", UnitsTE);
  layout->addWidget(group);
  AddOkCancelRow(this, layout, OKButton, CancelButton);
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
}

void TFormatWaveDialog::Setup(const std::string& name, const std::string& units, TColor color) {
  SetEditText(NameTE, name);
  SetEditText(UnitsTE, units);
  ColorPanel->SetColor(color);
}

void TFormatWaveDialog::showEvent(QShowEvent* event) {
  rt::TServerDialog::showEvent(event);
  NameTE->setFocus();
}

void TFormatWaveDialog::OKButtonClick() {
  // Returning ahead of the copies keeps the dialog open and the three results as they were.
  if (NameTE->text().isEmpty()) {
    rt::ShowError("Wave name cannot be empty.");
    return;
  }
  Name = EditText(NameTE);
  Units = EditText(UnitsTE);
  Color = ColorPanel->Color();
  accept();
}

}  // namespace korvel
