#pragma once
// The host's file functions behind VFSAPI_*: files on disk, and documents held in the host's
// own storage under names beginning with "vfs:/", each backed by a real file in the host's
// storage folder (its "external path").

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "framework/VFSTypes.h"

namespace halvane::host {

class FileStore {
 public:
  static FileStore& instance();

  static bool isStoreName(const std::string& name);
  // The real file behind a name: the name itself for disk files.
  std::string externalPath(const std::string& name) const;
  void setStorageFolder(const std::string& folder) { storageFolder_ = folder; }

  bool exists(const std::string& name) const;
  bool remove(const std::string& name);

  void assign(rt::TVFSFileRecord* record, const std::string& name);
  void reset(rt::TVFSFileRecord* record);
  void rewrite(rt::TVFSFileRecord* record, const std::string& editorName);
  std::int32_t read(rt::TVFSFileRecord* record, void* buffer, std::int32_t count);
  std::int32_t write(rt::TVFSFileRecord* record, const void* buffer, std::int32_t count);
  void close(rt::TVFSFileRecord* record);
  void create(const std::string& name, const std::string& editorName);
  // 0 when the last operation succeeded, else an errno-style code.
  std::int32_t takeResult();

  std::string editorOf(const std::string& name) const;

 private:
  struct OpenFile {
    std::string name;
    std::FILE* stream = nullptr;
  };
  OpenFile* fileOf(rt::TVFSFileRecord* record);
  bool open(rt::TVFSFileRecord* record, const char* mode);

  std::string storageFolder_;
  std::map<std::int64_t, OpenFile> files_;
  std::map<std::string, std::string> editors_;
  std::int64_t nextId_ = 1;
  std::int32_t result_ = 0;
};

}  // namespace halvane::host
