/*
 * Keeps the file's text as an ordered list of sections, each an ordered list of lines, so that
 * comments, blank lines and order survive a load and a save. The constructor hands the file's
 * bytes to parse, the read and write calls work on the list, and format turns it back into text
 * for save; until then no change reaches the disk. Reads and writes by name share find, so when a
 * section name occurs twice both use the first.
 */
#include "IniFile.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "ReplacingFile.h"
#include "Text.h"

namespace halvane::platform {
namespace fs = std::filesystem;

IniSections::~IniSections() = default;

int IniSections::readInteger(const std::string& section, const std::string& key, int fallback) const {
  // The empty default treats a missing key like an empty value. The whole text must convert: "-7"
  // gives -7, while "12px", "+5" and the too large "3000000000" give the fallback.
  const std::string value(text::trim(readString(section, key, {})));
  int result = 0;
  const char* end = value.data() + value.size();
  const auto [at, error] = std::from_chars(value.data(), end, result);
  return value.empty() || error != std::errc() || at != end ? fallback : result;
}

void IniSections::writeInteger(const std::string& section, const std::string& key, int value) {
  writeString(section, key, std::to_string(value));
}

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  std::ifstream in(path_, std::ios::binary);
  // A file that cannot be opened leaves no sections but keeps path_, so save() can still create
  // it.
  if (!in) return;
  std::stringstream content;
  content << in.rdbuf();
  parse(content.str());
}

void IniFile::parse(const std::string& content) {
  sections_.clear();
  std::istringstream in(content);
  std::string raw;
  bool first = true;
  while (std::getline(in, raw)) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // Byte-order marks; an editor that added one more left it before the first line's text,
    // which would become the start of the file once the file is written again. Blanks among
    // them go too: trimming would otherwise bring a mark to the front of the written line.
    if (first) {
      // A mark, a blank, a mark and "[A]" move start through 3, 4 and 7, leaving "[A]". It never
      // passes the end of raw, where compare would throw.
      std::size_t start = 0;
      while (raw.compare(start, 3, "\xEF\xBB\xBF") == 0 ||
             (start < raw.size() && text::trim(raw.substr(start, 1)).empty()))
        start += raw.compare(start, 3, "\xEF\xBB\xBF") == 0 ? 3 : 1;
      raw.erase(0, start);
    }
    first = false;
    const std::string_view line = text::trim(raw);
    // Text after the first ']' is dropped, so "[A] note" opens section "A". Without a ']' the line
    // is treated as an ordinary one.
    if (line.size() >= 2 && line.front() == '[' && line.find(']') != std::string_view::npos) {
      sections_.push_back({std::string(text::trim(line.substr(1, line.find(']') - 1))), {}});
      continue;
    }
    if (sections_.empty()) sections_.push_back({});
    // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c".
    const auto equals = line.find('=');
    const bool comment = line.empty() || line.front() == ';' || line.front() == '#';
    if (comment || equals == std::string_view::npos || text::trim(line.substr(0, equals)).empty())
      sections_.back().lines.push_back({{}, raw});
    else
      sections_.back().lines.push_back(
          {std::string(text::trim(line.substr(0, equals))), std::string(text::trim(line.substr(equals + 1)))});
  }
}

std::string IniFile::format() const {
  std::string out;
  for (const auto& section : sections_) {
    // Only the front section may go without a header. An unnamed one further down came from "[]",
    // and without its header its lines would join the section above.
    if (!section.name.empty() || &section != &sections_.front()) out += "[" + section.name + "]\n";
    for (const auto& line : section.lines)
      out += line.key.empty() ? line.value + "\n" : line.key + "=" + line.value + "\n";
  }
  return out;
}

bool IniFile::save() const {
  if (path_.empty()) return false;
  std::error_code ec;
  const fs::path folder = fs::path(path_).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  return replaceFileContent(path_, format());
}

const IniFile::Section* IniFile::find(const std::string& section) const {
  // The empty name means the lines before the first header, so it matches only at the front.
  for (const auto& s : sections_)
    if (text::equalsNoCase(s.name, section) && (!section.empty() || &s == &sections_.front())) return &s;
  return nullptr;
}

IniFile::Section* IniFile::find(const std::string& section) {
  return const_cast<Section*>(std::as_const(*this).find(section));
}

std::string IniFile::readString(const std::string& section, const std::string& key, const std::string& fallback) const {
  if (const Section* s = find(section))
    for (const auto& line : s->lines)
      if (!line.key.empty() && text::equalsNoCase(line.key, key)) return line.value;
  return fallback;
}

void IniFile::writeString(const std::string& section, const std::string& key, const std::string& value) {
  // An empty key marks a kept line, and format would write the value alone.
  if (key.empty()) return;
  Section* s = find(section);
  if (!s) {
    sections_.push_back({section, {}});
    s = &sections_.back();
  }
  for (auto& line : s->lines)
    if (!line.key.empty() && text::equalsNoCase(line.key, key)) {
      // Only the first match changes, the one readString returns; later duplicates stay.
      line.value = value;
      return;
    }
  // New keys go after the section's last key, before any blank lines that part it from the next.
  auto at = s->lines.end();
  while (at != s->lines.begin() && std::prev(at)->key.empty() && text::trim(std::prev(at)->value).empty()) --at;
  // A comment also stops the walk back: after "a=1", "; note" and a blank line, the new key lands
  // between the note and the blank.
  s->lines.insert(at, {key, value});
}

void IniFile::eraseSection(const std::string& section) {
  // Unlike find, this takes every section of that name, so no duplicate comes to light afterwards.
  std::erase_if(sections_, [&](const Section& s) { return !s.name.empty() && text::equalsNoCase(s.name, section); });
}

void IniFile::eraseSectionsStartingWith(const std::string& prefix) {
  std::erase_if(sections_, [&](const Section& s) { return !s.name.empty() && text::startsWithNoCase(s.name, prefix); });
}

bool IniFile::sectionExists(const std::string& section) const { return find(section) != nullptr; }

std::vector<std::string> IniFile::sections() const {
  std::vector<std::string> names;
  for (const auto& s : sections_)
    if (!s.name.empty()) names.push_back(s.name);
  return names;
}

std::vector<std::string> IniFile::keys(const std::string& section) const {
  std::vector<std::string> names;
  if (const Section* s = find(section))
    for (const auto& line : s->lines)
      if (!line.key.empty()) names.push_back(line.key);
  return names;
}

}  // namespace halvane::platform
