#pragma once
// The one place that talks to the ngspice shared library. ngspice runs a circuit on its own
// background thread; its callbacks copy what they are given into a queue at once (its
// pointers are only valid during the callback), and the thread that started the run takes the
// queued events and hands them on.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace quarn {

// The vectors of a plot as its first data point names them.
struct PlotStart {
  std::string name;  // "Transient Analysis"
  std::string type;  // "tran1", "ac1", "dc1", "op1", ...
  std::vector<std::string> vectors;
  std::vector<bool> complex;
  int scaleIndex = -1;
};

struct SessionEvent {
  enum Kind : std::uint8_t { Text, Status, Plot, Step, RunEnded };
  Kind kind;
  std::size_t ref;  // Text/Status: index into texts; Plot: into plots; Step: offset into values
};

// Events in the order they happened. A step holds the real and imaginary part of each vector
// of the current plot, in the plot's vector order.
struct EventBatch {
  std::vector<SessionEvent> events;
  std::vector<std::string> texts;
  std::vector<PlotStart> plots;
  std::vector<double> values;
  void clear();
  bool empty() const { return events.empty(); }
};

class NgspiceSession {
 public:
  // The library's callbacks are process-wide: the first call initialises it, later calls
  // answer the same session.
  static NgspiceSession& instance();
  bool usable() const { return usable_; }

  // Between beginRun and endRun the callbacks queue what they receive; outside, they drop it.
  void beginRun();
  void endRun();

  // Hands the circuit's lines to ngspice, which parses them at once (on this thread).
  void loadCircuit(const std::vector<std::string>& lines);
  // Starts the analyses on ngspice's thread; false when ngspice refused.
  bool startBackgroundRun();
  // Halts the background run and waits until its thread has ended. A halt sent before the
  // thread has started would be lost, so it waits for the start first.
  void halt();
  // Removes the circuit and its results so that memory stays flat over many runs.
  void clearCircuit();

  // Moves the queued events into `out` (cleared first), after waiting up to `waitMs` for a
  // batch of them or for the end of ngspice's thread.
  void takeEvents(EventBatch& out, int waitMs);

 private:
  NgspiceSession();
  void command(const char* text);
  void push(SessionEvent::Kind kind, std::string text);

  friend struct SessionCallbacks;
  // Waits while the queue is full, so a fast simulation cannot outrun the viewer's memory.
  void waitForRoom(std::unique_lock<std::mutex>& lock);

  bool usable_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool collecting_ = false;
  bool halting_ = false;
  bool plotPending_ = false;
  bool threadStarted_ = false;
  bool threadEnded_ = false;
  std::string pendingName_;
  std::string pendingType_;
  EventBatch queue_;
};

}  // namespace quarn
