/*
 * Finds the host's workspace entry, keeps it in a static binding and asks it for the workspace on
 * every call. A missing library or entry counts as success with an empty pointer, so callers check
 * the status first and then the pointer.
 */
#include "RT_Workspace.h"

#include "platform/BoundaryGuard.h"
#include "platform/Modules.h"

namespace drevan {

namespace {
constexpr HResult kUnexpectedFailure = static_cast<HResult>(0x8000FFFFu);

struct WorkspaceBinding {
  void* module = nullptr;
  boundary::TGetWorkspace getWorkspace = nullptr;
};

WorkspaceBinding& binding() {
  static WorkspaceBinding b;
  return b;
}
}  // namespace

HResult GetHostWorkspace(halvane::InterfacePtr<IWorkspace>& workspace) {
  // Cleared before anything can fail, so the caller is not left with a workspace from an earlier
  // call.
  workspace.reset();
  return halvane::platform::guarded(
      [&workspace] {
        auto& b = binding();
        if (!b.module) {
          b.module = halvane::platform::findLoadedModule("Marrowick.dll");
          if (b.module)
            b.getWorkspace =
                reinterpret_cast<boundary::TGetWorkspace>(halvane::platform::moduleSymbol(b.module, "GetWorkspace"));
        }
        if (!b.getWorkspace) return halvane::kOk;
        IWorkspace* found = nullptr;
        if (const HResult status = b.getWorkspace(&found); status != halvane::kOk) return status;
        workspace = halvane::InterfacePtr<IWorkspace>::adopt(found);
        return halvane::kOk;
      },
      kUnexpectedFailure);
}

}  // namespace drevan
