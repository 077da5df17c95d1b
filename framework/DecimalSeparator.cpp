#include "DecimalSeparator.h"

#include "platform/Locale.h"

namespace rt {
namespace {
// 0 until first asked: reading the user's locale is far too slow to do per number.
char currentSeparator = 0;
}  // namespace

char DecimalSeparator() {
  if (currentSeparator == 0) currentSeparator = halvane::platform::userDecimalSeparator();
  return currentSeparator;
}

void SetDecimalSeparator(char separator) { currentSeparator = separator; }

TDecimalSeparatorScope::TDecimalSeparatorScope(char separator) : previous_(DecimalSeparator()) {
  SetDecimalSeparator(separator);
}

TDecimalSeparatorScope::~TDecimalSeparatorScope() { SetDecimalSeparator(previous_); }

}  // namespace rt
