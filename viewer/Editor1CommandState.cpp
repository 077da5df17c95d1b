// The rule that enables, checks and shows the viewer's commands, keyed by registration index.

#include <array>

#include "Editor1CommandState.h"
#include "framework/Rt_Types.h"

namespace korvel {

namespace {

using Rule = bool (*)(const TCommandStateFacts&);

bool Always(const TCommandStateFacts&) { return true; }
bool Never(const TCommandStateFacts&) { return false; }
bool Chart(const TCommandStateFacts& f) { return f.HasChart; }
bool ChartNotTable(const TCommandStateFacts& f) { return f.HasChart && !f.IsTable; }
bool ChartPlotOrTable(const TCommandStateFacts& f) { return f.HasChart && (f.HasPlot || f.IsTable); }
bool ChartPlot(const TCommandStateFacts& f) { return f.HasChart && f.HasPlot; }
bool ChartWave(const TCommandStateFacts& f) { return f.HasChart && f.HasWave; }
bool ChartWaveOrPlot(const TCommandStateFacts& f) { return f.HasChart && (f.HasWave || f.HasPlot); }
bool ChartForFFT(const TCommandStateFacts& f) { return f.HasChart && !f.IsFourier && !f.IsTable; }
bool ChartForCursor(const TCommandStateFacts& f) { return f.HasChart && !f.IsTable && f.HasWave; }
bool ChartPlotPaged(const TCommandStateFacts& f) { return f.HasChart && f.HasPlot && f.PagedView; }
bool ChartAndCutBuffer(const TCommandStateFacts& f) { return f.HasChart && f.CutBufferFilled; }
bool AnyChart(const TCommandStateFacts& f) { return f.AnyChart; }
bool Printer(const TCommandStateFacts& f) { return f.PrinterInstalled; }

struct TCommandStateRule {
  Rule Enabled;
  bool Hidden = false;  // commands without a body of their own are not shown
};

// By registration index.
constexpr std::array<TCommandStateRule, kKorvelCommandCount> kRules = {{
    {Always},             // 0 AbortSimulation
    {ChartNotTable},      // 1 AddPlot
    {ChartPlotOrTable},   // 2 AddWaveToPlot
    {ChartPlot},          // 3 AddYAxis
    {Chart},              // 4 ChartSettings
    {ChartWaveOrPlot},    // 5 Clear
    {ChartForFFT},        // 6 CreateFFTChart
    {ChartWaveOrPlot},    // 7 Copy
    {Chart},              // 8 CopyToClip
    {Never, true},        // 9 CrossProbeChoose
    {Never, true},        // 10 CrossProbeNotify
    {ChartForCursor},     // 11 CursorA
    {ChartForCursor},     // 12 CursorB
    {ChartWaveOrPlot},    // 13 Cut
    {ChartWaveOrPlot},    // 14 Delete
    {Chart},              // 15 DeleteChart
    {ChartWave},          // 16 EditWaveform
    {Chart},              // 17 ExportChart
    {ChartPlot},          // 18 ExportPlot
    {ChartWave},          // 19 ExportWaveform
    {ChartPlot},          // 20 FitWaveforms
    {ChartWave},          // 21 FormatWave
    {Chart},              // 22 ImportWaveforms
    {Chart},              // 23 InsertCell
    {ChartPlot},          // 24 ModifyWaveColors
    {Always},             // 25 NewChart
    {ChartAndCutBuffer},  // 26 Paste
    {ChartPlot},          // 27 PlotSettings
    {Printer},            // 28 PrintDocument
    {Chart},              // 29 RecallWaveform
    {ChartWave},          // 30 RemoveWave
    {ChartPlot},          // 31 RemovePlot
    {ChartPlotPaged},     // 32 RemoveYAxis
    {Chart},              // 33 Scroll
    {AnyChart},           // 34 SetCurrentAnalysis
    {Always},             // 35 SetupDocumentOptions
    {Always},             // 36 SetupPrinter
    {Never, true},        // 37 SetupScaling
    {Chart},              // 38 SourceData
    {ChartWave},          // 39 StoreWaveform
    {ChartPlotPaged},     // 40 YAxisSettings
    {Chart},              // 41 Zoom
}};

constexpr std::uint8_t kCursorA = 11;
constexpr std::uint8_t kCursorB = 12;

std::int32_t Flag(bool value) { return value ? rt::kTrue : rt::kFalse; }

}  // namespace

void ApplyCommandState(std::uint8_t commandIndex, const TCommandStateFacts& facts, std::int32_t& enabled,
                       std::int32_t& checked, std::int32_t& visible) {
  if (commandIndex >= kRules.size()) return;
  const TCommandStateRule& rule = kRules[commandIndex];
  const bool isEnabled = rule.Enabled(facts);
  enabled = Flag(isEnabled);
  if (rule.Hidden) visible = rt::kFalse;
  // A cursor's check mark is only news while its command can run.
  if (isEnabled && commandIndex == kCursorA) checked = Flag(facts.CursorAOnWave);
  if (isEnabled && commandIndex == kCursorB) checked = Flag(facts.CursorBOnWave);
}

}  // namespace korvel
