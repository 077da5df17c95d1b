// The streaming entries: each checks its handles against the windows handed out and their
// charts, then calls the data-window or chart operation. A handle that is null, unknown,
// freed or of another window does nothing.

#include "API.h"

#include <QPointer>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Commands.h"
#include "Document.h"
#include "Editor1.h"
#include "Editor1Streaming.h"
#include "framework/RT_API.h"
#include "framework/Rt_Types.h"
#include "platform/BoundaryGuard.h"
#include "platform/Clock.h"
#include "platform/Text.h"

namespace korvel {

using halvane::platform::guarded;
namespace {

// Only the low byte of a flag counts.
bool Flag(std::int32_t value) { return (value & 0xFF) != 0; }

std::string Text(const char* text) { return text ? halvane::text::shortText(text) : std::string(); }

// A window handed out by KorvelAPI_GetCurrentWindow, with the document that owns it.
struct TLiveWindow {
  TSimDataWindow* Handle = nullptr;
  QPointer<TSimDataWindow> Window;
  rt::IServerDocument* Document = nullptr;  // compared only: it may be gone
  rt::TServerModule* Module = nullptr;      // outlives its documents
};

std::vector<TLiveWindow>& LiveWindows() {
  static std::vector<TLiveWindow> windows;
  return windows;
}

// Whether the window's document is still open: a document being closed is no longer held by
// its module.
bool IsOpen(const TLiveWindow& entry) { return entry.Window && entry.Module->HoldsDocument(entry.Document); }

void Register(TSimDataWindow* window, rt::IServerDocument* document) {
  auto* module = dynamic_cast<rt::TServerModule*>(document->GetServerModule().get());
  if (!module) return;
  auto& windows = LiveWindows();
  std::erase_if(windows, [](const TLiveWindow& e) { return !e.Window; });
  for (auto& e : windows)
    if (e.Handle == window) {
      e.Document = document;
      return;
    }
  windows.push_back({window, window, document, module});
}

TWaveChart* ChartOf(const TSimDataWindow& window, const void* handle) {
  if (!handle) return nullptr;
  for (const auto& chart : window.Charts)
    if (chart.get() == handle) return chart.get();
  return nullptr;
}

// One entry's hold on its window: the window's document is kept while the call may pump, so
// a document closed inside a pump only loses its view (which hides the window) and its
// window is freed when the call returns. The entry is copied for the hold: a pump may change
// the list.
class TWindowCall {
 public:
  // Entries that pump only now and then (the one of every streamed point) take the hold
  // themselves before they do; until then nothing can close the document.
  enum THold { HoldAtOnce, HoldBeforePumping };

  explicit TWindowCall(const void* handle, THold hold = HoldAtOnce) {
    if (!handle) return;
    for (const auto& e : LiveWindows())
      if (e.Handle == handle) {
        if (!IsOpen(e)) return;
        Found = &e;
        if (hold == HoldAtOnce) HoldDocument();
        return;
      }
  }
  // The window while its document is open, or null; a window whose document went in a pump
  // is hidden.
  TSimDataWindow* Window() {
    if (Found) return Found->Window;
    if (!Document) return nullptr;
    if (IsOpen(Entry)) return Entry.Window;
    if (Entry.Window) Entry.Window->hide();
    return nullptr;
  }
  TWaveChart* Chart(const void* handle) {
    TSimDataWindow* window = Window();
    return window ? ChartOf(*window, handle) : nullptr;
  }
  // Holds the document from here on; the window is asked for again after a pump.
  void HoldDocument() {
    if (!Found) return;
    Entry = *Found;
    Document = halvane::InterfacePtr<rt::IServerDocument>(Entry.Document);
    Found = nullptr;
  }

 private:
  const TLiveWindow* Found = nullptr;  // the open entry found, until the hold
  halvane::InterfacePtr<rt::IServerDocument> Document;
  TLiveWindow Entry{};
};

// The chart of any open window.
TWaveChart* AnyOpenChart(const void* handle) {
  if (!handle) return nullptr;
  for (const auto& e : LiveWindows())
    if (IsOpen(e))
      if (TWaveChart* chart = ChartOf(*e.Window, handle)) return chart;
  return nullptr;
}

TSourceWave* WaveOf(const TWaveChart& chart, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= chart.Waves.size()) return nullptr;
  return chart.Waves[static_cast<std::size_t>(index)].get();
}

// The name queries: an empty text first, then the text when there is one.
template <class TextOf>
void AnswerText(char** buffer, TextOf textOf) {
  if (!buffer || !*buffer) return;
  **buffer = '\0';
  guarded([&] {
    if (const std::string* text = textOf()) halvane::text::copyToBuffer(*text, *buffer, 256);
  });
}

// Whether a point of the chart at this X opens a new step (and so may pump).
bool OpensStep(const TWaveChart& chart, double xReal) {
  return chart.LastStreamedX != -1e20 && xReal != chart.LastStreamedX;
}

}  // namespace
}  // namespace korvel

using namespace korvel;
using boundary::TKorvelChart;
using boundary::TKorvelWindow;

RT_EXPORT TKorvelWindow KorvelAPI_GetCurrentWindow() {
  TKorvelWindow result = nullptr;
  guarded([&] {
    auto view = halvane::queryInterface<rt::IServerDocumentView>(rt::GetCurrentView().get());
    auto document = view ? view->GetOwnerDocument() : nullptr;
    if (!document || !halvane::text::equalsNoCase(document->GetKind() ? document->GetKind() : "", "SIMDATA")) return;
    auto commands = document.query<IKorvelCommands>();
    TSimDataWindow* window = commands ? commands->GetWindow() : nullptr;
    if (!window) return;
    Register(window, document.get());
    result = window;
  });
  return result;
}

RT_EXPORT void KorvelAPI_SetDocumentName(TKorvelWindow, const char*) {}

RT_EXPORT void KorvelAPI_FlushWindow(TKorvelWindow window, std::int32_t restoreSetups) {
  guarded([&] {
    TWindowCall call(window);
    if (TSimDataWindow* w = call.Window()) w->FlushWindow(Flag(restoreSetups));
  });
}

RT_EXPORT TKorvelChart KorvelAPI_Chart_Create(TKorvelWindow window, const char* name, std::int32_t table,
                                              std::int32_t plotsVisible, std::int32_t restoreSetups) {
  TKorvelChart result = nullptr;
  guarded([&] {
    TWindowCall call(window);
    TSimDataWindow* w = call.Window();
    const std::string chartName = Text(name);
    if (w && !chartName.empty())
      result = CreateStreamedChart(*w, chartName, Flag(table), plotsVisible, Flag(restoreSetups));
  });
  return result;
}

RT_EXPORT TKorvelChart KorvelAPI_NewChart(TKorvelWindow window, const char* name, const char* xUnits,
                                          std::int32_t table, std::int32_t paged) {
  TKorvelChart result = nullptr;
  guarded([&] {
    TWindowCall call(window);
    TSimDataWindow* w = call.Window();
    const std::string chartName = Text(name);
    if (w && !chartName.empty())
      result = w->CreateChart(chartName, "", Text(xUnits), "", false, 0, Flag(table), Flag(paged), true);
  });
  return result;
}

RT_EXPORT void KorvelAPI_ChartFFT_Create(TKorvelWindow window, TKorvelChart source) {
  guarded([&] {
    TWindowCall call(window);
    if (TWaveChart* c = call.Chart(source)) CreateStreamedFFTChart(*call.Window(), *c);
  });
}

RT_EXPORT void KorvelAPI_Chart_FormatXAxis(TKorvelWindow window, TKorvelChart chart, const char* xLabel,
                                           const char* xUnits, std::int32_t scaleMode, double xStart, double xEnd) {
  guarded([&] {
    TWindowCall call(window);
    if (TWaveChart* c = call.Chart(chart)) FormatStreamedXAxis(*c, Text(xLabel), Text(xUnits), scaleMode, xStart, xEnd);
  });
}

RT_EXPORT void KorvelAPI_InitializeXAxis(TKorvelWindow window, TKorvelChart chart, double xStart, double xEnd) {
  guarded([&] {
    TWindowCall call(window);
    if (TWaveChart* c = call.Chart(chart)) c->SetXRange(false, xStart, xEnd);
  });
}

RT_EXPORT std::int32_t KorvelAPI_NewWaveform(TKorvelWindow window, TKorvelChart chart, const char* name,
                                             const char* group, std::int32_t hidden, std::int32_t xComplex,
                                             std::int32_t yComplex, const char* yUnits) {
  std::int32_t result = -1;
  guarded([&] {
    TWindowCall call(window);
    TWaveChart* c = call.Chart(chart);
    const std::string waveName = Text(name);
    if (c && !waveName.empty())
      result = AddStreamedWave(*call.Window(), *c, waveName, Text(group), Flag(hidden), Flag(xComplex), Flag(yComplex),
                               Text(yUnits));
  });
  return result;
}

RT_EXPORT std::int32_t KorvelAPI_GetWaveformIndex(TKorvelWindow window, TKorvelChart chart, const char* name) {
  std::int32_t result = -1;
  guarded([&] {
    TWindowCall call(window);
    TWaveChart* c = call.Chart(chart);
    const std::string waveName = Text(name);
    if (!c || waveName.empty()) return;
    if (const TSourceWave* wave = c->FindWave(waveName))
      for (std::size_t i = 0; i < c->Waves.size(); ++i)
        if (c->Waves[i].get() == wave) result = static_cast<std::int32_t>(i);
  });
  return result;
}

RT_EXPORT void KorvelAPI_Wave_SetHint(TKorvelWindow window, TKorvelChart chart, std::int32_t wave, const char* hint) {
  guarded([&] {
    TWindowCall call(window);
    if (TWaveChart* c = call.Chart(chart); c && WaveOf(*c, wave)) c->SetWaveHint(wave, Text(hint));
  });
}

RT_EXPORT void KorvelAPI_NewDataPoint(TKorvelWindow window, TKorvelChart chart, std::int32_t wave, double xReal,
                                      double xImag, double yReal, double yImag) {
  guarded([&] {
    TWindowCall call(window, TWindowCall::HoldBeforePumping);
    TSimDataWindow* w = call.Window();
    TWaveChart* c = w ? ChartOf(*w, chart) : nullptr;
    if (!c || !WaveOf(*c, wave)) return;
    if (OpensStep(*c, xReal)) {
      // The pump may close the document or free the chart or its waves: they are looked up
      // again after it.
      call.HoldDocument();
      w->PumpMessages(halvane::platform::monotonicMs());
      w = call.Window();
      c = w ? ChartOf(*w, chart) : nullptr;
      if (!c || !WaveOf(*c, wave)) return;
    }
    w->AddStreamedPoint(*c, *WaveOf(*c, wave), xReal, xImag, yReal, yImag);
    w->Modified = true;
  });
}

RT_EXPORT void KorvelAPI_UpdateChart(TKorvelWindow window, TKorvelChart chart) {
  guarded([&] {
    TWindowCall call(window);
    if (TWaveChart* c = call.Chart(chart)) call.Window()->UpdateChart(*c);
  });
}

RT_EXPORT void KorvelAPI_DataComplete(TKorvelWindow window, std::int32_t, const char*) {
  guarded([&] {
    TWindowCall call(window);
    if (TSimDataWindow* w = call.Window()) CompleteStreamedData(*w);
  });
}

RT_EXPORT void KorvelAPI_SetActiveChart(TKorvelWindow window, TKorvelChart chart) {
  guarded([&] {
    TWindowCall call(window);
    if (TWaveChart* c = call.Chart(chart)) ShowStreamedChart(*call.Window(), *c);
  });
}

RT_EXPORT void KorvelAPI_GetWaveYUnitStr(TKorvelChart chart, std::int32_t wave, char** buffer) {
  AnswerText(buffer, [&]() -> const std::string* {
    const TWaveChart* c = AnyOpenChart(chart);
    const TSourceWave* w = c ? WaveOf(*c, wave) : nullptr;
    return w ? &w->YUnitStr : nullptr;
  });
}

RT_EXPORT void KorvelAPI_GetWaveName(TKorvelChart chart, std::int32_t wave, char** buffer) {
  AnswerText(buffer, [&]() -> const std::string* {
    const TWaveChart* c = AnyOpenChart(chart);
    const TSourceWave* w = c ? WaveOf(*c, wave) : nullptr;
    return w ? &w->Name : nullptr;
  });
}

RT_EXPORT void KorvelAPI_GetChartName(TKorvelChart chart, char** buffer) {
  AnswerText(buffer, [&]() -> const std::string* {
    const TWaveChart* c = AnyOpenChart(chart);
    return c ? &c->ChartName : nullptr;
  });
}
