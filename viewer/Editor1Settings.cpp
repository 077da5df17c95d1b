// The commands that open the settings dialogs: plots, charts, Y axes, wave formats, colours
// and the document options.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include "ChartSettings.h"
#include "Editor1.h"
#include "FormatWave.h"
#include "ModifyWaveColors.h"
#include "Options.h"
#include "Panel1.h"
#include "PlotSettings.h"
#include "PlotWizard.h"
#include "YAxisSettings.h"
#include "framework/DAVClientMessageBox.h"
#include "framework/controls/XPTabs2.h"
#include "platform/BoundaryGuard.h"
#include "platform/Text.h"

namespace korvel {

using halvane::platform::guarded;
namespace {

// The X limits as values: a logarithmic X keeps exponents.
double XLimitValue(const TWaveChart& chart, double stored) {
  return chart.XScaleMode == 1 ? PowerOfBase(chart.GetXScaleLogBase(), stored) : stored;
}

}  // namespace

void TSimDataWindow::AddPlot(const char*) {
  guarded([&] {
    TWaveChart* chart = ActiveChart;
    if (!chart) return rt::ShowError("There is no active chart.");
    if (chart->IsTable) return rt::ShowError("Cannot add a plot to a table.");
    TPlotWizardDialog wizard(this);
    wizard.DataWindow = this;
    if (wizard.ShowModal() != QDialog::Accepted) return;
    const bool hadNoWave = chart->PlottedWaveCount() == 0;
    TWaveCell* plot = chart->AddCell(nullptr, PlotAreaWidth());
    plot->SetTitle(wizard.PlotTitleTE->text().toStdString());
    plot->XGrid = wizard.XGridCheck->isChecked();
    plot->YGrid = wizard.YGridCheck->isChecked();
    plot->MinorGrid = wizard.MinorCheck->isChecked();
    plot->GridStyle = wizard.SolidButton->isChecked() ? 0 : 2;
    chart->ActiveCell = plot;
    wizard.AddCollectedWaves(*chart);
    // A chart's first waves come with an X axis that fits them, as pasted or added ones do;
    // a chart that already shows waves keeps the X axis the user chose for them.
    if (hadNoWave && chart->PlottedWaveCount() > 0) FitWaveforms("");
    UpdateScrollBars();
    VScrollBar->setValue(VScrollBar->maximum());
    // A new plot is a change of the document like any other.
    Modified = true;
    InvalidateChart();
  });
}

void TSimDataWindow::ChartSettings(const char* parameters) {
  guarded([&] {
    TWaveChart* chart = ActiveChart;
    if (!chart) return rt::ShowError("No active chart.");
    TChartSettingsDialog dialog(this);
    dialog.Setup(chart->ChartName, chart->GetTitle(), chart, chart->GetXScaleLogBase(), chart->XDivSize,
                 XLimitValue(*chart, chart->XMax), XLimitValue(*chart, chart->XMin), chart->XScaleMode,
                 chart->GetXUnitStr(), chart->GetXLabel());
    const std::string_view request = parameters ? parameters : "";
    if (request == "Axis") dialog.RequestScaleTab();
    if (request == "Title") dialog.RequestTitleFocus();
    if (dialog.ShowModal() != QDialog::Accepted) return;
    chart->ChartName = dialog.ChartName;
    if (const int tab = TabSet1->TabIndex(); tab >= 0) TabSet1->Tabs().Put(tab, dialog.ChartName);
    chart->SetTitle(dialog.Title);
    if (!chart->IsTable) {
      chart->SetXLabel(dialog.XLabel);
      chart->SetXUnitStr(dialog.XUnits);
      chart->ApplyXScale(dialog.Divisions, dialog.ScaleMode, dialog.XMin, dialog.XMax, dialog.LogBase);
      if (TSimDataPanel* panel = GetPanel()) panel->UpdateFromChart(chart);
      UpdateHScrollRange();
    }
    InvalidateChart();
    Modified = true;
  });
}

void TSimDataWindow::NewChart(const char*) {
  guarded([&] {
    TChartSettingsDialog dialog(this);
    dialog.PrepareNewChart();
    if (dialog.ShowModal() != QDialog::Accepted) return;
    CreateChart(dialog.ChartName, dialog.Title, dialog.XUnits, dialog.XLabel, dialog.Complex, dialog.ScaleMode, false,
                false, true);
  });
}

void TSimDataWindow::PlotSettings(const char*) {
  guarded([&] {
    TWaveChart* chart = ActiveChart;
    if (!chart) return rt::ShowError("No active chart.");
    TWaveCell* plot = chart->ActiveCell;
    if (!plot) return rt::ShowError("There is no active plot/cell.");
    TPlotSettingsDialog dialog(this);
    dialog.TitleTE->setText(QString::fromStdString(plot->GetTitle()));
    dialog.XGridCheck->setChecked(plot->XGrid);
    dialog.YGridCheck->setChecked(plot->YGrid);
    dialog.MinorGridCheck->setChecked(plot->MinorGrid);
    dialog.LineStyleCombo->setCurrentIndex(plot->GridStyle != 0 ? 1 : 0);
    if (dialog.ShowModal() != QDialog::Accepted) return;
    const std::string title = halvane::text::shortText(dialog.TitleTE->text().toStdString());
    const std::uint8_t style = dialog.LineStyleCombo->currentIndex() == 0 ? 0 : 2;
    const bool xGrid = dialog.XGridCheck->isChecked(), yGrid = dialog.YGridCheck->isChecked();
    const bool minorGrid = dialog.MinorGridCheck->isChecked();
    if (title == plot->GetTitle() && xGrid == plot->XGrid && yGrid == plot->YGrid && minorGrid == plot->MinorGrid &&
        style == plot->GridStyle)
      return;
    plot->SetTitle(title);
    plot->XGrid = xGrid;
    plot->YGrid = yGrid;
    plot->MinorGrid = minorGrid;
    plot->GridStyle = style;
    Modified = true;
    // The stacked view shows the change on its next full drawing.
    if (chart->LimitsVisiblePlots())
      RedrawActivePagedPlot();
    else
      InvalidateChart();
  });
}

void TSimDataWindow::YAxisSettings(const char*) {
  guarded([&] {
    TWaveChart* chart = ActiveChart;
    if (!chart) return rt::ShowError("There is no active chart.");
    if (!chart->LimitsVisiblePlots()) return rt::ShowError("Cannot edit Y scale in this view.");
    TWaveCell* plot = chart->ActiveCell;
    if (!plot || !plot->ActiveAxis) return rt::ShowError("There is no plot/cell selected.");
    // A plot not yet drawn in this view takes its first scale now, as its drawing would, so that
    // the dialog shows that scale and the one chosen here is not replaced by it afterwards.
    plot->EnsureScaled();
    TCellAxis* axis = plot->ActiveAxis;
    double minimum = 0, maximum = 0;
    axis->GetRange(minimum, maximum);
    TYAxisSettingsDialog dialog(this);
    dialog.Setup(axis->GetLabel(), axis->GetUnitsLabel(chart->ActiveWave), axis, maximum, minimum);
    if (dialog.ShowModal() != QDialog::Accepted) return;
    RedrawActivePagedPlot();
    Modified = true;
  });
}

void TSimDataWindow::FormatWave(const char*) {
  guarded([&] {
    TWaveChart* chart = ActiveChart;
    if (!chart) return rt::ShowError("There is no active chart.");
    if (!chart->ActiveWave) return rt::ShowError("There is no wave selected.");
    FormatWaveDialog(chart->ActiveWave);
  });
}

void TSimDataWindow::FormatWaveDialog(TPlottedWave* wave) {
  guarded([&] {
    if (!wave) return;
    TFormatWaveDialog dialog(this);
    dialog.Setup(wave->Name, wave->GetYUnitStr(), wave->Color);
    if (dialog.ShowModal() != QDialog::Accepted) return;
    if (dialog.Name == wave->Name && dialog.Units == wave->GetYUnitStr() && dialog.Color == wave->Color) return;
    wave->Name = dialog.Name;
    // Units the user gave stay with the wave when it is evaluated again from its source.
    if (dialog.Units != wave->GetYUnitStr()) wave->ChooseYUnitStr(dialog.Units);
    wave->Color = dialog.Color;
    Modified = true;
    // The readouts name the wave of each cursor and the units of the measurements.
    if (ActiveChart) RefreshPanelReadouts(*ActiveChart);
    InvalidateChart();
  });
}

void TSimDataWindow::ModifyWaveColors(const char*) {
  guarded([&] {
    if (!ActiveChart) return rt::ShowError("There is no active chart.");
    ShowModifyWaveColors(this);
  });
}

void TSimDataWindow::SetupDocumentOptions(const char*) {
  guarded([&] { ShowDocumentOptions(this); });
}

}  // namespace korvel
