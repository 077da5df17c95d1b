#include "WorkerLink.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quarn {
namespace {

// Large enough that a million-step transient goes out in a few hundred batches.
constexpr std::size_t kBatchBytes = 128 * 1024;
constexpr long kBatchWaitNs = 20'000'000;
// About two seconds of a fast transient's output may wait for a busy host.
constexpr std::size_t kBacklogLimit = std::size_t{32} << 20;

// A clock read at every step must cost next to nothing; a few milliseconds of coarseness are
// of no concern for a wait of 20 ms.
std::timespec coarseNow() {
  std::timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return now;
}

long nanosecondsBetween(const std::timespec& from, const std::timespec& to) {
  return (to.tv_sec - from.tv_sec) * 1'000'000'000L + (to.tv_nsec - from.tv_nsec);
}

void waitFor(int socket, short event) {
  pollfd waiting{socket, event, 0};
  while (poll(&waiting, 1, -1) < 0 && errno == EINTR) {
  }
}

// Reads exactly `size` bytes; false when the engine has closed its end or the read failed.
bool readAll(int socket, char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t got = recv(socket, data, size, 0);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      waitFor(socket, POLLIN);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    data += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

WorkerLink::WorkerLink(int socket) : socket_(socket) { fcntl(socket_, F_SETFL, fcntl(socket_, F_GETFL) | O_NONBLOCK); }

void WorkerLink::sendWhenDue() {
  if (out_.bytes().size() >= kBatchBytes || nanosecondsBetween(lastSend_, coarseNow()) >= kBatchWaitNs) send();
}

void WorkerLink::send() {
  if (backlogSent_ == backlog_.size()) {
    backlog_.clear();
    backlogSent_ = 0;
  } else if (backlogSent_ > backlog_.size() / 2) {
    backlog_.erase(0, backlogSent_);
    backlogSent_ = 0;
  }
  backlog_ += out_.bytes();
  out_.clear();
  writeBacklog();
  while (backlog_.size() - backlogSent_ > kBacklogLimit) {
    waitUntilWritable();
    writeBacklog();
  }
  lastSend_ = coarseNow();
  haltWhenAsked();
}

void WorkerLink::sendAll() {
  send();
  while (backlogSent_ < backlog_.size()) {
    waitUntilWritable();
    writeBacklog();
  }
}

void WorkerLink::writeBacklog() {
  while (backlogSent_ < backlog_.size()) {
    const ssize_t done = ::send(socket_, backlog_.data() + backlogSent_, backlog_.size() - backlogSent_, MSG_NOSIGNAL);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    // The engine has gone: nobody wants the rest of the run.
    if (done <= 0) _exit(0);
    backlogSent_ += static_cast<std::size_t>(done);
  }
}

void WorkerLink::waitUntilWritable() const { waitFor(socket_, POLLOUT); }

void WorkerLink::sendFromCrashHandler() const {
  const auto sendWhole = [this](const char* data, std::size_t left) {
    while (left > 0) {
      const ssize_t done = ::send(socket_, data, left, MSG_NOSIGNAL);
      if (done < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
        waitFor(socket_, POLLOUT);
        continue;
      }
      if (done <= 0) return false;
      data += done;
      left -= static_cast<std::size_t>(done);
    }
    return true;
  };
  if (sendWhole(backlog_.data() + backlogSent_, backlog_.size() - backlogSent_))
    sendWhole(out_.bytes().data(), out_.wholeFrames());
}

void WorkerLink::haltWhenAsked() {
  if (!running_) return;
  pollfd waiting{socket_, POLLIN, 0};
  if (poll(&waiting, 1, 0) <= 0) return;
  // During a run the engine sends nothing but a halt; anything else, or its end, halts too.
  // The engine takes the end of the worker for the end of the run it asked for, and drops what
  // is still in flight; ngspice's state ends with the process.
  _exit(0);
}

wire::Frame WorkerLink::receive(std::vector<std::string>& circuit) {
  std::uint32_t header[2] = {0, 0};
  if (!readAll(socket_, reinterpret_cast<char*>(header), sizeof header) || header[1] > wire::kMaxPayload)
    return wire::Frame::Quit;
  std::string payload(header[1], '\0');
  if (!readAll(socket_, payload.data(), payload.size())) return wire::Frame::Quit;
  const auto kind = static_cast<wire::Frame>(header[0]);
  if (kind == wire::Frame::Circuit && !wire::decodeCircuit(payload, circuit)) return wire::Frame::Quit;
  return kind;
}

}  // namespace quarn
