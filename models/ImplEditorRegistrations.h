#pragma once
// The registration of every model editor frame with the editor registry.

#include <string>
#include <vector>

#include "Frame_SimImplEditor.h"
#include "simulation/MainImplementationEditor.h"

namespace drevan {

struct TImplEditorRegistration {
  std::string Kind;
  std::string SubKind;
  TSimImplEditorClass FrameClass;
  std::string Tag;
};

// Every frame class under its kinds and sub-kinds, with its tag.
const std::vector<TImplEditorRegistration>& ImplementationEditorRegistrations();

}  // namespace drevan
