#include "ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

namespace halvane::platform {
namespace fs = std::filesystem;

namespace {
// Writes reach the file in pieces of at least this size.
constexpr std::size_t kBufferSize = 64 * 1024;
// A chain of links longer than this is a loop, as the kernel counts.
constexpr int kMostLinks = 40;
// Keeps the temporary name within the length a folder entry may have.
constexpr std::size_t kLongestBaseName = 200;

std::string temporaryName(const fs::path& target) {
  static unsigned serial = 0;
  const std::string base = target.filename().string().substr(0, kLongestBaseName);
  const fs::path name = "." + base + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
  return (target.parent_path() / name).string();
}

void syncFolder(const fs::path& file) {
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename is done; a folder that cannot be synced changes nothing of it
  ::close(fd);
}
}  // namespace

ReplacingFile::ReplacingFile(std::string target, Kind kind) : target_(std::move(target)), kind_(kind) {}

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::fail(int error) {
  if (error_ == 0) error_ = error ? error : EIO;
  return false;
}

// Follows the links a user file names to the file they end at; a private file refuses them.
bool ReplacingFile::resolveTarget() {
  for (int links = 0;; ++links) {
    struct stat status {};
    if (::lstat(target_.c_str(), &status) != 0) return errno == ENOENT || fail(errno);
    if (!S_ISLNK(status.st_mode)) break;
    if (kind_ == Kind::Private || links == kMostLinks) return fail(ELOOP);
    std::error_code ec;
    const fs::path pointee = fs::read_symlink(target_, ec);
    if (ec) return fail(ec.value());
    target_ = (fs::path(target_).parent_path() / pointee).string();
  }
  return true;
}

bool ReplacingFile::open() {
  discard();
  error_ = 0;
  if (target_.empty()) return fail(ENOENT);
  if (!resolveTarget()) return false;
  struct stat existing {};
  const bool replacing = ::stat(target_.c_str(), &existing) == 0;
  // A file that could not be written in place is not replaced either.
  if (replacing && !S_ISREG(existing.st_mode)) return fail(S_ISDIR(existing.st_mode) ? EISDIR : EINVAL);
  if (replacing && ::access(target_.c_str(), W_OK) != 0) return fail(errno);
  const mode_t mode = kind_ == Kind::Private ? 0600 : 0666;
  do {
    temporary_ = temporaryName(target_);
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  } while (fd_ < 0 && errno == EEXIST);
  if (fd_ < 0) {
    temporary_.clear();
    return fail(errno);
  }
  if (replacing) {
    // Ownership as far as this process may give it; changing it clears set-id bits, so the
    // mode follows.
    [[maybe_unused]] const bool owned = ::fchown(fd_, existing.st_uid, existing.st_gid) == 0;
    if (::fchmod(fd_, existing.st_mode & 07777) != 0) {
      fail(errno);
      discard();
    }
  }
  return error_ == 0;
}

bool ReplacingFile::flush() {
  for (std::size_t done = 0; done < buffer_.size();) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(n < 0 ? errno : EIO);
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
  return true;
}

bool ReplacingFile::write(const void* data, std::size_t size) {
  if (fd_ < 0) return fail(EBADF);
  if (error_) return false;
  buffer_.append(static_cast<const char*>(data), size);
  return buffer_.size() < kBufferSize || flush();
}

bool ReplacingFile::commit() {
  if (fd_ < 0) return fail(EBADF);
  if (!error_ && flush() && kind_ == Kind::User && ::fsync(fd_) != 0) fail(errno);
  if (::close(std::exchange(fd_, -1)) != 0) fail(errno);
  if (!error_ && ::rename(temporary_.c_str(), target_.c_str()) != 0) fail(errno);
  if (error_) {
    discard();
    return false;
  }
  temporary_.clear();
  if (kind_ == Kind::User) syncFolder(target_);
  return true;
}

void ReplacingFile::discard() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  buffer_.clear();
}

bool replaceFileContent(const std::string& target, std::string_view content, ReplacingFile::Kind kind) {
  ReplacingFile file(target, kind);
  return file.open() && file.write(content) && file.commit();
}

}  // namespace halvane::platform
