#include "ImplEditorRegistrations.h"

#include "Frame_GeneralImplEditor.h"
#include "Frame_SubcircuitImplEditor.h"
#include "SimImplementationEditorManager.h"

namespace drevan {

void RegisterImplementationEditors() {
  static const bool registered = [] {
    RegisterImplementationEditor("General", "Generic Editor", CreateImplEditor<TGeneralImplEditorFrame>);
    RegisterImplementationEditor("General", "Spice Subcircuit", CreateImplEditor<TParameterisedSubcircuitImplEditorFrame>);
    return true;
  }();
  static_cast<void>(registered);
}

}  // namespace drevan
