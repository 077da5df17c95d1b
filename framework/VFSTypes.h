#pragma once
// The host's virtual-file-system functions (VFSAPI_*): the file records the plug-ins pass by
// address and the signatures shared by the binder and the host.

#include <cstdint>

namespace rt {

// A plug-in's file variable. The host fills and reads it; the plug-ins treat it as opaque.
struct TVFSFileRecord {
  alignas(8) unsigned char Data[512];
};
// A text-file variable (line-wise access), equally opaque.
struct TVFSTextFileRecord {
  alignas(8) unsigned char Data[512];
};

using TVFSAPI_VFSAssign = void (*)(TVFSTextFileRecord* file, const char* fileName);
using TVFSAPI_VFSAssignFile = void (*)(TVFSFileRecord* file, const char* fileName);
using TVFSAPI_VFS_Reset = void (*)(TVFSFileRecord* file);
using TVFSAPI_VFS_Rewrite = void (*)(TVFSFileRecord* file, const char* editorName);
using TVFSAPI_VFSBlockRead = void (*)(TVFSFileRecord* file, void* buffer, std::int32_t count, std::int32_t* done);
using TVFSAPI_VFSBlockWrite = void (*)(TVFSFileRecord* file, const void* buffer, std::int32_t count,
                                       std::int32_t* done);
using TVFSAPI_VFSCloseFile = void (*)(TVFSFileRecord* file);
using TVFSAPI_VFS_IOResult = std::int32_t (*)();
using TVFSAPI_VFSCreateFile = void (*)(const char* fileName, const char* editorName, const char* third);
using TVFSAPI_VFS_FileExists = bool (*)(const char* fileName);
using TVFSAPI_VFS_DeleteFile = std::int32_t (*)(const char* fileName, std::int32_t flags);
using TVFSAPI_VFS_IsVFSFileName = bool (*)(const char* fileName);
// Text results: see kHostTextBufferSize.
using TVFSAPI_TextQuery = void (*)(const char* path, char* result);

}  // namespace rt
