/*
 * Compares, trims, cuts and copies text byte by byte, changing case for ASCII letters only,
 * whatever the process locale. The prefix and suffix tests hand a slice to equalsNoCase, and
 * copyToBuffer takes its length from cutUtf8. The result of trim points into the caller's bytes
 * and must not outlive them.
 */
#include "Text.h"

#include <algorithm>
#include <cstring>

namespace halvane::text {
namespace {
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// Without the cast, bytes from 0x80 up would be negative where char is signed and would count as
// blanks.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
}  // namespace

std::string asciiUpper(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(), upper);
  return r;
}

std::string asciiLower(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(), lower);
  return r;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && equalsNoCase(s.substr(0, prefix.size()), prefix);
}

bool endsWithNoCase(std::string_view s, std::string_view suffix) {
  // The length test comes first: otherwise the subtraction would wrap and substr would throw.
  return s.size() >= suffix.size() && equalsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

std::string_view trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::string cutUtf8(std::string_view s, std::size_t limit) {
  if (s.size() <= limit) return std::string(s);
  // s[n] is the first byte left out. For the bytes 61 C3 A9 and a limit of 2, s[2] is a
  // continuation byte, so n drops to 1 and only 61 is kept.
  std::size_t n = limit;
  // Step back over continuation bytes so that the cut falls before a lead byte.
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return std::string(s.substr(0, n));
}

std::string replaceBackslashes(std::string_view path) {
  std::string r(path);
  std::replace(r.begin(), r.end(), '\\', '/');
  return r;
}

void copyToBuffer(std::string_view s, char* buffer, std::size_t size) {
  if (!buffer || size == 0) return;
  const std::string cut = cutUtf8(s, size - 1);
  std::memcpy(buffer, cut.data(), cut.size());
  buffer[cut.size()] = '\0';
}

}  // namespace halvane::text
