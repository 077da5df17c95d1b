#pragma once
// The "Document Options" dialog: colours and display flags for the active chart, for every
// chart of the document, or for the defaults new charts start from.

#include <array>
#include <cstdint>

#include "framework/Rt_forms.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace korvel {

class TColorPanel;
class TSimDataWindow;
class TWaveChart;

class TOptionsDialog : public rt::TServerDialog {
 public:
  explicit TOptionsDialog(TSimDataWindow* window);

  // Fills the controls from the active chart, or from the document defaults without one.
  void Fill();
  void ApplyToChart(TWaveChart& chart) const;
  // Plots per page chosen: -1 for "All", 1 to 4 for those items, 0 for any other text.
  std::int32_t PlotsPerPageChoice() const;

  QComboBox* ActionScopeComboBox;
  TColorPanel* BackgroundColorPanel;
  TColorPanel* ForegroundColorPanel;
  TColorPanel* GridColorPanel;
  QPushButton* SwapButton;
  QCheckBox* BoldWavesCheckBox;
  QCheckBox* ShowDataPointsCheckBox;
  QCheckBox* ShowWaveSymbolsCheckBox;
  QCheckBox* ChartTitleCB;
  QCheckBox* PlotTitleCB;
  QCheckBox* AxisLabelCB;
  QComboBox* NumChartsCombo;
  QPushButton* OKButton;
  QPushButton* CancelButton;

 private:
  void OKButtonClick();
  void SwapButtonClick();
  void SaveAsDefaults() const;
  // The six display flags' boxes, in the order of ChartFlags.
  std::array<QCheckBox*, 6> FlagBoxes() const;
  void ShowPlotsPerPage(std::int32_t count);

  TSimDataWindow* Window;
};

// Shows the dialog for the window; it applies its result itself. Always false.
bool ShowDocumentOptions(TSimDataWindow* window);

}  // namespace korvel
