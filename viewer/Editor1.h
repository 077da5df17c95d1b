#pragma once
// The data window of a viewer document (the view "SimData"): owner of the document's charts
// and target of every viewer command; and the rule that enables, checks and shows the commands.

#include <QPointer>
#include <cstdint>
#include <string>

#include "framework/Rt_forms.h"

namespace korvel {

class TSimDataPanel;

// What the command-state rule looks at. "Chart", "plot" and "wave" are the window's active
// chart, that chart's active plot and active wave.
struct TCommandStateFacts {
  bool HasChart = false;
  bool IsTable = false;       // the chart is a table
  bool IsFourier = false;     // the chart is an FFT chart
  bool PagedView = false;     // the chart shows a limited number of plots at a time
  bool HasPlot = false;
  bool HasWave = false;
  bool CursorAOnWave = false;
  bool CursorBOnWave = false;
  bool CutBufferFilled = false;
  bool AnyChart = false;      // the window holds at least one chart
  bool PrinterInstalled = false;
};

inline constexpr std::uint8_t kKorvelCommandCount = 42;

// Writes the states the rule decides for a command index (true -1, false 0) and leaves the
// others as preset; an index outside the command table changes nothing.
void ApplyCommandState(std::uint8_t commandIndex, const TCommandStateFacts& facts, std::int32_t& enabled,
                       std::int32_t& checked, std::int32_t& visible);

// The charts, their drawing, the document file and the command bodies come with the chart
// model: until then the window holds no chart, its load and save find nothing to read or
// write, and each command body below is declared and does nothing.
class TSimDataWindow : public rt::TServerViewForm {
 public:
  // The panel is only watched: it may be freed before the window.
  TSimDataWindow(QWidget* owner, TSimDataPanel* panel);

  TSimDataPanel* GetPanel() const;

  // True when the file existed and was read; the window ends unmodified either way.
  bool LoadDocument(const std::string& path);
  // Remembers the name and ends unmodified; true exactly when a document file was written,
  // which needs at least one chart.
  bool SaveDocument(const std::string& path);
  std::string GetDocumentFileName() const { return DocumentFileName; }

  // Binds the panel to this window and refreshes it from the active chart.
  void RefreshPanel();

  // The facts of the command-state rule, read from this window's charts and the plug-in.
  TCommandStateFacts CommandStateFacts() const;

  // Command bodies, one per command of the document's command interface.
  void AddPlot(const char* parameters);
  void AddWaveToPlot(const char* parameters);
  void AddYAxis(const char* parameters);
  void ChartSettings(const char* parameters);
  void Clear(const char* parameters);
  void Copy(const char* parameters);
  void CopyToClip(const char* parameters);
  void CreateFFTChart(const char* parameters);
  void CrossProbeChoose(const char* parameters);
  void CrossProbeNotify(const char* parameters);
  void CursorA(const char* parameters);
  void CursorB(const char* parameters);
  void Cut(const char* parameters);
  void Delete(const char* parameters);
  void DeleteChart(const char* parameters);
  void ExportChart(const char* parameters);
  void ExportPlot(const char* parameters);
  void ExportWaveform(const char* parameters);
  void EditWaveform(const char* parameters);
  void FitWaveforms(const char* parameters);
  void FormatWave(const char* parameters);
  void ImportWaveforms(const char* parameters);
  void InsertCell(const char* parameters);
  void ModifyWaveColors(const char* parameters);
  void NewChart(const char* parameters);
  void Paste(const char* parameters);
  void PlotSettings(const char* parameters);
  void PrintDocument(const char* parameters);
  void RecallWaveform(const char* parameters);
  void RemovePlot(const char* parameters);
  void RemoveWave(const char* parameters);
  void RemoveYAxis(const char* parameters);
  void Scroll(const char* parameters);
  void SetCurrentAnalysis(const char* parameters);
  void SetupDocumentOptions(const char* parameters);
  void SetupPrinter(const char* parameters);
  void SourceData(const char* parameters);
  void StoreWaveform(const char* parameters);
  void YAxisSettings(const char* parameters);
  void Zoom(const char* parameters);
  void GetCommandState(std::uint8_t commandIndex, const char* parameters, std::int32_t& enabled,
                       std::int32_t& checked, std::int32_t& visible);

  std::string DocumentFileName;
  // Unsaved changes; the document's modified and saved states read this flag only.
  bool Modified = false;

 private:
  QPointer<TSimDataPanel> Panel;
};

}  // namespace korvel
