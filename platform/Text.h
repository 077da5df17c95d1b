#pragma once
// Byte-text helpers that follow the system's conventions: ASCII-only case rules, trimming of
// bytes up to 32, and cuts that never split a UTF-8 sequence.

#include <string>
#include <string_view>

#include "PlatformApi.h"

namespace halvane::text {

HALVANE_PLATFORM_API std::string asciiUpper(std::string_view s);
HALVANE_PLATFORM_API std::string asciiLower(std::string_view s);
HALVANE_PLATFORM_API bool equalsNoCase(std::string_view a, std::string_view b);
HALVANE_PLATFORM_API bool startsWithNoCase(std::string_view s, std::string_view prefix);
HALVANE_PLATFORM_API bool endsWithNoCase(std::string_view s, std::string_view suffix);

// Removes leading and trailing bytes with a code up to 32 (bytes 0x80 and above stay).
HALVANE_PLATFORM_API std::string_view trim(std::string_view s);

// The first `limit` bytes of s, shortened further so that no UTF-8 sequence is split.
HALVANE_PLATFORM_API std::string cutUtf8(std::string_view s, std::size_t limit);

// A short text: at most 255 bytes.
inline std::string shortText(std::string_view s) { return cutUtf8(s, 255); }

HALVANE_PLATFORM_API std::string replaceBackslashes(std::string_view path);

// Copies s into a caller's buffer of `size` bytes, always zero-terminated, never split
// inside a UTF-8 sequence. Does nothing for a null buffer or a size of 0.
HALVANE_PLATFORM_API void copyToBuffer(std::string_view s, char* buffer, std::size_t size);

}  // namespace halvane::text
