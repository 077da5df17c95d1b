#pragma once
// Run-time loading of shared libraries under the Windows-style module names the system uses
// ("Korvel.dll" is the file libkorvel.so).

#include <string>
#include <string_view>

#include "PlatformApi.h"

namespace halvane::platform {

using ModuleHandle = void*;

// "Korvel.dll" -> "libkorvel.so"; a name that already ends in ".so" is kept. Only the file
// name part is mapped; the folder is kept as it is.
HALVANE_PLATFORM_API std::string moduleFileName(std::string_view windowsName);

// Loads a module (RTLD_LOCAL). Returns null and sets lastModuleError() on failure.
HALVANE_PLATFORM_API ModuleHandle loadModule(const std::string& path);
HALVANE_PLATFORM_API void unloadModule(ModuleHandle module);
HALVANE_PLATFORM_API std::string lastModuleError();

// Finds a module that is already loaded, by its file name compared without regard to case,
// without loading it. Null when none is loaded.
HALVANE_PLATFORM_API ModuleHandle findLoadedModule(std::string_view windowsName);

// The main executable; its exported functions are found through it.
HALVANE_PLATFORM_API ModuleHandle mainProgram();

HALVANE_PLATFORM_API void* moduleSymbol(ModuleHandle module, const char* name);

// Full path of a loaded module's file (the executable's path for mainProgram()).
HALVANE_PLATFORM_API std::string modulePath(ModuleHandle module);

// The module that contains the given code or data address.
HALVANE_PLATFORM_API ModuleHandle moduleContaining(const void* address);

}  // namespace halvane::platform
