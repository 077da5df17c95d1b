#pragma once
// The shared record of the fake viewer and plug-in modules the engine tests load: every call
// the engine makes into them, in order, and the hooks through which a test acts inside a call.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fakehost {

struct DataPoint {
  std::string module;  // "korvel" or "drevan"
  std::intptr_t chart;
  std::int32_t wave;
  double xRe, xIm, yRe, yIm;
};

struct Log {
  // One line per call: "korvel: KorvelAPI_Chart_Create(Transient Analysis, 0, 0, 1)".
  std::vector<std::string> calls;
  std::vector<DataPoint> points;
  // Off for benchmarks: the modules then only count the data points.
  bool recording = true;
  long pointCount = 0;
  // KorvelAPI_GetCurrentWindow answers 0 (no result document is current).
  bool noWindow = false;
  // Called after each recorded call, with its line; also for data points when recording.
  std::function<void(const std::string&)> onCall;
  // The charts created so far, by name; a chart's handle is its position + 1.
  std::vector<std::string> charts;
  std::vector<std::int32_t> waveCounts;
};

__attribute__((visibility("default"))) Log& log();
__attribute__((visibility("default"))) void reset();
__attribute__((visibility("default"))) void record(const std::string& line);

}  // namespace fakehost
