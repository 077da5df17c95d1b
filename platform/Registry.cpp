#include "Registry.h"

#include <filesystem>
#include <mutex>

#include "SpecialFolders.h"
#include "Text.h"

namespace halvane::platform {
namespace {

std::mutex& fileLock() {
  static std::mutex lock;
  return lock;
}

std::string withoutOuterBackslashes(std::string_view path) {
  while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return std::string(path);
}

}  // namespace

std::string registryFile() {
  const std::string config = appDataFolder();
  return config.empty() ? std::string() : (std::filesystem::path(config) / "halvane" / "registry.ini").string();
}

RegistryIniFile::RegistryIniFile(std::string baseKey) : baseKey_(withoutOuterBackslashes(baseKey)) {}

std::string RegistryIniFile::keyPath(const std::string& section) const {
  const std::string sub = withoutOuterBackslashes(section);
  if (sub.empty()) return baseKey_;
  return baseKey_.empty() ? sub : baseKey_ + "\\" + sub;
}

std::string RegistryIniFile::readString(const std::string& section, const std::string& key, const std::string& fallback) const {
  const std::string file = registryFile();
  if (file.empty()) return fallback;
  std::lock_guard guard(fileLock());
  return IniFile(file).readString(keyPath(section), key, fallback);
}

void RegistryIniFile::writeString(const std::string& section, const std::string& key, const std::string& value) {
  const std::string file = registryFile();
  if (file.empty()) return;
  std::lock_guard guard(fileLock());
  IniFile ini(file);
  ini.writeString(keyPath(section), key, value);
  ini.save();
}

void RegistryIniFile::eraseSection(const std::string& section) {
  const std::string file = registryFile();
  if (file.empty()) return;
  std::lock_guard guard(fileLock());
  IniFile ini(file);
  const std::string key = keyPath(section);
  ini.eraseSection(key);
  ini.eraseSectionsStartingWith(key + "\\");
  ini.save();
}

}  // namespace halvane::platform
