#pragma once
// The "Modify Wave Colors" dialog: lightens, darkens or reassigns the colours of every wave
// of the active chart's plots, previewed in the window; Cancel gives the old colours back.

#include "framework/Rt_forms.h"

class QPushButton;

namespace korvel {

class TSimDataWindow;
class TWaveChart;

class TModifyWaveColorsDialog : public rt::TServerDialog {
 public:
  explicit TModifyWaveColorsDialog(TSimDataWindow* window);

  QPushButton* ReassignButton;
  QPushButton* DarkenButton;
  QPushButton* LightenButton;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

  // Escape and closing the window cancel too.
  void reject() override;

 private:
  void OKButtonClick();
  void LightenButtonClick();
  void DarkenButtonClick();
  void ReassignButtonClick();
  // Applies a change to every plot of the active chart and shows it.
  template <class Change>
  void ChangePlots(Change change);

  TSimDataWindow* Window;
};

// Saves the colours of the active chart's waves and shows the dialog, which applies its
// changes itself. Always false.
bool ShowModifyWaveColors(TSimDataWindow* window);

}  // namespace korvel
