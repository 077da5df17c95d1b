/*
 * Maps registry keys to sections of one INI file that is loaded afresh for each read or change.
 * Each access finds the file's path, takes a RegistryLock, builds the section name with keyPath()
 * and works on a short-lived IniFile. Without a path, reads return the fallback and changes do
 * nothing.
 */
#include "Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "SpecialFolders.h"
#include "Text.h"

namespace halvane::platform {
namespace {

// Holds the registry for one read or change, against the other threads of this process and
// against other processes (several hosts, or tests, share the one file).
class RegistryLock {
 public:
  // The thread mutex is taken first and released last, after the destructor has closed the file.
  // It is not recursive, so a method holding the lock must not call another that takes it.
  explicit RegistryLock(const std::string& file) : guard_(threads()) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    // The lock sits on a file of its own, which stays the same even if the INI file is replaced.
    fd_ = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~RegistryLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  RegistryLock(const RegistryLock&) = delete;
  RegistryLock& operator=(const RegistryLock&) = delete;

 private:
  static std::mutex& threads() {
    static std::mutex lock;
    return lock;
  }
  std::lock_guard<std::mutex> guard_;
  int fd_ = -1;
};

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

std::string RegistryIniFile::readString(const std::string& section, const std::string& key,
                                        const std::string& fallback) const {
  const std::string file = registryFile();
  if (file.empty()) return fallback;
  RegistryLock lock(file);
  return IniFile(file).readString(keyPath(section), key, fallback);
}

void RegistryIniFile::writeString(const std::string& section, const std::string& key, const std::string& value) {
  const std::string file = registryFile();
  if (file.empty()) return;
  // Held from loading to saving; otherwise a change another process makes in between would be
  // lost.
  RegistryLock lock(file);
  IniFile ini(file);
  ini.writeString(keyPath(section), key, value);
  ini.save();
}

// An empty section names the base key itself, which then goes with all its subkeys.
void RegistryIniFile::eraseSection(const std::string& section) {
  const std::string file = registryFile();
  if (file.empty()) return;
  RegistryLock lock(file);
  IniFile ini(file);
  const std::string key = keyPath(section);
  ini.eraseSection(key);
  // The added backslash limits this to real subkeys: erasing "A" takes "A\B" but leaves "AB".
  ini.eraseSectionsStartingWith(key + "\\");
  ini.save();
}

}  // namespace halvane::platform
