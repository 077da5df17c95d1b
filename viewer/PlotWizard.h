#pragma once
// The plot wizard: three steps collect the title, the grid appearance and the expression
// waves of a new plot; the chart is changed only after Finish, by the caller.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/Rt_forms.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace korvel {

class TPlottedWave;
class TSimDataWindow;
class TWaveChart;

// One collected wave and whether it goes onto a new Y axis of the plot.
class TNewPlotWave {
 public:
  TNewPlotWave(std::unique_ptr<TPlottedWave> wave, bool newAxis);
  ~TNewPlotWave();

  std::unique_ptr<TPlottedWave> Wave;  // null once handed over
  bool NewAxis = false;
};

class TPlotWizardDialog : public rt::TServerDialog {
 public:
  explicit TPlotWizardDialog(QWidget* owner = nullptr);
  ~TPlotWizardDialog() override;

  TSimDataWindow* DataWindow = nullptr;
  std::int32_t Step = 0;
  std::vector<std::unique_ptr<TNewPlotWave>> NewWaves;

  // Adds every collected wave, in order, to the chart's active plot and forgets them.
  void AddCollectedWaves(TWaveChart& chart);

  QStackedWidget* Steps;
  QLineEdit* PlotTitleTE;
  QCheckBox* XGridCheck;
  QCheckBox* YGridCheck;
  QCheckBox* MinorCheck;
  QRadioButton* SolidButton;
  QRadioButton* DottedButton;
  QListWidget* WaveformsLB;
  QPushButton* AddWaveButton;
  QPushButton* RemoveButton;
  QPushButton* EditButton;
  QPushButton* BackButton;
  QPushButton* NextButton;
  QPushButton* CancelButton;

  void NextButtonClick();
  void BackButtonClick();
  void AddWaveButtonClick();
  void RemoveButtonClick();
  void EditButtonClick();
  void WaveformsLBClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormActivate();
  void ShowStep();
  void CancelButtonClick();
  bool Activated = false;
};

}  // namespace korvel
