#include "Editor1Streaming.h"

#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Editor1.h"
#include "framework/RT_API.h"
#include "framework/controls/XPTabs2.h"
#include "platform/ReplacingFile.h"
#include "platform/Text.h"
#include "waveform/WaveCell.h"

namespace korvel {

namespace {

constexpr std::string_view kChartKey = "Chart:";

bool StartsWith(std::string_view line, std::string_view prefix) { return line.substr(0, prefix.size()) == prefix; }

// A line that closes the chart sections of a setup block.
bool EndsChartSections(std::string_view line) {
  return StartsWith(line, "ActiveChartName:") || StartsWith(line, "#ChartSetupsEnd");
}

// The setup block's lines split into what precedes the chart sections, each chart's section
// (from its "Chart:" line) and what follows them.
struct TSpoolText {
  std::vector<std::string> Head;
  std::vector<std::pair<std::string, std::vector<std::string>>> Sections;  // chart name, lines
  std::vector<std::string> Tail;
};

TSpoolText ReadSpoolText(const std::string& path) {
  TSpoolText text;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string_view trimmed = halvane::text::trim(line);
    if (!text.Tail.empty() || EndsChartSections(trimmed)) {
      text.Tail.push_back(line);
    } else if (StartsWith(trimmed, kChartKey)) {
      text.Sections.push_back({ReadKeyString(trimmed), {line}});
    } else if (!text.Sections.empty()) {
      text.Sections.back().second.push_back(line);
    } else {
      text.Head.push_back(line);
    }
  }
  return text;
}

// Replaces the file's content; a symbolic link put in its place is refused.
bool WriteSpoolText(const std::string& path, const TSpoolText& text) {
  std::string content;
  const auto add = [&](const std::vector<std::string>& lines) {
    for (const auto& line : lines) content += line + "\n";
  };
  add(text.Head);
  for (const auto& section : text.Sections) add(section.second);
  add(text.Tail);
  return halvane::platform::replaceFileContent(path, content, halvane::platform::ReplacingFile::Kind::Private);
}

// The names whose setups the charts held now have already taken over.
std::set<std::string> NamesOfUpdatedCharts(const TSimDataWindow& window) {
  std::set<std::string> names;
  for (const auto& chart : window.Charts)
    if (chart->UpdateCount > 0) names.insert(chart->ChartName);
  return names;
}

std::string TabCaption(std::string_view chartName) { return halvane::text::shortText(chartName); }

// The first tab of the chart's caption: a chart that replaced one of its name kept that
// chart's tab, so tabs and charts need not be in the same order.
int TabIndexOfChart(const TSimDataWindow& window, const TWaveChart& chart) {
  const std::string caption = TabCaption(chart.ChartName);
  for (int i = 0; i < window.TabSet1->Tabs().Count(); ++i)
    if (window.TabSet1->Tabs().Strings(i) == caption) return i;
  return -1;
}

// The hourglass and "Processing Data..." in the host's status bar while the run is completed.
class TProcessingNotice {
 public:
  TProcessingNotice() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    rt::PushStatusBar();
    rt::SetStatusBarText(2, "Processing Data...");
  }
  ~TProcessingNotice() {
    QApplication::restoreOverrideCursor();
    rt::SetStatusBarText(2, "");
    rt::PopStatusBar();
  }
  TProcessingNotice(const TProcessingNotice&) = delete;
  TProcessingNotice& operator=(const TProcessingNotice&) = delete;
};

}  // namespace

void RewriteSetupSpool(TSimDataWindow& window) {
  const std::string path = window.SpoolFilePath();
  TSpoolText previous;
  if (window.SpoolWritten && !path.empty()) previous = ReadSpoolText(path);
  window.SaveSetupSpool();
  if (previous.Sections.empty() || !window.SpoolWritten) return;

  const std::set<std::string> updated = NamesOfUpdatedCharts(window);
  TSpoolText now = ReadSpoolText(path);
  // A chart still waiting for its first update has not taken its setups yet: its section in
  // the new file holds only defaults, and the earlier one is what it must get back.
  std::erase_if(now.Sections, [&](const auto& section) {
    return !updated.contains(section.first) && std::any_of(previous.Sections.begin(), previous.Sections.end(),
                                                           [&](const auto& old) { return old.first == section.first; });
  });
  for (auto& section : previous.Sections)
    if (!updated.contains(section.first)) now.Sections.push_back(std::move(section));
  window.SpoolWritten = WriteSpoolText(path, now);
}

TWaveChart* CreateStreamedChart(TSimDataWindow& window, std::string_view name, bool table, std::int32_t plotsVisible,
                                bool restore) {
  window.RestoreSetups = restore;
  if (restore) RewriteSetupSpool(window);
  std::vector<std::unique_ptr<TSourceWave>> kept;
  const bool addTab = window.RemoveChartByName(name, kept, false);
  TWaveChart* chart = window.CreateChart(name, "", "", "", false, 0, table, plotsVisible != 0, addTab);
  window.ActiveChart = chart;
  // The removal collected the waves last first.
  for (auto wave = kept.rbegin(); wave != kept.rend(); ++wave) {
    (*wave)->Collection = chart;
    chart->Waves.push_back(std::move(*wave));
  }
  const std::int32_t plots = std::min(plotsVisible, 4);
  if (plots > 0) chart->SetVisiblePlotCount(plots);
  return chart;
}

void FormatStreamedXAxis(TWaveChart& chart, std::string_view xLabel, std::string_view xUnits, std::int32_t scaleMode,
                         double xStart, double xEnd) {
  chart.SetXUnitStr(xUnits);
  chart.SetXLabel(xLabel);
  chart.SetXRange(scaleMode > 0, xStart, xEnd);
  if (scaleMode == 0) {
    chart.XScaleMode = 0;
    return;
  }
  chart.XScaleMode = 1;
  chart.SetLogXScale(scaleMode == 1 ? 10 : 2);
}

std::int32_t AddStreamedWave(TSimDataWindow& window, TWaveChart& chart, std::string_view name, std::string_view group,
                             bool hidden, bool xComplex, bool yComplex, std::string_view yUnits) {
  // Set before the wave is made, which takes the chart's type: the first complex wave shows
  // its magnitude like every later one.
  if (chart.Waves.empty() && yComplex) chart.SetPrimaryYDataType(cfMagnitude);
  TSourceWave* wave = chart.AddSourceWave(name, xComplex, yComplex, yUnits);
  const auto index = static_cast<std::int32_t>(chart.Waves.size() - 1);
  if (hidden) return index;  // data for expressions only

  std::unique_ptr<TPlottedWave> plotted = wave->CreatePlottedWave();
  plotted->Color = PaletteColor(chart.PlottedWaveCount(), chart.BackgroundColor);
  if (chart.IsTable) {
    chart.AddTableWave(std::move(plotted));
  } else if (TWaveCell* plot = !group.empty() && group != name ? chart.FindCellByWaveName(group) : nullptr) {
    chart.PlaceWave(std::move(plotted), plot, false, false);
  } else {
    chart.AddCell(std::move(plotted), window.PlotAreaWidth());
  }
  window.Modified = true;
  return index;
}

void CreateStreamedFFTChart(TSimDataWindow& window, TWaveChart& source) {
  window.CreateFFTChart(source);
  // Making the chart selected its new tab; left so, that tab would name a chart not shown
  // and a click on it would not switch to it.
  window.TabChangeRedraws = false;
  window.TabSet1->SetTabIndex(TabIndexOfChart(window, source));
  window.TabChangeRedraws = true;
}

void CompleteStreamedData(TSimDataWindow& window) {
  window.DropEmptyCharts();
  if (window.Charts.empty()) {
    window.RefreshPanel();
    window.EnableControls(false);
    window.HScrollBar->hide();
    window.VScrollBar->hide();
    window.ClearBackground();
    return;
  }
  const TProcessingNotice notice;
  window.TabChangeRedraws = false;
  window.RecalculateAllExpressions();
  if (!window.ActiveChart) window.ActiveChart = window.Charts.back().get();
  window.TabSet1->SetTabIndex(TabIndexOfChart(window, *window.ActiveChart));
  window.TabChangeRedraws = true;
  for (const auto& chart : window.Charts) {
    chart->DataXRangeSet = false;
    chart->Streaming = false;
    chart->AutoScaleCells();
  }
  const TWaveChart* active = window.ActiveChart;
  if (active && !window.RestoreSetups && active->LimitsVisiblePlots())
    for (const auto& plot : active->Cells) plot->AutoScaleAxes();
  window.FullRedraw();
  window.RefreshPanel();
  window.Modified = true;
}

void ShowStreamedChart(TSimDataWindow& window, const TWaveChart& chart) {
  const std::string name = chart.ChartName;
  window.ActivateChart(name, true);
  const std::string caption = TabCaption(name);
  int last = -1;
  for (int i = 0; i < window.TabSet1->Tabs().Count(); ++i)
    if (window.TabSet1->Tabs().Strings(i) == caption) last = i;
  if (last >= 0) window.TabSet1->SetTabIndex(last);
}

}  // namespace korvel
