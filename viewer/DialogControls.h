#pragma once
// Pieces the viewer's settings dialogs share: the colour panel that runs the host's colour
// dialog when clicked, number edits read as engineering text, "Auto" boxes that lock their
// edits, and the conversions between edit texts and the dialogs' strings.

#include <QFrame>
#include <QString>
#include <string>
#include <string_view>

#include "waveform/WaveUtils.h"

class QBoxLayout;
class QCheckBox;
class QDialog;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace korvel {

// A lowered panel filled with a colour; a click runs the host's colour dialog with it and
// shows the colour chosen.
class TColorPanel : public QFrame {
 public:
  explicit TColorPanel(QWidget* parent);

  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  // What a click does: choose a new colour through the host.
  void Click();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TColor FColor = 0;
};

// A dialog without border icons (no system menu, no help button).
void RemoveBorderIcons(QDialog* dialog);
// A button of the dialog, found by scripts under its object name.
QPushButton* AddDialogButton(QDialog* dialog, QBoxLayout* row, const char* name, const QString& caption);
// The row of "OK" (the default) and "Cancel" at the bottom of the layout; Cancel rejects.
void AddOkCancelRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel,
                    const char* okName = "OKButton", const char* cancelName = "CancelButton");

// The text of an edit as the dialogs keep it: at most 255 bytes, cut on a character boundary.
std::string EditText(const QLineEdit* edit);
void SetEditText(QLineEdit* edit, std::string_view text);
// A number shown in an edit: engineering notation with 3 significant digits.
void SetEditNumber(QLineEdit* edit, double value);

// Reads an edit as an engineering number; on failure shows the message, gives the edit the
// focus with its text selected, and returns false.
bool ReadNumberEdit(QLineEdit* edit, const std::string& failureMessage, double& value);

// Keeps an edit disabled while its "Auto" box is checked.
void LockWhileChecked(QCheckBox* autoBox, QWidget* edit);
// A row of a grid under the heading "Auto": the edit's "Auto" box, captioned with what the
// edit holds and locking it while checked, and the edit.
QLineEdit* AddAutoEditRow(QGridLayout* grid, int row, const QString& boxCaption, const char* boxName,
                          const char* editName, QCheckBox*& autoBox);
// The heading "Auto" above the boxes of AddAutoEditRow.
void AddAutoHeading(QGridLayout* grid, int row);

// The number in general format (up to 15 significant digits, scientific below 0.00001 and from
// 1E15) with the user's separator.
std::string GeneralFormat(double value);

}  // namespace korvel
