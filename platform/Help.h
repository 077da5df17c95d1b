#pragma once
// The help service: a help file opened at a context, or a context popup at a screen point.
// Tests install a handler that records the requests; the stand-in's own handler opens
// nothing when the help file does not exist.

#include <functional>
#include <string>

#include "EventLoop.h"
#include "PlatformApi.h"

namespace halvane::platform {

struct HelpRequest {
  enum class Kind { Context, Popup };
  Kind kind = Kind::Context;
  std::string file;
  int context = 0;
  int x = 0, y = 0;              // screen point of a popup
  WindowHandle owner = nullptr;  // window that owns the help window
};

using HelpHandler = std::function<void(const HelpRequest&)>;

HALVANE_PLATFORM_API void showHelpContext(const std::string& file, int context, WindowHandle owner);
HALVANE_PLATFORM_API void showHelpPopup(const std::string& file, int context, int x, int y);

// Replaces the handler (an empty one restores the stand-in's own) and returns the previous.
HALVANE_PLATFORM_API HelpHandler setHelpHandler(HelpHandler handler);

}  // namespace halvane::platform
