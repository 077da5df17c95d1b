#pragma once
// The " Format Wave " dialog: name, colour and units of one plotted wave.

#include <string>

#include "framework/Rt_forms.h"
#include "waveform/WaveUtils.h"

class QLineEdit;
class QPushButton;

namespace korvel {

class TColorPanel;

class TFormatWaveDialog : public rt::TServerDialog {
 public:
  explicit TFormatWaveDialog(QWidget* owner = nullptr);

  void Setup(const std::string& name, const std::string& units, TColor color);

  // Results after OK.
  std::string Name, Units;
  TColor Color = 0;

  QLineEdit* NameTE;
  QLineEdit* UnitsTE;
  TColorPanel* ColorPanel;
  QPushButton* OKButton;
  QPushButton* CancelButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OKButtonClick();
};

}  // namespace korvel
