#pragma once
// The worker program seen from the engine: started for one run from beside the engine
// library, joined to it by a socket, sent the circuit and commands, read in batches, and ended
// within bounded waits whatever state it is in.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "WorkerProtocol.h"

namespace quarn {

struct WorkerExit {
  enum How { Exited, Signalled, Unknown } how = Unknown;
  int value = 0;  // the exit status or the signal
};

class WorkerProcess {
 public:
  WorkerProcess() = default;
  WorkerProcess(const WorkerProcess&) = delete;
  WorkerProcess& operator=(const WorkerProcess&) = delete;
  // A worker still running is ended.
  ~WorkerProcess();

  // Starts the program; false with the reason in `error`.
  bool start(const std::string& program, std::string& error);
  // Sends frames; false when the worker has gone or does not take them in a few seconds.
  bool send(const wire::FrameEncoder& frames);
  // Waits up to `waitMs` for the worker's frames and decodes every whole one that arrived
  // into `out` (cleared first).
  void receive(EventBatch& out, int waitMs);
  // No more frames will come: the worker closed its end, or what it sent was garbage.
  bool closed() const { return closed_; }
  bool corrupt() const { return corrupt_; }

  // Ends the worker at once.
  void kill();
  // Waits up to `limit` for the worker to end, ends it after that, and answers how it ended.
  WorkerExit reap(std::chrono::milliseconds limit);

 private:
  int socket_ = -1;
  pid_t pid_ = -1;
  bool closed_ = false;
  bool corrupt_ = false;
  WorkerExit exit_;
  wire::EventDecoder decoder_;
  std::vector<char> readBuffer_;
};

// The worker program beside the engine library: in the folder the library was loaded from,
// or else beside the file a link there points to.
std::string workerBesideEngine();

}  // namespace quarn
