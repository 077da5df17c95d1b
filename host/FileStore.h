#pragma once
// The host's file functions behind VFSAPI_*: files on disk, and documents held in the host's
// own storage under names beginning with "vfs:/", each backed by a real file in the host's
// storage folder (its "external path").

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "framework/VFSTypes.h"
#include "platform/ReplacingFile.h"

namespace halvane::host {

class FileStore {
 public:
  static FileStore& instance();

  static bool isStoreName(const std::string& name);
  // The whole file name: the absolute path of a disk file; a store name is whole already.
  static std::string wholeName(const std::string& name);
  // The real file behind a name: the name itself for disk files.
  std::string externalPath(const std::string& name) const;
  // The real file a new content goes to; for a store name its folders are made first.
  std::string pathForWriting(const std::string& name) const;
  void setStorageFolder(const std::string& folder) { storageFolder_ = folder; }

  bool exists(const std::string& name) const;
  bool remove(const std::string& name);

  void assign(rt::TVFSFileRecord* record, const std::string& name);
  void reset(rt::TVFSFileRecord* record);
  // Starts the file's new content; the file itself changes only when close() commits it.
  void rewrite(rt::TVFSFileRecord* record, const std::string& editorName);
  std::int32_t read(rt::TVFSFileRecord* record, void* buffer, std::int32_t count);
  std::int32_t write(rt::TVFSFileRecord* record, const void* buffer, std::int32_t count);
  // After a rewrite the new content replaces the file only when every write arrived; the
  // result tells whether it did.
  void close(rt::TVFSFileRecord* record);
  // Makes an empty file where there is none; an existing file keeps its content.
  void create(const std::string& name, const std::string& editorName);
  // 0 when the last operation succeeded, else an errno-style code.
  std::int32_t takeResult();

  std::string editorOf(const std::string& name) const;

 private:
  struct OpenFile {
    std::string name;
    std::FILE* reading = nullptr;
    std::unique_ptr<platform::ReplacingFile> writing;
  };
  OpenFile* fileOf(rt::TVFSFileRecord* record);
  // The file's entry, with whatever it had open closed (an unfinished rewrite discarded).
  OpenFile* closedFileOf(rt::TVFSFileRecord* record);

  std::string storageFolder_;
  std::map<std::int64_t, OpenFile> files_;
  std::map<std::string, std::string> editors_;
  std::int64_t nextId_ = 1;
  std::int32_t result_ = 0;
};

}  // namespace halvane::host
