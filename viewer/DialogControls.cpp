/*
 * Supplies the pieces from which settings dialogs are put together: buttons, rows with an
 * automatic box, a clickable colour field, and the passage of texts and numbers into and out of
 * edits. Numbers are shown and read as engineering text, and a number that cannot be read is
 * reported to the user here, so a caller just stops on false. The row builders hand the new
 * widgets back to the caller, who fills them and connects what is not connected here.
 */
#include "DialogControls.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>

#include "FileIO.h"
#include "framework/DAVClientMessageBox.h"
#include "framework/DecimalSeparator.h"
#include "platform/Text.h"

namespace korvel {

TColorPanel::TColorPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // A frame paints just its border by itself; without this the Window colour set by SetColor would
  // not show.
  setAutoFillBackground(true);
  setCursor(Qt::PointingHandCursor);
  setMinimumSize(60, 22);
  // FColor is 0 already; the call brings the palette in line with it, so the panel starts out
  // black.
  SetColor(0);
}

// The lowest byte is red: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
void TColorPanel::SetColor(TColor color) {
  FColor = color;
  QPalette palette = this->palette();
  // Colours are kept as 0x00BBGGRR.
  palette.setColor(QPalette::Window, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
  setPalette(palette);
}

void TColorPanel::Click() {
  // The dialog works on a copy, so the panel keeps its colour when ShowColorDialog returns false.
  TColor color = FColor;
  if (ShowColorDialog(color)) SetColor(color);
}

void TColorPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Click();
  event->accept();
}

// Replaces the whole set of window flags. Qt hides a visible window when its flags change, so this
// belongs before the dialog is shown.
void RemoveBorderIcons(QDialog* dialog) {
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

QPushButton* AddDialogButton(QDialog* dialog, QBoxLayout* row, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, dialog);
  button->setObjectName(name);
  // Buttons in a QDialog are auto-default unless told otherwise and would take Enter when focused;
  // this leaves Enter to the button made default explicitly.
  button->setAutoDefault(false);
  row->addWidget(button);
  return button;
}

// Cancel is connected here, but OK is not: the caller connects it, so that it can check the edits
// before accepting.
void AddOkCancelRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel, const char* okName,
                    const char* cancelName) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  ok = AddDialogButton(dialog, row, okName, "OK");
  ok->setDefault(true);
  cancel = AddDialogButton(dialog, row, cancelName, "Cancel");
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  layout->addLayout(row);
}

std::string EditText(const QLineEdit* edit) { return halvane::text::shortText(edit->text().toStdString()); }

void SetEditText(QLineEdit* edit, std::string_view text) { edit->setText(QString::fromStdString(std::string(text))); }

void SetEditNumber(QLineEdit* edit, double value) { SetEditText(edit, halvane::text::trim(FormatEngineering(value))); }

// Parses the full trimmed text, without the 255-byte cut that EditText makes.
bool ReadNumberEdit(QLineEdit* edit, const std::string& failureMessage, double& value) {
  if (TryParseEngineering(halvane::text::trim(edit->text().toStdString()), value)) return true;
  rt::ShowError(failureMessage);
  edit->setFocus();
  edit->selectAll();
  return false;
}

// The signal comes with a change of the box, so the edit does not follow a box that was already
// checked at the time of the call. Connect first, then set the box.
void LockWhileChecked(QCheckBox* autoBox, QWidget* edit) {
  QObject::connect(autoBox, &QCheckBox::toggled, edit, [edit](bool checked) { edit->setEnabled(!checked); });
}

QLineEdit* AddAutoEditRow(QGridLayout* grid, int row, const QString& boxCaption, const char* boxName,
                          const char* editName, QCheckBox*& autoBox) {
  autoBox = new QCheckBox(boxCaption);
  autoBox->setObjectName(boxName);
  auto* edit = new QLineEdit;
  edit->setObjectName(editName);
  grid->addWidget(autoBox, row, 0);
  grid->addWidget(edit, row, 1);
  LockWhileChecked(autoBox, edit);
  return edit;
}

void AddAutoHeading(QGridLayout* grid, int row) { grid->addWidget(new QLabel("Auto"), row, 0); }

std::string GeneralFormat(double value) {
  // The general format the files write, shown with the user's separator.
  std::string text = FormatFileGeneral(value);
  // With a comma as the user's separator, "2.5" becomes "2,5".
  for (char& c : text)
    if (c == '.') c = rt::DecimalSeparator();
  return text;
}

}  // namespace korvel
