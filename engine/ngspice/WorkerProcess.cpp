/*
 * Starts the worker program on one end of a socket pair, exchanges frames with it over the other
 * end, and collects how its process ended. start() comes first, as it sets the socket, process id
 * and read buffer that the other calls work on. After that closed_ stops further reading, and a
 * pid_ above 0 marks a process that has yet to be reaped.
 */
#include "WorkerProcess.h"

#include <dlfcn.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace quarn {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kWorkerName = "quarn-worker";
constexpr std::size_t kReadChunk = std::size_t{1} << 20;
// What one receive takes at most, so that the host gets to process its messages in between.
constexpr std::size_t kReadLimit = std::size_t{4} << 20;
constexpr auto kSendLimit = std::chrono::seconds(5);
// The worker's socket buffer, as far as the system allows: it sends in batches of this order.
constexpr int kSocketBuffer = 1 << 20;

// Rounds down, so 0.7 ms left counts as 0 and send() gives up there.
int millisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// A worker that ends by _exit(1) gives {Exited, 1}; a status of neither form keeps the default,
// Unknown.
WorkerExit exitOf(int status) {
  if (WIFSIGNALED(status)) return {WorkerExit::Signalled, WTERMSIG(status)};
  if (WIFEXITED(status)) return {WorkerExit::Exited, WEXITSTATUS(status)};
  return {};
}

// Where the given address's module was loaded from.
std::string moduleFileOf(const void* address) {
  Dl_info info{};
  return dladdr(address, &info) && info.dli_fname ? info.dli_fname : "";
}

}  // namespace

std::string workerBesideEngine() {
  namespace fs = std::filesystem;
  // The function's own address leads to the module holding this code, whatever program loaded it.
  const fs::path engine = moduleFileOf(reinterpret_cast<const void*>(&workerBesideEngine));
  std::error_code ignored;
  fs::path candidate = engine.parent_path() / kWorkerName;
  if (fs::exists(candidate, ignored)) return candidate.string();
  const fs::path target = fs::canonical(engine, ignored);
  // This path is returned unchecked, so it may name a file that does not exist.
  if (!target.empty()) candidate = target.parent_path() / kWorkerName;
  return candidate.string();
}

WorkerProcess::~WorkerProcess() {
  if (pid_ > 0) reap(std::chrono::milliseconds(0));
  if (socket_ >= 0) close(socket_);
}

bool WorkerProcess::start(const std::string& program, std::string& error) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    error = std::strerror(errno);
    return false;
  }
  setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &kSocketBuffer, sizeof kSocketBuffer);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, ends[1], 0);
  // Descriptors the host left inheritable would otherwise stay open in the worker; only 0 to 2
  // remain, with the socket as 0.
  posix_spawn_file_actions_addclosefrom_np(&files, 3);
  // The worker starts with the default handling of every signal, whatever the host set up.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
  const int failed = posix_spawn(&pid_, program.c_str(), &files, &attributes, arguments, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  // With this copy open, the engine would never see end of file when the worker dies.
  close(ends[1]);
  if (failed) {
    // A failed spawn may leave pid_ unspecified, and kill() and reap() act on any value above 0.
    pid_ = -1;
    close(ends[0]);
    error = program + ": " + std::strerror(failed);
    return false;
  }
  socket_ = ends[0];
  readBuffer_.resize(kReadChunk);
  return true;
}

bool WorkerProcess::send(const wire::FrameEncoder& frames) {
  const std::string& bytes = frames.bytes();
  const auto deadline = Clock::now() + kSendLimit;
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a dead worker into an error instead of a SIGPIPE that could end the host.
    const ssize_t done = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (done > 0) {
      sent += static_cast<std::size_t>(done);
      continue;
    }
    if (done < 0 && errno == EINTR) continue;
    if (done == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
    pollfd room{socket_, POLLOUT, 0};
    // The deadline covers the whole call and is not extended by partial progress.
    if (millisecondsLeft(deadline) == 0) return false;
    poll(&room, 1, millisecondsLeft(deadline));
  }
  return true;
}

void WorkerProcess::receive(EventBatch& out, int waitMs) {
  out.clear();
  if (closed_) return;
  pollfd waiting{socket_, POLLIN, 0};
  if (poll(&waiting, 1, waitMs) <= 0) return;
  std::size_t taken = 0;
  while (taken < kReadLimit) {
    const ssize_t got = recv(socket_, readBuffer_.data(), readBuffer_.size(), MSG_DONTWAIT);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (got <= 0) {
      // Frames decoded earlier in this call stay in `out`, so closed() can be true while there are
      // still events to handle.
      closed_ = true;
      return;
    }
    taken += static_cast<std::size_t>(got);
    if (!decoder_.feed(std::string_view(readBuffer_.data(), static_cast<std::size_t>(got)), out)) {
      corrupt_ = closed_ = true;
      kill();
      return;
    }
  }
}

void WorkerProcess::kill() {
  // The guard matters: a pid of -1 would signal every process the host may signal.
  if (pid_ > 0) ::kill(pid_, SIGKILL);
}

WorkerExit WorkerProcess::reap(std::chrono::milliseconds limit) {
  if (pid_ <= 0) return exit_;
  const auto deadline = Clock::now() + limit;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exit_ = exitOf(status);
      break;
    }
    // Someone else took the worker's status (a host that ignores its children's ends).
    if (done < 0 && errno != EINTR) break;
    // A limit of 0, as the destructor passes, still checks once for an ended worker before killing
    // it.
    if (Clock::now() >= deadline) {
      kill();
      pid_t ended = -1;
      do ended = waitpid(pid_, &status, 0);
      while (ended < 0 && errno == EINTR);
      if (ended == pid_) exit_ = exitOf(status);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The system may reuse a reaped id, so it is dropped here; later calls answer the stored exit.
  pid_ = -1;
  return exit_;
}

}  // namespace quarn
