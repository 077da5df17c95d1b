// INI files: parsing, reading and writing every key, and reading the written text back with
// every value as it was.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  halvane::platform::IniFile ini;
  ini.parse(fuzz::Text(data, size));
  for (const std::string& section : ini.sections()) {
    for (const std::string& key : ini.keys(section)) {
      ini.readInteger(section, key, 0);
      ini.writeString(section, key + "x", ini.readString(section, key, ""));
    }
  }
  halvane::platform::IniFile again;
  again.parse(ini.format());
  for (const std::string& section : ini.sections())
    for (const std::string& key : ini.keys(section))
      if (again.readString(section, key, "\x01") != ini.readString(section, key, "\x01")) __builtin_trap();
  if (!ini.sections().empty()) ini.eraseSection(ini.sections().front());
  ini.eraseSectionsStartingWith("a");
  return 0;
}
