/*
 * Builds the chart options dialog, fills it from a chart and turns the edits back into checked
 * values when OK is clicked. Setup is called before the dialog is shown, and PrepareNewChart drops
 * the scale page for a chart that does not exist yet. For the X scale, an enabled edit means a
 * manual value and a disabled one means automatic. OK first asks the chart for an automatic fit in
 * the chosen mode, then lets the enabled edits override it. Results stay in the dialog's members;
 * the chart itself receives just the three automatic flags, and only once everything is valid.
 */
#include "ChartSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "DialogControls.h"
#include "framework/DAVClientMessageBox.h"
#include "waveform/WaveChart.h"

namespace korvel {
namespace {

// The edit is created without a parent; adding the row places it in the form's widget, which then
// owns it. The row's label becomes its buddy, so the "&" letter in the caption moves the focus to
// the edit.
QLineEdit* AddFormEdit(QFormLayout* form, const QString& caption, const char* name) {
  auto* edit = new QLineEdit;
  edit->setObjectName(name);
  form->addRow(caption, edit);
  return edit;
}

// A logarithmic X cannot show a point at X < 0 (nor at X = 0 reached from the left).
bool AnySourceXBelowZero(const TWaveChart& chart) {
  // The test is negated so that an X that is not a number also counts as below zero. The scan
  // stops at the first hit.
  for (const auto& wave : chart.Waves)
    for (std::int32_t i = 0; i < wave->Points.Count(); ++i)
      if (!(wave->GetX(std::as_const(wave->Points)[i]) >= 0)) return true;
  return false;
}

}  // namespace

TChartSettingsDialog::TChartSettingsDialog(QWidget* owner) : rt::TServerDialog(owner) {
  setWindowTitle("Chart Options");
  RemoveBorderIcons(this);
  auto* layout = new QVBoxLayout(this);
  Tabs = new QTabWidget(this);
  Tabs->setObjectName("TabControl");
  layout->addWidget(Tabs);

  GeneralTab = new QWidget;
  auto* general = new QVBoxLayout(GeneralTab);
  auto* chartGroup = new QGroupBox(" Chart ");
  chartGroup->setObjectName("ChartDetailsGp");
  auto* chartForm = new QFormLayout(chartGroup);
  ChartNameTE = AddFormEdit(chartForm, "&Name", "ChartNameTE");
  ChartTitleTE = AddFormEdit(chartForm, "&Title", "ChartTitleTE");
  ComplexCheck = new QCheckBox("&Complex Data");
  ComplexCheck->setObjectName("ComplexCheck");
  chartForm->addRow(ComplexCheck);
  general->addWidget(chartGroup);
  XAxisLabelGp = new QGroupBox(" X Axis ");
  XAxisLabelGp->setObjectName("XAxisLabelGp");
  auto* axisForm = new QFormLayout(XAxisLabelGp);
  XAxisTE = AddFormEdit(axisForm, "&Label", "XAxisTE");
  XAxisUnitsTE = AddFormEdit(axisForm, "&Units", "XAxisUnitsTE");
  general->addWidget(XAxisLabelGp);
  Tabs->addTab(GeneralTab, "General");

  ScaleTab = new QWidget;
  auto* scale = new QVBoxLayout(ScaleTab);
  auto* scaleGroup = new QGroupBox(" X Axis Scale ");
  scaleGroup->setObjectName("XAxisGp");
  auto* scaleGrid = new QGridLayout(scaleGroup);
  AddAutoHeading(scaleGrid, 0);
  MinXTE = AddAutoEditRow(scaleGrid, 1, "&Minimum", "MinimumCheck", "MinXTE", MinimumCheck);
  MaxXTE = AddAutoEditRow(scaleGrid, 2, "Ma&ximum", "MaximumCheck", "MaxXTE", MaximumCheck);
  XDivTE = AddAutoEditRow(scaleGrid, 3, "&Division Size", "DivSizeCheck", "XDivTE", DivSizeCheck);
  MinXTE->setText("0");
  MaxXTE->setText("1");
  XDivTE->setText("10");
  scale->addWidget(scaleGroup);
  auto* gridGroup = new QGroupBox(" Grid Type ");
  gridGroup->setObjectName("GridTypeGp");
  auto* gridLayout = new QGridLayout(gridGroup);
  LinearRadio = new QRadioButton("&Linear");
  LinearRadio->setObjectName("LinearRadio");
  LogRadio = new QRadioButton("Lo&garithmic");
  LogRadio->setObjectName("LogRadio");
  LogBaseLabel = new QLabel("&Base");
  LogBaseCombo = new QComboBox;
  LogBaseCombo->setObjectName("LogBaseCombo");
  LogBaseCombo->addItems({"2", "10"});
  LogBaseLabel->setBuddy(LogBaseCombo);
  gridLayout->addWidget(LinearRadio, 0, 0);
  gridLayout->addWidget(LogRadio, 1, 0);
  gridLayout->addWidget(LogBaseLabel, 1, 1);
  gridLayout->addWidget(LogBaseCombo, 1, 2);
  scale->addWidget(gridGroup);
  Tabs->addTab(ScaleTab, "Scale");
  // Checked before the signals are connected, so LinearRadioClick does not run during
  // construction.
  LinearRadio->setChecked(true);

  AddOkCancelRow(this, layout, OKButton, CancelButton);
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
  // A radio button reacts when it becomes checked, not when clicked again.
  connect(LinearRadio, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) LinearRadioClick();
  });
  connect(LogRadio, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) LogRadioClick();
  });
}

void TChartSettingsDialog::Setup(const std::string& chartName, const std::string& title, TWaveChart* chart,
                                 std::int32_t logBase, double divSize, double xMax, double xMin, std::uint8_t scaleMode,
                                 const std::string& xUnits, const std::string& xLabel) {
  Chart = chart;
  // Kept for a linear scale too: OK reads the base from the combo only when the scale is
  // logarithmic, so otherwise this value is handed back unchanged.
  LogBase = logBase;
  SetEditText(ChartNameTE, chartName);
  SetEditText(ChartTitleTE, title);
  SetEditText(XAxisTE, xLabel);
  SetEditText(XAxisUnitsTE, xUnits);
  SetEditNumber(MinXTE, xMin);
  SetEditNumber(MaxXTE, xMax);
  SetEditNumber(XDivTE, divSize);
  // Disabling both buttons only keeps the user from switching. The code below can still check the
  // one that matches the current mode.
  if (chart && AnySourceXBelowZero(*chart)) {
    LinearRadio->setEnabled(false);
    LogRadio->setEnabled(false);
  }
  // Complexity follows from the data, so the box informs and cannot be edited.
  ComplexCheck->setChecked(chart && chart->HasComplexData());
  ComplexCheck->setEnabled(false);
  if (chart) {
    MinimumCheck->setChecked(chart->AutoXMin);
    MaximumCheck->setChecked(chart->AutoXMax);
    DivSizeCheck->setChecked(chart->AutoXDiv);
  }
  // Must come after the automatic boxes are set. Checking the logarithmic button runs
  // LogRadioClick, which forces an automatic division whatever the chart's flag says.
  if (scaleMode == 1) {
    LogRadio->setChecked(true);
  } else {
    // This button is already checked from construction, so no signal is sent and LinearRadioClick
    // does not run. The base controls are therefore disabled by hand.
    LinearRadio->setChecked(true);
    LogBaseCombo->setEnabled(false);
    LogBaseLabel->setEnabled(false);
  }
  // A table has no axis to scale or label. The hidden label and unit edits keep their text, so OK
  // still returns the values given to Setup.
  if (chart && chart->IsTable) {
    XAxisLabelGp->hide();
    XAxisLabelGp->setEnabled(false);
    ComplexCheck->hide();
    ComplexCheck->setEnabled(false);
    RemoveScaleTab();
  }
  // A base that is not in the list, such as 5, is shown as 10.
  const int item = LogBaseCombo->findText(QString::number(logBase));
  LogBaseCombo->setCurrentIndex(item >= 0 ? item : LogBaseCombo->findText("10"));
}

// Removing the scale page also lets OK finish without a chart. With the page present, ChosenFit
// would fail on the null chart and the dialog would stay open.
void TChartSettingsDialog::PrepareNewChart() {
  setWindowTitle("Create New Chart");
  RemoveScaleTab();
}

void TChartSettingsDialog::RemoveScaleTab() {
  // Removing a tab does not delete its page, so the scale controls can still be used afterwards. A
  // second call finds no index and removes nothing.
  Tabs->removeTab(Tabs->indexOf(ScaleTab));
  ScaleTabRemoved = true;
}

void TChartSettingsDialog::showEvent(QShowEvent* event) {
  rt::TServerDialog::showEvent(event);
  // Later requests override earlier ones: the name edit has the focus by default, then the title
  // if asked for, and the scale page comes to the front last unless it was removed.
  Tabs->setCurrentWidget(GeneralTab);
  ChartNameTE->setFocus();
  if (TitleFocusRequested) ChartTitleTE->setFocus();
  if (ScaleTabRequested && !ScaleTabRemoved) Tabs->setCurrentWidget(ScaleTab);
}

void TChartSettingsDialog::LinearRadioClick() {
  // The division box keeps the check a logarithmic scale gave it, so box and edit agree.
  DivSizeCheck->setEnabled(true);
  XDivTE->setEnabled(false);
  // Clears the dash left by the logarithmic mode, so that the user can uncheck the box and type a
  // size into an empty edit.
  XDivTE->clear();
  LogBaseCombo->setEnabled(false);
  LogBaseLabel->setEnabled(false);
}

void TChartSettingsDialog::LogRadioClick() {
  // A logarithmic scale always has one division per decade.
  DivSizeCheck->setChecked(true);
  DivSizeCheck->setEnabled(false);
  XDivTE->setEnabled(false);
  // The dash is not a number, but ReadScale skips the edit while it is disabled.
  XDivTE->setText("-");
  LogBaseCombo->setEnabled(true);
  LogBaseLabel->setEnabled(true);
}

// Computes the automatic range for the mode chosen in the dialog. ComputeXFit reads mode and base
// from the chart, so both are swapped in for the call and put back right after; the chart is
// unchanged if the user cancels later.
bool TChartSettingsDialog::ChosenFit(double& xMin, double& xMax, std::int32_t& divisions, double& divSize) const {
  if (!Chart) return false;
  const std::uint8_t savedMode = Chart->XScaleMode;
  const std::int32_t savedBase = Chart->XScaleLogBase;
  Chart->XScaleMode = ScaleMode;
  Chart->XScaleLogBase = LogBase;
  const TXFit fit = Chart->ComputeXFit();
  Chart->XScaleMode = savedMode;
  Chart->XScaleLogBase = savedBase;
  // A logarithmic fit comes as exponents, while the edits hold plain X values: with base 10, a fit
  // from 0 to 3 becomes 1 to 1000.
  xMin = ScaleMode == 1 ? PowerOfBase(LogBase, fit.XMin) : fit.XMin;
  xMax = ScaleMode == 1 ? PowerOfBase(LogBase, fit.XMax) : fit.XMax;
  divisions = fit.Divisions;
  divSize = fit.DivSize;
  // A division size of zero means there is no usable fit, and OK then leaves the dialog open.
  return divSize != 0;
}

bool TChartSettingsDialog::ReadScale(double fitMin, double fitMax, std::int32_t fitDivisions, double fitDivSize) {
  // What is wrong is on the "Scale" tab.
  Tabs->setCurrentWidget(ScaleTab);
  // The fit supplies every value that the user left automatic.
  double xMin = fitMin, xMax = fitMax, divSize = fitDivSize;
  if (MinXTE->isEnabled() && !ReadNumberEdit(MinXTE, "A valid minimum value for the X scale is required.", xMin))
    return false;
  if (MaxXTE->isEnabled() && !ReadNumberEdit(MaxXTE, "A valid maximum value for the X scale is required.", xMax))
    return false;
  const char* divisionMessage = "A valid integer value for the number of divisions on the X scale is required.";
  if (XDivTE->isEnabled() && !ReadNumberEdit(XDivTE, divisionMessage, divSize)) return false;
  if (xMin > xMax) {
    rt::ShowError("Minimum X value is greater than the maximum X value.");
    return false;
  }
  if (XDivTE->isEnabled()) {
    // A size of zero or less would give no divisions (or a division by zero).
    if (!(divSize > 0)) {
      rt::ShowError(divisionMessage);
      XDivTE->setFocus();
      XDivTE->selectAll();
      return false;
    }
    // At most 12 divisions are allowed. A range of 100 with size 5 fails, since 12 * 5 is 60, and
    // the message offers 100 / 12, about 8.33.
    if (12 * divSize < xMax - xMin) {
      rt::ShowError("Minimum X Division size for this range is " + GeneralFormat((xMax - xMin) / 12));
      return false;
    }
    // The range is adjusted to a whole number of divisions. From 0 to 10 with size 3 there are 3
    // divisions: a manual maximum stays and the minimum moves to 1, otherwise the minimum stays
    // and the maximum becomes 9.
    Divisions = RoundToInt((xMax - xMin) / divSize);
    if (MaxXTE->isEnabled())
      xMin = xMax - Divisions * divSize;
    else
      xMax = xMin + Divisions * divSize;
  } else {
    // The fit's count suits only the fit's own range, so one manual end is enough to switch to 12
    // divisions.
    Divisions = MinXTE->isEnabled() || MaxXTE->isEnabled() ? 12 : fitDivisions;
  }
  // Reached after all checks, so a rejected entry leaves the earlier range and division count in
  // place.
  XMin = xMin;
  XMax = xMax;
  return true;
}

void TChartSettingsDialog::OKButtonClick() {
  if (ChartNameTE->text().isEmpty()) {
    rt::ShowError("Chart name is blank.");
    Tabs->setCurrentWidget(GeneralTab);
    return;
  }
  ChartName = EditText(ChartNameTE);
  Title = EditText(ChartTitleTE);
  XLabel = EditText(XAxisTE);
  XUnits = EditText(XAxisUnitsTE);
  Complex = ComplexCheck->isChecked();
  // Without the page no scale was chosen, so the scale members and the chart's automatic flags
  // stay as they were.
  if (ScaleTabRemoved) {
    accept();
    return;
  }
  // Mode and base must be stored before ChosenFit, which reads both members.
  ScaleMode = LinearRadio->isChecked() ? 0 : 1;
  if (ScaleMode == 1) LogBase = LogBaseCombo->currentText().toInt();
  double fitMin = 0, fitMax = 0, fitDivSize = 0;
  std::int32_t fitDivisions = 0;
  if (!ChosenFit(fitMin, fitMax, fitDivisions, fitDivSize)) return;
  if (!ReadScale(fitMin, fitMax, fitDivisions, fitDivSize)) return;
  // The chart is known to exist here, because ChosenFit returns false without one.
  Chart->AutoXMin = !MinXTE->isEnabled();
  Chart->AutoXMax = !MaxXTE->isEnabled();
  Chart->AutoXDiv = !XDivTE->isEnabled();
  accept();
}

}  // namespace korvel
