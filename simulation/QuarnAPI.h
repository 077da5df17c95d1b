#pragma once
// The bindings of the simulation engine Quarn: the default engine, loaded from the plug-in's
// own folder for the life of the server module, and a named engine loaded for one run only.

#include <cstdint>
#include <string>

#include "boundary/QuarnEngine.h"
#include "platform/Modules.h"

namespace drevan {

struct TEngineBinding {
  halvane::platform::ModuleHandle Library = nullptr;
  QUARN_ENTRY_POINTS(BOUNDARY_MEMBER)
};

inline constexpr const char* kDefaultEngineName = "quarn.dll";

// The plug-in's own folder, a folder separator and the file name (never cut).
std::string PluginFilePath(const std::string& fileName);
// The file a module of the plug-in's folder is loaded from ("Korvel.dll" is
// ".../libkorvel.so"): the path an engine is given to find that loaded module.
std::string PluginModuleFile(const std::string& moduleName);

void LoadDefaultEngine();
void ReleaseDefaultEngine();
const TEngineBinding& DefaultEngine();
// The default start entry's result code, quarn::kEngineMissing without that entry.
std::int32_t EngineStart(const char* parameters);
void EngineStop();

// The named engine of the run in progress; all none outside such a run.
TEngineBinding& NamedEngine();
enum class TNamedEngineLoad { Loaded, NotLoaded, EntriesMissing };
// Loads the engine library at the path and binds both entries; unless Loaded, the named
// binding is left empty (the library freed again).
TNamedEngineLoad LoadNamedEngine(const std::string& path);
// Clears the named entries and frees its library when one was loaded.
void ReleaseNamedEngine();

// Whether an engine name may be loaded: a plain name or a path below the plug-in folder,
// never an absolute path or one with a ".." component.
bool IsAllowedEngineName(const std::string& name);

}  // namespace drevan
