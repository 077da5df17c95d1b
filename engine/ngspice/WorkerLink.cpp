#include "WorkerLink.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quarn {
namespace {

// Large enough that a million-step transient goes out in a few hundred sends, small enough
// to fit the socket's buffer.
constexpr std::size_t kBatchBytes = 128 * 1024;
constexpr long kBatchWaitNs = 20'000'000;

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

// Reads exactly `size` bytes; false when the engine has closed its end or the read failed.
bool readAll(int socket, char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t got = recv(socket, data, size, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    data += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

void WorkerLink::sendWhenDue() {
  if (out_.bytes().size() >= kBatchBytes || nanosecondsBetween(lastSend_, coarseNow()) >= kBatchWaitNs) send();
}

void WorkerLink::send() {
  const std::string& bytes = out_.bytes();
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t done = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (done < 0 && errno == EINTR) continue;
    // The engine has gone: nobody wants the rest of the run.
    if (done <= 0) _exit(0);
    sent += static_cast<std::size_t>(done);
  }
  out_.clear();
  lastSend_ = coarseNow();
  haltWhenAsked();
}

void WorkerLink::sendFromCrashHandler() const {
  const char* data = out_.bytes().data();
  std::size_t left = out_.wholeFrames();
  while (left > 0) {
    const ssize_t done = ::send(socket_, data, left, MSG_NOSIGNAL);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    data += done;
    left -= static_cast<std::size_t>(done);
  }
}

void WorkerLink::haltWhenAsked() {
  if (!running_) return;
  pollfd waiting{socket_, POLLIN, 0};
  if (poll(&waiting, 1, 0) <= 0) return;
  std::vector<std::string> unused;
  // During a run the engine sends nothing but a halt; anything else, or its end, halts too.
  receive(unused);
  halt();
}

void WorkerLink::halt() {
  out_.clear();
  out_.bare(wire::Frame::Halted);
  const std::string& bytes = out_.bytes();
  [[maybe_unused]] const ssize_t done = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  // ngspice's state ends with the process; nothing of it needs tearing down.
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
