// An engine written to the engine interface alone, as one from outside the project would be: it
// finds the viewer and the simulation plug-in only as the modules already loaded from the paths
// its start text gives (the default start text may name no viewer; both are then beside the
// engine), and streams one chart with two points of one wave into the viewer it found.

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "boundary/KorvelStreaming.h"
#include "boundary/QuarnEngine.h"

QUARN_ENTRY_POINTS(BOUNDARY_EXPORT)

namespace {

struct StartText {
  std::string viewer;
  std::string drevan;
  std::string netlist;
};

// Asks the dynamic linker which file holds this very function and swaps the file name after the
// last slash. An engine at /a/engine.so thus gives /a/libdrevan.so. Without a known path, or
// without a slash in it, the bare file name is returned.
std::string besideThisEngine(const char* fileName) {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&besideThisEngine), &info) || !info.dli_fname) return fileName;
  const std::string self = info.dli_fname;
  return self.substr(0, self.find_last_of('/') + 1) + fileName;
}

// Splits the text at '|' and returns what follows "name=" in the first item that matches: in
// "A=1|B=2", B gives "2". An absent name and an empty value both give an empty string.
std::string parameter(std::string_view text, std::string_view name) {
  for (std::size_t begin = 0; begin <= text.size();) {
    const std::size_t end = std::min(text.find('|', begin), text.size());
    const std::string_view item = text.substr(begin, end - begin);
    // The '=' must follow the name directly, so a longer name with the same beginning does not
    // match.
    if (item.starts_with(name) && item.substr(name.size()).starts_with('='))
      return std::string(item.substr(name.size() + 1));
    begin = end + 1;
  }
  return {};
}

StartText readStartText(std::string_view text) {
  // Two forms are told apart here. A text such as "1/a/v.so|/a/d.so|/a/n.nsx" is positional:
  // viewer, Drevan and netlist, with the leading 1 dropped. An '=' before the first '|' marks a
  // list of named items instead.
  if (text.starts_with('1') && text.substr(0, text.find('|')).find('=') == std::string_view::npos) {
    const std::size_t first = text.find('|');
    const std::size_t second = text.find('|', first + 1);
    return {std::string(text.substr(1, first - 1)), std::string(text.substr(first + 1, second - first - 1)),
            std::string(text.substr(second + 1))};
  }
  StartText start{parameter(text, "KorvelPath"), besideThisEngine("libdrevan.so"), parameter(text, "NetlistFilename")};
  if (start.viewer.empty()) start.viewer = besideThisEngine("libkorvel.so");
  return start;
}

void* loadedModule(const std::string& path) {
  // RTLD_NOLOAD yields a handle only for a module already in the process and null otherwise, so a
  // wrong path never loads a second copy. A successful call still takes a reference, which is
  // given back below.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (module) dlclose(module);  // the host keeps it loaded
  return module;
}

template <class Fn>
Fn entry(void* module, const char* name) {
  // The cast checks nothing, so Fn has to match the exported function's signature.
  return reinterpret_cast<Fn>(dlsym(module, name));
}

// Each step needs the handle from the one before: window, then chart, then wave, then points.
// Returns 14 when the viewer has no current window, and 0 once the data is declared complete.
std::int32_t stream(void* viewer, const std::string& netlist) {
  const auto window = entry<boundary::TKorvelAPI_GetCurrentWindow>(viewer, "KorvelAPI_GetCurrentWindow")();
  if (!window) return 14;
  const std::string fileName = netlist.substr(netlist.find_last_of('/') + 1);
  entry<boundary::TKorvelAPI_SetDocumentName>(viewer, "KorvelAPI_SetDocumentName")(window, fileName.c_str());
  const auto chart =
      entry<boundary::TKorvelAPI_Chart_Create>(viewer, "KorvelAPI_Chart_Create")(window, "Tran", 0, 1, 0);
  entry<boundary::TKorvelAPI_Chart_FormatXAxis>(viewer, "KorvelAPI_Chart_FormatXAxis")(window, chart, "Time", "s", 0, 0,
                                                                                       0.002);
  const auto wave =
      entry<boundary::TKorvelAPI_NewWaveform>(viewer, "KorvelAPI_NewWaveform")(window, chart, "out", "", 0, 0, 0, "V");
  const auto point = entry<boundary::TKorvelAPI_NewDataPoint>(viewer, "KorvelAPI_NewDataPoint");
  point(window, chart, wave, 0.001, 0, 1.5, 0);
  point(window, chart, wave, 0.002, 0, -0.00025, 0);
  entry<boundary::TKorvelAPI_UpdateChart>(viewer, "KorvelAPI_UpdateChart")(window, chart);
  entry<boundary::TKorvelAPI_DataComplete>(viewer, "KorvelAPI_DataComplete")(window, 1, "");
  return 0;
}

}  // namespace

// The result tells which part was missing: 1 for Drevan, 16 for the viewer, 14 for its window, 0
// when all was streamed. Drevan is tested first, so 1 is returned when both are missing.
extern "C" std::int32_t Quarn_Start(const char* text) {
  const StartText start = readStartText(text ? text : "");
  void* drevan = loadedModule(start.drevan);
  if (!drevan || !dlsym(drevan, "SimAPI_PercentUpdate")) return 1;
  void* viewer = loadedModule(start.viewer);
  if (!viewer || !dlsym(viewer, "KorvelAPI_GetCurrentWindow")) return 16;
  entry<boundary::TSimAPI_StatusBar_SetState>(drevan, "SimAPI_StatusBar_SetState")("path-bound engine runs");
  return stream(viewer, start.netlist);
}

// Quarn_Start streams everything before it returns, so no work is left running to stop.
extern "C" void Quarn_Stop() {}
