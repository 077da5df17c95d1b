/*
 * Shows and applies the display settings of a chart, of a whole document or of the defaults for
 * new charts. ShowDocumentOptions builds the dialog, fills it from the active chart or else from
 * DocumentDefaults, and runs it. OK reads the scope box and writes the controls to the targets it
 * names. The six flags travel as parallel arrays, boxes on one side and pointers to the settings
 * on the other, so the same index must mean the same flag in FlagBoxes, ChartFlags and
 * DefaultFlags.
 */
#include "Options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "DialogControls.h"
#include "viewer/Editor1.h"

namespace korvel {
namespace {

// Serves both as the item's caption and as the text looked for when the choice is read back, so
// the two cannot drift apart.
constexpr const char* kAllPlots = "All";

// The six display flags of a chart and of the document defaults, in the dialog's order.
auto ChartFlags(TWaveChart& chart) {
  // Pointers rather than values, so that one array serves Fill for reading and ApplyToChart for
  // writing. They are good only while the chart lives.
  return std::array{&chart.BoldWaves, &chart.ShowDataPoints, &chart.ShowWaveSymbols,
                    &chart.ShowTitle, &chart.ShowPlotTitles, &chart.ShowAxisLabels};
}
// Must list the flags in the order of ChartFlags even though some members are named differently,
// such as ShowChartTitle for ShowTitle.
auto DefaultFlags() {
  TDocumentDefaults& d = DocumentDefaults;
  return std::array{&d.BoldWaves,      &d.ShowDataPoints, &d.ShowWaveSymbols,
                    &d.ShowChartTitle, &d.ShowPlotTitle,  &d.ShowAxisLabels};
}

}  // namespace

TOptionsDialog::TOptionsDialog(TSimDataWindow* window) : rt::TServerDialog(window), Window(window) {
  setWindowTitle("Document Options");
  RemoveBorderIcons(this);
  auto* layout = new QVBoxLayout(this);
  ActionScopeComboBox = new QComboBox(this);
  ActionScopeComboBox->setObjectName("ActionScopeComboBox");
  ActionScopeComboBox->addItems({"Apply to Active Chart Only", "Apply to Entire Document", "Save as Defaults"});
  layout->addWidget(ActionScopeComboBox);

  auto* colours = new QGroupBox("Colours", this);
  colours->setObjectName("ColoursGp");
  auto* colourForm = new QFormLayout(colours);
  auto addPanel = [&](const char* caption, const char* name) {
    auto* panel = new TColorPanel(colours);
    panel->setObjectName(name);
    colourForm->addRow(caption, panel);
    return panel;
  };
  BackgroundColorPanel = addPanel("Background", "BackgroundColorPanel");
  ForegroundColorPanel = addPanel("Foreground", "ForegroundColorPanel");
  GridColorPanel = addPanel("Grid", "GridColorPanel");
  SwapButton = new QPushButton("&Swap Foreground/Background", colours);
  SwapButton->setObjectName("SwapButton");
  // Push buttons in a Qt dialog are auto-default unless told otherwise, and Enter could then swap
  // the colours.
  SwapButton->setAutoDefault(false);
  colourForm->addRow(SwapButton);
  layout->addWidget(colours);

  auto* view = new QGroupBox("View", this);
  view->setObjectName("ViewGp");
  auto* viewForm = new QFormLayout(view);
  auto addBox = [&](const char* caption, const char* name) {
    auto* box = new QCheckBox(caption, view);
    box->setObjectName(name);
    viewForm->addRow(box);
    return box;
  };
  BoldWavesCheckBox = addBox("Bold Waveforms", "BoldWavesCheckBox");
  ShowDataPointsCheckBox = addBox("Show Data Points", "ShowDataPointsCheckBox");
  ShowWaveSymbolsCheckBox = addBox("Show Designation Symbols", "ShowWaveSymbolsCheckBox");
  ChartTitleCB = addBox("Show Chart Title", "ChartTitleCB");
  PlotTitleCB = addBox("Show Plot Title", "PlotTitleCB");
  AxisLabelCB = addBox("Show Axis Labels", "AxisLabelCB");
  NumChartsCombo = new QComboBox(view);
  NumChartsCombo->setObjectName("NumChartsCombo");
  NumChartsCombo->setEditable(true);
  // A number typed and entered is read as typed, not added to the list as a sixth item.
  NumChartsCombo->setInsertPolicy(QComboBox::NoInsert);
  NumChartsCombo->addItems({"1", "2", "3", "4", kAllPlots});
  viewForm->addRow("Number of Plots Visible", NumChartsCombo);
  layout->addWidget(view);

  AddOkCancelRow(this, layout, OKButton, CancelButton);
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
  connect(SwapButton, &QPushButton::clicked, this, [this] { SwapButtonClick(); });
}

std::array<QCheckBox*, 6> TOptionsDialog::FlagBoxes() const {
  return {BoldWavesCheckBox, ShowDataPointsCheckBox, ShowWaveSymbolsCheckBox, ChartTitleCB, PlotTitleCB, AxisLabelCB};
}

// Counts 1 to 4 are the items 0 to 3, so 3 selects index 2; anything outside that range, such as
// -1 or 6, shows "All".
void TOptionsDialog::ShowPlotsPerPage(std::int32_t count) {
  NumChartsCombo->setCurrentIndex(count < 1 || count > 4 ? NumChartsCombo->findText(kAllPlots) : count - 1);
}

void TOptionsDialog::Fill() {
  // Each filling starts at the active chart, the first scope.
  ActionScopeComboBox->setCurrentIndex(0);
  const auto boxes = FlagBoxes();
  if (TWaveChart* chart = Window ? Window->ActiveChart : nullptr) {
    const auto flags = ChartFlags(*chart);
    for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->setChecked(*flags[i]);
    ShowPlotsPerPage(chart->VisiblePlotCount());
    ForegroundColorPanel->SetColor(chart->ForegroundColor);
    BackgroundColorPanel->SetColor(chart->BackgroundColor);
    GridColorPanel->SetColor(chart->GridColor);
    // The defaults below are read only when there is no active chart.
    return;
  }
  const auto flags = DefaultFlags();
  for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->setChecked(*flags[i]);
  ShowPlotsPerPage(DocumentDefaults.PlotsVisible);
  ForegroundColorPanel->SetColor(DocumentDefaults.ForegroundColor);
  BackgroundColorPanel->SetColor(DocumentDefaults.BackgroundColor);
  GridColorPanel->SetColor(DocumentDefaults.GridColor);
}

// Goes by the text, because the box is editable and its current index need not match what was
// typed. "3" is found at index 2 and gives 3, "All" gives -1, and "7" is not in the list and gives
// 0.
std::int32_t TOptionsDialog::PlotsPerPageChoice() const {
  const QString text = NumChartsCombo->currentText();
  if (text == kAllPlots) return -1;
  const int item = NumChartsCombo->findText(text);
  return item >= 0 ? item + 1 : 0;
}

// Copies the controls to one chart without redrawing; OKButtonClick invalidates the window once,
// after the last chart.
void TOptionsDialog::ApplyToChart(TWaveChart& chart) const {
  const auto boxes = FlagBoxes();
  const auto flags = ChartFlags(chart);
  for (std::size_t i = 0; i < boxes.size(); ++i) *flags[i] = boxes[i]->isChecked();
  chart.SetVisiblePlotCount(PlotsPerPageChoice());
  chart.BackgroundColor = BackgroundColorPanel->Color();
  chart.ForegroundColor = ForegroundColorPanel->Color();
  chart.GridColor = GridColorPanel->Color();
}

// The counterpart of ApplyToChart for DocumentDefaults; existing charts are not touched.
void TOptionsDialog::SaveAsDefaults() const {
  const auto boxes = FlagBoxes();
  const auto flags = DefaultFlags();
  for (std::size_t i = 0; i < boxes.size(); ++i) *flags[i] = boxes[i]->isChecked();
  DocumentDefaults.PlotsVisible = PlotsPerPageChoice();
  DocumentDefaults.BackgroundColor = BackgroundColorPanel->Color();
  DocumentDefaults.ForegroundColor = ForegroundColorPanel->Color();
  DocumentDefaults.GridColor = GridColorPanel->Color();
}

void TOptionsDialog::SwapButtonClick() {
  // Kept aside because the next line overwrites the foreground panel. The swap stays in the dialog
  // until OK.
  const TColor foreground = ForegroundColorPanel->Color();
  ForegroundColorPanel->SetColor(BackgroundColorPanel->Color());
  BackgroundColorPanel->SetColor(foreground);
}

void TOptionsDialog::OKButtonClick() {
  // The scope is recognised by words in the item's caption, so rewording the captions in the
  // constructor means changing these tests as well. Each caption contains just one of the three
  // phrases.
  const QString scope = ActionScopeComboBox->currentText();
  if (Window) {
    if (scope.contains("Active Chart") && Window->ActiveChart) ApplyToChart(*Window->ActiveChart);
    if (scope.contains("Entire Document"))
      for (const auto& chart : Window->Charts) ApplyToChart(*chart);
  }
  if (scope.contains("Defaults")) SaveAsDefaults();
  accept();
  if (!Window) return;
  Window->InvalidateChart();
  Window->Modified = true;
}

bool ShowDocumentOptions(TSimDataWindow* window) {
  if (!window) return false;
  TOptionsDialog dialog(window);
  // The constructor only builds the controls; without this they would show no settings of the
  // chart.
  dialog.Fill();
  dialog.ShowModal();
  return false;
}

}  // namespace korvel
