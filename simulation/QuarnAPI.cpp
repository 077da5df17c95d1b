/*
 * Loads engine libraries and keeps their entry points in two static bindings, one for the default
 * engine and one for the engine of a single run. The same lookup fills both, and a release unloads
 * the library and resets the whole binding, so a null entry means there is nothing to call.
 * Plug-in paths start from the folder of this module, not from the working directory.
 */
#include "QuarnAPI.h"

#include <filesystem>

#include "platform/Text.h"

namespace drevan {
namespace platform = halvane::platform;

namespace {
TEngineBinding& defaultEngine() {
  static TEngineBinding binding;
  return binding;
}

void bindEntries(TEngineBinding& functions) {
  const auto lookup = [&](const char* name) { return platform::moduleSymbol(functions.Library, name); };
  QUARN_ENTRY_POINTS(BOUNDARY_BIND)
}

// Any address inside this plug-in names its module.
const int kAddressInThisModule = 0;
}  // namespace

std::string PluginFilePath(const std::string& fileName) {
  const std::string self = platform::modulePath(platform::moduleContaining(&kAddressInThisModule));
  return (std::filesystem::path(self).parent_path() / fileName).string();
}

std::string PluginModuleFile(const std::string& moduleName) {
  return platform::moduleFileName(PluginFilePath(moduleName));
}

void LoadDefaultEngine() {
  TEngineBinding& engine = defaultEngine();
  // The entries come from the handle the load returned: when the load fails both stay none.
  engine.Library = platform::loadModule(PluginFilePath(kDefaultEngineName));
  if (engine.Library) bindEntries(engine);
}

void ReleaseDefaultEngine() {
  TEngineBinding& engine = defaultEngine();
  platform::unloadModule(engine.Library);
  engine = {};
}

const TEngineBinding& DefaultEngine() { return defaultEngine(); }

std::int32_t EngineStart(const char* parameters) {
  const TEngineBinding& engine = defaultEngine();
  return engine.Start ? engine.Start(parameters) : quarn::kEngineMissing;
}

void EngineStop() {
  if (defaultEngine().Stop) defaultEngine().Stop();
}

TEngineBinding& NamedEngine() {
  static TEngineBinding binding;
  return binding;
}

TNamedEngineLoad LoadNamedEngine(const std::string& path) {
  // The previous library is freed first; otherwise its handle would be overwritten and could no
  // longer be unloaded.
  ReleaseNamedEngine();
  TEngineBinding& engine = NamedEngine();
  engine.Library = platform::loadModule(path);
  if (!engine.Library) return TNamedEngineLoad::NotLoaded;
  bindEntries(engine);
  // A library with just one of the two entries is refused, so after Loaded both can be called
  // without a test.
  if (engine.Start && engine.Stop) return TNamedEngineLoad::Loaded;
  ReleaseNamedEngine();
  return TNamedEngineLoad::EntriesMissing;
}

void ReleaseNamedEngine() {
  TEngineBinding& engine = NamedEngine();
  platform::unloadModule(engine.Library);
  engine = {};
}

bool IsAllowedEngineName(const std::string& name) {
  // With slashes throughout, "..\x.dll" splits into ".." and "x.dll" even where the platform does
  // not treat a backslash as a separator.
  const std::string path = halvane::text::replaceBackslashes(name);
  if (path.empty() || path.front() == '/') return false;
  if (path.size() >= 2 && path[1] == ':') return false;  // a drive letter
  // Whole components are compared: "a..b.dll" passes, "x/../y.dll" does not.
  for (const auto& part : std::filesystem::path(path))
    if (part == "..") return false;
  return true;
}

}  // namespace drevan
