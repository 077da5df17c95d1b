#include "NgspiceSession.h"

#include <ngspice/sharedspice.h>

#include <chrono>

namespace quarn {
namespace {

// About 32 MB of queued values before ngspice's thread waits for the viewer.
constexpr std::size_t kQueueLimit = std::size_t{1} << 22;
// Events worth waking the reader for before its wait ends. Taking the queue a few events at a
// time would make both threads fight over the lock at every step.
constexpr std::size_t kBatchEvents = 4096;

}  // namespace

void EventBatch::clear() {
  events.clear();
  texts.clear();
  plots.clear();
  values.clear();
}

struct SessionCallbacks {
  static NgspiceSession& session(void* self) { return *static_cast<NgspiceSession*>(self); }

  static int text(char* text, int, void* self) {
    session(self).push(SessionEvent::Text, text ? text : "");
    return 0;
  }

  static int status(char* text, int, void* self) {
    session(self).push(SessionEvent::Status, text ? text : "");
    return 0;
  }

  // ngspice asks to be unloaded after a fatal error or "quit"; the library stays loaded, and
  // the run learns of it as error text.
  static int exit(int status, NG_BOOL, NG_BOOL quit, int, void* self) {
    if (!quit)
      session(self).push(SessionEvent::Text,
                         "stderr Error: the simulator stopped with status " + std::to_string(status));
    return 0;
  }

  static int initData(pvecinfoall info, int, void* self) {
    NgspiceSession& s = session(self);
    std::lock_guard lock(s.mutex_);
    s.plotPending_ = true;
    s.pendingName_ = info && info->name ? info->name : "";
    s.pendingType_ = info && info->type ? info->type : "";
    return 0;
  }

  static int data(pvecvaluesall all, int, int, void* self) {
    NgspiceSession& s = session(self);
    std::unique_lock lock(s.mutex_);
    s.waitForRoom(lock);
    if (!s.collecting_ || s.halting_ || !all) return 0;
    const int count = all->veccount;
    if (s.plotPending_) {
      s.plotPending_ = false;
      PlotStart plot{s.pendingName_, s.pendingType_, {}, {}, -1};
      for (int i = 0; i < count; ++i) {
        const vecvalues* v = all->vecsa[i];
        plot.vectors.emplace_back(v->name ? v->name : "");
        plot.complex.push_back(v->is_complex);
        if (v->is_scale && plot.scaleIndex < 0) plot.scaleIndex = i;
      }
      s.queue_.events.push_back({SessionEvent::Plot, s.queue_.plots.size()});
      s.queue_.plots.push_back(std::move(plot));
    }
    s.queue_.events.push_back({SessionEvent::Step, s.queue_.values.size()});
    for (int i = 0; i < count; ++i) {
      s.queue_.values.push_back(all->vecsa[i]->creal);
      s.queue_.values.push_back(all->vecsa[i]->cimag);
    }
    if (s.queue_.events.size() == kBatchEvents) s.changed_.notify_all();
    return 0;
  }

  // The flag is true when the thread ends (the opposite of what its name suggests).
  static int threadRunning(NG_BOOL ended, int, void* self) {
    NgspiceSession& s = session(self);
    {
      std::lock_guard lock(s.mutex_);
      (ended ? s.threadEnded_ : s.threadStarted_) = true;
      if (ended && s.collecting_) s.queue_.events.push_back({SessionEvent::RunEnded, 0});
    }
    s.changed_.notify_all();
    return 0;
  }
};

NgspiceSession& NgspiceSession::instance() {
  static NgspiceSession session;
  return session;
}

NgspiceSession::NgspiceSession() {
  usable_ =
      ngSpice_Init(SessionCallbacks::text, SessionCallbacks::status, SessionCallbacks::exit, SessionCallbacks::data,
                   SessionCallbacks::initData, SessionCallbacks::threadRunning, this) == 0;
  if (!usable_) return;
  command("set noaskquit");
  command("set nomoremode");
  // "remcirc" complains when no circuit was ever loaded; an empty one keeps it quiet.
  loadCircuit({"* empty", ".end"});
  clearCircuit();
}

void NgspiceSession::command(const char* text) { ngSpice_Command(const_cast<char*>(text)); }

void NgspiceSession::push(SessionEvent::Kind kind, std::string text) {
  std::lock_guard lock(mutex_);
  if (!collecting_) return;
  queue_.events.push_back({kind, queue_.texts.size()});
  queue_.texts.push_back(std::move(text));
}

void NgspiceSession::waitForRoom(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return queue_.values.size() < kQueueLimit || halting_ || !collecting_; });
}

void NgspiceSession::beginRun() {
  std::lock_guard lock(mutex_);
  queue_.clear();
  collecting_ = true;
  halting_ = false;
  plotPending_ = false;
  threadStarted_ = false;
  threadEnded_ = false;
}

void NgspiceSession::endRun() {
  {
    std::lock_guard lock(mutex_);
    collecting_ = false;
    queue_.clear();
  }
  changed_.notify_all();
}

void NgspiceSession::loadCircuit(const std::vector<std::string>& lines) {
  std::vector<std::string> copies(lines);
  std::vector<char*> pointers;
  pointers.reserve(copies.size() + 1);
  for (std::string& line : copies) pointers.push_back(line.data());
  pointers.push_back(nullptr);
  ngSpice_Circ(pointers.data());
}

bool NgspiceSession::startBackgroundRun() { return ngSpice_Command(const_cast<char*>("bg_run")) == 0; }

void NgspiceSession::halt() {
  bool running = false;
  {
    std::unique_lock lock(mutex_);
    halting_ = true;
    changed_.notify_all();  // a data callback waiting for room must return before the halt can end
    changed_.wait_for(lock, std::chrono::seconds(1), [this] { return threadStarted_ || threadEnded_; });
    running = threadStarted_ && !threadEnded_;
  }
  if (running) command("bg_halt");
}

void NgspiceSession::clearCircuit() {
  command("remcirc");
  command("destroy all");
}

void NgspiceSession::takeEvents(EventBatch& out, int waitMs) {
  out.clear();
  {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(waitMs),
                      [this] { return queue_.events.size() >= kBatchEvents || threadEnded_; });
    std::swap(out, queue_);
  }
  changed_.notify_all();
}

}  // namespace quarn
