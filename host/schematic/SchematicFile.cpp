/*
 * Turns a line-based text form into a Schematic and back. The reader takes one line at a time,
 * splits off its first word and keeps track of whether it stands in the document, in a component
 * or in an implementation; that level decides which helper interprets the line. New components and
 * implementations are appended at once and filled through the last element of their list. The
 * writer emits the same words in an order the reader accepts, so a new kind of line needs a change
 * on both sides. Loading and saving wrap these two with file access.
 */
#include "SchematicFile.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/ReplacingFile.h"
#include "platform/Text.h"

namespace halvane::schematic {

namespace {

// The entity of a link that names only a file (a source's file of values): an empty word
// would let the location be read as the entity.
constexpr std::string_view kNoEntity = "\"\"";

// The first word of a line and the rest, trimmed.
std::pair<std::string, std::string> splitWord(std::string_view line) {
  // Blanks inside the rest survive: "description low  noise" gives "description" and "low  noise".
  // A blank line gives two empty strings.
  line = text::trim(line);
  const auto blank = line.find_first_of(" \t");
  if (blank == std::string_view::npos) return {std::string(line), {}};
  return {std::string(line.substr(0, blank)), std::string(text::trim(line.substr(blank + 1)))};
}

// The number must fill the whole string, so "12x", "+5", an empty string and a value too large for
// int all fail.
bool toInt(const std::string& s, int& value) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Targets are filled in order, so those before a bad word have already changed when this fails.
// Words beyond the last target are ignored.
bool readInts(const std::string& s, std::vector<int*> targets) {
  std::istringstream words(s);
  for (int* target : targets) {
    std::string word;
    if (!(words >> word) || !toInt(word, *target)) return false;
  }
  return true;
}

// Splits at the first '=', so "a=b=c" gives the name "a" and the value "b=c". An empty value is
// accepted, an empty name is not.
bool readParameter(const std::string& rest, std::vector<Parameter>& parameters) {
  const auto equals = rest.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  parameters.push_back({std::string(text::trim(rest.substr(0, equals))), rest.substr(equals + 1)});
  return true;
}

// Six words are required; the owner part and the net may follow. Since the words are positional, a
// net can only be given after a part number, and neither designator nor name can contain blanks.
bool readPin(const std::string& rest, Pin& pin) {
  std::istringstream words(rest);
  std::string numbers[5], part, net;
  if (!(words >> pin.designator >> pin.name >> numbers[0] >> numbers[1] >> numbers[2] >> numbers[3])) return false;
  int* targets[] = {&pin.x, &pin.y, &pin.length, &pin.orientation};
  for (int i = 0; i < 4; ++i)
    if (!toInt(numbers[i], *targets[i])) return false;
  if (words >> part && !toInt(part, pin.ownerPart)) return false;
  if (words >> net) pin.net = net;
  return pin.orientation >= 0 && pin.orientation <= 3;
}

bool readImplementationLine(const std::string& word, const std::string& rest, Implementation& impl) {
  if (word == "model")
    impl.modelName = rest;
  else if (word == "modelkind")
    impl.modelKind = rest;
  else if (word == "description")
    impl.description = rest;
  else if (word == "portmap")
    impl.portMap = rest;
  else if (word == "param")
    return readParameter(rest, impl.parameters);
  else if (word == "libraryflags") {
    // Read into locals first, so both flags stay as they were if either number is bad. Any
    // non-zero number counts as set.
    int available = 0, use = 0;
    if (!readInts(rest, {&available, &use})) return false;
    impl.libraryModelAvailable = available != 0;
    impl.useLibraryModel = use != 0;
  } else if (word == "datafile") {
    // The location is whatever follows the second word, so it may contain blanks: `K "" my
    // values.txt` gives kind "K", no entity and the location "my values.txt".
    auto [kind, more] = splitWord(rest);
    auto [entity, location] = splitWord(more);
    if (kind.empty()) return false;
    impl.datafiles.push_back({kind, entity == kNoEntity ? std::string() : entity, location});
  } else {
    return false;
  }
  return true;
}

bool readComponentLine(const std::string& word, const std::string& rest, Component& component) {
  if (word == "library") {
    // Without a bar the whole text is the source library and the reference is empty.
    const auto bar = rest.find('|');
    component.sourceLibrary = rest.substr(0, bar);
    component.libraryReference = bar == std::string::npos ? std::string() : rest.substr(bar + 1);
  } else if (word == "at") {
    return readInts(rest, {&component.x, &component.y});
  } else if (word == "parts") {
    return readInts(rest, {&component.partCount});
  } else if (word == "param") {
    return readParameter(rest, component.parameters);
  } else if (word == "pin") {
    // Filled separately, so a pin that fails halfway is never added to the component.
    Pin pin;
    if (!readPin(rest, pin)) return false;
    component.pins.push_back(pin);
  } else {
    return false;
  }
  return true;
}

}  // namespace

// On failure the schematic holds whatever was read before the bad line, so callers should use it
// only when this returns true.
bool readSchematic(std::istream& in, Schematic& schematic, std::string& error) {
  schematic = Schematic();
  enum class Level { Document, Component, Implementation } level = Level::Document;
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  bool sawHeader = false;
  while (std::getline(in, line)) {
    ++number;
    // Drops the carriage return that getline leaves on lines ending in CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto [word, rest] = splitWord(line);
    // Skipped ahead of the header check, so comments may precede the header. A '#' further along a
    // line is ordinary text.
    if (word.empty() || word[0] == '#') continue;
    if (!sawHeader) {
      if ((word != "SCH" && word != "SCHLIB") || rest != "1.0") return fail("not a schematic (expected \"SCH 1.0\")");
      schematic.library = word == "SCHLIB";
      sawHeader = true;
      continue;
    }
    switch (level) {
      case Level::Document:
        if (word != "component" || rest.empty()) return fail("expected \"component DESIGNATOR\"");
        schematic.components.emplace_back().designator = rest;
        level = Level::Component;
        break;
      case Level::Component:
        // Tested before the line helpers, which do not know "end"; it closes only the innermost
        // open block.
        if (word == "end")
          level = Level::Document;
        else if (word == "implementation") {
          schematic.components.back().implementations.emplace_back();
          level = Level::Implementation;
        } else if (!readComponentLine(word, rest, schematic.components.back())) {
          return fail("cannot read \"" + std::string(text::trim(line)) + "\"");
        }
        break;
      case Level::Implementation:
        if (word == "end")
          level = Level::Component;
        else if (!readImplementationLine(word, rest, schematic.components.back().implementations.back()))
          return fail("cannot read \"" + std::string(text::trim(line)) + "\"");
        break;
    }
  }
  // Also reached when the input has nothing but blank lines and comments.
  if (!sawHeader) return fail("empty file");
  if (level != Level::Document) return fail("missing \"end\"");
  return true;
}

void writeSchematic(std::ostream& out, const Schematic& schematic) {
  out << (schematic.library ? "SCHLIB" : "SCH") << " 1.0\n";
  for (const auto& c : schematic.components) {
    out << "component " << c.designator << "\n";
    // The bar is written even if one side is empty, so the reader can tell which side is which.
    if (!c.sourceLibrary.empty() || !c.libraryReference.empty())
      out << "  library " << c.sourceLibrary << "|" << c.libraryReference << "\n";
    out << "  at " << c.x << " " << c.y << "\n  parts " << c.partCount << "\n";
    for (const auto& p : c.parameters) out << "  param " << p.name << "=" << p.value << "\n";
    // The owner part is always written, which keeps the net in its eighth position; an empty net
    // just leaves a trailing blank.
    for (const auto& p : c.pins)
      out << "  pin " << p.designator << " " << p.name << " " << p.x << " " << p.y << " " << p.length << " "
          << p.orientation << " " << p.ownerPart << " " << p.net << "\n";
    for (const auto& impl : c.implementations) {
      out << "  implementation\n";
      if (!impl.modelName.empty()) out << "    model " << impl.modelName << "\n";
      if (!impl.modelKind.empty()) out << "    modelkind " << impl.modelKind << "\n";
      if (!impl.description.empty()) out << "    description " << impl.description << "\n";
      out << "    libraryflags " << impl.libraryModelAvailable << " " << impl.useLibraryModel << "\n";
      if (!impl.portMap.empty()) out << "    portmap " << impl.portMap << "\n";
      for (const auto& d : impl.datafiles)
        out << "    datafile " << d.kind << " " << (d.entity.empty() ? kNoEntity : d.entity) << " " << d.location
            << "\n";
      for (const auto& p : impl.parameters) out << "    param " << p.name << "=" << p.value << "\n";
      out << "  end\n";
    }
    out << "end\n";
  }
}

// Only the failure to open names the path; reading errors carry a line number instead.
bool loadSchematic(const std::string& path, Schematic& schematic, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  return readSchematic(in, schematic, error);
}

bool saveSchematic(const std::string& path, const Schematic& schematic) {
  // The whole text is built in memory before the file is touched, and the result of replacing the
  // content is passed on to the caller.
  std::ostringstream out;
  writeSchematic(out, schematic);
  return platform::replaceFileContent(path, out.str());
}

}  // namespace halvane::schematic
