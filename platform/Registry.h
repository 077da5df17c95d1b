#pragma once
// The registry stand-in: the current user's keys, named by "\"-separated paths, kept in one
// INI file under the XDG config folder (one section per key). Every change is written at
// once, and every read sees the file as it is, as with the real registry.

#include <string>

#include "IniFile.h"
#include "PlatformApi.h"

namespace halvane::platform {

// The file that holds the keys; empty when there is no config folder (then nothing is kept).
HALVANE_PLATFORM_API std::string registryFile();

// A key read and written as an initialisation file whose sections are its subkeys.
class HALVANE_PLATFORM_API RegistryIniFile : public IniSections {
 public:
  explicit RegistryIniFile(std::string baseKey);

  std::string readString(const std::string& section, const std::string& key,
                         const std::string& fallback) const override;
  void writeString(const std::string& section, const std::string& key, const std::string& value) override;
  // Deletes the subkey with everything below it.
  void eraseSection(const std::string& section) override;

  // "Software\A\B" for the section "B" of the base key "Software\A".
  std::string keyPath(const std::string& section) const;

 private:
  std::string baseKey_;
};

}  // namespace halvane::platform
