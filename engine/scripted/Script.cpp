/*
 * Turns the "*#" lines of a netlist into a list of typed commands, in netlist order. parseScript
 * picks the lines and hands each to parseCommand, which splits it into words, finds the keyword in
 * a table, reads the positional words by kind and passes the remaining ones to applyOption.
 * Whatever is wrong with a line is thrown as std::invalid_argument and caught for that line alone,
 * so one pass gathers the errors of all lines. The only thing carried from line to line is the
 * number of waves, against which steps are checked.
 */
#include "Script.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "platform/Text.h"

namespace quarn {
namespace {

namespace text = halvane::text;
using Kind = ScriptCommand::Kind;

// The argument count has two uses: a line with fewer words is refused, and options are looked for
// right after that many words.
struct Keyword {
  std::string_view word;
  Kind kind;
  std::size_t arguments;  // the positional words it needs at least
};

// Each count must cover the highest word parseCommand reads for that kind without a check of its
// own: xaxis reads w[5], so it needs 5. Words are in lower case because the typed keyword is
// lowered before the comparison.
constexpr Keyword kKeywords[] = {
    {"document", Kind::Document, 1},
    {"flush", Kind::Flush, 1},
    {"chart", Kind::Chart, 1},
    {"newchart", Kind::NewChart, 2},
    {"xaxis", Kind::XAxis, 5},
    {"xrange", Kind::XRange, 2},
    {"wave", Kind::Wave, 2},
    {"hint", Kind::Hint, 2},
    {"step", Kind::Step, 1},
    {"sweep", Kind::Sweep, 3},
    {"point", Kind::Point, 3},
    {"update", Kind::Update, 0},
    {"active", Kind::Active, 1},
    {"percent-init", Kind::PercentInit, 1},
    {"percent-update", Kind::PercentUpdate, 1},
    {"percent-finish", Kind::PercentFinish, 0},
    {"push-status", Kind::PushStatus, 0},
    {"pop-status", Kind::PopStatus, 0},
    {"status", Kind::Status, 1},
    {"gauge-init", Kind::GaugeInit, 0},
    {"gauge-update", Kind::GaugeUpdate, 0},
    {"message", Kind::Message, 1},
    {"listing", Kind::Listing, 0},
    {"error", Kind::Error, 0},
    {"result", Kind::Result, 1},
    {"stop-after", Kind::StopAfter, 1},
};

// Blank-separated words; "..." keeps blanks (no escapes). An unterminated quote runs to the end.
std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> result;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string word;
    // A quote counts only at the start of a word, so group="a b" splits into two words. An empty
    // pair of quotes gives an empty word, which still counts as an argument.
    if (line[i] == '"') {
      const auto close = line.find('"', i + 1);
      word = std::string(line.substr(i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1));
      // Continues right behind the closing quote, so text that touches it becomes a word of its
      // own.
      i = close == std::string_view::npos ? line.size() : close + 1;
    } else {
      const std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
      word = std::string(line.substr(start, i - start));
    }
    result.push_back(std::move(word));
  }
  return result;
}

double real(const std::string& word) {
  double value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be used up: "1.5V", an empty word and a value out of range are all
  // refused. std::from_chars ignores the locale and takes no leading plus sign.
  if (error != std::errc() || end != word.data() + word.size()) throw std::invalid_argument("not a number: " + word);
  return value;
}

long integer(const std::string& word) {
  long value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // Refuses "1.5" as well, since parsing stops at the point and leaves characters over.
  if (error != std::errc() || end != word.data() + word.size())
    throw std::invalid_argument("not a whole number: " + word);
  return value;
}

ScriptValue value(const std::string& word) {
  const auto colon = word.find(':');
  if (colon == std::string::npos) return {real(word), 0};
  // Splits at the first colon: "0.5:-0.25" gives 0.5 and -0.25, while "1:2:3" fails because "2:3"
  // is not a number. Both halves must be present.
  return {real(word.substr(0, colon)), real(word.substr(colon + 1))};
}

// Options after the positional words: flags ("table") and settings ("plots=4").
void applyOption(ScriptCommand& c, const std::string& option) {
  const auto equals = option.find('=');
  // Only the name is lowered; the setting keeps its case, which matters for group names.
  const std::string name = text::asciiLower(option.substr(0, equals));
  const std::string setting = equals == std::string::npos ? std::string() : option.substr(equals + 1);
  // Each option is tied to its kinds and to its form, so "table=1", a bare "plots" or "hidden" on
  // a chart all end in the exception at the bottom.
  const bool chart = c.kind == Kind::Chart || c.kind == Kind::NewChart;
  if (chart && name == "table" && equals == std::string::npos)
    c.table = true;
  else if (c.kind == Kind::NewChart && name == "paged" && equals == std::string::npos)
    c.paged = true;
  else if (c.kind == Kind::Chart && name == "plots" && equals != std::string::npos)
    c.plots = static_cast<int>(integer(setting));
  else if (c.kind == Kind::Chart && name == "restore" && equals != std::string::npos)
    c.restore = static_cast<int>(integer(setting));
  else if (c.kind == Kind::Wave && name == "hidden" && equals == std::string::npos)
    c.hidden = true;
  else if (c.kind == Kind::Wave && name == "xcomplex" && equals == std::string::npos)
    c.xComplex = true;
  else if (c.kind == Kind::Wave && name == "ycomplex" && equals == std::string::npos)
    c.yComplex = true;
  else if (c.kind == Kind::Wave && name == "group" && equals != std::string::npos)
    c.group = setting;
  else if (c.kind == Kind::Sweep && name == "progress" && equals == std::string::npos)
    c.progress = true;
  else
    throw std::invalid_argument("unknown option: " + option);
}

// The rest of the line after the keyword, as free text (listing, error, status and message).
std::string restOfLine(std::string_view body, std::string_view keyword) {
  body = text::trim(body);
  // Cuts by length, so the keyword must be passed as typed at the start of the body. Working on
  // the raw line rather than on the split words keeps runs of blanks inside the text.
  body.remove_prefix(std::min(body.size(), keyword.size()));
  std::string_view rest = text::trim(body);
  // The size test keeps a single quote character from being taken as both the opening and the
  // closing one.
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
  return std::string(rest);
}

ScriptCommand parseCommand(std::string_view body) {
  // The body must hold at least one word, since front() is read at once; parseScript skips empty
  // ones.
  const std::vector<std::string> w = words(body);
  const std::string keyword = text::asciiLower(w.front());
  const Keyword* found = nullptr;
  for (const Keyword& k : kKeywords)
    if (k.word == keyword) found = &k;
  if (!found) throw std::invalid_argument("unknown command: " + w.front());
  if (w.size() - 1 < found->arguments) throw std::invalid_argument("too few words for " + keyword);
  ScriptCommand c;
  c.kind = found->kind;
  // Index of the first word after the positional ones. For "wave v1 V hidden" it is 3, which is
  // "hidden".
  std::size_t next = 1 + found->arguments;
  switch (c.kind) {
    case Kind::Document:
    case Kind::Active:
      c.text = w[1];
      break;
    case Kind::Flush:
    case Kind::Result:
    case Kind::PercentInit:
    case Kind::PercentUpdate:
    case Kind::StopAfter:
      c.number = integer(w[1]);
      break;
    case Kind::Chart:
      c.text = w[1];
      break;
    case Kind::NewChart:
      c.text = w[1], c.text2 = w[2];
      break;
    case Kind::XAxis:
      c.text = w[1], c.text2 = w[2], c.number = integer(w[3]);
      // Plain numbers travel as the real parts of values, start first and then end; the player
      // reads them back by position.
      c.values = {{real(w[4]), 0}, {real(w[5]), 0}};
      break;
    case Kind::XRange:
      c.values = {{real(w[1]), 0}, {real(w[2]), 0}};
      break;
    case Kind::Wave:
      c.text = w[1], c.text2 = w[2];
      break;
    case Kind::Hint:
      c.number = integer(w[1]), c.text = w[2];
      break;
    case Kind::Step:
      // A step takes any number of values, so all its words are used here and none is left to be
      // read as an option.
      for (std::size_t i = 1; i < w.size(); ++i) c.values.push_back(value(w[i]));
      next = w.size();
      break;
    case Kind::Sweep:
      c.number = integer(w[1]);
      if (c.number < 0) throw std::invalid_argument("a negative number of steps");
      c.values = {{real(w[2]), 0}, {real(w[3]), 0}};
      break;
    case Kind::Point:
      c.number = integer(w[1]), c.values = {value(w[2]), value(w[3])};
      break;
    case Kind::Status:
    case Kind::Message:
    case Kind::Listing:
    case Kind::Error:
      // Free text is taken whole, so the split words must not reach applyOption. A bare "listing"
      // or "error" gives an empty text, while status and message need at least one word.
      c.text = restOfLine(body, w.front());
      next = w.size();
      break;
    case Kind::Update:
    case Kind::PercentFinish:
    case Kind::PushStatus:
    case Kind::PopStatus:
    case Kind::GaugeInit:
    case Kind::GaugeUpdate:
      break;
  }
  // Kinds without options also pass here, so a surplus word, as in "flush 1 2", is reported as an
  // unknown option.
  for (; next < w.size(); ++next) applyOption(c, w[next]);
  return c;
}

}  // namespace

Script parseScript(const std::vector<std::string>& netlistLines) {
  Script script;
  std::size_t waves = 0;  // of the current chart, which a step gives a value each
  for (std::size_t i = 0; i < netlistLines.size(); ++i) {
    const std::string_view line = text::trim(netlistLines[i]);
    if (!line.starts_with("*#")) continue;
    const std::string_view body = text::trim(line.substr(2));
    if (body.empty()) continue;
    try {
      ScriptCommand command = parseCommand(body);
      // Waves belong to the latest chart, so each new chart starts the count again.
      if (command.kind == Kind::Chart || command.kind == Kind::NewChart) waves = 0;
      if (command.kind == Kind::Wave) ++waves;
      // The first value is X: after two wave lines a step needs exactly three values.
      if (command.kind == Kind::Step && command.values.size() != waves + 1)
        throw std::invalid_argument("a step needs X and one value for each of the chart's " + std::to_string(waves) +
                                    " waves");
      script.commands.push_back(std::move(command));
    } catch (const std::invalid_argument& error) {
      // The number counts all netlist lines from 1, not just script lines, so it matches the line
      // in the netlist. Other exceptions, such as running out of memory, pass through to the
      // caller.
      script.errors.push_back("script line " + std::to_string(i + 1) + ": " + error.what());
    }
  }
  return script;
}

}  // namespace quarn
