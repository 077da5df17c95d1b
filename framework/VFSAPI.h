#pragma once
// The binder of the host's virtual-file-system exports and the wrappers both plug-ins use to
// read and write documents through the host. Without its export a wrapper does nothing.

#include <cstdint>
#include <string>

#include "VFSConsts.h"
#include "VFSTypes.h"

namespace rt {

// Looks up all 78 exports in the host executable (runs when the plug-in is loaded).
void BindVFSFunctions();
// Forgets them again (runs when the plug-in is unloaded).
void UnbindVFSFunctions();
void* VFSFunction(const char* name);

template <class F>
F VFSFunctionAs(const char* name) {
  return reinterpret_cast<F>(VFSFunction(name));
}

void VFSAssignFile(TVFSFileRecord& file, const std::string& fileName);
void VFS_Reset(TVFSFileRecord& file);
void VFS_Rewrite(TVFSFileRecord& file, const std::string& editorName);
void VFSBlockRead(TVFSFileRecord& file, void* buffer, std::int32_t count, std::int32_t& done);
void VFSBlockWrite(TVFSFileRecord& file, const void* buffer, std::int32_t count, std::int32_t& done);
void VFSCloseFile(TVFSFileRecord& file);
// The host's result of the last file operation: 0 when it succeeded, and 0 without the export.
std::int32_t VFS_IOResult();
void VFSCreateFile(const std::string& fileName, const std::string& editorName, const char* third);
bool VFS_FileExists(const std::string& fileName);
std::string VFS_ExtractFileName(const std::string& path);
std::int32_t VFS_DeleteFile(const std::string& fileName, std::int32_t flags);
std::string VFS_ExtractFileDir(const std::string& path);
// The extension with its dot (".nsx").
std::string VFS_ExtractFileExt(const std::string& path);
// The real file behind a name of the host's own file store.
std::string VFS_GetExternalPathForFile(const std::string& path);
bool VFS_IsVFSFileName(const std::string& path);

}  // namespace rt
