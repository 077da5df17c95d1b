// The commands that edit the active chart in place: removals, cut, copy and paste, cursors,
// the FFT chart, fitting, scrolling, zooming and switching charts.

#include <QScrollBar>
#include <algorithm>
#include <string>
#include <vector>

#include "Editor1.h"
#include "Editor1CutBuffer.h"
#include "Editor1Streaming.h"
#include "framework/DAVClientMessageBox.h"
#include "framework/Rt_Param.h"
#include "framework/controls/XPTabs2.h"
#include "platform/EventLoop.h"
#include "platform/Text.h"

namespace korvel {

std::unique_ptr<TCutContainer> CutContainer;

namespace {

constexpr std::int32_t kCursorA = 0;
constexpr std::int32_t kCursorB = 1;

// Shows the error when the thing a command needs is missing.
bool Require(bool present, const char* message) {
  if (!present) rt::ShowError(message);
  return present;
}

// The named parameter, upper-cased; empty when absent.
std::string UpperParameter(const char* parameters, std::string_view name) {
  std::string value;
  rt::GetParameterValue(parameters, name, value);
  return halvane::text::asciiUpper(value);
}

// The FFT chart's name. The source part is cut so that the suffix always fits: a chart named
// like its source would replace the source itself. A full-length source name that already
// ends in the suffix is cut by one more character for the same reason.
std::string FFTChartName(const TWaveChart& source) {
  constexpr std::string_view kSuffix = "_FFT";
  std::string name = halvane::text::cutUtf8(source.ChartName, 255 - kSuffix.size()) + std::string(kSuffix);
  if (name == source.ChartName)
    name = halvane::text::cutUtf8(source.ChartName, 255 - kSuffix.size() - 1) + std::string(kSuffix);
  return name;
}

// A source wave with its data and its generator settings, for the cut/copy buffer.
std::unique_ptr<TSourceWave> CopySourceWave(const TSourceWave& wave) {
  auto copy = std::make_unique<TSourceWave>(wave.Collection, wave.Name, wave.IsXComplex(), wave.IsYComplex());
  copy->Hint = wave.Hint;
  copy->YUnitStr = wave.YUnitStr;
  copy->ComplexFunction = wave.ComplexFunction;
  copy->WaveType = wave.WaveType;
  copy->WaveGenType = wave.WaveGenType;
  copy->Cycles = wave.Cycles;
  copy->Samples = wave.Samples;
  copy->GenParams = wave.GenParams;
  copy->MergeDeviation = wave.MergeDeviation;
  copy->CopyRowsFrom(wave);
  return copy;
}

// Copies of the chart's source waves that the waves' expressions name, each name once.
std::vector<std::unique_ptr<TSourceWave>> CopyReferencedWaves(const TWaveChart& chart,
                                                              const std::vector<TPlottedWave*>& waves) {
  std::vector<std::unique_ptr<TPlottedWave>> referenced;
  for (const TPlottedWave* wave : waves) wave->AddReferencedWaves(chart.Waves, referenced);
  std::vector<std::unique_ptr<TSourceWave>> copies;
  for (const auto& shown : referenced) copies.push_back(CopySourceWave(*shown->Source));
  return copies;
}

// Starts a new buffer for the chart; the old one goes first.
TCutContainer& NewCutContainer(const TWaveChart& chart) {
  CutContainer.reset();
  CutContainer = std::make_unique<TCutContainer>();
  CutContainer->SourceChart = &chart;
  return *CutContainer;
}

// Moves the buffer's source-wave copies into the chart, last first. Into another chart every
// copy comes along, renamed _1, _2, ... while the chart has a wave of its name, and the
// pasted waves follow the new names; into its own chart only the names the chart lost.
void PasteSourceWaves(TCutContainer& container, TWaveChart& chart, const std::vector<TPlottedWave*>& pasted) {
  const bool sameChart = container.SourceChart == &chart;
  for (auto copy = container.Waves.rbegin(); copy != container.Waves.rend(); ++copy) {
    TSourceWave& wave = **copy;
    if (!sameChart) {
      const std::string oldName = wave.Name;
      for (std::int32_t n = 1; chart.FindWave(wave.Name); ++n) wave.SetNameSuffix(n);
      if (wave.Name != oldName) {
        std::vector<std::string> known;
        for (const auto& w : chart.Waves) known.push_back(w->Name);
        for (const auto& w : container.Waves)
          if (w) known.push_back(w->Name);
        for (TPlottedWave* plotted : pasted) plotted->RenameSource(oldName, wave.Name, known);
      }
    }
    if (!chart.FindWave(wave.Name)) {
      wave.Collection = &chart;
      chart.Waves.push_back(std::move(*copy));
    }
  }
}

// A pasted wave belongs to the chart from now on and shows the chart's data: a wave that
// showed a source wave of its old chart shows the one of that name here.
void AdoptWave(TWaveChart& chart, TPlottedWave& wave) {
  wave.Collection = &chart;
  if (wave.Source) wave.Source = chart.FindWave(wave.Expression);
  wave.Recalculate();
}

// Repaints one plot of the stacked view into the back bitmap and shows it.
void RepaintStackedPlot(TSimDataWindow& window, TWaveChart& chart, TWaveCell& plot) {
  if (window.NeedsFullRedraw) {
    window.InvalidateChart();
    return;
  }
  chart.SetCanvas(&window.GetBackBitmap().canvas());
  plot.PaintWaves(true, &plot == chart.ActiveCell, true, chart.DrawingCanvas());
  window.ShowBackBitmap();
}

// Moves a scroll bar as a scroll command asks; the bar's change event does the scrolling.
void StepScrollBar(QScrollBar& bar, const std::string& stepType) {
  if (stepType.find("TOP") != std::string::npos) {
    bar.setValue(bar.minimum());
  } else if (stepType.find("BOTTOM") != std::string::npos) {
    bar.setValue(bar.maximum());
  } else {
    const int direction = stepType.find("UP") != std::string::npos ? -1 : 1;
    const int step = stepType.find("PAGE") != std::string::npos ? bar.pageStep() : bar.singleStep();
    bar.setValue(std::clamp(bar.value() + direction * step, bar.minimum(), bar.maximum()));
  }
}

}  // namespace

// ---- Removals ------------------------------------------------------------------------------

std::unique_ptr<TPlottedWave> TSimDataWindow::RemoveChartWave(TPlottedWave* wave, bool deleteEmptyPlot, bool freeWave) {
  TWaveChart* chart = ActiveChart;
  if (!wave || !chart) return nullptr;
  // Only a plot that keeps standing can be repainted alone; a table row has no plot.
  TWaveCell* plot = chart->FindCellOfWave(wave);
  const bool plotStays = plot && (!deleteEmptyPlot || plot->WaveCount() > 1);
  // A wave handed back leaves the chart: nothing of the chart or this window points at it.
  if (!freeWave) wave->ForgetReferences();
  std::unique_ptr<TPlottedWave> kept = chart->RemoveWave(wave, deleteEmptyPlot, freeWave);
  RefreshPanelReadouts(*chart);
  if (chart->LimitsVisiblePlots() || !plotStays)
    InvalidateChart();
  else
    RepaintStackedPlot(*this, *chart, *plot);
  Modified = true;
  return kept;
}

void TSimDataWindow::RedrawActivePagedPlot() {
  TWaveChart* chart = ActiveChart;
  const std::int32_t index = chart ? chart->ActiveCellIndex() : -1;
  const std::int32_t position = chart ? chart->VisiblePosition(index) : -1;
  if (NeedsFullRedraw || index < 0 || position < 0 || position >= chart->VisiblePlotCount()) {
    InvalidateChart();
    return;
  }
  chart->SetCanvas(&BackBitmap.canvas());
  chart->DrawPagedCell(index, position, true);
  ShowBackBitmap();
}

void TSimDataWindow::RemovePlot(TWaveCell* plot, bool deletePlot) {
  TWaveChart* chart = ActiveChart;
  if (!plot || !chart) return;
  if (deletePlot && plot == chart->ActiveCell) chart->ActiveCell = nullptr;
  if (!deletePlot || plot->WaveCount() > 0) {
    // With deletePlot the plot goes with its last wave.
    const std::vector<TPlottedWave*> waves = plot->GetWaves();
    for (auto wave = waves.rbegin(); wave != waves.rend(); ++wave) chart->RemoveWave(*wave, deletePlot, true);
  } else {
    chart->DeleteCell(plot);
  }
  RefreshPanelReadouts(*chart);
  if (deletePlot || chart->LimitsVisiblePlots())
    InvalidateChart();
  else
    RepaintStackedPlot(*this, *chart, *plot);
  Modified = true;
}

namespace {

// Clear and Delete: the active wave goes alone; otherwise the active plot is emptied, or with
// `deletePlot` deleted.
void RemoveSelection(TSimDataWindow& window, bool deletePlot) {
  TWaveChart* chart = window.ActiveChart;
  if (!chart) return;
  if (chart->ActiveWave)
    window.RemoveChartWave(chart->ActiveWave, false, true);
  else if (chart->ActiveCell)
    window.RemovePlot(chart->ActiveCell, deletePlot);
  else
    halvane::platform::beep();
}

}  // namespace

void TSimDataWindow::Clear(const char*) { RemoveSelection(*this, false); }
void TSimDataWindow::Delete(const char*) { RemoveSelection(*this, true); }

void TSimDataWindow::RemoveWave(const char*) {
  TWaveChart* chart = ActiveChart;
  if (!Require(chart, "There is no active chart.") || !Require(chart->ActiveWave, "There is no wave selected.")) return;
  RemoveChartWave(chart->ActiveWave, false, true);
  RefreshPanel();
  InvalidateChart();
  Modified = true;
}

void TSimDataWindow::RemovePlot(const char*) {
  TWaveChart* chart = ActiveChart;
  if (!Require(chart, "There is no active chart.") || !Require(chart->ActiveCell, "There is no active plot.")) return;
  RemovePlot(chart->ActiveCell, true);
}

void TSimDataWindow::RemoveYAxis(const char*) {
  TWaveChart* chart = ActiveChart;
  if (!Require(chart, "No active chart.") ||
      !Require(chart->LimitsVisiblePlots(), "Cannot remove a Y axis in this view.") ||
      !Require(chart->ActiveCell, "There is no active plot/cell."))
    return;
  chart->ActiveCell->DeleteSelectedAxis();
  // The page's shared axis area may have shrunk with the plot's axes.
  if (chart->ActiveCellHasMostAxes(false))
    InvalidateChart();
  else
    RedrawActivePagedPlot();
  Modified = true;
}

void TSimDataWindow::DeleteChart(const char*) {
  TWaveChart* chart = ActiveChart;
  if (!Require(chart, "There is no active chart")) return;
  if (!rt::ConfirmYesNo("Are you sure you want to delete the chart: " + chart->ChartName + "?")) return;
  const auto it = std::find_if(Charts.begin(), Charts.end(), [&](const auto& c) { return c.get() == chart; });
  if (it == Charts.end()) return;
  ActiveChart = nullptr;
  std::unique_ptr<TWaveChart> removed = std::move(*it);
  Charts.erase(it);
  for (int i = 0; i < TabSet1->Tabs().Count(); ++i)
    if (TabSet1->Tabs().Strings(i) == removed->ChartName) {
      TabSet1->Tabs().Delete(i);
      break;
    }
  TabSet1->SetTabIndex(-1);
  if (!Charts.empty()) {
    ActivateChart(Charts.front()->ChartName, false);
    TabSet1->SetTabIndex(0);
  } else {
    // The panel must let go of the chart's waves before they are freed.
    RefreshPanel();
  }
  InvalidateChart();
}

// ---- Adding ----------------------------------------------------------------------------------

void TSimDataWindow::AddYAxis(const char*) {
  TWaveChart* chart = ActiveChart;
  if (!Require(chart, "There is no active chart.") || !Require(chart->ActiveCell, "There is no plot/cell selected."))
    return;
  chart->ActiveCell->AddAxis();
  if (chart->LimitsVisiblePlots()) InvalidateChart();
  Modified = true;
}

void TSimDataWindow::InsertCell(const char*) {
  TWaveChart* chart = ActiveChart;
  if (!chart) return;
  chart->InsertCell(chart->ActiveCell);
  InvalidateChart();
  Modified = true;
}

// ---- Cut, copy and paste ---------------------------------------------------------------------

void TSimDataWindow::Copy(const char*) {
  TWaveChart* chart = ActiveChart;
  if (!chart) return;
  if (TPlottedWave* wave = chart->ActiveWave) {
    TCutContainer& container = NewCutContainer(*chart);
    container.Waves = CopyReferencedWaves(*chart, {wave});
    container.Wave = wave->Clone();
  } else if (TWaveCell* plot = chart->ActiveCell) {
    TCutContainer& container = NewCutContainer(*chart);
    container.Waves = CopyReferencedWaves(*chart, plot->GetWaves());
    container.Cell = plot->Clone();
  } else {
    halvane::platform::beep();
  }
}

void TSimDataWindow::Cut(const char*) {
  TWaveChart* chart = ActiveChart;
  if (!chart) return;
  if (TPlottedWave* wave = chart->ActiveWave) {
    TCutContainer& container = NewCutContainer(*chart);
    container.Waves = CopyReferencedWaves(*chart, {wave});
    container.Wave = RemoveChartWave(wave, false, false);
  } else if (TWaveCell* plot = chart->ActiveCell) {
    TCutContainer& container = NewCutContainer(*chart);
    container.Waves = CopyReferencedWaves(*chart, plot->GetWaves());
    container.Cell = chart->DetachCell(plot);
    // The plot lives on in the buffer: nothing of the chart or this window points into it.
    container.Cell->ForgetReferences();
    for (TPlottedWave* wave : container.Cell->GetWaves()) wave->ForgetReferences();
    RefreshPanelReadouts(*chart);
    InvalidateChart();
    Modified = true;
  } else {
    halvane::platform::beep();
  }
}

void TSimDataWindow::Paste(const char*) {
  TWaveChart* chart = ActiveChart;
  if (!chart) return;
  if (!CutContainer || (!CutContainer->Wave && !CutContainer->Cell)) {
    halvane::platform::beep();
    return;
  }
  TCutContainer& container = *CutContainer;
  const bool hadNoWave = chart->PlottedWaveCount() == 0;
  if (container.Wave) {
    PasteSourceWaves(container, *chart, {container.Wave.get()});
    AdoptWave(*chart, *container.Wave);
    chart->AddWave(std::move(container.Wave), false, false, true);
  } else {
    TWaveCell* plot = container.Cell.get();
    const std::vector<TPlottedWave*> waves = plot->GetWaves();
    PasteSourceWaves(container, *chart, waves);
    plot->SetChart(chart);
    for (TPlottedWave* wave : waves) AdoptWave(*chart, *wave);
    chart->Cells.push_back(std::move(container.Cell));
    chart->ActiveCell = plot;
    if (!chart->TopCell) chart->TopCell = plot;
  }
  CutContainer.reset();
  RefreshPanel();
  if (hadNoWave) chart->FitX();
  InvalidateChart();
  Modified = true;
}

// ---- The FFT chart ---------------------------------------------------------------------------

void TSimDataWindow::CreateFFTChart(TWaveChart& source) {
  const std::string name = FFTChartName(source);
  std::vector<std::unique_ptr<TSourceWave>> kept;
  const bool addTab = RemoveChartByName(name, kept, false);
  TWaveChart* chart = CreateChart(name, "", "", "", false, 0, false, true, addTab);
  // The new chart's waves are laid out for it, so it is the active chart while they are made.
  ActiveChart = chart;
  // The removal collected the kept waves last first.
  for (auto wave = kept.rbegin(); wave != kept.rend(); ++wave) {
    (*wave)->Collection = chart;
    chart->Waves.push_back(std::move(*wave));
  }
  chart->SetVisiblePlotCount(source.LimitsVisiblePlots() ? source.PlotsPerPage : -1);
  chart->Fourier = true;
  for (const auto& wave : source.Waves) {
    const std::int32_t index = AddStreamedWave(*this, *chart, wave->Name, "", false, false, false, wave->YUnitStr);
    wave->ComputeFFT(*chart->Waves[static_cast<std::size_t>(index)]);
  }
  UpdateChart(*chart);
  chart->RecalculateExpressionWaves();
  if (!RestoreSetups || chart->UseXDefaults) chart->FitX();
  // The update drew the new chart and listed its waves: window and panel show the source
  // chart again.
  ActiveChart = &source;
  RefreshPanel();
  InvalidateChart();
}

void TSimDataWindow::CreateFFTChart(const char* parameters) {
  TWaveChart* chart = ActiveChart;
  if (!Require(chart, "No active chart.") || !Require(!chart->Fourier, "Active chart is already an FFT chart.")) return;
  CreateFFTChart(*chart);
  ActivateChart(FFTChartName(*chart), true);
  FitWaveforms(parameters);
}

// ---- Cursors, fitting, scrolling and zooming -------------------------------------------------

namespace {

void ToggleCursor(TSimDataWindow& window, std::int32_t index) {
  TWaveChart* chart = window.ActiveChart;
  if (!Require(chart, "There is no active chart.") || !Require(!chart->IsTable, "No cursors available for tables.") ||
      !Require(chart->ActiveWave, "There is no active wave."))
    return;
  const TChartCursor& cursor = index == kCursorA ? chart->CursorA : chart->CursorB;
  if (cursor.Wave == chart->ActiveWave) {
    window.CursorOff(index);
    // Switching off says nothing to the panel itself, as placing does.
    window.RefreshPanelReadouts(*chart);
  } else {
    window.PlaceCursor(index, chart->ActiveWave);
  }
  // The cursor is drawn on (or erased from) the back bitmap; show it as the popup items do.
  window.ShowBackBitmap();
  if (chart->LimitsVisiblePlots()) window.InvalidateChart();
}

}  // namespace

void TSimDataWindow::CursorA(const char*) { ToggleCursor(*this, kCursorA); }
void TSimDataWindow::CursorB(const char*) { ToggleCursor(*this, kCursorB); }

void TSimDataWindow::FitWaveforms(const char*) {
  TWaveChart* chart = ActiveChart;
  if (!Require(chart, "There is no active chart.") ||
      !Require(!chart->Cells.empty(), "There are no waveforms being displayed."))
    return;
  chart->FitX();
  UpdateHScrollRange();
  if (chart->LimitsVisiblePlots())
    for (const auto& plot : chart->Cells) plot->AutoScaleAxes();
  InvalidateChart();
  Modified = true;
}

void TSimDataWindow::Scroll(const char* parameters) {
  const TWaveChart* chart = ActiveChart;
  if (!chart) return;
  const std::string stepType = UpperParameter(parameters, "StepType");
  const std::string direction = UpperParameter(parameters, "Direction");
  if (direction == "HORIZONTAL") {
    const TChartCursor& grabbed = DragCursorIndex == kCursorA ? chart->CursorA : chart->CursorB;
    // A cursor whose wave was removed keeps its selected flag but has no points to step to.
    if (grabbed.Selected && grabbed.Wave) {
      StepCursor(stepType.find("UP") != std::string::npos ? -1 : 1);
      return;
    }
    StepScrollBar(*HScrollBar, stepType);
  } else if (direction == "VERTICAL") {
    StepScrollBar(*VScrollBar, stepType);
  }
}

void TSimDataWindow::SetCurrentAnalysis(const char* parameters) {
  if (Charts.empty()) return;
  const std::string action = UpperParameter(parameters, "Action");
  const int count = TabSet1->Tabs().Count();
  int index = TabSet1->TabIndex();
  if (action == "NEXT") ++index;
  if (action == "PREVIOUS") --index;
  if (index >= count) index = 0;
  if (index < 0) index = count - 1;
  TabSet1->SetTabIndex(index);
}

void TSimDataWindow::Zoom(const char* parameters) {
  if (!ActiveChart) return;
  const std::string action = UpperParameter(parameters, "Action");
  NeedsFullRedraw = true;
  if (action == "INATCENTER")
    Zoom(true, false);
  else if (action == "OUTATCENTER")
    Zoom(false, false);
  else if (action == "INATCURSOR")
    Zoom(true, true);
  else if (action == "OUTATCURSOR")
    Zoom(false, true);
  else if (action == "REDRAW")
    InvalidateChart();
}

// ---- Not available ---------------------------------------------------------------------------

void TSimDataWindow::CrossProbeChoose(const char*) { rt::ShowError("Not implemented."); }
void TSimDataWindow::CrossProbeNotify(const char*) { rt::ShowError("Not implemented."); }

}  // namespace korvel
