// A stand-in viewer for the simulation runs of the end-to-end tests: the server "Korvel"
// serving "SimData" documents, and the viewer's streaming functions, each printing its call.
// It keeps charts and waves just well enough to answer their names.

#include <QLabel>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/RT_API.h"
#include "framework/RT_ServerImplementation.h"
#include "framework/Rt_Types.h"
#include "platform/Text.h"

namespace {

// Flushed line by line, because standard output is block-buffered when it goes to a pipe and lines
// could otherwise be lost if the process dies.
void print(const std::string& line) {
  std::printf("Korvel: %s\n", line.c_str());
  std::fflush(stdout);
}

struct Wave {
  std::string name, units;
};
struct Chart {
  std::string name;
  std::vector<Wave> waves;
};
// The state shared by the exported functions. A chart's handle is its position here plus one, and
// a wave's number is its position in the chart's list. Adding a chart may move the elements, so
// pointers from chartOf must not be kept across newChart.
std::vector<Chart> charts;

// Turns a handle back into a chart: handle 1 is charts[0], while null becomes index -1 and answers
// nullptr, as does a handle beyond the end.
Chart* chartOf(void* handle) {
  const auto index = reinterpret_cast<std::intptr_t>(handle) - 1;
  return index >= 0 && index < static_cast<std::intptr_t>(charts.size()) ? &charts[static_cast<std::size_t>(index)]
                                                                         : nullptr;
}
const Wave* waveOf(void* chart, std::int32_t wave) {
  Chart* c = chartOf(chart);
  return c && wave >= 0 && wave < static_cast<std::int32_t>(c->waves.size()) ? &c->waves[static_cast<std::size_t>(wave)]
                                                                             : nullptr;
}
// The size after the push is the new chart's handle, so the first chart gets 1 and no valid handle
// is null. A null name is stored as an empty one.
void* newChart(const char* name) {
  charts.push_back({name ? name : "", {}});
  print(std::string("chart ") + charts.back().name);
  return reinterpret_cast<void*>(static_cast<std::intptr_t>(charts.size()));
}
// Writes into the buffer that *buffer already points to and leaves the pointer itself alone. The
// size passed on is fixed at 256, so callers have to supply at least that much room.
void giveName(const std::string& name, char** buffer) {
  if (buffer && *buffer) halvane::text::copyToBuffer(name, *buffer, 256);
}

class SimDataDocument : public rt::TServerDocument {
 public:
  using TServerDocument::TServerDocument;

 protected:
  void CreateViews() override { AddView(new rt::TServerDocumentView(0, new QLabel("results"), this, "SimDataWindow")); }
};

class KorvelModule : public rt::TServerModule {
 public:
  explicit KorvelModule(rt::IClient* client) : TServerModule(client, "Korvel") {}

 protected:
  rt::InterfacePtr<rt::IServerDocument> CreateServerDocument(const std::string& kind,
                                                             const std::string& fileName) override {
    // The kind matches in any letter case; for another kind the empty pointer is returned before
    // anything is printed.
    if (!halvane::text::equalsNoCase(kind, "SIMDATA")) return {};
    print("opened " + fileName);
    return rt::CreateServerDocument<SimDataDocument>(this, kind, fileName);
  }
};

}  // namespace

RT_EXPORT void ServerFactory(rt::IServerModule** module, rt::IClient* client) {
  rt::ServeModule<KorvelModule>(module, client);
}

// The window of the current "SimData" document, as the viewer answers it.
RT_EXPORT void* KorvelAPI_GetCurrentWindow() {
  auto view = halvane::queryInterface<rt::IServerDocumentView>(rt::GetCurrentView().get());
  auto document = view ? view->GetOwnerDocument() : nullptr;
  // The current view may belong to another server's document, so the kind is checked too; anything
  // but "SIMDATA" prints "none" and answers null.
  const bool results = document && halvane::text::equalsNoCase(document->GetKind(), "SIMDATA");
  print(std::string("window ") + (results ? document->GetFileName() : "none"));
  return results ? document.get() : nullptr;
}
RT_EXPORT void KorvelAPI_SetDocumentName(void*, const char* name) { print(std::string("document ") + name); }
// Every handle given out before stops resolving here, and the next chart starts again at handle 1.
RT_EXPORT void KorvelAPI_FlushWindow(void*, std::int32_t) { charts.clear(); }
RT_EXPORT void* KorvelAPI_Chart_Create(void*, const char* name, std::int32_t, std::int32_t, std::int32_t) {
  return newChart(name);
}
// Shares newChart with KorvelAPI_Chart_Create, so handles from either entry work alike in the
// functions below.
RT_EXPORT void* KorvelAPI_NewChart(void*, const char* name, const char*, std::int32_t, std::int32_t) {
  return newChart(name);
}
RT_EXPORT void KorvelAPI_Chart_FormatXAxis(void*, void*, const char*, const char*, std::int32_t, double, double) {}
RT_EXPORT void KorvelAPI_InitializeXAxis(void*, void*, double, double) {}
// Answers the new wave's zero-based number within its chart: 0 for the first, 1 for the next, and
// -1 when the chart handle is unknown. The name and units must not be null, as they are stored as
// strings.
RT_EXPORT std::int32_t KorvelAPI_NewWaveform(void*, void* chart, const char* name, const char*, std::int32_t,
                                             std::int32_t, std::int32_t, const char* units) {
  Chart* c = chartOf(chart);
  if (!c) return -1;
  c->waves.push_back({name, units});
  return static_cast<std::int32_t>(c->waves.size()) - 1;
}
RT_EXPORT std::int32_t KorvelAPI_GetWaveformIndex(void*, void*, const char*) { return -1; }
RT_EXPORT void KorvelAPI_Wave_SetHint(void*, void*, std::int32_t, const char*) {}
// The four values are dropped; only the wave's name is printed, and an unknown chart or wave
// prints nothing.
RT_EXPORT void KorvelAPI_NewDataPoint(void*, void* chart, std::int32_t wave, double, double, double, double) {
  if (const Wave* w = waveOf(chart, wave)) print("point " + w->name);
}
RT_EXPORT void KorvelAPI_UpdateChart(void*, void*) {}
RT_EXPORT void KorvelAPI_DataComplete(void*, std::int32_t, const char*) { print("complete"); }
RT_EXPORT void KorvelAPI_SetActiveChart(void*, void*) {}
// An unknown chart or wave gives an empty string, so the caller's buffer does not keep an earlier
// answer.
RT_EXPORT void KorvelAPI_GetWaveYUnitStr(void* chart, std::int32_t wave, char** buffer) {
  const Wave* w = waveOf(chart, wave);
  giveName(w ? w->units : "", buffer);
}
RT_EXPORT void KorvelAPI_GetWaveName(void* chart, std::int32_t wave, char** buffer) {
  const Wave* w = waveOf(chart, wave);
  giveName(w ? w->name : "", buffer);
}
RT_EXPORT void KorvelAPI_GetChartName(void* chart, char** buffer) {
  const Chart* c = chartOf(chart);
  giveName(c ? c->name : "", buffer);
}
