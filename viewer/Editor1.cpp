#include "Editor1.h"

#include <QPrinterInfo>

#include "Panel1.h"

namespace korvel {

TSimDataWindow::TSimDataWindow(QWidget* owner, TSimDataPanel* panel) : TServerViewForm(owner), Panel(panel) {
  setWindowTitle("SimDataWindow");
  resize(617, 448);
}

TSimDataPanel* TSimDataWindow::GetPanel() const { return Panel; }

bool TSimDataWindow::LoadDocument(const std::string&) {
  Modified = false;
  return false;
}

bool TSimDataWindow::SaveDocument(const std::string& path) {
  DocumentFileName = path;
  Modified = false;
  return false;  // no chart, so nothing to write
}

void TSimDataWindow::RefreshPanel() {
  if (Panel) Panel->SetWindow(this);
}

TCommandStateFacts TSimDataWindow::CommandStateFacts() const {
  TCommandStateFacts facts;
  facts.PrinterInstalled = !QPrinterInfo::availablePrinterNames().isEmpty();
  return facts;
}

void TSimDataWindow::GetCommandState(std::uint8_t commandIndex, const char*, std::int32_t& enabled,
                                     std::int32_t& checked, std::int32_t& visible) {
  ApplyCommandState(commandIndex, CommandStateFacts(), enabled, checked, visible);
}

// The bodies come with the chart model; each is a command the window accepts and ignores.
#define KORVEL_BODY_TO_COME(Method) \
  void TSimDataWindow::Method(const char*) {}

KORVEL_BODY_TO_COME(AddPlot)
KORVEL_BODY_TO_COME(AddWaveToPlot)
KORVEL_BODY_TO_COME(AddYAxis)
KORVEL_BODY_TO_COME(ChartSettings)
KORVEL_BODY_TO_COME(Clear)
KORVEL_BODY_TO_COME(Copy)
KORVEL_BODY_TO_COME(CopyToClip)
KORVEL_BODY_TO_COME(CreateFFTChart)
KORVEL_BODY_TO_COME(CrossProbeChoose)
KORVEL_BODY_TO_COME(CrossProbeNotify)
KORVEL_BODY_TO_COME(CursorA)
KORVEL_BODY_TO_COME(CursorB)
KORVEL_BODY_TO_COME(Cut)
KORVEL_BODY_TO_COME(Delete)
KORVEL_BODY_TO_COME(DeleteChart)
KORVEL_BODY_TO_COME(ExportChart)
KORVEL_BODY_TO_COME(ExportPlot)
KORVEL_BODY_TO_COME(ExportWaveform)
KORVEL_BODY_TO_COME(EditWaveform)
KORVEL_BODY_TO_COME(FitWaveforms)
KORVEL_BODY_TO_COME(FormatWave)
KORVEL_BODY_TO_COME(ImportWaveforms)
KORVEL_BODY_TO_COME(InsertCell)
KORVEL_BODY_TO_COME(ModifyWaveColors)
KORVEL_BODY_TO_COME(NewChart)
KORVEL_BODY_TO_COME(Paste)
KORVEL_BODY_TO_COME(PlotSettings)
KORVEL_BODY_TO_COME(PrintDocument)
KORVEL_BODY_TO_COME(RecallWaveform)
KORVEL_BODY_TO_COME(RemovePlot)
KORVEL_BODY_TO_COME(RemoveWave)
KORVEL_BODY_TO_COME(RemoveYAxis)
KORVEL_BODY_TO_COME(Scroll)
KORVEL_BODY_TO_COME(SetCurrentAnalysis)
KORVEL_BODY_TO_COME(SetupDocumentOptions)
KORVEL_BODY_TO_COME(SetupPrinter)
KORVEL_BODY_TO_COME(SourceData)
KORVEL_BODY_TO_COME(StoreWaveform)
KORVEL_BODY_TO_COME(YAxisSettings)
KORVEL_BODY_TO_COME(Zoom)

#undef KORVEL_BODY_TO_COME

}  // namespace korvel
