#include "HotKeys.h"

#include <array>

#include "platform/Text.h"

namespace halvane::host {

namespace {

struct HotKey {
  std::int32_t keyCode;
  const char* line;
};

// In a viewer document the plain keys move through the chart: the arrows step the selected
// cursor from point to point or scroll, the page keys page through the plots, Home and End go
// to the ends of the X axis, plus and minus zoom at the mouse pointer.
constexpr std::array<HotKey, 10> kViewerKeys = {{
    {0x25, "Korvel:Scroll|Direction=Horizontal|StepType=LineUp"},
    {0x27, "Korvel:Scroll|Direction=Horizontal|StepType=LineDown"},
    {0x26, "Korvel:Scroll|Direction=Vertical|StepType=LineUp"},
    {0x28, "Korvel:Scroll|Direction=Vertical|StepType=LineDown"},
    {0x21, "Korvel:Scroll|Direction=Vertical|StepType=PageUp"},
    {0x22, "Korvel:Scroll|Direction=Vertical|StepType=PageDown"},
    {0x24, "Korvel:Scroll|Direction=Horizontal|StepType=Top"},
    {0x23, "Korvel:Scroll|Direction=Horizontal|StepType=Bottom"},
    {0xBB, "Korvel:Zoom|Action=InAtCursor"},
    {0xBD, "Korvel:Zoom|Action=OutAtCursor"},
}};

}  // namespace

std::string hotKeyLine(std::string_view documentKind, std::int32_t keyCode, bool alt, bool, bool ctrl) {
  // Shift is left free: on many keyboards plus needs it.
  if (alt || ctrl || !text::equalsNoCase(documentKind, "SimData")) return {};
  for (const HotKey& key : kViewerKeys)
    if (key.keyCode == keyCode) return key.line;
  return {};
}

}  // namespace halvane::host
