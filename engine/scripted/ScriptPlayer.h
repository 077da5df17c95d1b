#pragma once
// Plays a script (Script.h) against the bound viewer and plug-in callbacks.

#include <atomic>
#include <string>
#include <vector>

#include "Script.h"
#include "shared/Bindings.h"
#include "shared/RunFiles.h"

namespace quarn {

class ScriptPlayer {
 public:
  ScriptPlayer(RunSetup& setup, const std::atomic<bool>& stopRequested);
  // Answers the run's result code.
  int play(const Script& script);

 private:
  struct Chart {
    ChartHandle handle = nullptr;
    std::string name;
    std::vector<std::int32_t> waves;
  };

  void run(const ScriptCommand& c);
  // False once a stop request ends the run.
  bool beforeStep();
  void step(double xRe, double xIm, const std::vector<ScriptValue>& ys);
  Chart* current();
  bool streaming() const { return window_ != nullptr; }

  RunSetup& setup_;
  const std::atomic<bool>& stopRequested_;
  const ViewerApi& viewer_;
  ProgressReporter progress_;
  WindowHandle window_ = nullptr;
  std::vector<Chart> charts_;
  std::string activeName_;
  std::vector<std::string> errors_;
  long steps_ = 0;
  long stopAfter_ = -1;
  bool stopped_ = false;
  bool resultGiven_ = false;
  int result_ = 0;
};

}  // namespace quarn
