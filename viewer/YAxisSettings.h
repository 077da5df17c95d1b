#pragma once
// The " Y Axis Settings" dialog: label, units and scale of one Y axis, applied to the axis
// on OK.

#include <string>

#include "framework/Rt_forms.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace korvel {

class TCellAxis;

class TYAxisSettingsDialog : public rt::TServerDialog {
 public:
  explicit TYAxisSettingsDialog(QWidget* owner = nullptr);

  void Setup(const std::string& label, const std::string& units, TCellAxis* axis, double yMax, double yMin);

  QLineEdit* LabelTE;
  QLineEdit* UnitsTE;
  QCheckBox* AutoUnitsCheck;
  QLineEdit* MinYTE;
  QLineEdit* MaxYTE;
  QLineEdit* DivYTE;
  QCheckBox* MinCheck;
  QCheckBox* MaximumCheck;
  QCheckBox* DivCheck;
  QPushButton* OKButton;
  QPushButton* CancelButton;

 private:
  void OKButtonClick();

  TCellAxis* Axis = nullptr;
};

}  // namespace korvel
