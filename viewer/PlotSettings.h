#pragma once
// The "Plot Options" dialog: title, grid lines and grid line style of one plot, filled and
// read by the command that opens it.

#include "framework/Rt_forms.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace korvel {

class TPlotSettingsDialog : public rt::TServerDialog {
 public:
  explicit TPlotSettingsDialog(QWidget* owner = nullptr);

  QLineEdit* TitleTE;
  QCheckBox* XGridCheck;
  QCheckBox* YGridCheck;
  QCheckBox* MinorGridCheck;
  QComboBox* LineStyleCombo;  // item 0 "Solid", 1 "Dotted"
  QPushButton* OKButton;
  QPushButton* CancelButton;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace korvel
