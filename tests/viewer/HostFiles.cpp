// The host's file functions for the viewer tests: the host's own file store behind the
// exported names the plug-in binds when it is loaded.

#include <filesystem>

#include "framework/ClientTypes.h"
#include "framework/VFSTypes.h"
#include "host/FileStore.h"
#include "platform/Text.h"

// C linkage keeps the plain function names, which a lookup by name needs, since C++ would mangle
// them. Default visibility keeps the symbols exported even in a build that hides symbols by
// default.
#define TEST_HOST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
using halvane::host::FileStore;
// Building a std::string from a null pointer is undefined, so null becomes an empty name before
// the store sees it.
std::string safe(const char* s) { return s ? s : ""; }
}  // namespace

TEST_HOST_EXPORT bool ClientAPI_ExistSpecific(const char* fileName) {
  return FileStore::instance().exists(safe(fileName));
}
TEST_HOST_EXPORT void VFSAPI_VFSAssignFile(rt::TVFSFileRecord* file, const char* fileName) {
  FileStore::instance().assign(file, safe(fileName));
}
TEST_HOST_EXPORT void VFSAPI_VFS_Reset(rt::TVFSFileRecord* file) { FileStore::instance().reset(file); }
TEST_HOST_EXPORT void VFSAPI_VFS_Rewrite(rt::TVFSFileRecord* file, const char* editorName) {
  FileStore::instance().rewrite(file, safe(editorName));
}
// Writes the store's count through `done` without a check, so the caller must pass a valid
// pointer; the same holds for the block write.
TEST_HOST_EXPORT void VFSAPI_VFSBlockRead(rt::TVFSFileRecord* file, void* buffer, std::int32_t count,
                                          std::int32_t* done) {
  *done = FileStore::instance().read(file, buffer, count);
}
TEST_HOST_EXPORT void VFSAPI_VFSBlockWrite(rt::TVFSFileRecord* file, const void* buffer, std::int32_t count,
                                           std::int32_t* done) {
  *done = FileStore::instance().write(file, buffer, count);
}
// The third argument is accepted to keep the signature and is ignored.
TEST_HOST_EXPORT void VFSAPI_VFSCreateFile(const char* fileName, const char* editorName, const char*) {
  FileStore::instance().create(safe(fileName), safe(editorName));
}
TEST_HOST_EXPORT void VFSAPI_VFSCloseFile(rt::TVFSFileRecord* file) { FileStore::instance().close(file); }
TEST_HOST_EXPORT std::int32_t VFSAPI_VFS_IOResult() { return FileStore::instance().takeResult(); }
TEST_HOST_EXPORT bool VFSAPI_VFS_FileExists(const char* fileName) {
  return FileStore::instance().exists(safe(fileName));
}
TEST_HOST_EXPORT void VFSAPI_VFS_ExtractFileName(const char* path, char* result) {
  // Backslashes go first because a POSIX path splits only at slashes: "a\b.txt" would otherwise
  // stay whole instead of giving "b.txt".
  const std::string name = std::filesystem::path(halvane::text::replaceBackslashes(safe(path))).filename().string();
  halvane::text::copyToBuffer(name, result, rt::kHostTextBufferSize);
}
