#pragma once
// The host's library manager: the interface the component-library module implements and
// Drevan calls, and the module's exported entry, which Drevan binds by name.

#include "ExportLists.h"
#include "platform/Interfaces.h"

namespace drevan {

// Both questions answer a status (0 for success) and, when a model was found, the model
// file's path and the place it was found in; both null when none was. The texts belong to
// the manager and stay valid until its next call.
struct ILibraryManager : virtual halvane::IInterface {
  static constexpr halvane::Guid IID = halvane::makeGuid("{5E1C7A20-93B4-4D8F-A6E2-0B7D94C3F158}");
  // The model of that name and type ("SIM") of the component with that library reference in
  // that source library.
  virtual halvane::HResult FindModelForComponent(const char* modelName, const char* modelType,
                                                 const char* libraryReference, const char* sourceLibrary,
                                                 const char** modelFilePath, const char** foundIn) = 0;
  // The model of that name and kind ("CKT" or "MDL") in the file of that name; in any file
  // the manager knows when the name is empty.
  virtual halvane::HResult FindModelInFile(const char* modelName, const char* modelKind, const char* fileName,
                                           const char** modelFilePath, const char** foundIn) = 0;
};

}  // namespace drevan

// The exported entry of the component-library module: status, and the manager with one
// reference (boundary/ExportLists.h).
// (Left unformatted: clang-format would read the parameter as a product.)
// clang-format off
#define LIBRARY_MANAGER_ENTRY_POINTS(X) \
  X(LibApi_, GetLibraryManager, halvane::HResult, (drevan::ILibraryManager** manager))
// clang-format on

namespace boundary {
LIBRARY_MANAGER_ENTRY_POINTS(BOUNDARY_POINTER_TYPE)
}  // namespace boundary
