#pragma once
// The host workspace (the projects open in the host and their compiled designs): the
// interfaces the workspace library implements and Drevan calls, and the library's exported
// entry, which Drevan binds by name.
//
// Every method is status-returning: a status result (0 for success) and its value through the
// last out-parameters. Texts come back as pointers owned by the object that answered, valid
// until its next call; project paths are wide (UTF-16) texts.

#include <cstdint>

#include "ExportLists.h"
#include "platform/Interfaces.h"

namespace drevan {

using halvane::HResult;

struct IWorkspaceNet;
struct IWorkspacePin;
struct IWorkspaceDocument;
struct IProject;

struct IWorkspace : virtual halvane::IInterface {
  static constexpr halvane::Guid IID = halvane::makeGuid("{77970BFD-325E-49CE-BBFE-2E232568D60A}");
  // The open project at an index from 0; none for a gap.
  virtual HResult GetProject(std::int32_t index, IProject** project) = 0;
  virtual HResult GetProjectCount(std::int32_t* count) = 0;
  // The project the user works in; none without projects.
  virtual HResult GetFocusedProject(IProject** project) = 0;
  // Called once before the netlist document of a run saves itself.
  virtual HResult PrepareNetlistSave() = 0;
};

// The two lists of a project's documents.
inline constexpr std::int32_t kWorkspaceLogicalDocuments = 0;
inline constexpr std::int32_t kWorkspacePhysicalDocuments = 1;

struct IProject : virtual halvane::IInterface {
  static constexpr halvane::Guid IID = halvane::makeGuid("{546EC3DE-1B49-44BB-B901-344860CBEA13}");
  // The compiled (flattened) design; none when the project has none.
  virtual HResult GetCompiledDocument(IWorkspaceDocument** document) = 0;
  virtual HResult GetDocumentCount(std::int32_t list, std::int32_t* count) = 0;
  virtual HResult GetDocument(std::int32_t list, std::int32_t index, IWorkspaceDocument** document) = 0;
  // Hands the project the result file of a run.
  virtual HResult SetResultFile(const char16_t* path) = 0;
  virtual HResult GetFullPath(const char16_t** path) = 0;
};

struct IWorkspaceDocument : virtual halvane::IInterface {
  static constexpr halvane::Guid IID = halvane::makeGuid("{3C8E51A2-7D04-4F6B-A9E1-52B7C0D4F813}");
  virtual HResult GetFileName(const char** fileName) = 0;
  virtual HResult GetPinCount(std::int32_t* count) = 0;
  virtual HResult GetPin(std::int32_t index, IWorkspacePin** pin) = 0;
};

// A compiled pin. Its location is the end of the pin that connects (its schematic location
// moved by its length in the direction it points).
struct IWorkspacePin : virtual halvane::IInterface {
  static constexpr halvane::Guid IID = halvane::makeGuid("{9F2A6C47-18B3-4E5D-8C0A-E4D1B3F70265}");
  virtual HResult GetName(const char** name) = 0;
  virtual HResult GetDesignator(const char** designator) = 0;
  virtual HResult GetLocation(std::int32_t* x, std::int32_t* y) = 0;
  // The name of the flattened net the pin belongs to; null when it belongs to none.
  virtual HResult GetFlattenedNetName(const char** name) = 0;
  // The pin's net; none when it has none, and the pin's own net text then names it.
  virtual HResult GetNet(IWorkspaceNet** net) = 0;
  virtual HResult GetNetText(const char** text) = 0;
};

// Member lists of a net's named objects (net labels, ports, power objects, sheet entries, ...):
// the first, second, third and fifth name a net.
inline constexpr std::int32_t kWorkspaceNetMemberLists = 5;

struct IWorkspaceNet : virtual halvane::IInterface {
  static constexpr halvane::Guid IID = halvane::makeGuid("{D05B7E93-6A2C-4B18-97F4-0C3E8A61B5D2}");
  virtual HResult GetMemberCount(std::int32_t list, std::int32_t* count) = 0;
  virtual HResult GetMemberName(std::int32_t list, std::int32_t index, const char** name) = 0;
  virtual HResult GetPinCount(std::int32_t* count) = 0;
  virtual HResult GetPinPartDesignator(std::int32_t index, const char** designator) = 0;
  virtual HResult GetPinDesignator(std::int32_t index, const char** designator) = 0;
  virtual HResult GetNumber(std::int32_t* number) = 0;
};

}  // namespace drevan

// The exported entry of the workspace library: status, and the workspace with one reference
// (boundary/ExportLists.h).
// (Left unformatted: clang-format would read the parameter as a product.)
// clang-format off
#define WORKSPACE_ENTRY_POINTS(X) X(, GetWorkspace, halvane::HResult, (drevan::IWorkspace** workspace))
// clang-format on

namespace boundary {
WORKSPACE_ENTRY_POINTS(BOUNDARY_POINTER_TYPE)
}  // namespace boundary
