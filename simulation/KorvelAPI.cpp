/*
 * Stands between the engine and the viewer: each exported function passes its call on to the
 * viewer, and many then write a line to the regression dump. BindKorvelApi fills one shared table
 * of function pointers, which all forwarders read; an entry that is not bound is skipped or
 * answered with a fixed value. Naming the document starts the dump and DataComplete closes it, so
 * the lines of a run are written between those two calls.
 */
#include "KorvelAPI.h"

#include <array>
#include <cstring>
#include <string>

#include "QuarnTest.h"
#include "framework/Rt_Types.h"
#include "platform/BoundaryGuard.h"
#include "platform/Modules.h"

namespace drevan {
namespace {
TKorvelApi& binding() {
  static TKorvelApi api;
  return api;
}

// Calls the viewer's function when it is bound; otherwise answers `unbound`.
template <class R, class F, class... A>
R forwardResult(F function, R unbound, A... arguments) {
  // The type of `unbound` alone sets the return type, which is why callers pass a typed value such
  // as std::int32_t{0} or TKorvelChart{}.
  return function ? function(arguments...) : unbound;
}
template <class F, class... A>
void forward(F function, A... arguments) {
  if (function) function(arguments...);
}

// The names a line reads back from the viewer, each through its own 256-byte buffer.
using TNameBuffer = std::array<char, 256>;
std::string readName(const TNameBuffer& buffer) {
  // The length is bounded by the buffer, so a name that fills all 256 bytes without a terminator
  // is still read within it.
  return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

std::string ChartName(TKorvelChart chart) {
  TNameBuffer buffer{};
  // The viewer's query takes the address of a pointer to the buffer. Only what is written into the
  // buffer counts, as the pointer is not looked at afterwards; the buffer starts zeroed, so an
  // unbound query reads as an empty name.
  char* target = buffer.data();
  forward(KorvelApi().GetChartName, chart, &target);
  return readName(buffer);
}

std::string WaveName(TKorvelChart chart, std::int32_t wave) {
  TNameBuffer buffer{};
  char* target = buffer.data();
  forward(KorvelApi().GetWaveName, chart, wave, &target);
  return readName(buffer);
}

std::string WaveYUnits(TKorvelChart chart, std::int32_t wave) {
  TNameBuffer buffer{};
  char* target = buffer.data();
  forward(KorvelApi().GetWaveYUnitStr, chart, wave, &target);
  return readName(buffer);
}

// Building a std::string from a null pointer is undefined, so null names from the engine become
// empty ones before they join a dump line.
std::string text(const char* s) { return s ? s : ""; }
}  // namespace

void BindKorvelApi() {
  TKorvelApi& functions = binding();
  // Cleared first, so that binding again leaves no pointer from an earlier binding in the table.
  functions = {};
  functions.Module = halvane::platform::findLoadedModule("Korvel.dll");
  // Reads the module from the table when called, so the module must be stored before the lists
  // below are bound.
  const auto lookup = [&](const char* name) { return halvane::platform::moduleSymbol(functions.Module, name); };
  KORVEL_STREAMING_CALLS(BOUNDARY_BIND)
  KORVEL_NAME_QUERIES(BOUNDARY_BIND)
}

const TKorvelApi& KorvelApi() { return binding(); }

}  // namespace drevan

// ---- The regression forwarders: the viewer's result first, then the dump line -------------

using namespace drevan;
using halvane::platform::guarded;

RT_EXPORT TKorvelWindow KorvelAPI_GetCurrentWindow() {
  return guarded([] { return forwardResult(KorvelApi().GetCurrentWindow, TKorvelWindow{}); }, TKorvelWindow{});
}

RT_EXPORT void KorvelAPI_SetDocumentName(TKorvelWindow window, const char* name) {
  // The 0 only gives the guarded body a result to match its fallback; the exported function itself
  // returns nothing. The other void forwarders do the same.
  guarded(
      [&] {
        forward(KorvelApi().SetDocumentName, window, name);
        // Comes after the viewer has been given the name, and before the calls whose lines belong
        // in this dump.
        StartDump(text(name));
        return 0;
      },
      0);
}

RT_EXPORT void KorvelAPI_SetActiveChart(TKorvelWindow window, TKorvelChart chart) {
  guarded(
      [&] {
        forward(KorvelApi().SetActiveChart, window, chart);
        return 0;
      },
      0);
}

RT_EXPORT void KorvelAPI_FlushWindow(TKorvelWindow window, std::int32_t restoreSetups) {
  guarded(
      [&] {
        // Passed on without a dump line, as are SetActiveChart, Wave_SetHint and the two lookups
        // of the current window and of a waveform index.
        forward(KorvelApi().FlushWindow, window, restoreSetups);
        return 0;
      },
      0);
}

RT_EXPORT TKorvelChart KorvelAPI_Chart_Create(TKorvelWindow window, const char* name, std::int32_t table,
                                              std::int32_t plotsVisible, std::int32_t restoreSetups) {
  return guarded(
      [&] {
        TKorvelChart chart =
            forwardResult(KorvelApi().Chart_Create, TKorvelChart{}, window, name, table, plotsVisible, restoreSetups);
        // Writes the same line as KorvelAPI_NewChart, so the dump does not tell which of the two
        // calls made the chart. The name comes from the argument, so the line is complete even
        // when the viewer gave no chart.
        DumpLine("KorvelAPI_NewChart -> Chart:" + text(name));
        return chart;
      },
      TKorvelChart{});
}

RT_EXPORT TKorvelChart KorvelAPI_NewChart(TKorvelWindow window, const char* name, const char* xUnits,
                                          std::int32_t table, std::int32_t paged) {
  return guarded(
      [&] {
        TKorvelChart chart = forwardResult(KorvelApi().NewChart, TKorvelChart{}, window, name, xUnits, table, paged);
        DumpLine("KorvelAPI_NewChart -> Chart:" + text(name));
        return chart;
      },
      TKorvelChart{});
}

RT_EXPORT void KorvelAPI_Chart_FormatXAxis(TKorvelWindow window, TKorvelChart chart, const char* xLabel,
                                           const char* xUnits, std::int32_t scaleMode, double xStart, double xEnd) {
  guarded(
      [&] {
        forward(KorvelApi().Chart_FormatXAxis, window, chart, xLabel, xUnits, scaleMode, xStart, xEnd);
        // Shares its text with KorvelAPI_InitializeXAxis. Labels, units, scale mode and range are
        // not part of the line, so a change in them does not show in the dump.
        DumpLine("KorvelAPI_InitializeXAxis -> Chart:" + ChartName(chart));
        return 0;
      },
      0);
}

RT_EXPORT void KorvelAPI_InitializeXAxis(TKorvelWindow window, TKorvelChart chart, double xStart, double xEnd) {
  guarded(
      [&] {
        forward(KorvelApi().InitializeXAxis, window, chart, xStart, xEnd);
        // The call carries only a chart handle, so the name is asked back from the viewer; without
        // that query the line ends after "Chart:".
        DumpLine("KorvelAPI_InitializeXAxis -> Chart:" + ChartName(chart));
        return 0;
      },
      0);
}

// Unbound, every forwarder answers 0, the wave-index functions too: without the viewer the
// engine's chart handles are null, so its points go nowhere whatever index they name.
RT_EXPORT std::int32_t KorvelAPI_GetWaveformIndex(TKorvelWindow window, TKorvelChart chart, const char* name) {
  // Two different answers: 0 when the viewer's function is not bound, -1 as the guard's fallback.
  return guarded([&] { return forwardResult(KorvelApi().GetWaveformIndex, std::int32_t{0}, window, chart, name); }, -1);
}

RT_EXPORT std::int32_t KorvelAPI_NewWaveform(TKorvelWindow window, TKorvelChart chart, const char* name,
                                             const char* group, std::int32_t hidden, std::int32_t xComplex,
                                             std::int32_t yComplex, const char* yUnits) {
  return guarded(
      [&] {
        const std::int32_t wave = forwardResult(KorvelApi().NewWaveform, std::int32_t{0}, window, chart, name, group,
                                                hidden, xComplex, yComplex, yUnits);
        // The wave's name is the engine's own argument, while the chart's name is read back from
        // the viewer. The new index is returned but not written.
        DumpLine("KorvelAPI_NewWaveform -> WaveName:" + text(name) + " Chart:" + ChartName(chart));
        return wave;
      },
      -1);
}

RT_EXPORT void KorvelAPI_UpdateChart(TKorvelWindow window, TKorvelChart chart) {
  guarded(
      [&] {
        forward(KorvelApi().UpdateChart, window, chart);
        DumpLine("KorvelAPI_UpdateChart -> Chart:" + ChartName(chart));
        return 0;
      },
      0);
}

RT_EXPORT void KorvelAPI_NewDataPoint(TKorvelWindow window, TKorvelChart chart, std::int32_t wave, double xReal,
                                      double xImaginary, double yReal, double yImaginary) {
  guarded(
      [&] {
        forward(KorvelApi().NewDataPoint, window, chart, wave, xReal, xImaginary, yReal, yImaginary);
        // Leaves early because the line below costs three queries to the viewer and four number
        // conversions for every single point, which would be wasted without a dump.
        if (!DumpIsOpen()) return 0;
        // The units and both names are looked up from the handle and index. A point on wave 3 has
        // " WaveIndex:3" after its four numbers, followed by the wave's and the chart's names.
        DumpLine("KorvelAPI_NewDataPoint (" + WaveYUnits(chart, wave) + ") ->" + " RX:" + FormatDumpReal(xReal) +
                 " IX:" + FormatDumpReal(xImaginary) + " RY:" + FormatDumpReal(yReal) +
                 " IY:" + FormatDumpReal(yImaginary) + " WaveIndex:" + std::to_string(wave) +
                 " WaveName:" + WaveName(chart, wave) + " Chart:" + ChartName(chart));
        return 0;
      },
      0);
}

RT_EXPORT void KorvelAPI_Wave_SetHint(TKorvelWindow window, TKorvelChart chart, std::int32_t wave, const char* hint) {
  guarded(
      [&] {
        forward(KorvelApi().Wave_SetHint, window, chart, wave, hint);
        return 0;
      },
      0);
}

RT_EXPORT void KorvelAPI_DataComplete(TKorvelWindow window, std::int32_t flag, const char* name) {
  guarded(
      [&] {
        forward(KorvelApi().DataComplete, window, flag, name);
        // Must precede CloseDump, as it is the closing line of the dump. The flag and the name go
        // to the viewer only.
        DumpLine("KorvelAPI_DataComplete");
        CloseDump();
        return 0;
      },
      0);
}
