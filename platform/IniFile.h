#pragma once
// Initialisation files with the usual semantics: "[Section]" headers and "Key=Value" lines,
// sections and keys found without regard to case, values trimmed, comments and unknown lines
// kept as they are. IniSections is what the system's code reads and writes through, so
// that a registry section and a file section are used alike.

#include <string>
#include <vector>

#include "PlatformApi.h"

namespace halvane::platform {

class HALVANE_PLATFORM_API IniSections {
 public:
  virtual ~IniSections();
  virtual std::string readString(const std::string& section, const std::string& key,
                                 const std::string& fallback) const = 0;
  virtual void writeString(const std::string& section, const std::string& key, const std::string& value) = 0;
  // Removes the section and every key in it.
  virtual void eraseSection(const std::string& section) = 0;

  // A value that is not a whole decimal number reads as the fallback.
  int readInteger(const std::string& section, const std::string& key, int fallback) const;
  void writeInteger(const std::string& section, const std::string& key, int value);
};

// The whole file in memory: loaded by the constructor (nothing when the file is missing),
// written back by save().
class HALVANE_PLATFORM_API IniFile : public IniSections {
 public:
  IniFile() = default;
  explicit IniFile(std::string path);

  std::string readString(const std::string& section, const std::string& key,
                         const std::string& fallback) const override;
  void writeString(const std::string& section, const std::string& key, const std::string& value) override;
  void eraseSection(const std::string& section) override;

  bool sectionExists(const std::string& section) const;
  std::vector<std::string> sections() const;
  std::vector<std::string> keys(const std::string& section) const;
  // Removes the sections whose names start with the prefix (compared without regard to case).
  void eraseSectionsStartingWith(const std::string& prefix);

  void parse(const std::string& content);
  std::string format() const;
  // Writes the file, creating its folder; false when it cannot be written.
  bool save() const;
  const std::string& path() const { return path_; }

 private:
  struct Line {
    std::string key;    // empty for a line kept as it was (comments and the like)
    std::string value;  // the value, or the kept line
  };
  struct Section {
    std::string name;  // empty for the lines before the first header
    std::vector<Line> lines;
  };
  const Section* find(const std::string& section) const;
  Section* find(const std::string& section);

  std::string path_;
  std::vector<Section> sections_;
};

}  // namespace halvane::platform
