#pragma once
// The viewer's document: the server document of a "SIMDATA" file, owner of its side panel and
// data window, and the command interface through which the host's commands reach the window.

#include <QPointer>
#include <cstdint>

#include "framework/RT_ServerImplementation.h"

namespace korvel {

class TSimDataPanel;
class TSimDataWindow;

// The method order is not the commands' registration order: the command table keys the state
// rule by registration index, which GetCommandState receives.
struct IKorvelCommands : virtual rt::IInterface {
  static constexpr rt::Guid IID = rt::makeGuid("{D45BB175-9226-4F14-8EB2-9AA3B694CD42}");
  virtual void AddPlot(const char* parameters) = 0;
  virtual void AddWaveToPlot(const char* parameters) = 0;
  virtual void AddYAxis(const char* parameters) = 0;
  virtual void ChartSettings(const char* parameters) = 0;
  virtual void Clear(const char* parameters) = 0;
  virtual void Copy(const char* parameters) = 0;
  virtual void CopyToClip(const char* parameters) = 0;
  virtual void CreateFFTChart(const char* parameters) = 0;
  virtual void CrossProbeChoose(const char* parameters) = 0;
  virtual void CrossProbeNotify(const char* parameters) = 0;
  virtual void CursorA(const char* parameters) = 0;
  virtual void CursorB(const char* parameters) = 0;
  virtual void Cut(const char* parameters) = 0;
  virtual void Delete(const char* parameters) = 0;
  virtual void DeleteChart(const char* parameters) = 0;
  virtual void ExportChart(const char* parameters) = 0;
  virtual void ExportPlot(const char* parameters) = 0;
  virtual void ExportWaveform(const char* parameters) = 0;
  virtual void EditWaveform(const char* parameters) = 0;
  virtual void FitWaveforms(const char* parameters) = 0;
  virtual void FormatWave(const char* parameters) = 0;
  virtual void ImportWaveforms(const char* parameters) = 0;
  virtual void InsertCell(const char* parameters) = 0;
  virtual void ModifyWaveColors(const char* parameters) = 0;
  virtual void NewChart(const char* parameters) = 0;
  virtual void Paste(const char* parameters) = 0;
  virtual void PlotSettings(const char* parameters) = 0;
  virtual void PrintDocument(const char* parameters) = 0;
  virtual void RecallWaveform(const char* parameters) = 0;
  virtual void RemovePlot(const char* parameters) = 0;
  virtual void RemoveWave(const char* parameters) = 0;
  virtual void RemoveYAxis(const char* parameters) = 0;
  virtual void Scroll(const char* parameters) = 0;
  virtual void SetCurrentAnalysis(const char* parameters) = 0;
  virtual void SetupDocumentOptions(const char* parameters) = 0;
  virtual void SetupPrinter(const char* parameters) = 0;
  virtual void SetupScaling(const char* parameters) = 0;
  virtual void SourceData(const char* parameters) = 0;
  virtual void StoreWaveform(const char* parameters) = 0;
  virtual void YAxisSettings(const char* parameters) = 0;
  virtual void Zoom(const char* parameters) = 0;
  // Writes only the states it decides (true -1, false 0); the others keep the caller's preset.
  virtual void GetCommandState(std::uint8_t commandIndex, const char* parameters, std::int32_t& enabled,
                               std::int32_t& checked, std::int32_t& visible) = 0;
  virtual TSimDataWindow* GetWindow() = 0;
};

// Holds no waveform data: loading, saving, the modified state and every command belong to the
// data window. The panel and the window are freed with their views; the document only
// watches them.
class TKorvelDocument : public rt::TServerDocument, public IKorvelCommands {
 public:
  using TServerDocument::TServerDocument;

  bool LoadFromFile() override;
  bool SaveToFile(const char* kind) override;
  bool IsSaved() override;
  // The data window's flag alone: a modified flag the host sets is not read.
  bool GetModified() override;

  void AddPlot(const char* parameters) override;
  void AddWaveToPlot(const char* parameters) override;
  void AddYAxis(const char* parameters) override;
  void ChartSettings(const char* parameters) override;
  void Clear(const char* parameters) override;
  void Copy(const char* parameters) override;
  void CopyToClip(const char* parameters) override;
  void CreateFFTChart(const char* parameters) override;
  void CrossProbeChoose(const char* parameters) override;
  void CrossProbeNotify(const char* parameters) override;
  void CursorA(const char* parameters) override;
  void CursorB(const char* parameters) override;
  void Cut(const char* parameters) override;
  void Delete(const char* parameters) override;
  void DeleteChart(const char* parameters) override;
  void ExportChart(const char* parameters) override;
  void ExportPlot(const char* parameters) override;
  void ExportWaveform(const char* parameters) override;
  void EditWaveform(const char* parameters) override;
  void FitWaveforms(const char* parameters) override;
  void FormatWave(const char* parameters) override;
  void ImportWaveforms(const char* parameters) override;
  void InsertCell(const char* parameters) override;
  void ModifyWaveColors(const char* parameters) override;
  void NewChart(const char* parameters) override;
  void Paste(const char* parameters) override;
  void PlotSettings(const char* parameters) override;
  void PrintDocument(const char* parameters) override;
  void RecallWaveform(const char* parameters) override;
  void RemovePlot(const char* parameters) override;
  void RemoveWave(const char* parameters) override;
  void RemoveYAxis(const char* parameters) override;
  void Scroll(const char* parameters) override;
  void SetCurrentAnalysis(const char* parameters) override;
  void SetupDocumentOptions(const char* parameters) override;
  void SetupPrinter(const char* parameters) override;
  void SetupScaling(const char* parameters) override;
  void SourceData(const char* parameters) override;
  void StoreWaveform(const char* parameters) override;
  void YAxisSettings(const char* parameters) override;
  void Zoom(const char* parameters) override;
  void GetCommandState(std::uint8_t commandIndex, const char* parameters, std::int32_t& enabled, std::int32_t& checked,
                       std::int32_t& visible) override;
  TSimDataWindow* GetWindow() override;

 protected:
  // The panel first, then the data window that is given it; the host reads the views in
  // this order: "SimDataPanel" (a panel), then "SimData".
  void CreateViews() override;
  void* findInterface(const rt::Guid& iid) override;

 private:
  QPointer<TSimDataPanel> Panel;
  QPointer<TSimDataWindow> Window;
};

}  // namespace korvel
