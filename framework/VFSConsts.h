/*
 * Supplies the fixed list of export names that drives the binder, which resolves them one by one
 * from the host, stores the pointers at the same positions and later finds a pointer by searching
 * this list for its name. The pointer table takes its length from the list, so the two stay the
 * same size.
 */
#pragma once
// The names of the host's virtual-file-system exports, in the order of the binder's table.

#include <array>

namespace rt {

// The length is written out, so adding or removing a name means changing 78 as well. One name too
// many does not compile; one too few leaves a null pointer at the end, which the strcmp search
// would read for a name it has not found earlier. The spelling must match the host's export
// exactly, because a name that is not found leaves its slot null.
inline constexpr std::array<const char*, 78> kVFSFunctionNames = {
    "VFSAPI_VFS_MapVirtualDrive", "VFSAPI_VFS_UnMapVirtualDrive", "VFSAPI_VFS_RenameVirtualDrive",
    "VFSAPI_VFS_GetMappedDriveCount", "VFSAPI_VFS_GetMappedDriveName", "VFSAPI_VFSAssign",
    "VFSAPI_VFSAssignFile", "VFSAPI_VFSCloseFile", "VFSAPI_VFS_Reset", "VFSAPI_VFS_Rewrite",
    "VFSAPI_VFS_Truncate", "VFSAPI_VFS_Seek", "VFSAPI_VFSBlockRead", "VFSAPI_VFSBlockWrite",
    "VFSAPI_VFS_EOF", "VFSAPI_VFS_FilePos", "VFSAPI_VFS_FileSize", "VFSAPI_VFS_IOResult",
    "VFSAPI_VFS_CreateDir", "VFSAPI_VFSCreateFile", "VFSAPI_VFS_DeleteDir", "VFSAPI_VFS_DeleteFile",
    "VFSAPI_VFS_RenameFile", "VFSAPI_CopyFileToVFSFile", "VFSAPI_CopyVFSFileToFile",
    "VFSAPI_VFS_ExportToFile", "VFSAPI_VFS_ImportFile", "VFSAPI_VFS_ChangeFileName",
    "VFSAPI_VFS_MakeShortCut", "VFSAPI_VFS_CopyFile", "VFSAPI_VFS_CopyLink", "VFSAPI_VFS_MoveFile",
    "VFSAPI_VFS_MakePath", "VFSAPI_VFS_DirectoryExists", "VFSAPI_VFS_IsValidPath",
    "VFSAPI_VFS_FileExists", "VFSAPI_VFS_IsVFSFileName", "VFSAPI_VFS_IsNullAddress",
    "VFSAPI_VFS_FileSizeByName", "VFSAPI_VFS_GetExternalPathForDrive", "VFSAPI_VFS_GetExternalPathForFile",
    "VFSAPI_VFS_GetFullPathForFile", "VFSAPI_VFS_GetFullPathDisplay", "VFSAPI_VFS_ExpandRelativePath",
    "VFSAPI_VFS_ExtractFileDir", "VFSAPI_VFS_ExtractFilePath", "VFSAPI_VFS_ExtractFileDrive",
    "VFSAPI_VFS_ExtractFileOffset", "VFSAPI_VFS_ExtractFileExt", "VFSAPI_VFS_ExtractFileName",
    "VFSAPI_VFS_ExtractRelativePath", "VFSAPI_VFS_PreviousFolder", "VFSAPI_VFS_ProcessPath",
    "VFSAPI_VFS_ResolveShortCut", "VFSAPI_VFS_FindClose", "VFSAPI_VFS_FindNext", "VFSAPI_VFS_FindFirst",
    "VFSAPI_VFS_StreamCreate", "VFSAPI_VFS_StreamDestroy", "VFSAPI_VFS_StreamLoadFromFile",
    "VFSAPI_VFS_StreamRead", "VFSAPI_VFS_StreamSaveToFile", "VFSAPI_VFS_StreamSeek",
    "VFSAPI_VFS_StreamSetSize", "VFSAPI_VFS_StreamWrite", "VFSAPI_VFS_GetFileAttributesByName",
    "VFSAPI_VFS_GetFileEditorName", "VFSAPI_VFS_RestoreFromRecycleBin", "VFSAPI_VFS_SetFileAttributesByName",
    "VFSAPI_VFS_SetFileEditorName", "VFSAPI_VFS_ExportToFileEx", "VFSAPI_VFS_ImportFileEx",
    "VFSAPI_VFS_CopyFileEx", "VFSAPI_VFS_CopyLinkEx", "VFSAPI_VFS_MoveFileEx", "VFSAPI_VFS_GetShortcutInfo",
    "VFSAPI_VFS_UpdateShortCut", "VFSAPI_VFS_CreateStorageDevice",
};

}  // namespace rt
