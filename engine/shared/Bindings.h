#pragma once
// Finding the viewer and the simulation plug-in among the modules the host has loaded (never
// loading them) and binding their exports by name.

#include <string>

#include "boundary/KorvelStreaming.h"
#include "boundary/QuarnEngine.h"

namespace quarn {

// The engine's names for the viewer's handles.
using WindowHandle = boundary::TKorvelWindow;
using ChartHandle = boundary::TKorvelChart;

struct ViewerApi {
  KORVEL_STREAMING_FUNCTIONS(BOUNDARY_MEMBER)

  // The functions every run calls; the regression forwarders export these too, so a module
  // lacking one of them cannot be streamed into.
  bool hasStreamingCore() const;
};

struct DrevanCallbacks {
  DREVAN_ENGINE_CALLBACKS(BOUNDARY_MEMBER)
};

struct Bindings {
  ViewerApi viewer;
  DrevanCallbacks drevan;
};

// Binds both modules, each given by the path of its file or, without a folder, by its module
// name ("Korvel.dll"). Answers kSuccess, kDrevanNotFound or kViewerNotFound.
int bindModules(const std::string& viewerModule, const std::string& drevanModule, Bindings& bindings);

// Null-safe calls of the plug-in's callbacks: a callback its module lacks is skipped.
class ProgressReporter {
 public:
  explicit ProgressReporter(const DrevanCallbacks& callbacks) : callbacks_(callbacks) {}
  void pushStatus() const;
  void popStatus() const;
  void setState(const std::string& text) const;
  void percentInit(int total) const;
  // Also lets the host process its pending messages, which is how a stop request arrives.
  void percentUpdate(int units) const;
  void percentFinish() const;
  void initializeGauge() const;
  void updateGauge() const;
  void writeMessage(const std::string& text) const;

 private:
  const DrevanCallbacks& callbacks_;
};

}  // namespace quarn
