#pragma once
// The per-user folders the system keeps its files in, on the XDG folders: application data
// is the XDG config folder, local application data the XDG data folder. Both are created
// when missing; a folder that cannot be found or made is given as an empty path.

#include <string>

#include "PlatformApi.h"

namespace halvane::platform {

// Identifiers of the special folders the system asks for.
inline constexpr int kFolderAppData = 26;
inline constexpr int kFolderLocalAppData = 28;

HALVANE_PLATFORM_API std::string appDataFolder();
HALVANE_PLATFORM_API std::string localAppDataFolder();
// The folder of an identifier above; empty for any other identifier.
HALVANE_PLATFORM_API std::string specialFolderPath(int identifier);

// Creates the folder and its parents when missing; false when it is not a folder afterwards.
HALVANE_PLATFORM_API bool ensureFolder(const std::string& path);

}  // namespace halvane::platform
