// The host's file functions as the test program exports them, over the host's own file
// store, so that the plug-in code reads model files the way it does inside the host.

#include "framework/VFSTypes.h"
#include "host/FileStore.h"

#include <algorithm>

#define TEST_HOST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
halvane::host::FileStore& store() { return halvane::host::FileStore::instance(); }
std::string safe(const char* s) { return s ? s : ""; }
}  // namespace

TEST_HOST_EXPORT bool VFSAPI_VFS_FileExists(const char* fileName) { return store().exists(safe(fileName)); }
TEST_HOST_EXPORT void VFSAPI_VFSAssignFile(rt::TVFSFileRecord* file, const char* fileName) {
  store().assign(file, safe(fileName));
}
TEST_HOST_EXPORT void VFSAPI_VFS_Reset(rt::TVFSFileRecord* file) { store().reset(file); }
TEST_HOST_EXPORT void VFSAPI_VFSBlockRead(rt::TVFSFileRecord* file, void* buffer, std::int32_t count,
                                          std::int32_t* done) {
  const std::int32_t n = store().read(file, buffer, count);
  if (done) *done = n;
}
TEST_HOST_EXPORT void VFSAPI_VFSCloseFile(rt::TVFSFileRecord* file) { store().close(file); }
TEST_HOST_EXPORT std::int32_t VFSAPI_VFS_IOResult() { return store().takeResult(); }
TEST_HOST_EXPORT void VFSAPI_VFS_ExtractFileName(const char* path, char* result) {
  const std::string name = safe(path).substr(safe(path).find_last_of('/') + 1);
  name.copy(result, 4095);
  result[std::min<std::size_t>(name.size(), 4095)] = '\0';
}
