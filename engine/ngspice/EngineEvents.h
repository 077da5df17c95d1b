#pragma once
// What the engine hears from ngspice during a run, in the order it happened: text, status,
// the start of each plot with its vectors, and the data of each accepted step.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quarn {

// The vectors of a plot as its first data point names them.
struct PlotStart {
  std::string name;  // "Transient Analysis"
  std::string type;  // "tran1", "ac1", "dc1", "op1", ...
  std::vector<std::string> vectors;
  std::vector<bool> complex;
  int scaleIndex = -1;
};

struct SessionEvent {
  enum Kind : std::uint8_t {
    Text,
    Status,
    Plot,
    Step,
    Loaded,  // the circuit has been parsed: what it complained of came before
    Ended,   // the analyses have ended
  };
  Kind kind;
  std::size_t ref;  // Text/Status: index into texts; Plot: into plots; Step: offset into values
};

// A step holds the real and imaginary part of each vector of the current plot, in the plot's
// vector order.
struct EventBatch {
  std::vector<SessionEvent> events;
  std::vector<std::string> texts;
  std::vector<PlotStart> plots;
  std::vector<double> values;
  void clear();
  bool empty() const { return events.empty(); }
};

}  // namespace quarn
