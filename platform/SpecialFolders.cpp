#include "SpecialFolders.h"

#include <cstdlib>
#include <filesystem>

namespace halvane::platform {
namespace fs = std::filesystem;
namespace {

// $variable when it holds an absolute path (XDG says relative ones are ignored), else
// $HOME/fallback; empty without a home folder, so that nothing lands at the root.
std::string xdgFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return {};
  return (fs::path(home) / fallback).string();
}

std::string existingFolder(std::string path) { return !path.empty() && ensureFolder(path) ? path : std::string(); }

}  // namespace

bool ensureFolder(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

std::string appDataFolder() { return existingFolder(xdgFolder("XDG_CONFIG_HOME", ".config")); }
std::string localAppDataFolder() { return existingFolder(xdgFolder("XDG_DATA_HOME", ".local/share")); }

std::string specialFolderPath(int identifier) {
  switch (identifier) {
    case kFolderAppData:
      return appDataFolder();
    case kFolderLocalAppData:
      return localAppDataFolder();
    default:
      return {};
  }
}

}  // namespace halvane::platform
