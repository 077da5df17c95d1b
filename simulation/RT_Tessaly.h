#pragma once
// The host's library manager as the simulation plug-in binds it: the component-library module
// is found among the modules the host has loaded, never loaded here. Its interface is
// boundary/LibraryManager.h.

#include "boundary/LibraryManager.h"

namespace drevan {

// Looks for the module on every call; none without it, its entry or a manager.
halvane::InterfacePtr<ILibraryManager> GetHostLibraryManager();

}  // namespace drevan
