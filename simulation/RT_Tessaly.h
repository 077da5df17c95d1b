#pragma once
// The host's library manager as the simulation plug-in sees it, and its binding: the
// component-library module is found among the modules the host has loaded, never loaded here.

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

// The exported entry of the component-library module: status, and the manager with one
// reference.
using TLibApi_GetLibraryManager = halvane::HResult (*)(ILibraryManager** manager);

// Looks for the module on every call; none without it, its entry or a manager.
halvane::InterfacePtr<ILibraryManager> GetHostLibraryManager();

}  // namespace drevan
