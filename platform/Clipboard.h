#pragma once
// The clipboard's plain text, for edits that copy, cut and paste without a native edit window.

#include <string>
#include <string_view>

#include "PlatformApi.h"

namespace halvane::platform {

// UTF-8; empty when the clipboard holds no text.
HALVANE_PLATFORM_API std::string clipboardText();
HALVANE_PLATFORM_API void setClipboardText(std::string_view text);

}  // namespace halvane::platform
