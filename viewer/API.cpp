// The streaming entries: each checks its handles against the windows handed out and their
// charts, then calls the data-window or chart operation. A handle that is null, unknown,
// freed or of another window does nothing.

#include "API.h"

#include <QPointer>
#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Commands.h"
#include "Document.h"
#include "Editor1.h"
#include "Editor1Streaming.h"
#include "framework/RT_API.h"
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
  rt::IServerModule* Module = nullptr;      // outlives its documents
};

std::vector<TLiveWindow>& LiveWindows() {
  static std::vector<TLiveWindow> windows;
  return windows;
}

// The document while its module still holds it; a document being closed is no longer held.
halvane::InterfacePtr<rt::IServerDocument> OpenDocument(const TLiveWindow& entry) {
  if (!entry.Window) return {};
  for (std::int32_t i = 0; i < entry.Module->GetDocumentCount(); ++i)
    if (auto document = entry.Module->GetDocument(i); document.get() == entry.Document) return document;
  return {};
}

void Register(TSimDataWindow* window, rt::IServerDocument* document) {
  auto& windows = LiveWindows();
  std::erase_if(windows, [](const TLiveWindow& e) { return !e.Window; });
  for (auto& e : windows)
    if (e.Handle == window) {
      e.Document = document;
      return;
    }
  windows.push_back({window, window, document, document->GetServerModule().get()});
}

TWaveChart* ChartOf(const TSimDataWindow& window, const void* handle) {
  if (!handle) return nullptr;
  for (const auto& chart : window.Charts)
    if (chart.get() == handle) return chart.get();
  return nullptr;
}

// One entry's hold on its window: the window's document is kept for the length of the call,
// so a document closed inside a pump only loses its view (which hides the window) and its
// window is freed when the call returns. The entry is copied: a pump may change the list.
class TWindowCall {
 public:
  explicit TWindowCall(const void* handle) {
    if (!handle) return;
    for (const auto& e : LiveWindows())
      if (e.Handle == handle) {
        Entry = e;
        Document = OpenDocument(e);
        JustLookedUp = true;
        break;
      }
  }
  // The window while its document is open, or null; a window whose document went meanwhile
  // is hidden. Right after the look-up nothing can have closed it: the entries that stream
  // every point ask again only after a pump.
  TSimDataWindow* Window() {
    if (!Document) return nullptr;
    if (std::exchange(JustLookedUp, false) || OpenDocument(Entry)) return Entry.Window;
    if (Entry.Window) Entry.Window->hide();
    return nullptr;
  }
  TWaveChart* Chart(const void* handle) {
    TSimDataWindow* window = Window();
    return window ? ChartOf(*window, handle) : nullptr;
  }

 private:
  halvane::InterfacePtr<rt::IServerDocument> Document;
  TLiveWindow Entry{};
  bool JustLookedUp = false;
};

// The chart of any open window.
TWaveChart* AnyOpenChart(const void* handle) {
  if (!handle) return nullptr;
  for (const auto& e : LiveWindows())
    if (e.Window && OpenDocument(e))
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

// The engines bind these by name with their own pointer types.
static_assert(std::is_same_v<decltype(&KorvelAPI_GetCurrentWindow), quarn::GetCurrentWindowFn>);
static_assert(std::is_same_v<decltype(&KorvelAPI_SetDocumentName), quarn::SetDocumentNameFn>);
static_assert(std::is_same_v<decltype(&KorvelAPI_FlushWindow), quarn::FlushWindowFn>);
static_assert(std::is_same_v<decltype(&KorvelAPI_Chart_Create), quarn::ChartCreateFn>);
static_assert(std::is_same_v<decltype(&KorvelAPI_NewChart), quarn::NewChartFn>);
static_assert(std::is_same_v<decltype(&KorvelAPI_ChartFFT_Create), quarn::ChartFftCreateFn>);
static_assert(std::is_same_v<decltype(&KorvelAPI_Chart_FormatXAxis), quarn::ChartFormatXAxisFn>);
static_assert(std::is_same_v<decltype(&KorvelAPI_InitializeXAxis), quarn::InitializeXAxisFn>);
static_assert(std::is_same_v<decltype(&KorvelAPI_NewWaveform), quarn::NewWaveformFn>);
static_assert(std::is_same_v<decltype(&KorvelAPI_GetWaveformIndex), quarn::GetWaveformIndexFn>);
static_assert(std::is_same_v<decltype(&KorvelAPI_Wave_SetHint), quarn::WaveSetHintFn>);
static_assert(std::is_same_v<decltype(&KorvelAPI_NewDataPoint), quarn::NewDataPointFn>);
static_assert(std::is_same_v<decltype(&KorvelAPI_UpdateChart), quarn::UpdateChartFn>);
static_assert(std::is_same_v<decltype(&KorvelAPI_DataComplete), quarn::DataCompleteFn>);
static_assert(std::is_same_v<decltype(&KorvelAPI_SetActiveChart), quarn::SetActiveChartFn>);
static_assert(std::is_same_v<decltype(&KorvelAPI_GetWaveYUnitStr), quarn::GetWaveYUnitStrFn>);
static_assert(std::is_same_v<decltype(&KorvelAPI_GetWaveName), quarn::GetWaveNameFn>);
static_assert(std::is_same_v<decltype(&KorvelAPI_GetChartName), quarn::GetChartNameFn>);

}  // namespace
}  // namespace korvel

using namespace korvel;

RT_EXPORT quarn::WindowHandle KorvelAPI_GetCurrentWindow() {
  quarn::WindowHandle result = nullptr;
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

RT_EXPORT void KorvelAPI_SetDocumentName(quarn::WindowHandle, const char*) {}

RT_EXPORT void KorvelAPI_FlushWindow(quarn::WindowHandle window, std::int32_t restoreSetups) {
  guarded([&] {
    TWindowCall call(window);
    if (TSimDataWindow* w = call.Window()) w->FlushWindow(Flag(restoreSetups));
  });
}

RT_EXPORT quarn::ChartHandle KorvelAPI_Chart_Create(quarn::WindowHandle window, const char* name, std::int32_t table,
                                                    std::int32_t plotsVisible, std::int32_t restoreSetups) {
  quarn::ChartHandle result = nullptr;
  guarded([&] {
    TWindowCall call(window);
    TSimDataWindow* w = call.Window();
    const std::string chartName = Text(name);
    if (w && !chartName.empty())
      result = CreateStreamedChart(*w, chartName, Flag(table), plotsVisible, Flag(restoreSetups));
  });
  return result;
}

RT_EXPORT quarn::ChartHandle KorvelAPI_NewChart(quarn::WindowHandle window, const char* name, const char* xUnits,
                                                std::int32_t table, std::int32_t paged) {
  quarn::ChartHandle result = nullptr;
  guarded([&] {
    TWindowCall call(window);
    TSimDataWindow* w = call.Window();
    const std::string chartName = Text(name);
    if (w && !chartName.empty())
      result = w->CreateChart(chartName, "", Text(xUnits), "", false, 0, Flag(table), Flag(paged), true);
  });
  return result;
}

RT_EXPORT void KorvelAPI_ChartFFT_Create(quarn::WindowHandle window, quarn::ChartHandle source) {
  guarded([&] {
    TWindowCall call(window);
    if (TWaveChart* c = call.Chart(source)) CreateStreamedFFTChart(*call.Window(), *c);
  });
}

RT_EXPORT void KorvelAPI_Chart_FormatXAxis(quarn::WindowHandle window, quarn::ChartHandle chart, const char* xLabel,
                                           const char* xUnits, std::int32_t scaleMode, double xStart, double xEnd) {
  guarded([&] {
    TWindowCall call(window);
    if (TWaveChart* c = call.Chart(chart)) FormatStreamedXAxis(*c, Text(xLabel), Text(xUnits), scaleMode, xStart, xEnd);
  });
}

RT_EXPORT void KorvelAPI_InitializeXAxis(quarn::WindowHandle window, quarn::ChartHandle chart, double xStart,
                                         double xEnd) {
  guarded([&] {
    TWindowCall call(window);
    if (TWaveChart* c = call.Chart(chart)) c->SetXRange(false, xStart, xEnd);
  });
}

RT_EXPORT std::int32_t KorvelAPI_NewWaveform(quarn::WindowHandle window, quarn::ChartHandle chart, const char* name,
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

RT_EXPORT std::int32_t KorvelAPI_GetWaveformIndex(quarn::WindowHandle window, quarn::ChartHandle chart,
                                                  const char* name) {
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

RT_EXPORT void KorvelAPI_Wave_SetHint(quarn::WindowHandle window, quarn::ChartHandle chart, std::int32_t wave,
                                      const char* hint) {
  guarded([&] {
    TWindowCall call(window);
    if (TWaveChart* c = call.Chart(chart); c && WaveOf(*c, wave)) c->SetWaveHint(wave, Text(hint));
  });
}

RT_EXPORT void KorvelAPI_NewDataPoint(quarn::WindowHandle window, quarn::ChartHandle chart, std::int32_t wave,
                                      double xReal, double xImag, double yReal, double yImag) {
  guarded([&] {
    TWindowCall call(window);
    TSimDataWindow* w = call.Window();
    TWaveChart* c = w ? ChartOf(*w, chart) : nullptr;
    if (!c || !WaveOf(*c, wave)) return;
    const bool opensStep = OpensStep(*c, xReal);
    if (opensStep) {
      // The pump may close the document or free the chart or its waves: they are looked up
      // again after it.
      w->PumpMessages(halvane::platform::monotonicMs());
      w = call.Window();
      c = w ? ChartOf(*w, chart) : nullptr;
      if (!c || !WaveOf(*c, wave)) return;
    }
    // The step has had its pump; the one storing the point would try is held off, since
    // nothing is looked up again after it.
    const std::int64_t lastPump = w->LastPumpTime;
    if (opensStep) w->LastPumpTime = halvane::platform::monotonicMs();
    w->AddStreamedPoint(*c, *WaveOf(*c, wave), xReal, xImag, yReal, yImag);
    w->LastPumpTime = lastPump;
    w->Modified = true;
  });
}

RT_EXPORT void KorvelAPI_UpdateChart(quarn::WindowHandle window, quarn::ChartHandle chart) {
  guarded([&] {
    TWindowCall call(window);
    if (TWaveChart* c = call.Chart(chart)) call.Window()->UpdateChart(*c);
  });
}

RT_EXPORT void KorvelAPI_DataComplete(quarn::WindowHandle window, std::int32_t, const char*) {
  guarded([&] {
    TWindowCall call(window);
    if (TSimDataWindow* w = call.Window()) CompleteStreamedData(*w);
  });
}

RT_EXPORT void KorvelAPI_SetActiveChart(quarn::WindowHandle window, quarn::ChartHandle chart) {
  guarded([&] {
    TWindowCall call(window);
    if (TWaveChart* c = call.Chart(chart)) ShowStreamedChart(*call.Window(), *c);
  });
}

RT_EXPORT void KorvelAPI_GetWaveYUnitStr(quarn::ChartHandle chart, std::int32_t wave, char** buffer) {
  AnswerText(buffer, [&]() -> const std::string* {
    const TWaveChart* c = AnyOpenChart(chart);
    const TSourceWave* w = c ? WaveOf(*c, wave) : nullptr;
    return w ? &w->YUnitStr : nullptr;
  });
}

RT_EXPORT void KorvelAPI_GetWaveName(quarn::ChartHandle chart, std::int32_t wave, char** buffer) {
  AnswerText(buffer, [&]() -> const std::string* {
    const TWaveChart* c = AnyOpenChart(chart);
    const TSourceWave* w = c ? WaveOf(*c, wave) : nullptr;
    return w ? &w->Name : nullptr;
  });
}

RT_EXPORT void KorvelAPI_GetChartName(quarn::ChartHandle chart, char** buffer) {
  AnswerText(buffer, [&]() -> const std::string* {
    const TWaveChart* c = AnyOpenChart(chart);
    return c ? &c->ChartName : nullptr;
  });
}
