#pragma once
// The streaming functions through which a running simulator creates charts and waves in an
// open viewer document and fills them while it runs; bound by name by the engines.

#include "engine/shared/BoundaryApi.h"
#include "framework/Rt_Types.h"

RT_EXPORT quarn::WindowHandle KorvelAPI_GetCurrentWindow();
RT_EXPORT void KorvelAPI_SetDocumentName(quarn::WindowHandle window, const char* name);
RT_EXPORT void KorvelAPI_FlushWindow(quarn::WindowHandle window, std::int32_t restoreSetups);
RT_EXPORT quarn::ChartHandle KorvelAPI_Chart_Create(quarn::WindowHandle window, const char* name, std::int32_t table,
                                                    std::int32_t plotsVisible, std::int32_t restoreSetups);
RT_EXPORT quarn::ChartHandle KorvelAPI_NewChart(quarn::WindowHandle window, const char* name, const char* xUnits,
                                                std::int32_t table, std::int32_t paged);
RT_EXPORT void KorvelAPI_ChartFFT_Create(quarn::WindowHandle window, quarn::ChartHandle source);
RT_EXPORT void KorvelAPI_Chart_FormatXAxis(quarn::WindowHandle window, quarn::ChartHandle chart, const char* xLabel,
                                           const char* xUnits, std::int32_t scaleMode, double xStart, double xEnd);
RT_EXPORT void KorvelAPI_InitializeXAxis(quarn::WindowHandle window, quarn::ChartHandle chart, double xStart,
                                         double xEnd);
RT_EXPORT std::int32_t KorvelAPI_NewWaveform(quarn::WindowHandle window, quarn::ChartHandle chart, const char* name,
                                             const char* group, std::int32_t hidden, std::int32_t xComplex,
                                             std::int32_t yComplex, const char* yUnits);
RT_EXPORT std::int32_t KorvelAPI_GetWaveformIndex(quarn::WindowHandle window, quarn::ChartHandle chart,
                                                  const char* name);
RT_EXPORT void KorvelAPI_Wave_SetHint(quarn::WindowHandle window, quarn::ChartHandle chart, std::int32_t wave,
                                      const char* hint);
RT_EXPORT void KorvelAPI_NewDataPoint(quarn::WindowHandle window, quarn::ChartHandle chart, std::int32_t wave,
                                      double xReal, double xImag, double yReal, double yImag);
RT_EXPORT void KorvelAPI_UpdateChart(quarn::WindowHandle window, quarn::ChartHandle chart);
RT_EXPORT void KorvelAPI_DataComplete(quarn::WindowHandle window, std::int32_t flag, const char* name);
RT_EXPORT void KorvelAPI_SetActiveChart(quarn::WindowHandle window, quarn::ChartHandle chart);
RT_EXPORT void KorvelAPI_GetWaveYUnitStr(quarn::ChartHandle chart, std::int32_t wave, char** buffer);
RT_EXPORT void KorvelAPI_GetWaveName(quarn::ChartHandle chart, std::int32_t wave, char** buffer);
RT_EXPORT void KorvelAPI_GetChartName(quarn::ChartHandle chart, char** buffer);
