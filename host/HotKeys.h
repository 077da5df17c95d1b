#pragma once
// The host's hot keys: the process line a key stroke in a document's view runs.

#include <cstdint>
#include <string>
#include <string_view>

namespace halvane::host {

// The process line bound to a key (a Windows virtual-key code) with its Alt, Shift and Ctrl
// states in a view of a document of the given kind; empty when no hot key is bound to it.
std::string hotKeyLine(std::string_view documentKind, std::int32_t keyCode, bool alt, bool shift, bool ctrl);

}  // namespace halvane::host
