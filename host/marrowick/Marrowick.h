#pragma once
// The stand-in workspace library's own functions for the host: the projects it has open.
// The plug-ins reach the workspace only through GetWorkspace.

#include <cstdint>

#include "boundary/Workspace.h"

#define MARROWICK_EXPORT extern "C" __attribute__((visibility("default")))

// Opens a project: a project file ("PROJECT 1.0", then one "document FILE" line per schematic,
// relative to the project's folder) or a single schematic, which becomes a project of its own.
// The documents are compiled at once; the project opened last is the focused one. Non-zero on
// success; an open project is compiled again.
MARROWICK_EXPORT std::int32_t Marrowick_OpenProject(const char* fileName);
MARROWICK_EXPORT void Marrowick_CloseProject(const char* fileName);

WORKSPACE_ENTRY_POINTS(BOUNDARY_EXPORT)

using TMarrowick_OpenProject = std::int32_t (*)(const char* fileName);
using TMarrowick_CloseProject = void (*)(const char* fileName);
