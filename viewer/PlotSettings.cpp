/*
 * Builds a dialog with one framed form, holding a title field, three grid checkboxes and a line
 * style choice, above an OK/Cancel row. The constructor creates the controls without taking values
 * from a plot, so the opener fills the public controls before showing the dialog and reads them
 * after it is accepted.
 */
#include "PlotSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DialogControls.h"

namespace korvel {

TPlotSettingsDialog::TPlotSettingsDialog(QWidget* owner) : rt::TServerDialog(owner) {
  setWindowTitle("Plot Options");
  RemoveBorderIcons(this);
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(" Options ", this);
  auto* form = new QFormLayout(group);
  TitleTE = new QLineEdit(group);
  TitleTE->setObjectName("TitleTE");
  form->addRow("&Title ", TitleTE);
  XGridCheck = new QCheckBox("Show &X Grid Lines", group);
  XGridCheck->setObjectName("XGridCheck");
  YGridCheck = new QCheckBox("Show &Y Grid Lines", group);
  YGridCheck->setObjectName("YGridCheck");
  MinorGridCheck = new QCheckBox("Show &Minor Grid Lines", group);
  MinorGridCheck->setObjectName("MinorGridCheck");
  for (QCheckBox* box : {XGridCheck, YGridCheck, MinorGridCheck}) form->addRow(box);
  LineStyleCombo = new QComboBox(group);
  LineStyleCombo->setObjectName("LineStyleCombo");
  LineStyleCombo->addItems({"Solid", "Dotted"});
  form->addRow("&Line Style", LineStyleCombo);
  layout->addWidget(group);
  // Has to come before the connect below, which uses OKButton; nothing earlier sets that pointer.
  AddOkCancelRow(this, layout, OKButton, CancelButton);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TPlotSettingsDialog::showEvent(QShowEvent* event) {
  // The base class handles the event first, so the focus set here is the last word.
  rt::TServerDialog::showEvent(event);
  TitleTE->setFocus();
}

}  // namespace korvel
