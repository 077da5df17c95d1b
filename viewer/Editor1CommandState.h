#pragma once
// The rule that enables, checks and shows the viewer's commands, from a few facts of the data
// window.

#include <cstdint>

namespace korvel {

// What the command-state rule looks at. "Chart", "plot" and "wave" are the window's active
// chart, that chart's active plot and active wave.
struct TCommandStateFacts {
  bool HasChart = false;
  bool IsTable = false;    // the chart is a table
  bool IsFourier = false;  // the chart is an FFT chart
  bool PagedView = false;  // the chart shows a limited number of plots at a time
  bool HasPlot = false;
  bool HasWave = false;
  bool CursorAOnWave = false;
  bool CursorBOnWave = false;
  bool CutBufferFilled = false;
  bool AnyChart = false;  // the window holds at least one chart
  bool PrinterInstalled = false;
};

inline constexpr std::uint8_t kKorvelCommandCount = 42;

// Writes the states the rule decides for a command index (true -1, false 0) and leaves the
// others as preset; an index outside the command table changes nothing.
void ApplyCommandState(std::uint8_t commandIndex, const TCommandStateFacts& facts, std::int32_t& enabled,
                       std::int32_t& checked, std::int32_t& visible);

}  // namespace korvel
