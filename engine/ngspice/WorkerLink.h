#pragma once
// The worker program's end of its socket to the engine. Frames are gathered and handed on in
// batches (a full batch, or one that has waited a few milliseconds); error text at once, so
// that a crash right after it cannot lose it. What the socket does not take at once waits in
// a backlog, so that ngspice runs on while the host is busy elsewhere; only a backlog beyond
// its limit makes the worker wait for the engine. During the run, whenever a batch has been
// handed on, a halt from the engine ends the worker process at once.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "WorkerProtocol.h"

namespace quarn {

class WorkerLink {
 public:
  // Makes the socket non-blocking: the link does its waiting itself.
  explicit WorkerLink(int socket);

  wire::FrameEncoder& out() { return out_; }
  // Hands the gathered frames on when the batch is full or has waited long enough.
  void sendWhenDue();
  // Hands the gathered frames on now.
  void send();
  // Sends the gathered frames and the backlog, waiting as long as the engine takes.
  void sendAll();
  // From here on a halt from the engine is looked for after every batch.
  void beginRun() { running_ = true; }
  // Sends the backlog and the whole frames gathered so far from a handler of a crash
  // signal, ignoring failures: only calls that are safe there.
  void sendFromCrashHandler() const;
  // Waits for the engine's next command (the circuit's lines go into `circuit`). An engine
  // that has gone away or sent garbage answers Quit.
  wire::Frame receive(std::vector<std::string>& circuit);

 private:
  // Writes what the socket takes of the backlog without waiting.
  void writeBacklog();
  void waitUntilWritable() const;
  void haltWhenAsked();

  int socket_;
  wire::FrameEncoder out_;
  std::string backlog_;
  std::size_t backlogSent_ = 0;
  std::timespec lastSend_{};
  bool running_ = false;
};

}  // namespace quarn
