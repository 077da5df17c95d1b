// A test plug-in that drives the viewer's streaming functions as an engine does: bound by name
// from the loaded viewer. Its processes play runs no engine script can make and print what the
// viewer answered, one "Driver:" line each.

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "boundary/KorvelStreaming.h"
#include "framework/RT_ServerImplementation.h"
#include "platform/Modules.h"

namespace {

// Each process here looks up the viewer's functions by name, plays a fixed sequence of calls on
// the current window and prints the answers for a test to match. The processes share no state:
// each fetches the window anew and keeps its chart handles in locals, so they can run in any
// order. ServerFactory registers them with the module's command launcher, and a script line such
// as "Driver:Steps" then runs one. Output is flushed line by line, so what was printed before a
// crash still reaches the test.
void print(const std::string& line) {
  std::printf("Driver: %s\n", line.c_str());
  std::fflush(stdout);
}

// Fn can't be deduced from the argument, so each caller names the function type. The cast is
// unchecked: the type and the exported name have to be kept in step by hand.
template <class Fn>
Fn bind(const char* name) {
  return reinterpret_cast<Fn>(halvane::platform::moduleSymbol(halvane::platform::findLoadedModule("Korvel.dll"), name));
}

// The buffer starts as "unchanged" so that a call that writes nothing can be told from one that
// writes an empty name. The tests expect "[]" for bad handles, so the viewer has to write the
// empty string itself.
std::string chartName(boundary::TKorvelChart chart) {
  char buffer[300] = "unchanged";
  char* p = buffer;
  bind<boundary::TKorvelAPI_GetChartName>("KorvelAPI_GetChartName")(chart, &p);
  return buffer;
}

std::string waveName(boundary::TKorvelChart chart, std::int32_t wave) {
  char buffer[300] = "unchanged";
  char* p = buffer;
  bind<boundary::TKorvelAPI_GetWaveName>("KorvelAPI_GetWaveName")(chart, wave, &p);
  return buffer;
}

std::string waveUnits(boundary::TKorvelChart chart, std::int32_t wave) {
  char buffer[300] = "unchanged";
  char* p = buffer;
  bind<boundary::TKorvelAPI_GetWaveYUnitStr>("KorvelAPI_GetWaveYUnitStr")(chart, wave, &p);
  return buffer;
}

void Handles(rt::IServerView*, const char*) {
  const auto window = bind<boundary::TKorvelAPI_GetCurrentWindow>("KorvelAPI_GetCurrentWindow")();
  const auto flush = bind<boundary::TKorvelAPI_FlushWindow>("KorvelAPI_FlushWindow");
  const auto chartCreate = bind<boundary::TKorvelAPI_Chart_Create>("KorvelAPI_Chart_Create");
  const auto newWave = bind<boundary::TKorvelAPI_NewWaveform>("KorvelAPI_NewWaveform");
  const auto waveIndex = bind<boundary::TKorvelAPI_GetWaveformIndex>("KorvelAPI_GetWaveformIndex");
  const auto point = bind<boundary::TKorvelAPI_NewDataPoint>("KorvelAPI_NewDataPoint");
  const auto update = bind<boundary::TKorvelAPI_UpdateChart>("KorvelAPI_UpdateChart");
  const auto complete = bind<boundary::TKorvelAPI_DataComplete>("KorvelAPI_DataComplete");
  print(std::string("window ") + (window ? "given" : "none"));
  // The test that closes the document during a run ends with this process and expects "window
  // none" as its answer.
  if (!window) return;
  flush(window, 1);

  const auto a = chartCreate(window, "A", 0, 0, 1);
  const std::int32_t wave = newWave(window, a, "a", "", 0, 0, 0, "V");
  point(window, a, wave, 0, 0, 1, 0);
  update(window, a);
  // The indices -1 and 1 lie on either side of the only wave and must give empty names. The wave
  // was created as "a" but is looked up as "A", and index 0 is expected, so the lookup ignores
  // case.
  print("names " + chartName(a) + "|" + waveName(a, wave) + "|" + waveUnits(a, wave) + "|" + waveName(a, -1) + "|" +
        waveName(a, 1) + "|" + std::to_string(waveIndex(window, a, "A")));
  // The buffer has room for 299 characters, so the expected 255 is the viewer's own limit and not
  // an effect of the buffer.
  print("long name " + std::to_string(chartName(chartCreate(window, std::string(300, 'x').c_str(), 0, 0, 0)).size()));
  // A null argument, and then a pointer to a null buffer, leave nothing to print. The lines
  // printed later show that the viewer survived both.
  bind<boundary::TKorvelAPI_GetChartName>("KorvelAPI_GetChartName")(a, nullptr);
  char* none = nullptr;
  bind<boundary::TKorvelAPI_GetChartName>("KorvelAPI_GetChartName")(a, &none);

  // The address of a local is a non-null pointer that the viewer never handed out, so a null check
  // alone can't reject it.
  int foreign = 0;
  print("foreign window " + std::to_string(newWave(&foreign, a, "f", "", 0, 0, 0, "")) + " " +
        std::to_string(chartCreate(&foreign, "F", 0, 0, 0) != nullptr));
  point(&foreign, a, wave, 1, 0, 1, 0);
  print("foreign chart " + std::to_string(newWave(window, &foreign, "f", "", 0, 0, 0, "")) + " [" +
        chartName(&foreign) + "]");
  print("null " + std::to_string(newWave(nullptr, a, "f", "", 0, 0, 0, "")) + " " +
        std::to_string(newWave(window, nullptr, "f", "", 0, 0, 0, "")) + " [" + chartName(nullptr) + "]");

  flush(window, 1);  // frees A
  // The variable a still holds the old address after the flush. These two calls return nothing, so
  // the refusal shows only in the "stale" line and in the saved document.
  point(window, a, wave, 2, 0, 1, 0);
  update(window, a);
  print("stale " + std::to_string(newWave(window, a, "g", "", 0, 0, 0, "")) + " " +
        std::to_string(waveIndex(window, a, "a")) + " [" + chartName(a) + "|" + waveName(a, wave) + "]");

  // A normal run after all the refused calls shows that streaming still works. The saved document
  // must hold B alone, with the single point (0, 2).
  const auto b = chartCreate(window, "B", 0, 0, 1);
  newWave(window, b, "b", "", 0, 0, 0, "A");
  point(window, b, 0, 0, 0, 2, 0);
  update(window, b);
  complete(window, 0, "");
  print("after " + chartName(b) + " " + std::to_string(waveIndex(window, b, "B")));
}

// "Driver:Close" streams into the current document until a pump lets the host close it, then
// goes on calling with the handles it has.
void Close(rt::IServerView*, const char*) {
  // The test runs this process twice. The second time the document is already closed, so window
  // may be null and is deliberately passed on unchecked.
  const auto window = bind<boundary::TKorvelAPI_GetCurrentWindow>("KorvelAPI_GetCurrentWindow")();
  const auto chartCreate = bind<boundary::TKorvelAPI_Chart_Create>("KorvelAPI_Chart_Create");
  const auto newWave = bind<boundary::TKorvelAPI_NewWaveform>("KorvelAPI_NewWaveform");
  const auto point = bind<boundary::TKorvelAPI_NewDataPoint>("KorvelAPI_NewDataPoint");
  bind<boundary::TKorvelAPI_FlushWindow>("KorvelAPI_FlushWindow")(window, 1);
  const auto chart = chartCreate(window, "Tran", 0, 0, 1);
  const std::int32_t wave = newWave(window, chart, "out", "", 0, 0, 0, "V");
  // Each step waits past the pump interval, so that every step pumps.
  for (int step = 0; step < 4; ++step) {
    // The host closes the document inside one of these calls. From then on window and chart are
    // stale, yet the loop carries on with them.
    point(window, chart, wave, step, 0, step, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
  }
  // The expected answers are -1 for the wave, an empty name and 0 for the chart, meaning that no
  // chart was created.
  print("after close " + std::to_string(newWave(window, chart, "in", "", 0, 0, 0, "V")) + " [" + chartName(chart) +
        "] " + std::to_string(chartCreate(window, "AC", 0, 0, 1) != nullptr));
  bind<boundary::TKorvelAPI_UpdateChart>("KorvelAPI_UpdateChart")(window, chart);
  bind<boundary::TKorvelAPI_DataComplete>("KorvelAPI_DataComplete")(window, 0, "");
  bind<boundary::TKorvelAPI_SetActiveChart>("KorvelAPI_SetActiveChart")(window, chart);
  print(std::string("window now ") +
        (bind<boundary::TKorvelAPI_GetCurrentWindow>("KorvelAPI_GetCurrentWindow")() ? "given" : "none"));
}

// "Driver:Steps" tells for each point whether the viewer let the host pump before storing it:
// a queued call runs only inside a pump. Each point waits past the pump interval first.
void Steps(rt::IServerView*, const char*) {
  const auto window = bind<boundary::TKorvelAPI_GetCurrentWindow>("KorvelAPI_GetCurrentWindow")();
  const auto chartCreate = bind<boundary::TKorvelAPI_Chart_Create>("KorvelAPI_Chart_Create");
  const auto newWave = bind<boundary::TKorvelAPI_NewWaveform>("KorvelAPI_NewWaveform");
  const auto point = bind<boundary::TKorvelAPI_NewDataPoint>("KorvelAPI_NewDataPoint");
  const auto a = chartCreate(window, "A", 0, 0, 0);
  // Two waves in one chart show that X is compared per chart: a1 moving to X 1 pumps, and a2
  // following at X 1 does not.
  newWave(window, a, "a1", "", 0, 0, 0, "");
  newWave(window, a, "a2", "", 0, 0, 0, "");
  const auto b = chartCreate(window, "B", 0, 0, 0);
  newWave(window, b, "b", "", 0, 0, 0, "");
  struct Call {
    boundary::TKorvelChart Chart;
    std::int32_t Wave;
    double X;
  };
  std::string pumps;
  // The expected result is "--P--P-P". The seventh call repeats X 5 in B after a point went to A
  // and must not pump, which shows that each chart remembers its own last X.
  for (const Call& call : {Call{a, 0, 0}, Call{a, 1, 0}, Call{a, 0, 1}, Call{a, 1, 1}, Call{b, 0, 5}, Call{a, 0, 0.5},
                           Call{b, 0, 5}, Call{b, 0, 6}}) {
    // With the interval always over, a missing pump can only be due to the X value.
    std::this_thread::sleep_for(std::chrono::milliseconds(110));
    bool pumped = false;
    // A queued call waits for the event loop even on the same thread, so the flag is set during
    // point() only if the viewer pumps there.
    QMetaObject::invokeMethod(
        qApp, [&pumped] { pumped = true; }, Qt::QueuedConnection);
    point(window, call.Chart, call.Wave, call.X, 0, call.X, 0);
    // The flag has to be read before processEvents below, which would set it in every round.
    pumps += pumped ? 'P' : '-';
    // Runs the call if it is still queued. It refers to this round's local flag and must not
    // outlive it.
    QCoreApplication::processEvents();
  }
  print("pumps " + pumps);
}

// "Driver:Tabs" recreates the first of two charts, so that its tab is first and the chart
// last, and completes the run without choosing a chart.
void Tabs(rt::IServerView*, const char*) {
  const auto window = bind<boundary::TKorvelAPI_GetCurrentWindow>("KorvelAPI_GetCurrentWindow")();
  // The second "A" replaces the first, which leaves the charts in the order B, A.
  for (const char* name : {"A", "B", "A"}) {
    const auto chart = bind<boundary::TKorvelAPI_Chart_Create>("KorvelAPI_Chart_Create")(window, name, 0, 0, 0);
    bind<boundary::TKorvelAPI_NewWaveform>("KorvelAPI_NewWaveform")(window, chart, "w", "", 0, 0, 0, "");
  }
  bind<boundary::TKorvelAPI_DataComplete>("KorvelAPI_DataComplete")(window, 0, "");
}

// "Driver:Interleaved" flushes with the setups kept and creates both of its charts before it
// updates either.
void Interleaved(rt::IServerView*, const char*) {
  const auto window = bind<boundary::TKorvelAPI_GetCurrentWindow>("KorvelAPI_GetCurrentWindow")();
  bind<boundary::TKorvelAPI_FlushWindow>("KorvelAPI_FlushWindow")(window, 1);
  std::vector<boundary::TKorvelChart> charts;
  for (const char* name : {"A", "B"}) {
    charts.push_back(bind<boundary::TKorvelAPI_Chart_Create>("KorvelAPI_Chart_Create")(window, name, 0, 0, 1));
    bind<boundary::TKorvelAPI_NewWaveform>("KorvelAPI_NewWaveform")(window, charts.back(), name, "", 0, 0, 0, "V");
  }
  // A is updated while B exists but has no update yet, the state this process is meant to produce.
  for (const auto chart : charts) {
    // The values 0, 1, 4 are not on one line, so thinning leaves all three points.
    for (int x = 0; x < 3; ++x)
      bind<boundary::TKorvelAPI_NewDataPoint>("KorvelAPI_NewDataPoint")(window, chart, 0, x, 0, x * x, 0);
    bind<boundary::TKorvelAPI_UpdateChart>("KorvelAPI_UpdateChart")(window, chart);
  }
  bind<boundary::TKorvelAPI_DataComplete>("KorvelAPI_DataComplete")(window, 0, "");
}

// The module exists to carry the commands: its name "Driver" is the part before the colon in
// script lines, and it creates no documents.
class DriverModule : public rt::TServerModule {
 public:
  explicit DriverModule(rt::IClient* client) : TServerModule(client, "Driver") {}

 protected:
  rt::InterfacePtr<rt::IServerDocument> CreateServerDocument(const std::string&, const std::string&) override {
    return {};
  }
};

}  // namespace

RT_EXPORT void ServerFactory(rt::IServerModule** module, rt::IClient* client) {
  // The callback receives the created module, whose launcher takes the commands. The names
  // registered here must match the script lines in the tests.
  rt::ServeModule<DriverModule>(module, client, [](DriverModule& created) {
    rt::TCommandLauncher* launcher = created.CommandLauncher();
    launcher->RegisterCommand("Handles", Handles, nullptr);
    launcher->RegisterCommand("Interleaved", Interleaved, nullptr);
    launcher->RegisterCommand("Tabs", Tabs, nullptr);
    launcher->RegisterCommand("Steps", Steps, nullptr);
    launcher->RegisterCommand("Close", Close, nullptr);
  });
}
