#pragma once
// The one place that talks to the ngspice shared library, inside the worker program. ngspice
// runs the circuit on the worker's only thread; its callbacks turn what they are given into
// frames for the engine at once (its pointers are only valid during the callback).

#include <string>
#include <vector>

#include "EngineEvents.h"
#include "WorkerLink.h"

namespace quarn {

class NgspiceSession {
 public:
  explicit NgspiceSession(WorkerLink& link) : link_(link) {}
  // Initialises the library (once per process); false when it refused.
  bool start();
  // Hands the circuit's lines to ngspice, which parses them at once.
  void loadCircuit(const std::vector<std::string>& lines);
  // Runs the circuit's analyses to their end.
  void run();

 private:
  friend struct SessionCallbacks;
  void text(const char* text);
  void status(const char* text);

  WorkerLink& link_;
  // The library's greeting before the circuit is not part of the run's output.
  bool forwarding_ = false;
  bool plotPending_ = false;
  PlotStart pending_;
  std::vector<double> step_;
};

}  // namespace quarn
