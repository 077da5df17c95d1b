#pragma once
// The user's decimal and thousands separators, taken from the user's locale settings (never from the
// process's C locale, which is never changed) and settable by tests.

#include "PlatformApi.h"

namespace halvane::platform {

HALVANE_PLATFORM_API char userDecimalSeparator();
// 0 restores the user's own.
HALVANE_PLATFORM_API void setUserDecimalSeparatorForTesting(char separator);

// The user's thousands separator; "," when the locale's is not one ASCII character.
HALVANE_PLATFORM_API char userThousandsSeparator();
// 0 restores the user's own.
HALVANE_PLATFORM_API void setUserThousandsSeparatorForTesting(char separator);

}  // namespace halvane::platform
