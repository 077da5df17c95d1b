#pragma once
// The functions the engines call across the module boundary: the viewer's streaming exports
// and the simulation plug-in's progress and status callbacks, as function-pointer types.
// Handles are opaque pointers owned by the viewer; flags are 32-bit values of which only the
// low byte counts; texts are zero-terminated 8-bit strings owned by the caller.

#include <cstdint>

namespace quarn {

using WindowHandle = void*;
using ChartHandle = void*;

// Viewer (the 18 streaming functions).
using GetCurrentWindowFn = WindowHandle (*)();
using SetDocumentNameFn = void (*)(WindowHandle window, const char* name);
using FlushWindowFn = void (*)(WindowHandle window, std::int32_t restoreSetups);
using ChartCreateFn = ChartHandle (*)(WindowHandle window, const char* name, std::int32_t table,
                                      std::int32_t plotsVisible, std::int32_t restoreSetups);
using NewChartFn = ChartHandle (*)(WindowHandle window, const char* name, const char* xUnits, std::int32_t table,
                                   std::int32_t paged);
using ChartFftCreateFn = void (*)(WindowHandle window, ChartHandle source);
using ChartFormatXAxisFn = void (*)(WindowHandle window, ChartHandle chart, const char* xLabel, const char* xUnits,
                                    std::int32_t scaleMode, double xStart, double xEnd);
using InitializeXAxisFn = void (*)(WindowHandle window, ChartHandle chart, double xStart, double xEnd);
using NewWaveformFn = std::int32_t (*)(WindowHandle window, ChartHandle chart, const char* name, const char* group,
                                       std::int32_t hidden, std::int32_t xComplex, std::int32_t yComplex,
                                       const char* yUnits);
using GetWaveformIndexFn = std::int32_t (*)(WindowHandle window, ChartHandle chart, const char* name);
using WaveSetHintFn = void (*)(WindowHandle window, ChartHandle chart, std::int32_t wave, const char* hint);
using NewDataPointFn = void (*)(WindowHandle window, ChartHandle chart, std::int32_t wave, double xReal, double xImag,
                                double yReal, double yImag);
using UpdateChartFn = void (*)(WindowHandle window, ChartHandle chart);
using DataCompleteFn = void (*)(WindowHandle window, std::int32_t flag, const char* name);
using SetActiveChartFn = void (*)(WindowHandle window, ChartHandle chart);
using GetWaveYUnitStrFn = void (*)(ChartHandle chart, std::int32_t wave, char** buffer);
using GetWaveNameFn = void (*)(ChartHandle chart, std::int32_t wave, char** buffer);
using GetChartNameFn = void (*)(ChartHandle chart, char** buffer);

// Simulation plug-in callbacks.
using PercentInitFn = void (*)(std::int32_t total);
using PercentUpdateFn = void (*)(std::int32_t units);
using PercentFinishFn = void (*)();
using StatusBarPushStatusFn = void (*)();
using StatusBarSetStateFn = void (*)(const char* text);
using StatusBarPopStatusFn = void (*)();
using InitializeGaugeFn = std::int32_t (*)(std::int32_t, std::int32_t);
using UpdateGaugeFn = std::int32_t (*)(std::int32_t);
using WriteInMessagesListBoxFn = std::int32_t (*)(const char* text);

// The engine's own entry points.
using QuarnStartFn = std::int32_t (*)(const char* commandLine);
using QuarnStopFn = void (*)();

}  // namespace quarn

#define QUARN_EXPORT extern "C" __attribute__((visibility("default")))
