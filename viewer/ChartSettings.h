#pragma once
// The "Chart Options" dialog: name, title, X axis caption and units and the X scale of a
// chart; reduced to its "General" tab it names a new chart.

#include <cstdint>
#include <string>

#include "framework/Rt_forms.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace korvel {

class TWaveChart;

class TChartSettingsDialog : public rt::TServerDialog {
 public:
  explicit TChartSettingsDialog(QWidget* owner = nullptr);

  // Fills the dialog for an existing chart; the X limits are values, not exponents.
  void Setup(const std::string& chartName, const std::string& title, TWaveChart* chart, std::int32_t logBase,
             double divSize, double xMax, double xMin, std::uint8_t scaleMode, const std::string& xUnits,
             const std::string& xLabel);
  void PrepareNewChart();
  void RequestTitleFocus() { TitleFocusRequested = true; }
  void RequestScaleTab() { ScaleTabRequested = true; }

  // Results after OK.
  std::string ChartName, Title, XLabel, XUnits;
  bool Complex = false;
  std::uint8_t ScaleMode = 0;
  std::int32_t LogBase = 10;
  double XMin = 0, XMax = 0;
  std::int32_t Divisions = 0;

  QTabWidget* Tabs;
  QWidget* GeneralTab;
  QWidget* ScaleTab;
  QGroupBox* XAxisLabelGp;
  QLineEdit* ChartNameTE;
  QLineEdit* ChartTitleTE;
  QCheckBox* ComplexCheck;
  QLineEdit* XAxisTE;
  QLineEdit* XAxisUnitsTE;
  QLineEdit* MinXTE;
  QLineEdit* MaxXTE;
  QLineEdit* XDivTE;
  QCheckBox* MinimumCheck;
  QCheckBox* MaximumCheck;
  QCheckBox* DivSizeCheck;
  QRadioButton* LinearRadio;
  QRadioButton* LogRadio;
  QLabel* LogBaseLabel;
  QComboBox* LogBaseCombo;
  QPushButton* OKButton;
  QPushButton* CancelButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OKButtonClick();
  void LinearRadioClick();
  void LogRadioClick();
  void RemoveScaleTab();
  // The X scale the chart would fit to in the chosen mode and base; false when it has none.
  bool ChosenFit(double& xMin, double& xMax, std::int32_t& divisions, double& divSize) const;
  bool ReadScale(double fitMin, double fitMax, std::int32_t fitDivisions, double fitDivSize);

  TWaveChart* Chart = nullptr;
  bool TitleFocusRequested = false;
  bool ScaleTabRequested = false;
  bool ScaleTabRemoved = false;
};

}  // namespace korvel
