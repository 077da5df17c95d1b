// The functions the host executable exports for its plug-ins: the client functions
// (ClientAPI_*) and the file functions (VFSAPI_*). Each answers safely when called before the
// host exists, and none lets an exception out.

#include <filesystem>

#include "FileStore.h"
#include "Host.h"
#include "framework/ClientTypes.h"
#include "platform/BoundaryGuard.h"
#include "platform/Text.h"

#define HOST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
using halvane::host::FileStore;
namespace fs = std::filesystem;
namespace text = halvane::text;

void textResult(const std::string& value, char* result) { text::copyToBuffer(value, result, rt::kHostTextBufferSize); }

std::string safe(const char* s) { return s ? s : ""; }

using halvane::platform::guarded;
}  // namespace

HOST_EXPORT void ClientAPI_GetClientInterface(rt::IClient** client) {
  if (client) *client = halvane::host::Host::instance();
}

HOST_EXPORT bool ClientAPI_ExistSpecific(const char* fileName) {
  return guarded([&] { return FileStore::instance().exists(safe(fileName)); }, false);
}

// The whole file name: the absolute path (a name of the host's own file store stays as it is).
// The run opens its result document under this name, so it must still name the same file.
HOST_EXPORT void ClientAPI_ExtractWholeFileNameFromPath(const char* path, char* result) {
  guarded(
      [&] {
        textResult(FileStore::wholeName(safe(path)), result);
        return 0;
      },
      0);
}

// The file name with its extension replaced; the extension comes without its dot.
HOST_EXPORT void ClientAPI_ForceFileNameExtension(const char* fileName, const char* extension, char* result) {
  guarded(
      [&] {
        fs::path p(text::replaceBackslashes(safe(fileName)));
        const std::string ext = safe(extension);
        p.replace_extension(ext.empty() || ext[0] == '.' ? ext : "." + ext);
        textResult(p.string(), result);
        return 0;
      },
      0);
}

HOST_EXPORT void VFSAPI_VFSAssignFile(rt::TVFSFileRecord* file, const char* fileName) {
  guarded(
      [&] {
        FileStore::instance().assign(file, safe(fileName));
        return 0;
      },
      0);
}

HOST_EXPORT void VFSAPI_VFS_Reset(rt::TVFSFileRecord* file) {
  guarded(
      [&] {
        FileStore::instance().reset(file);
        return 0;
      },
      0);
}

HOST_EXPORT void VFSAPI_VFS_Rewrite(rt::TVFSFileRecord* file, const char* editorName) {
  guarded(
      [&] {
        FileStore::instance().rewrite(file, safe(editorName));
        return 0;
      },
      0);
}

HOST_EXPORT void VFSAPI_VFSBlockRead(rt::TVFSFileRecord* file, void* buffer, std::int32_t count, std::int32_t* done) {
  const std::int32_t n = guarded([&] { return FileStore::instance().read(file, buffer, count); }, 0);
  if (done) *done = n;
}

HOST_EXPORT void VFSAPI_VFSBlockWrite(rt::TVFSFileRecord* file, const void* buffer, std::int32_t count,
                                      std::int32_t* done) {
  const std::int32_t n = guarded([&] { return FileStore::instance().write(file, buffer, count); }, 0);
  if (done) *done = n;
}

HOST_EXPORT void VFSAPI_VFSCloseFile(rt::TVFSFileRecord* file) {
  guarded(
      [&] {
        FileStore::instance().close(file);
        return 0;
      },
      0);
}

HOST_EXPORT std::int32_t VFSAPI_VFS_IOResult() { return FileStore::instance().takeResult(); }

HOST_EXPORT void VFSAPI_VFSCreateFile(const char* fileName, const char* editorName, const char*) {
  guarded(
      [&] {
        FileStore::instance().create(safe(fileName), safe(editorName));
        return 0;
      },
      0);
}

HOST_EXPORT bool VFSAPI_VFS_FileExists(const char* fileName) {
  return guarded([&] { return FileStore::instance().exists(safe(fileName)); }, false);
}

HOST_EXPORT std::int32_t VFSAPI_VFS_DeleteFile(const char* fileName, std::int32_t) {
  return guarded([&] { return FileStore::instance().remove(safe(fileName)) ? 1 : 0; }, 0);
}

HOST_EXPORT bool VFSAPI_VFS_IsVFSFileName(const char* fileName) { return FileStore::isStoreName(safe(fileName)); }

HOST_EXPORT void VFSAPI_VFS_GetExternalPathForFile(const char* path, char* result) {
  guarded(
      [&] {
        textResult(FileStore::instance().externalPath(safe(path)), result);
        return 0;
      },
      0);
}

HOST_EXPORT void VFSAPI_VFS_ExtractFileName(const char* path, char* result) {
  guarded(
      [&] {
        textResult(fs::path(text::replaceBackslashes(safe(path))).filename().string(), result);
        return 0;
      },
      0);
}

HOST_EXPORT void VFSAPI_VFS_ExtractFileDir(const char* path, char* result) {
  guarded(
      [&] {
        textResult(fs::path(text::replaceBackslashes(safe(path))).parent_path().string(), result);
        return 0;
      },
      0);
}

// The extension with its dot (".nsx").
HOST_EXPORT void VFSAPI_VFS_ExtractFileExt(const char* path, char* result) {
  guarded(
      [&] {
        textResult(fs::path(text::replaceBackslashes(safe(path))).extension().string(), result);
        return 0;
      },
      0);
}
