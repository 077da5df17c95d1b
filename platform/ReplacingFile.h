#pragma once
// Saving a file without ever damaging the one it replaces: the content goes to a temporary
// file beside the target, reaches the disk, and is renamed over the target only when every
// byte arrived; any failure removes the temporary file and leaves the target as it was.

#include <string>
#include <string_view>

#include "PlatformApi.h"

namespace halvane::platform {

class HALVANE_PLATFORM_API ReplacingFile {
 public:
  enum class Kind {
    // A file the user chose: a symbolic link is written through to the file it points to, a
    // new file gets the usual permissions, and the content is on the disk before it replaces
    // the old one.
    User,
    // A scratch file of the system's own in a shared folder: a symbolic link in its place is
    // refused and a new file is readable by its owner only. It is not synced to the disk
    // (a crash loses what it serves anyway), which keeps frequent rewrites cheap.
    Private,
  };

  explicit ReplacingFile(std::string target, Kind kind = Kind::User);
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  // A file never committed is discarded.
  ~ReplacingFile();

  // Starts the temporary file; false when it cannot be made or the target cannot be replaced.
  bool open();
  // Data may stay buffered until commit(); false once anything has failed.
  bool write(const void* data, std::size_t size);
  bool write(std::string_view text) { return write(text.data(), text.size()); }
  // Puts the temporary file in the target's place; false, with the target untouched and the
  // temporary file gone, when this or any earlier step failed.
  bool commit();
  void discard();

  bool isOpen() const { return fd_ >= 0; }
  // The errno of the first failure, 0 while there was none.
  int error() const { return error_; }

 private:
  bool fail(int error);
  bool flush();
  bool resolveTarget();

  std::string target_;
  Kind kind_;
  std::string temporary_;
  std::string buffer_;
  int fd_ = -1;
  int error_ = 0;
};

// Replaces the file with the whole content at once.
HALVANE_PLATFORM_API bool replaceFileContent(const std::string& target, std::string_view content,
                                             ReplacingFile::Kind kind = ReplacingFile::Kind::User);

}  // namespace halvane::platform
