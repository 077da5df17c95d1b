#include "Locale.h"

#include <QLocale>

namespace halvane::platform {
namespace {
char& decimalOverride() {
  static char separator = 0;
  return separator;
}
char& thousandsOverride() {
  static char separator = 0;
  return separator;
}
// A separator outside ASCII cannot be written as one byte: the fallback is the safe reading.
char asciiOr(const QString& separator, char fallback) {
  if (separator.size() == 1 && separator.at(0).unicode() < 128) return static_cast<char>(separator.at(0).unicode());
  return fallback;
}
}  // namespace

char userDecimalSeparator() {
  if (decimalOverride()) return decimalOverride();
  return asciiOr(QLocale::system().decimalPoint(), '.');
}

void setUserDecimalSeparatorForTesting(char separator) { decimalOverride() = separator; }

char userThousandsSeparator() {
  if (thousandsOverride()) return thousandsOverride();
  return asciiOr(QLocale::system().groupSeparator(), ',');
}

void setUserThousandsSeparatorForTesting(char separator) { thousandsOverride() = separator; }

}  // namespace halvane::platform
