// The fake viewer's streaming exports. Built twice: as the viewer ("korvel") and, with the
// plug-in's callbacks added, as the plug-in ("drevan"), which exports only the 14 functions
// the plug-in forwards in a regression run.

#include <cstdio>
#include <cstring>
#include <string>

#include "FakeHostLog.h"

// C linkage leaves the names unmangled and default visibility keeps them exported when a build
// hides symbols, so they can be looked up by name.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using fakehost::log;

// Just a non-null handle: nothing here dereferences it.
constexpr std::intptr_t kWindow = 0x1000;

// A null pointer must not reach the std::string constructor. It is logged as (null), which keeps
// it apart from an empty string.
std::string quoted(const char* s) { return s ? s : "(null)"; }

// Up to nine significant digits without trailing zeros: 0.01 stays 0.01, while 1e9 becomes 1e+09.
// The decimal point follows the current numeric locale.
std::string number(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.9g", v);
  return buffer;
}

// The hook may run inside this call, so whatever it should see in the log has to be stored first.
void call(const std::string& name, const std::string& arguments) {
  fakehost::record(std::string(FAKE_MODULE) + ": " + name + "(" + arguments + ")");
}

// Undoes the numbering of newChart: handle 1 is charts[0]. A null handle gives index -1 and, like
// one past the end, the name "?".
std::string chartName(void* chart) {
  const auto index = reinterpret_cast<std::intptr_t>(chart) - 1;
  if (index < 0 || index >= static_cast<std::intptr_t>(log().charts.size())) return "?";
  return log().charts[static_cast<std::size_t>(index)];
}

// Both vectors grow together, so one index serves both. The size after the push is the handle,
// which makes the first one 1 and never null.
void* newChart(const char* name) {
  log().charts.emplace_back(name ? name : "");
  log().waveCounts.push_back(0);
  return reinterpret_cast<void*>(static_cast<std::intptr_t>(log().charts.size()));
}

}  // namespace

EXPORT void* KorvelAPI_GetCurrentWindow() {
  call("KorvelAPI_GetCurrentWindow", "");
  // Read after the call is recorded, so a hook on this very call can still set it.
  return log().noWindow ? nullptr : reinterpret_cast<void*>(kWindow);
}

EXPORT void KorvelAPI_SetDocumentName(void*, const char* name) { call("KorvelAPI_SetDocumentName", quoted(name)); }

EXPORT void KorvelAPI_FlushWindow(void*, std::int32_t restore) {
  // Only the low byte of a flag is logged, so 256 reads as 0 and -1 as 255.
  call("KorvelAPI_FlushWindow", std::to_string(restore & 0xff));
}

EXPORT void* KorvelAPI_Chart_Create(void*, const char* name, std::int32_t table, std::int32_t plots,
                                    std::int32_t restore) {
  // Created before the call is recorded, so a hook already finds the chart in the log.
  void* chart = newChart(name);
  call("KorvelAPI_Chart_Create", quoted(name) + ", " + std::to_string(table & 0xff) + ", " + std::to_string(plots) +
                                     ", " + std::to_string(restore & 0xff));
  return chart;
}

EXPORT void* KorvelAPI_NewChart(void*, const char* name, const char* xUnits, std::int32_t table, std::int32_t paged) {
  void* chart = newChart(name);
  call("KorvelAPI_NewChart", quoted(name) + ", " + quoted(xUnits) + ", " + std::to_string(table & 0xff) + ", " +
                                 std::to_string(paged & 0xff));
  return chart;
}

EXPORT void KorvelAPI_Chart_FormatXAxis(void*, void* chart, const char* label, const char* units, std::int32_t mode,
                                        double start, double end) {
  call("KorvelAPI_Chart_FormatXAxis", chartName(chart) + ", " + quoted(label) + ", " + quoted(units) + ", " +
                                          std::to_string(mode) + ", " + number(start) + ", " + number(end));
}

EXPORT void KorvelAPI_InitializeXAxis(void*, void* chart, double start, double end) {
  call("KorvelAPI_InitializeXAxis", chartName(chart) + ", " + number(start) + ", " + number(end));
}

EXPORT std::int32_t KorvelAPI_NewWaveform(void*, void* chart, const char* name, const char* group, std::int32_t hidden,
                                          std::int32_t xComplex, std::int32_t yComplex, const char* units) {
  const auto index = reinterpret_cast<std::intptr_t>(chart) - 1;
  std::int32_t wave = -1;
  // Waves are numbered from 0 within their chart, in order of creation. An unknown chart yields -1
  // and changes no count, but the call is still recorded.
  if (index >= 0 && index < static_cast<std::intptr_t>(log().waveCounts.size()))
    wave = log().waveCounts[static_cast<std::size_t>(index)]++;
  call("KorvelAPI_NewWaveform", chartName(chart) + ", " + quoted(name) + ", " + quoted(group) + ", " +
                                    std::to_string(hidden & 0xff) + ", " + std::to_string(xComplex & 0xff) + ", " +
                                    std::to_string(yComplex & 0xff) + ", " + quoted(units));
  return wave;
}

EXPORT std::int32_t KorvelAPI_GetWaveformIndex(void*, void* chart, const char* name) {
  call("KorvelAPI_GetWaveformIndex", chartName(chart) + ", " + quoted(name));
  // The log keeps no wave list to search, so every name is answered as not found.
  return -1;
}

EXPORT void KorvelAPI_Wave_SetHint(void*, void* chart, std::int32_t wave, const char* hint) {
  call("KorvelAPI_Wave_SetHint", chartName(chart) + ", " + std::to_string(wave) + ", " + quoted(hint));
}

EXPORT void KorvelAPI_NewDataPoint(void*, void* chart, std::int32_t wave, double xRe, double xIm, double yRe,
                                   double yIm) {
  // Counted ahead of the recording check, so the total also grows when points and lines are
  // dropped.
  ++log().pointCount;
  if (!log().recording) return;
  // Stored before the call is recorded, so a hook finds this point last in the list. The line
  // itself carries only chart and wave; the values are here.
  log().points.push_back({FAKE_MODULE, reinterpret_cast<std::intptr_t>(chart), wave, xRe, xIm, yRe, yIm});
  call("KorvelAPI_NewDataPoint", chartName(chart) + ", " + std::to_string(wave));
}

EXPORT void KorvelAPI_UpdateChart(void*, void* chart) { call("KorvelAPI_UpdateChart", chartName(chart)); }

EXPORT void KorvelAPI_DataComplete(void*, std::int32_t flag, const char* name) {
  call("KorvelAPI_DataComplete", std::to_string(flag & 0xff) + ", " + quoted(name));
}

EXPORT void KorvelAPI_SetActiveChart(void*, void* chart) { call("KorvelAPI_SetActiveChart", chartName(chart)); }

#ifndef FAKE_DREVAN
EXPORT void KorvelAPI_ChartFFT_Create(void*, void* chart) { call("KorvelAPI_ChartFFT_Create", chartName(chart)); }

EXPORT void KorvelAPI_GetWaveYUnitStr(void*, std::int32_t, char** buffer) {
  // Writes an empty string into the caller's buffer, which needs room for one byte. Not recorded.
  if (buffer && *buffer) **buffer = 0;
}
EXPORT void KorvelAPI_GetWaveName(void*, std::int32_t, char** buffer) {
  if (buffer && *buffer) **buffer = 0;
}
EXPORT void KorvelAPI_GetChartName(void* chart, char** buffer) {
  // The caller's buffer must hold 256 bytes; a longer name is cut to 255 characters and the
  // terminator.
  if (buffer && *buffer) std::snprintf(*buffer, 256, "%s", chartName(chart).c_str());
}
#endif
