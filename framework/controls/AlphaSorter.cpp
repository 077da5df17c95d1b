/*
 * Orders names so that embedded numbers count by value: both texts are cut into alternating runs
 * of digits and other characters, and the first pair of runs that differs decides. If either text
 * has no digit, the whole texts are compared at once, blanks included.
 */
#include "AlphaSorter.h"

namespace rt {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool hasDigit(std::string_view s) { return std::any_of(s.begin(), s.end(), isDigit); }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

int compareNoCase(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes above 127 sort after ASCII.
    auto x = static_cast<unsigned char>(upper(a[i])), y = static_cast<unsigned char>(upper(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Splits off the leading run of digits or of non-digits; digit runs become eight characters.
std::string takeChunk(std::string_view& s) {
  if (s.empty()) return {};
  bool digits = isDigit(s[0]);
  std::size_t n = 1;
  while (n < s.size() && isDigit(s[n]) == digits) ++n;
  std::string chunk(s.substr(0, n));
  s.remove_prefix(n);
  if (digits) {
    // Eight fixed places let character order stand for number order: "10" becomes "00000010" and
    // "2" becomes "00000002", so 2 comes first.
    if (chunk.size() > 8) chunk.erase(0, chunk.size() - 8);
    chunk.insert(0, 8 - chunk.size(), '0');
  }
  return chunk;
}

std::string withoutBlanks(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

}  // namespace

int CompareNatural(std::string_view a, std::string_view b) {
  if (a == b) return 0;
  if (!hasDigit(a) || !hasDigit(b)) return compareNoCase(a, b);
  std::string x = withoutBlanks(a), y = withoutBlanks(b);
  std::string_view restX = x, restY = y;
  std::string chunkX, chunkY;
  do {
    chunkX = takeChunk(restX);
    chunkY = takeChunk(restY);
  } while (chunkX == chunkY && !(chunkX.empty() && chunkY.empty()));
  // An exhausted text gives an empty chunk, which sorts first: "a1" precedes "a1b".
  return compareNoCase(chunkX, chunkY);
}

}  // namespace rt
