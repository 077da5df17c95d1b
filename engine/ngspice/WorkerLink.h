#pragma once
// The worker program's end of its socket to the engine. Frames are gathered and sent in
// batches (a full batch, or one that has waited a few milliseconds, goes out); error text goes
// out at once, so that a crash right after it cannot lose it. During the run, whenever a batch
// has gone out, a halt from the engine ends the worker process.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "WorkerProtocol.h"

namespace quarn {

class WorkerLink {
 public:
  explicit WorkerLink(int socket) : socket_(socket) {}

  wire::FrameEncoder& out() { return out_; }
  // Sends the gathered frames when the batch is full or has waited long enough.
  void sendWhenDue();
  // Sends the gathered frames now.
  void send();
  // From here on a halt from the engine is looked for after every batch.
  void beginRun() { running_ = true; }
  // Sends the whole frames gathered so far from a handler of a crash signal, ignoring
  // failures: only calls that are safe there.
  void sendFromCrashHandler() const;
  // Waits for the engine's next command (the circuit's lines go into `circuit`). An engine
  // that has gone away or sent garbage answers Quit.
  wire::Frame receive(std::vector<std::string>& circuit);

 private:
  void haltWhenAsked();
  [[noreturn]] void halt();

  int socket_;
  wire::FrameEncoder out_;
  std::timespec lastSend_{};
  bool running_ = false;
};

}  // namespace quarn
