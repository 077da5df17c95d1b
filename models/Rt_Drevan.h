#pragma once
// SPICE number text (a value with a scale suffix such as "k" or "meg") and the search for a
// model or subcircuit definition among the lines of a SPICE model file.

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace drevan {

// The value with 4 significant digits and a scale suffix, using `separator` as decimal
// separator (the user's by default: the text is shown to the user).
std::string FormatSpiceNumber(double value, char separator);
std::string FormatSpiceNumber(double value);
// The same with "." whatever the user's separator: for numbers the system stores in the
// schematic to read back itself.
std::string FormatSpiceNumberForStorage(double value);

// Reads a number with an optional scale suffix; units after it are ignored ("5V" is 5) and a
// text without a leading number gives 0. A "," stands for the decimal point.
double ParseSpiceNumber(std::string_view text);
bool IsSpiceNumberText(std::string_view text);
// FormatSpiceNumber of ParseSpiceNumber; an empty text stays empty.
std::string NormaliseSpiceNumber(std::string_view text);

bool IsBlankChar(char c);

// Index of the line that defines the model or subcircuit `name` (any case), or -1.
int FindModelLine(const std::vector<std::string>& lines, std::string_view name);
// The test of FindModelLine for one line; `upperName` is already upper-cased.
bool MatchModelLine(std::string_view line, std::string_view upperName, int& nesting);

// Rewinds the file and appends each of its lines (without line ends) to `lines`.
void ReadTextLines(std::istream& file, std::vector<std::string>& lines);

}  // namespace drevan
