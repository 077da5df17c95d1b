#pragma once
// The implementation editor's two entries that the server module calls. They are declared
// here, on the module's side, so that the module includes no model unit; the models define
// them (models/ImplEditorRegistrations.cpp, models/Form_ImplementationEditor.cpp).

#include "boundary/SchematicLibrary.h"

namespace drevan {

// Registers every model editor frame with the editor registry; a second call registers
// nothing.
void RegisterImplementationEditors();

// Edits the model link of the component's implementation in the dialog; true when the user
// confirmed with OK and the link was written back. The flag is not used.
bool RunImplementationEditor(TSchHandle implementationHandle, TSchHandle componentHandle, bool flag);

}  // namespace drevan
