/*
 * Asks the loaded component-library module for its manager through an entry found by name, and
 * turns an exception or a failure status into an empty pointer.
 */
#include "RT_Tessaly.h"

#include "platform/BoundaryGuard.h"
#include "platform/Modules.h"

namespace drevan {

halvane::InterfacePtr<ILibraryManager> GetHostLibraryManager() {
  return halvane::platform::guarded(
      []() -> halvane::InterfacePtr<ILibraryManager> {
        auto* module = halvane::platform::findLoadedModule("Tessaly.dll");
        auto entry = reinterpret_cast<boundary::TLibApi_GetLibraryManager>(
            halvane::platform::moduleSymbol(module, "LibApi_GetLibraryManager"));
        ILibraryManager* manager = nullptr;
        // The status is tested first, so a pointer left by a failing entry is not wrapped.
        if (!entry || entry(&manager) != halvane::kOk) return {};
        return halvane::InterfacePtr<ILibraryManager>::adopt(manager);
      },
      halvane::InterfacePtr<ILibraryManager>());
}

}  // namespace drevan
