#include "Bindings.h"

#include <dlfcn.h>

#include "ResultCodes.h"
#include "platform/Modules.h"

namespace quarn {
namespace {

namespace platform = halvane::platform;

template <class Fn>
void bind(platform::ModuleHandle module, const char* name, Fn& slot) {
  slot = reinterpret_cast<Fn>(platform::moduleSymbol(module, name));
}

void bindViewer(platform::ModuleHandle m, ViewerApi& v) {
  bind(m, "KorvelAPI_GetCurrentWindow", v.getCurrentWindow);
  bind(m, "KorvelAPI_SetDocumentName", v.setDocumentName);
  bind(m, "KorvelAPI_FlushWindow", v.flushWindow);
  bind(m, "KorvelAPI_Chart_Create", v.chartCreate);
  bind(m, "KorvelAPI_NewChart", v.newChart);
  bind(m, "KorvelAPI_ChartFFT_Create", v.chartFftCreate);
  bind(m, "KorvelAPI_Chart_FormatXAxis", v.chartFormatXAxis);
  bind(m, "KorvelAPI_InitializeXAxis", v.initializeXAxis);
  bind(m, "KorvelAPI_NewWaveform", v.newWaveform);
  bind(m, "KorvelAPI_GetWaveformIndex", v.getWaveformIndex);
  bind(m, "KorvelAPI_Wave_SetHint", v.waveSetHint);
  bind(m, "KorvelAPI_NewDataPoint", v.newDataPoint);
  bind(m, "KorvelAPI_UpdateChart", v.updateChart);
  bind(m, "KorvelAPI_DataComplete", v.dataComplete);
  bind(m, "KorvelAPI_SetActiveChart", v.setActiveChart);
  bind(m, "KorvelAPI_GetWaveYUnitStr", v.getWaveYUnitStr);
  bind(m, "KorvelAPI_GetWaveName", v.getWaveName);
  bind(m, "KorvelAPI_GetChartName", v.getChartName);
}

void bindDrevan(platform::ModuleHandle m, DrevanCallbacks& d) {
  bind(m, "SimAPI_PercentInit", d.percentInit);
  bind(m, "SimAPI_PercentUpdate", d.percentUpdate);
  bind(m, "SimAPI_PercentFinish", d.percentFinish);
  bind(m, "SimAPI_StatusBar_PushStatus", d.pushStatus);
  bind(m, "SimAPI_StatusBar_SetState", d.setState);
  bind(m, "SimAPI_StatusBar_PopStatus", d.popStatus);
  bind(m, "PascalEnd_InitializeGauge", d.initializeGauge);
  bind(m, "PascalEnd_UpdateGauge", d.updateGauge);
  bind(m, "PascalEnd_WriteInMessagesListBox", d.writeInMessagesListBox);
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
  return getCurrentWindow && setDocumentName && flushWindow && chartCreate && chartFormatXAxis && newWaveform &&
         newDataPoint && updateChart && dataComplete && setActiveChart;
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
  if (callbacks_.pushStatus) callbacks_.pushStatus();
}
void ProgressReporter::popStatus() const {
  if (callbacks_.popStatus) callbacks_.popStatus();
}
void ProgressReporter::setState(const std::string& text) const {
  if (callbacks_.setState) callbacks_.setState(text.c_str());
}
void ProgressReporter::percentInit(int total) const {
  if (callbacks_.percentInit) callbacks_.percentInit(total);
}
void ProgressReporter::percentUpdate(int units) const {
  if (callbacks_.percentUpdate) callbacks_.percentUpdate(units);
}
void ProgressReporter::percentFinish() const {
  if (callbacks_.percentFinish) callbacks_.percentFinish();
}
void ProgressReporter::initializeGauge() const {
  if (callbacks_.initializeGauge) callbacks_.initializeGauge(0, 0);
}
void ProgressReporter::updateGauge() const {
  if (callbacks_.updateGauge) callbacks_.updateGauge(0);
}
void ProgressReporter::writeMessage(const std::string& text) const {
  if (callbacks_.writeInMessagesListBox) callbacks_.writeInMessagesListBox(text.c_str());
}

}  // namespace quarn
