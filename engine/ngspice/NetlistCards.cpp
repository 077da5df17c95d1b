/*
 * Works on the netlist as plain text lines before ngspice sees them. One path reads sweep ranges:
 * readAnalysisCards joins continuation lines, splits each logical line into tokens and parses the
 * number fields. The other prepares what is sent: removeControlBlocks shortens the caller's lines
 * in place, then circuitLines builds the final list from what remains. Nothing is kept between
 * calls.
 */
#include "NetlistCards.h"

#include <charconv>

#include "platform/Text.h"

namespace quarn {
namespace {

namespace text = halvane::text;

// Commas and parentheses separate tokens as blanks do, and runs of them yield no empty tokens:
// "v(out, 0)" gives "v", "out" and "0". The results are views into line and must not outlive it.
std::vector<std::string_view> tokens(std::string_view line) {
  std::vector<std::string_view> result;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == ',' || line[i] == '(' || line[i] == ')'))
      ++i;
    const std::size_t start = i;
    while (i < line.size() &&
           !(line[i] == ' ' || line[i] == '\t' || line[i] == ',' || line[i] == '(' || line[i] == ')'))
      ++i;
    if (i > start) result.push_back(line.substr(start, i - start));
  }
  return result;
}

struct Scale {
  std::string_view suffix;
  double factor;
};

// Longer suffixes first: "meg" and "mil" before "m".
constexpr Scale kScales[] = {{"meg", 1e6}, {"mil", 25.4e-6}, {"t", 1e12}, {"g", 1e9},   {"k", 1e3},
                             {"m", 1e-3},  {"u", 1e-6},      {"n", 1e-9}, {"p", 1e-12}, {"f", 1e-15}};

std::optional<double> number(const std::vector<std::string_view>& t, std::size_t i) {
  return i < t.size() ? parseSpiceNumber(t[i]) : std::nullopt;
}

// The logical lines: continuation lines ("+ ...") joined to the line before them.
std::vector<std::string> joinContinuations(const std::vector<std::string>& lines) {
  std::vector<std::string> result;
  for (const std::string& line : lines) {
    const std::string_view trimmed = text::trim(line);
    // A continuation with no line before it stays a line of its own, plus sign included.
    if (!trimmed.empty() && trimmed.front() == '+' && !result.empty()) {
      result.back() += ' ';
      result.back() += trimmed.substr(1);
    } else {
      result.emplace_back(trimmed);
    }
  }
  return result;
}

bool isIncludeCard(std::string_view keyword) {
  return text::equalsNoCase(keyword, ".include") || text::equalsNoCase(keyword, ".inc") ||
         text::equalsNoCase(keyword, ".lib");
}

}  // namespace

std::optional<double> parseSpiceNumber(std::string_view s) {
  // std::from_chars accepts a minus sign but no leading plus.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc()) return std::nullopt;
  // An exponent is already consumed, so only trailing letters are left: "1MEG" leaves "meg" and
  // gives 1e6, "5V" matches no suffix and stays 5.
  const std::string rest = text::asciiLower(std::string_view(end, static_cast<std::size_t>(s.data() + s.size() - end)));
  for (const Scale& scale : kScales)
    if (rest.starts_with(scale.suffix)) return value * scale.factor;
  return value;
}

AnalysisCards readAnalysisCards(const std::vector<std::string>& lines) {
  AnalysisCards cards;
  for (const std::string& line : joinContinuations(lines)) {
    const auto t = tokens(line);
    if (t.empty()) continue;
    const std::string keyword = text::asciiLower(t[0]);
    if (keyword == ".tran") {
      const auto stop = number(t, 2);
      // ".tran 1u 10m 2m" gives the range 0.002 to 0.01; without the last field the start is 0. A
      // later card of the same kind replaces an earlier one.
      if (stop) cards.transient = SweepRange{number(t, 3).value_or(0), *stop, 0, {}};
    } else if (keyword == ".ac" && t.size() >= 5) {
      const std::string variation = text::asciiLower(t[1]);
      const auto start = number(t, 3), stop = number(t, 4);
      // ".ac dec 10 1 1meg" gives 1 to 1e6 with scale mode 1.
      if (start && stop) cards.ac = SweepRange{*start, *stop, variation == "dec" ? 1 : variation == "oct" ? 2 : 0, {}};
    } else if (keyword == ".dc" && t.size() >= 4) {
      const auto start = number(t, 2), stop = number(t, 3);
      if (start && stop) cards.dc = SweepRange{*start, *stop, 0, text::asciiLower(t[1])};
    }
  }
  return cards;
}

std::vector<ControlBlock> removeControlBlocks(std::vector<std::string>& lines) {
  std::vector<ControlBlock> blocks;
  std::vector<std::string> kept;
  bool inBlock = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto t = tokens(lines[i]);
    const bool keyword = i > 0 && !t.empty();
    if (!inBlock && keyword && text::equalsNoCase(t[0], ".control")) {
      inBlock = true;
      // The block reaches the last line until an ".endc" corrects it. With ".control" at index 3
      // and ".endc" at index 6 it becomes 4 to 7.
      blocks.push_back({i + 1, lines.size()});
    } else if (inBlock && keyword && text::equalsNoCase(t[0], ".endc")) {
      inBlock = false;
      blocks.back().last = i + 1;
    } else if (!inBlock) {
      // Moving the text out leaves lines.size() as it was, which the loop and a block's default
      // end depend on.
      kept.push_back(std::move(lines[i]));
    }
  }
  lines = std::move(kept);
  return blocks;
}

std::vector<std::string> circuitLines(const std::vector<std::string>& lines, const std::string& netlistFolder) {
  std::vector<std::string> result;
  bool hasEnd = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const auto t = tokens(line);
    // The first line is the title, whatever it holds.
    if (i > 0 && t.size() >= 2 && isIncludeCard(t[0]) && !netlistFolder.empty()) {
      std::string_view path = t[1];
      const bool quoted = path.size() >= 2 && (path.front() == '"' || path.front() == '\'');
      if (quoted) path = path.substr(1, path.size() - 2);
      if (!path.empty() && path.front() != '/' && path.front() != '~') {
        const std::size_t at = line.find(t[1]);
        std::string absolute = std::string(quoted ? t[1].substr(0, 1) : "") + netlistFolder + "/" + std::string(path) +
                               std::string(quoted ? t[1].substr(t[1].size() - 1) : "");
        result.push_back(line.substr(0, at) + absolute + line.substr(at + t[1].size()));
        continue;
      }
    }
    // The whole token is compared, so the ".ends" of a subcircuit does not count as the netlist's
    // end.
    if (i > 0 && !t.empty() && text::equalsNoCase(t[0], ".end")) hasEnd = true;
    result.push_back(line);
  }
  if (!hasEnd) result.emplace_back(".end");
  return result;
}

}  // namespace quarn
