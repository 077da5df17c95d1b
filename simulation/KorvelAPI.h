#pragma once
// The viewer's streaming functions as this plug-in binds them, by name on the viewer module
// the host has already loaded (never loading it), for the regression forwarders.

#include <cstdint>

namespace drevan {

using TKorvelWindow = void*;
using TKorvelChart = void*;

using TKorvelAPI_GetCurrentWindow = TKorvelWindow (*)();
using TKorvelAPI_SetDocumentName = void (*)(TKorvelWindow window, const char* name);
using TKorvelAPI_SetActiveChart = void (*)(TKorvelWindow window, TKorvelChart chart);
using TKorvelAPI_FlushWindow = void (*)(TKorvelWindow window, std::int32_t restoreSetups);
using TKorvelAPI_Chart_Create = TKorvelChart (*)(TKorvelWindow window, const char* name, std::int32_t table,
                                                 std::int32_t plotsVisible, std::int32_t restoreSetups);
using TKorvelAPI_Chart_FormatXAxis = void (*)(TKorvelWindow window, TKorvelChart chart, const char* xLabel,
                                              const char* xUnits, std::int32_t scaleMode, double xStart, double xEnd);
using TKorvelAPI_NewChart = TKorvelChart (*)(TKorvelWindow window, const char* name, const char* xUnits,
                                             std::int32_t table, std::int32_t paged);
using TKorvelAPI_InitializeXAxis = void (*)(TKorvelWindow window, TKorvelChart chart, double xStart, double xEnd);
using TKorvelAPI_GetWaveformIndex = std::int32_t (*)(TKorvelWindow window, TKorvelChart chart, const char* name);
using TKorvelAPI_NewWaveform = std::int32_t (*)(TKorvelWindow window, TKorvelChart chart, const char* name,
                                                const char* group, std::int32_t hidden, std::int32_t xComplex,
                                                std::int32_t yComplex, const char* yUnits);
using TKorvelAPI_UpdateChart = void (*)(TKorvelWindow window, TKorvelChart chart);
using TKorvelAPI_NewDataPoint = void (*)(TKorvelWindow window, TKorvelChart chart, std::int32_t wave, double xReal,
                                         double xImaginary, double yReal, double yImaginary);
using TKorvelAPI_Wave_SetHint = void (*)(TKorvelWindow window, TKorvelChart chart, std::int32_t wave, const char* hint);
using TKorvelAPI_DataComplete = void (*)(TKorvelWindow window, std::int32_t flag, const char* name);
using TKorvelAPI_GetWaveYUnitStr = void (*)(TKorvelChart chart, std::int32_t wave, char** buffer);
using TKorvelAPI_GetWaveName = void (*)(TKorvelChart chart, std::int32_t wave, char** buffer);
using TKorvelAPI_GetChartName = void (*)(TKorvelChart chart, char** buffer);

struct TKorvelApi {
  void* Module = nullptr;
  TKorvelAPI_GetCurrentWindow GetCurrentWindow = nullptr;
  TKorvelAPI_SetDocumentName SetDocumentName = nullptr;
  TKorvelAPI_SetActiveChart SetActiveChart = nullptr;
  TKorvelAPI_FlushWindow FlushWindow = nullptr;
  TKorvelAPI_Chart_Create Chart_Create = nullptr;
  TKorvelAPI_Chart_FormatXAxis Chart_FormatXAxis = nullptr;
  TKorvelAPI_NewChart NewChart = nullptr;
  TKorvelAPI_InitializeXAxis InitializeXAxis = nullptr;
  TKorvelAPI_GetWaveformIndex GetWaveformIndex = nullptr;
  TKorvelAPI_NewWaveform NewWaveform = nullptr;
  TKorvelAPI_UpdateChart UpdateChart = nullptr;
  TKorvelAPI_NewDataPoint NewDataPoint = nullptr;
  TKorvelAPI_Wave_SetHint Wave_SetHint = nullptr;
  TKorvelAPI_DataComplete DataComplete = nullptr;
  TKorvelAPI_GetWaveYUnitStr GetWaveYUnitStr = nullptr;
  TKorvelAPI_GetWaveName GetWaveName = nullptr;
  TKorvelAPI_GetChartName GetChartName = nullptr;
};

// Binds the 17 functions on the loaded module "Korvel.dll"; all none without it.
void BindKorvelApi();
const TKorvelApi& KorvelApi();

}  // namespace drevan
