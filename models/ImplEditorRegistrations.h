#pragma once
// The registrations of every model editor frame with the editor registry.

namespace drevan {

// Registers each frame class under its kinds and sub-kinds; later calls do nothing.
void RegisterImplementationEditors();

}  // namespace drevan
