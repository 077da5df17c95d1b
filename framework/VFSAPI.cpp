/*
 * Resolves the host's exported file functions by name into one table of pointers and forwards the
 * plug-in's calls through it. A static object fills the table when the plug-in is loaded and
 * clears it at unload. A wrapper looks its function up by name on each call, casts the pointer to
 * a signature and calls it, so the signature and the name written beside it have to agree. When
 * the lookup gives null, a direct call is skipped and the wrapper returns a neutral result.
 */
#include "VFSAPI.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "RT_API.h"
#include "platform/Modules.h"

namespace rt {
namespace {

// A function-local static is built on first use, so the table is ready when unitLifetime's
// constructor fills it during static initialisation. Slot i belongs to kVFSFunctionNames[i].
std::array<void*, kVFSFunctionNames.size()>& table() {
  static std::array<void*, kVFSFunctionNames.size()> pointers{};
  return pointers;
}

struct UnitLifetime {
  UnitLifetime() { BindVFSFunctions(); }
  ~UnitLifetime() { UnbindVFSFunctions(); }
} unitLifetime;

}  // namespace

void BindVFSFunctions() {
  const auto host = halvane::platform::mainProgram();
  for (std::size_t i = 0; i < kVFSFunctionNames.size(); ++i)
    table()[i] = halvane::platform::moduleSymbol(host, kVFSFunctionNames[i]);
}

void UnbindVFSFunctions() { table().fill(nullptr); }

// Null means that the name is not in the list, that the host lacks the export or that the table is
// unbound; a caller cannot tell these apart.
void* VFSFunction(const char* name) {
  const auto it = std::find_if(kVFSFunctionNames.begin(), kVFSFunctionNames.end(),
                               [name](const char* n) { return std::strcmp(n, name) == 0; });
  // The position in the name list is the table index: "VFSAPI_VFSAssignFile" is at position 6, so
  // table()[6] is returned.
  return it == kVFSFunctionNames.end() ? nullptr : table()[static_cast<std::size_t>(it - kVFSFunctionNames.begin())];
}

void VFSAssignFile(TVFSFileRecord& file, const std::string& fileName) {
  if (auto f = VFSFunctionAs<TVFSAPI_VFSAssignFile>("VFSAPI_VFSAssignFile")) f(&file, fileName.c_str());
}

void VFS_Reset(TVFSFileRecord& file) {
  if (auto f = VFSFunctionAs<TVFSAPI_VFS_Reset>("VFSAPI_VFS_Reset")) f(&file);
}

void VFS_Rewrite(TVFSFileRecord& file, const std::string& editorName) {
  if (auto f = VFSFunctionAs<TVFSAPI_VFS_Rewrite>("VFSAPI_VFS_Rewrite")) f(&file, editorName.c_str());
}

void VFSBlockRead(TVFSFileRecord& file, void* buffer, std::int32_t count, std::int32_t& done) {
  // Set before the lookup, so that without the export the caller sees zero bytes and not an old
  // count. VFS_IOResult may also report 0 then, so done is the value to check.
  done = 0;
  if (auto f = VFSFunctionAs<TVFSAPI_VFSBlockRead>("VFSAPI_VFSBlockRead")) f(&file, buffer, count, &done);
}

void VFSBlockWrite(TVFSFileRecord& file, const void* buffer, std::int32_t count, std::int32_t& done) {
  done = 0;
  if (auto f = VFSFunctionAs<TVFSAPI_VFSBlockWrite>("VFSAPI_VFSBlockWrite")) f(&file, buffer, count, &done);
}

void VFSCloseFile(TVFSFileRecord& file) {
  if (auto f = VFSFunctionAs<TVFSAPI_VFSCloseFile>("VFSAPI_VFSCloseFile")) f(&file);
}

std::int32_t VFS_IOResult() {
  auto f = VFSFunctionAs<TVFSAPI_VFS_IOResult>("VFSAPI_VFS_IOResult");
  return f ? f() : 0;
}

void VFSCreateFile(const std::string& fileName, const std::string& editorName, const char* third) {
  if (auto f = VFSFunctionAs<TVFSAPI_VFSCreateFile>("VFSAPI_VFSCreateFile"))
    f(fileName.c_str(), editorName.c_str(), third);
}

bool VFS_FileExists(const std::string& fileName) {
  auto f = VFSFunctionAs<TVFSAPI_VFS_FileExists>("VFSAPI_VFS_FileExists");
  return f && f(fileName.c_str());
}

std::string VFS_ExtractFileName(const std::string& path) {
  return HostTextResult(VFSFunctionAs<TVFSAPI_TextQuery>("VFSAPI_VFS_ExtractFileName"), path.c_str());
}

std::int32_t VFS_DeleteFile(const std::string& fileName, std::int32_t flags) {
  auto f = VFSFunctionAs<TVFSAPI_VFS_DeleteFile>("VFSAPI_VFS_DeleteFile");
  return f ? f(fileName.c_str(), flags) : 0;
}

std::string VFS_ExtractFileDir(const std::string& path) {
  return HostTextResult(VFSFunctionAs<TVFSAPI_TextQuery>("VFSAPI_VFS_ExtractFileDir"), path.c_str());
}

std::string VFS_ExtractFileExt(const std::string& path) {
  return HostTextResult(VFSFunctionAs<TVFSAPI_TextQuery>("VFSAPI_VFS_ExtractFileExt"), path.c_str());
}

std::string VFS_GetExternalPathForFile(const std::string& path) {
  return HostTextResult(VFSFunctionAs<TVFSAPI_TextQuery>("VFSAPI_VFS_GetExternalPathForFile"), path.c_str());
}

bool VFS_IsVFSFileName(const std::string& path) {
  auto f = VFSFunctionAs<TVFSAPI_VFS_IsVFSFileName>("VFSAPI_VFS_IsVFSFileName");
  return f && f(path.c_str());
}

}  // namespace rt
