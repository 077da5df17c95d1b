/*
 * Converts numbers to SPICE text and back, and finds a definition among the lines of a model file.
 * Formatting divides the magnitude by the divisor of the first matching row in kScaleRows and
 * prints the quotient with that row's suffix. Parsing goes the other way: convertDecimal finds
 * where the number stops and suffixMultiplier reads the letter standing there. Suffixes such as
 * "e-15" need no case in the parser, since convertDecimal takes them as exponents. For the search,
 * FindModelLine upper-cases the name once and hands the lines to MatchModelLine until one matches.
 */
#include "Rt_Drevan.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/Locale.h"
#include "platform/Text.h"

namespace drevan {
namespace text = halvane::text;

namespace {

struct ScaleRow {
  double atLeast;
  double divisor;
  const char* suffix;
};

// Rows run from large to small because the first row whose atLeast is reached wins. atLeast is
// 0.9995 of the divisor, so a value just below the next step already takes the larger suffix:
// 999.7 becomes 0.9997 and is printed as "1.000k".
constexpr std::array<ScaleRow, 15> kScaleRows = {{
    {9.995e17, 1e18, "e18"},
    {9.995e14, 1e15, "e15"},
    {9.995e11, 1e12, "t"},
    {9.995e8, 1e9, "g"},
    {999500, 1e6, "meg"},
    {999.5, 1e3, "k"},
    {0.9995, 1, ""},
    {9.995e-4, 1e-3, "m"},
    {9.995e-7, 1e-6, "u"},
    {9.995e-10, 1e-9, "n"},
    {9.995e-13, 1e-12, "p"},
    {9.995e-16, 1e-15, "e-15"},
    {9.995e-19, 1e-18, "e-18"},
    {9.995e-22, 1e-21, "e-21"},
    {9.995e-25, 1e-24, "e-24"},
}};

std::string withSeparator(std::string number, char separator) {
  for (char& c : number)
    if (c == '.') c = separator;
  return number;
}

// to_chars ignores the locale, so the text has a "." for withSeparator to replace. The buffer is
// ample for the scaled magnitudes passed here, which stay below about 1000.
std::string fixed(double value, int decimals) {
  std::array<char, 64> buffer{};
  const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
  return std::string(buffer.data(), r.ptr);
}

// General format with 4 significant digits and an exponent of at least 3 digits: 1.5E+022.
std::string general(double value) {
  std::array<char, 64> buffer{};
  const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific, 3);
  std::string s(buffer.data(), r.ptr);
  const auto e = s.find('e');
  std::string mantissa = s.substr(0, e);
  // For 1.5e22 the mantissa "1.500" shrinks to "1.5"; for 2e22 "2.000" shrinks to "2." and then
  // loses the point too.
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  const int exponent = std::stoi(s.substr(e + 1));
  char exponentText[16];
  std::snprintf(exponentText, sizeof exponentText, "E%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return mantissa + exponentText;
}

// The standard decimal conversion: blanks, sign, digits, fraction, exponent. Returns the
// position where the text stops being a number (text.size() when all of it is one).
std::size_t convertDecimal(std::string_view s, double& value) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  const std::size_t start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  // Digits on both sides of the point are counted together, so ".5" and "5." are numbers but a
  // lone "." is not.
  std::size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  std::size_t end = i;
  if (digits > 0 && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const std::size_t exponentStart = j;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
    // An "e" without digits after it is left outside the number, so "1e" is 1 followed by the text
    // "e".
    if (j > exponentStart) end = j;
  }
  value = 0;
  if (digits == 0) return start;
  std::string number(s.substr(start, end - start));
  // from_chars accepts a leading "-" but not a "+".
  if (number[0] == '+') number.erase(0, 1);
  std::from_chars(number.data(), number.data() + number.size(), value);
  return end;
}

// `at` must lie inside the text, because the first character of the substring is read unchecked;
// ParseSpiceNumber returns earlier when the number fills the text. Letters after the suffix play
// no part: "10uF" is scaled by 1e-6, while "10F" is scaled by 1e-15.
double suffixMultiplier(std::string_view text, std::size_t at) {
  switch (text::asciiUpper(text.substr(at, 1))[0]) {
    case 'F':
      return 1e-15;
    case 'P':
      return 1e-12;
    case 'N':
      return 1e-9;
    case 'U':
      return 1e-6;
    case 'M':
      // A single "M" is milli in either case, so mega has to be recognised by its three letters
      // before falling back to 1e-3.
      return text::startsWithNoCase(text.substr(at), "MEG") ? 1e6 : 1e-3;
    case 'K':
      return 1e3;
    case 'G':
      return 1e9;
    case 'T':
      return 1e12;
    default:
      return 1;
  }
}

}  // namespace

std::string FormatSpiceNumber(double value, char separator) {
  const std::string sign = value < 0 ? "-" : "";
  double magnitude = std::fabs(value);
  if (!std::isfinite(magnitude)) return sign + (std::isnan(magnitude) ? "nan" : "inf");
  // From 1e21 on, the "e18" row would need more than three digits before the point.
  if (magnitude >= 1e21) return sign + withSeparator(general(magnitude), separator);
  const char* suffix = "";
  const ScaleRow* row = nullptr;
  for (const auto& r : kScaleRows)
    if (magnitude >= r.atLeast) {
      row = &r;
      break;
    }
  if (row) {
    magnitude /= row->divisor;
    suffix = row->suffix;
  } else {
    // No row fits zero or a magnitude below 9.995e-25; both are printed as "0.000".
    magnitude = 0;
  }
  // The decimals keep four digits in total: 4.7 gives "4.700", 47 gives "47.00" and 470 gives
  // "470.0".
  const int decimals = magnitude >= 100 ? 1 : magnitude >= 10 ? 2 : 3;
  return sign + withSeparator(fixed(magnitude, decimals), separator) + suffix;
}

std::string FormatSpiceNumber(double value) {
  return FormatSpiceNumber(value, halvane::platform::userDecimalSeparator());
}

std::string FormatSpiceNumberForStorage(double value) { return FormatSpiceNumber(value, '.'); }

double ParseSpiceNumber(std::string_view given) {
  if (given.empty()) return 0;
  std::string textCopy(text::shortText(given));
  double value = 0;
  std::size_t stop = convertDecimal(textCopy, value);
  // A comma counts as the decimal point only where the first conversion stopped. "2,5k" stops at
  // the comma, is read again as "2.5k" and gives 2500; "1,000" is therefore 1, not a thousand.
  if (stop < textCopy.size() && textCopy[stop] == ',') {
    textCopy[stop] = '.';
    stop = convertDecimal(textCopy, value);
  }
  if (stop >= textCopy.size()) return value;
  convertDecimal(std::string_view(textCopy).substr(0, stop), value);
  // The suffix must follow the number directly: in "5 k" the blank is looked up, its multiplier is
  // 1 and the result is 5.
  return value * suffixMultiplier(textCopy, stop);
}

// Tests the characters, not the form: "4k7" and "1e-9" pass, and so does an empty text. Blanks and
// commas are refused, although ParseSpiceNumber can read "2,5".
bool IsSpiceNumberText(std::string_view s) {
  if (s.empty()) return true;
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  auto isSignOrPoint = [](char c) { return c == '+' || c == '-' || c == '.'; };
  if (!isDigit(s[0]) && !isSignOrPoint(s[0])) return false;
  for (char c : s)
    if (!isDigit(c) && !isLetter(c) && !isSignOrPoint(c)) return false;
  return true;
}

// The result uses the user's separator, so it is text for display. "1000" becomes "1.000k" where
// that separator is a point, and text without a number becomes a zero.
std::string NormaliseSpiceNumber(std::string_view s) {
  if (s.empty()) return {};
  return FormatSpiceNumber(ParseSpiceNumber(s));
}

// Covers the blank, the tab and the other control characters. The cast keeps bytes from 128 up
// from turning negative and counting as blank.
bool IsBlankChar(char c) { return static_cast<unsigned char>(c) < 33; }

// The dot must be the first character of the line, so an indented definition is not found.
// `nesting` belongs to the caller: an ".ENDS" line lowers it while it is above 0, and such a line
// is not a match.
bool MatchModelLine(std::string_view line, std::string_view upperName, int& nesting) {
  if (line.empty() || line[0] != '.') return false;
  const std::string upper = text::asciiUpper(line);
  if (nesting > 0 && upper.starts_with(".ENDS")) {
    --nesting;
    return false;
  }
  std::size_t at;
  // `at` is the length of the keyword, from where the blanks before the name are skipped. For
  // ".SUBCKT" the find merely rules out lines that lack the name; the comparison at `at` decides.
  if (upper.starts_with(".MODEL"))
    at = 6;
  else if (upper.starts_with(".SUBCKT") && upper.find(upperName) != std::string::npos)
    at = 7;
  else
    return false;
  while (at + 1 < upper.size() && IsBlankChar(upper[at])) ++at;
  // The name is compared where it stands after the keyword: the first occurrence in the line
  // could lie inside the keyword itself (a model named "D" in ".MODEL D D(...)").
  if (upperName.empty() || upper.compare(at, upperName.size(), upperName) != 0) return false;
  // The name must end at a blank or at the end of the line, so a search for "BC547" does not stop
  // at ".MODEL BC547B NPN".
  const std::size_t after = at + upperName.size();
  return after == upper.size() || IsBlankChar(upper[after]);
}

// The first matching line wins when a name is defined twice. An empty name finds nothing.
int FindModelLine(const std::vector<std::string>& lines, std::string_view name) {
  if (name.empty()) return -1;
  const std::string upperName = text::asciiUpper(name);
  int nesting = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (MatchModelLine(lines[i], upperName, nesting)) return static_cast<int>(i);
  return -1;
}

void ReadTextLines(std::istream& file, std::vector<std::string>& lines) {
  // The flags have to be cleared before seekg: an earlier read to the end leaves the fail bit set,
  // and seekg then does not move.
  file.clear();
  file.seekg(0);
  for (std::string line; std::getline(file, line);) {
    // getline removes just the "\n", so the "\r" of a "\r\n" line end would otherwise stay on the
    // line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
}

}  // namespace drevan
