/*
 * Stands between the host and the data window. CreateViews makes the panel and the window and
 * gives the host a view of each; after that, loading, saving, commands and state queries are
 * passed on to the window inside guarded. The document's pointers to both widgets turn null once
 * the widgets are destroyed, so a late call finds no window and does nothing or returns false.
 */
#include "Document.h"

#include "Editor1.h"
#include "Panel1.h"
#include "platform/BoundaryGuard.h"

namespace korvel {

using halvane::platform::guarded;

// The panel has to exist first because the window's constructor takes it, and the panel learns of
// the window afterwards through SetWindow. The window's view is made before the panel's but added
// after it; windowView holds it in between.
void TKorvelDocument::CreateViews() {
  Panel = new TSimDataPanel(nullptr);
  Window = new TSimDataWindow(nullptr, Panel);
  rt::InterfacePtr<rt::IServerDocumentView> windowView(
      new rt::TServerDocumentView(rt::kFalse, Window, this, "SimData"));
  Panel->SetWindow(Window);
  AddView(new rt::TServerDocumentView(rt::kTrue, Panel, this, "SimDataPanel"));
  AddView(windowView.get());
}

bool TKorvelDocument::LoadFromFile() {
  // Stays false when there is no window or when the guarded body ends before the assignment.
  bool loaded = false;
  guarded([&] { loaded = Window && Window->LoadDocument(GetFileName()); });
  return loaded;
}

bool TKorvelDocument::SaveToFile(const char*) {
  // The whole path goes on: a shortened one would write some other file.
  bool saved = false;
  // The kind the host passes plays no part, and Modified is not cleared at this level.
  guarded([&] { saved = Window && Window->SaveDocument(GetFileName()); });
  return saved;
}

bool TKorvelDocument::IsSaved() { return !GetModified(); }

// A document without a window counts as unmodified, so IsSaved then returns true.
bool TKorvelDocument::GetModified() { return Window && Window->Modified; }

// Each method named below needs the same name and parameter in TSimDataWindow, since the macro
// uses one name for both classes.
#define KORVEL_FORWARD_TO_WINDOW(Method)                 \
  void TKorvelDocument::Method(const char* parameters) { \
    guarded([&] {                                        \
      if (Window) Window->Method(parameters);            \
    });                                                  \
  }

// The order of this list has no effect. SetupScaling is written by hand below, and AbortSimulation
// needs no document, so neither appears here.
KORVEL_FORWARD_TO_WINDOW(AddPlot)
KORVEL_FORWARD_TO_WINDOW(AddWaveToPlot)
KORVEL_FORWARD_TO_WINDOW(AddYAxis)
KORVEL_FORWARD_TO_WINDOW(ChartSettings)
KORVEL_FORWARD_TO_WINDOW(Clear)
KORVEL_FORWARD_TO_WINDOW(Copy)
KORVEL_FORWARD_TO_WINDOW(CopyToClip)
KORVEL_FORWARD_TO_WINDOW(CreateFFTChart)
KORVEL_FORWARD_TO_WINDOW(CrossProbeChoose)
KORVEL_FORWARD_TO_WINDOW(CrossProbeNotify)
KORVEL_FORWARD_TO_WINDOW(CursorA)
KORVEL_FORWARD_TO_WINDOW(CursorB)
KORVEL_FORWARD_TO_WINDOW(Cut)
KORVEL_FORWARD_TO_WINDOW(Delete)
KORVEL_FORWARD_TO_WINDOW(DeleteChart)
KORVEL_FORWARD_TO_WINDOW(ExportChart)
KORVEL_FORWARD_TO_WINDOW(ExportPlot)
KORVEL_FORWARD_TO_WINDOW(ExportWaveform)
KORVEL_FORWARD_TO_WINDOW(EditWaveform)
KORVEL_FORWARD_TO_WINDOW(FitWaveforms)
KORVEL_FORWARD_TO_WINDOW(FormatWave)
KORVEL_FORWARD_TO_WINDOW(ImportWaveforms)
KORVEL_FORWARD_TO_WINDOW(InsertCell)
KORVEL_FORWARD_TO_WINDOW(ModifyWaveColors)
KORVEL_FORWARD_TO_WINDOW(NewChart)
KORVEL_FORWARD_TO_WINDOW(Paste)
KORVEL_FORWARD_TO_WINDOW(PlotSettings)
KORVEL_FORWARD_TO_WINDOW(PrintDocument)
KORVEL_FORWARD_TO_WINDOW(RecallWaveform)
KORVEL_FORWARD_TO_WINDOW(RemovePlot)
KORVEL_FORWARD_TO_WINDOW(RemoveWave)
KORVEL_FORWARD_TO_WINDOW(RemoveYAxis)
KORVEL_FORWARD_TO_WINDOW(Scroll)
KORVEL_FORWARD_TO_WINDOW(SetCurrentAnalysis)
KORVEL_FORWARD_TO_WINDOW(SetupDocumentOptions)
KORVEL_FORWARD_TO_WINDOW(SetupPrinter)
KORVEL_FORWARD_TO_WINDOW(SourceData)
KORVEL_FORWARD_TO_WINDOW(StoreWaveform)
KORVEL_FORWARD_TO_WINDOW(YAxisSettings)
KORVEL_FORWARD_TO_WINDOW(Zoom)

#undef KORVEL_FORWARD_TO_WINDOW

// Scaling has no setup in the viewer; the command stays for the host's menus.
void TKorvelDocument::SetupScaling(const char*) {}

// Without a window the three states keep the caller's presets.
void TKorvelDocument::GetCommandState(std::uint8_t commandIndex, const char* parameters, std::int32_t& enabled,
                                      std::int32_t& checked, std::int32_t& visible) {
  guarded([&] {
    if (Window) Window->GetCommandState(commandIndex, parameters, enabled, checked, visible);
  });
}

TSimDataWindow* TKorvelDocument::GetWindow() { return Window; }

void* TKorvelDocument::findInterface(const rt::Guid& iid) {
  // The cast matters: with two base classes the IKorvelCommands part may lie at another address
  // than the object, and a void pointer made from plain this would lose that offset.
  if (iid == IKorvelCommands::IID) return static_cast<IKorvelCommands*>(this);
  return TServerDocument::findInterface(iid);
}

}  // namespace korvel
