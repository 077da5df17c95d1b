#include "Locale.h"

#include <QLocale>

namespace halvane::platform {
namespace {
char& override() {
  static char separator = 0;
  return separator;
}
}  // namespace

char userDecimalSeparator() {
  if (override()) return override();
  const QString point = QLocale::system().decimalPoint();
  // A separator outside ASCII cannot be written as one byte; "." is the safe reading.
  if (point.size() == 1 && point.at(0).unicode() < 128) return static_cast<char>(point.at(0).unicode());
  return '.';
}

void setUserDecimalSeparatorForTesting(char separator) { override() = separator; }

}  // namespace halvane::platform
