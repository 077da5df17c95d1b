#pragma once
// Export marker of the one per-process platform library.

#define HALVANE_PLATFORM_API __attribute__((visibility("default")))
