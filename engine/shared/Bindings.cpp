#include "Bindings.h"

#include <dlfcn.h>

#include "platform/Modules.h"

namespace quarn {
namespace {

namespace platform = halvane::platform;

// Each binds every function of its list by name on the module; a missing one stays null.
void bindViewer(platform::ModuleHandle module, ViewerApi& functions) {
  const auto lookup = [module](const char* name) { return platform::moduleSymbol(module, name); };
  KORVEL_STREAMING_FUNCTIONS(BOUNDARY_BIND)
}

void bindDrevan(platform::ModuleHandle module, DrevanCallbacks& functions) {
  const auto lookup = [module](const char* name) { return platform::moduleSymbol(module, name); };
  DREVAN_ENGINE_CALLBACKS(BOUNDARY_BIND)
}

// A path names the module loaded from that file, exactly as an engine outside this project
// finds it; only a bare module name (the default engine's start text names none) is looked up
// among the loaded modules by name. Neither way ever loads a module: the reference
// RTLD_NOLOAD takes is given back at once, since the host keeps the module loaded.
platform::ModuleHandle loadedModule(const std::string& module) {
  if (module.find('/') == std::string::npos) return platform::findLoadedModule(module);
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle;
}

}  // namespace

bool ViewerApi::hasStreamingCore() const {
  return GetCurrentWindow && SetDocumentName && FlushWindow && Chart_Create && Chart_FormatXAxis && NewWaveform &&
         NewDataPoint && UpdateChart && DataComplete && SetActiveChart;
}

int bindModules(const std::string& viewerModule, const std::string& drevanModule, Bindings& bindings) {
  bindings = {};
  const platform::ModuleHandle drevan = loadedModule(drevanModule);
  if (!drevan) return kDrevanNotFound;
  bindDrevan(drevan, bindings.drevan);
  const platform::ModuleHandle viewer = loadedModule(viewerModule);
  if (!viewer) return kViewerNotFound;
  bindViewer(viewer, bindings.viewer);
  return bindings.viewer.hasStreamingCore() ? kSuccess : kViewerNotFound;
}

void ProgressReporter::pushStatus() const {
  if (callbacks_.StatusBar_PushStatus) callbacks_.StatusBar_PushStatus();
}
void ProgressReporter::popStatus() const {
  if (callbacks_.StatusBar_PopStatus) callbacks_.StatusBar_PopStatus();
}
void ProgressReporter::setState(const std::string& text) const {
  if (callbacks_.StatusBar_SetState) callbacks_.StatusBar_SetState(text.c_str());
}
void ProgressReporter::percentInit(int total) const {
  if (callbacks_.PercentInit) callbacks_.PercentInit(total);
}
void ProgressReporter::percentUpdate(int units) const {
  if (callbacks_.PercentUpdate) callbacks_.PercentUpdate(units);
}
void ProgressReporter::percentFinish() const {
  if (callbacks_.PercentFinish) callbacks_.PercentFinish();
}
void ProgressReporter::initializeGauge() const {
  if (callbacks_.InitializeGauge) callbacks_.InitializeGauge(0, 0);
}
void ProgressReporter::updateGauge() const {
  if (callbacks_.UpdateGauge) callbacks_.UpdateGauge(0);
}
void ProgressReporter::writeMessage(const std::string& text) const {
  if (callbacks_.WriteInMessagesListBox) callbacks_.WriteInMessagesListBox(text.c_str());
}

}  // namespace quarn
