#pragma once
// The message pump as the system's code sees it: "are messages waiting?", "process what is
// waiting" and "wake a window up" (the user message posted on idle).

#include <functional>

#include "PlatformApi.h"

namespace halvane::platform {

using WindowHandle = void*;  // a QWidget* (or any QObject*) behind an opaque handle

HALVANE_PLATFORM_API bool eventsPending();
HALVANE_PLATFORM_API void processPendingEvents();
// Runs at the start of every processPendingEvents call, in whichever module it is made (the
// headless host counts message pumps with it); none by default, and none clears it.
HALVANE_PLATFORM_API void setPumpHook(std::function<void()> hook);
// Posts the user wake-up event (QEvent::User) to the window, or to the application when the
// window is null.
HALVANE_PLATFORM_API void postWakeUp(WindowHandle window);
// The system's default beep.
HALVANE_PLATFORM_API void beep();

}  // namespace halvane::platform
