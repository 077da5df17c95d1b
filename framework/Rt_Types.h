#pragma once
// Basic types shared by the host interface units and the plug-ins' entry points.

#include <cstdint>

#include "platform/EventLoop.h"
#include "platform/Interfaces.h"

// Marks a plug-in's exported entry points (plain C names, default visibility).
#define RT_EXPORT extern "C" __attribute__((visibility("default")))

namespace rt {

using halvane::Guid;
using halvane::IInterface;
using halvane::InterfacePtr;
using halvane::makeGuid;

using WindowHandle = halvane::platform::WindowHandle;
using ModuleHandle = void*;

// State callbacks and interface flags report true as -1.
inline constexpr std::int32_t kTrue = -1;
inline constexpr std::int32_t kFalse = 0;

}  // namespace rt
