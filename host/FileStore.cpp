/*
 * Gives callers file operations on a record they own, while the real state stays here: assign puts
 * an id into the record, and the id leads to an entry in files_ with the name and the open stream.
 * The order is assign, then reset to read or rewrite to write, then the transfers, then close,
 * which drops the entry. Names go through externalPath, so disk files and store documents share
 * the same code. The outcome lands in result_, one value for all records, so takeResult belongs
 * right after the call it asks about.
 */
#include "FileStore.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/Text.h"

namespace halvane::host {
namespace fs = std::filesystem;

namespace {
constexpr const char* kStorePrefix = "vfs:/";

// The record holds nothing but the id of the host's open-file entry.
std::int64_t& idOf(rt::TVFSFileRecord* record) {
  static_assert(sizeof(rt::TVFSFileRecord) >= sizeof(std::int64_t));
  return *reinterpret_cast<std::int64_t*>(record->Data);
}
}  // namespace

FileStore& FileStore::instance() {
  static FileStore store;
  return store;
}

bool FileStore::isStoreName(const std::string& name) { return text::startsWithNoCase(name, kStorePrefix); }

std::string FileStore::wholeName(const std::string& name) {
  const std::string path = text::replaceBackslashes(name);
  if (path.empty() || isStoreName(path)) return path;
  std::error_code ec;
  const fs::path whole = fs::absolute(path, ec);
  // Normalising works on the text alone: "/work/a/../rc.sdf" becomes "/work/rc.sdf" whether or not
  // the file exists, and symbolic links are not resolved.
  return ec ? path : whole.lexically_normal().string();
}

std::string FileStore::externalPath(const std::string& name) const {
  const std::string path = text::replaceBackslashes(name);
  if (!isStoreName(path)) return path;
  // Until setStorageFolder names a folder, store documents live under the system's temporary
  // folder.
  const std::string folder =
      storageFolder_.empty() ? (fs::temp_directory_path() / "halvane-store").string() : storageFolder_;
  // Store names never climb out of the storage folder.
  fs::path relative = fs::path(path.substr(std::strlen(kStorePrefix))).lexically_normal().relative_path();
  if (!relative.empty() && *relative.begin() == "..") relative = relative.filename();
  return (fs::path(folder) / relative).string();
}

std::string FileStore::pathForWriting(const std::string& name) const {
  const std::string path = externalPath(name);
  if (isStoreName(name)) {
    std::error_code ec;
    // The error code keeps a failure from throwing; the caller learns of it when it opens the
    // path.
    fs::create_directories(fs::path(path).parent_path(), ec);
  }
  return path;
}

bool FileStore::exists(const std::string& name) const {
  std::error_code ec;
  return fs::is_regular_file(externalPath(name), ec);
}

bool FileStore::remove(const std::string& name) {
  std::error_code ec;
  return fs::remove(externalPath(name), ec);
}

// Ids start at 1 and are not reused, so a zeroed or closed record finds no entry.
FileStore::OpenFile* FileStore::fileOf(rt::TVFSFileRecord* record) {
  if (!record) return nullptr;
  const auto it = files_.find(idOf(record));
  return it == files_.end() ? nullptr : &it->second;
}

// The record's old bytes are overwritten unread, as a fresh record may hold anything. A record in
// use has to be closed before it is assigned again, or its former entry stays in files_.
void FileStore::assign(rt::TVFSFileRecord* record, const std::string& name) {
  if (!record) return;
  std::memset(record->Data, 0, sizeof record->Data);
  const std::int64_t id = nextId_++;
  files_[id].name = name;
  idOf(record) = id;
  result_ = 0;
}

FileStore::OpenFile* FileStore::closedFileOf(rt::TVFSFileRecord* record) {
  OpenFile* file = fileOf(record);
  if (!file) {
    result_ = EBADF;
    return nullptr;
  }
  // The pointer is cleared along with the close, so that a reset or rewrite that fails afterwards
  // does not leave a closed stream in the entry.
  if (file->reading) std::fclose(std::exchange(file->reading, nullptr));
  file->writing.reset();
  return file;
}

void FileStore::reset(rt::TVFSFileRecord* record) {
  OpenFile* file = closedFileOf(record);
  if (!file) return;
  file->reading = std::fopen(externalPath(file->name).c_str(), "rb");
  // A failed open must not look like success, so EIO stands in when errno is 0.
  result_ = file->reading ? 0 : (errno ? errno : EIO);
}

void FileStore::rewrite(rt::TVFSFileRecord* record, const std::string& editorName) {
  OpenFile* file = closedFileOf(record);
  if (!file) return;
  const std::string path = pathForWriting(file->name);
  auto writing = std::make_unique<platform::ReplacingFile>(path);
  if (!writing->open()) {
    result_ = writing->error();
    return;
  }
  // The entry takes the new file once it is open. After a failed open it has nothing to write to,
  // and write answers EBADF.
  file->writing = std::move(writing);
  editors_[file->name] = editorName;
  result_ = 0;
}

std::int32_t FileStore::read(rt::TVFSFileRecord* record, void* buffer, std::int32_t count) {
  OpenFile* file = fileOf(record);
  if (!file || !file->reading || count < 0) {
    result_ = EBADF;
    return 0;
  }
  const std::size_t n = std::fread(buffer, 1, static_cast<std::size_t>(count), file->reading);
  // A short count at the end of the file is no error: asking for 4096 bytes with 100 left returns
  // 100 and result 0.
  result_ = std::ferror(file->reading) ? EIO : 0;
  return static_cast<std::int32_t>(n);
}

std::int32_t FileStore::write(rt::TVFSFileRecord* record, const void* buffer, std::int32_t count) {
  OpenFile* file = fileOf(record);
  if (!file || !file->writing || count < 0) {
    result_ = EBADF;
    return 0;
  }
  if (!file->writing->write(buffer, static_cast<std::size_t>(count))) {
    result_ = file->writing->error();
    return 0;
  }
  result_ = 0;
  return count;
}

void FileStore::close(rt::TVFSFileRecord* record) {
  OpenFile* file = fileOf(record);
  if (!file) {
    result_ = EBADF;
    return;
  }
  result_ = 0;
  if (file->reading && std::fclose(file->reading) != 0) result_ = EIO;
  if (file->writing && !file->writing->commit()) result_ = file->writing->error();
  // The entry goes after the commit, and file dangles from here on. The id is zeroed last because
  // erase still needs it; a second close then gives EBADF.
  files_.erase(idOf(record));
  idOf(record) = 0;
}

// Works on a record of its own. For an existing file the record is never opened, so close just
// drops the entry; for a new one, a rewrite closed without any write commits empty content.
void FileStore::create(const std::string& name, const std::string& editorName) {
  rt::TVFSFileRecord record{};
  assign(&record, name);
  if (exists(name))
    editors_[name] = editorName;
  else
    rewrite(&record, editorName);
  close(&record);
}

// Reading the result clears it, so a second call in a row gives 0.
std::int32_t FileStore::takeResult() { return std::exchange(result_, 0); }

// The lookup uses the name exactly as it was given to rewrite or create: "a.txt" and "./a.txt" are
// different keys.
std::string FileStore::editorOf(const std::string& name) const {
  const auto it = editors_.find(name);
  return it == editors_.end() ? std::string() : it->second;
}

}  // namespace halvane::host
