#pragma once
// The host workspace as the simulation plug-in binds it: the workspace library is found among
// the modules the host has loaded, never loaded here. Its interfaces are boundary/Workspace.h.

#include <stdexcept>

#include "boundary/Workspace.h"

namespace drevan {

// A failure status of a workspace method, raised in the caller.
class EWorkspaceError : public std::runtime_error {
 public:
  explicit EWorkspaceError(HResult status) : std::runtime_error("workspace call failed"), Status(status) {}
  HResult Status;
};

inline void CheckWorkspaceStatus(HResult status) {
  if (status != halvane::kOk) throw EWorkspaceError(status);
}

// The host's workspace, or none while the workspace library is not loaded. The library is
// looked for on every call until found; then its entry is kept. The status is the entry's, or
// a failure status for an exception.
HResult GetHostWorkspace(halvane::InterfacePtr<IWorkspace>& workspace);

}  // namespace drevan
