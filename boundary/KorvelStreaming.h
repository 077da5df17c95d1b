#pragma once
// The viewer's 18 streaming functions, listed once: the viewer declares its exports from this
// list, Drevan its regression forwarders, and the engines and Drevan bind them by name from it
// (boundary/ExportLists.h). Handles are opaque pointers owned by the viewer; flags are 32-bit
// values of which only the low byte counts; texts are zero-terminated 8-bit strings owned by
// the caller.

#include <cstdint>

#include "ExportLists.h"

namespace boundary {

using TKorvelWindow = void*;
using TKorvelChart = void*;

}  // namespace boundary

// The calls a simulator makes while it streams; a regression run routes each of them through
// Drevan's forwarder of the same name.
#define KORVEL_STREAMING_CALLS(X)                                                                                      \
  X(KorvelAPI_, GetCurrentWindow, boundary::TKorvelWindow, ())                                                         \
  X(KorvelAPI_, SetDocumentName, void, (boundary::TKorvelWindow window, const char* name))                             \
  X(KorvelAPI_, SetActiveChart, void, (boundary::TKorvelWindow window, boundary::TKorvelChart chart))                  \
  X(KorvelAPI_, FlushWindow, void, (boundary::TKorvelWindow window, std::int32_t restoreSetups))                       \
  X(KorvelAPI_, Chart_Create, boundary::TKorvelChart,                                                                  \
    (boundary::TKorvelWindow window, const char* name, std::int32_t table, std::int32_t plotsVisible,                  \
     std::int32_t restoreSetups))                                                                                      \
  X(KorvelAPI_, Chart_FormatXAxis, void,                                                                               \
    (boundary::TKorvelWindow window, boundary::TKorvelChart chart, const char* xLabel, const char* xUnits,             \
     std::int32_t scaleMode, double xStart, double xEnd))                                                              \
  X(KorvelAPI_, NewChart, boundary::TKorvelChart,                                                                      \
    (boundary::TKorvelWindow window, const char* name, const char* xUnits, std::int32_t table, std::int32_t paged))    \
  X(KorvelAPI_, InitializeXAxis, void,                                                                                 \
    (boundary::TKorvelWindow window, boundary::TKorvelChart chart, double xStart, double xEnd))                        \
  X(KorvelAPI_, GetWaveformIndex, std::int32_t,                                                                        \
    (boundary::TKorvelWindow window, boundary::TKorvelChart chart, const char* name))                                  \
  X(KorvelAPI_, NewWaveform, std::int32_t,                                                                             \
    (boundary::TKorvelWindow window, boundary::TKorvelChart chart, const char* name, const char* group,                \
     std::int32_t hidden, std::int32_t xComplex, std::int32_t yComplex, const char* yUnits))                           \
  X(KorvelAPI_, UpdateChart, void, (boundary::TKorvelWindow window, boundary::TKorvelChart chart))                     \
  X(KorvelAPI_, NewDataPoint, void,                                                                                    \
    (boundary::TKorvelWindow window, boundary::TKorvelChart chart, std::int32_t wave, double xReal, double xImaginary, \
     double yReal, double yImaginary))                                                                                 \
  X(KorvelAPI_, Wave_SetHint, void,                                                                                    \
    (boundary::TKorvelWindow window, boundary::TKorvelChart chart, std::int32_t wave, const char* hint))               \
  X(KorvelAPI_, DataComplete, void, (boundary::TKorvelWindow window, std::int32_t flag, const char* name))

// The name queries: each writes its text into the 256-byte buffer *buffer points to. The
// regression dump reads its names back through them.
#define KORVEL_NAME_QUERIES(X)                                                                           \
  X(KorvelAPI_, GetWaveYUnitStr, void, (boundary::TKorvelChart chart, std::int32_t wave, char** buffer)) \
  X(KorvelAPI_, GetWaveName, void, (boundary::TKorvelChart chart, std::int32_t wave, char** buffer))     \
  X(KorvelAPI_, GetChartName, void, (boundary::TKorvelChart chart, char** buffer))

// The spectrum chart of a streamed chart; Drevan neither binds nor forwards it.
#define KORVEL_SPECTRUM_CALLS(X) \
  X(KorvelAPI_, ChartFFT_Create, void, (boundary::TKorvelWindow window, boundary::TKorvelChart source))

#define KORVEL_STREAMING_FUNCTIONS(X) KORVEL_STREAMING_CALLS(X) KORVEL_NAME_QUERIES(X) KORVEL_SPECTRUM_CALLS(X)

namespace boundary {
KORVEL_STREAMING_FUNCTIONS(BOUNDARY_POINTER_TYPE)
}  // namespace boundary
