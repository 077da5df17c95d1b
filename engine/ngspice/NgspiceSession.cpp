#include "NgspiceSession.h"

#include <ngspice/sharedspice.h>

namespace quarn {

struct SessionCallbacks {
  static NgspiceSession& session(void* self) { return *static_cast<NgspiceSession*>(self); }

  static int text(char* text, int, void* self) {
    session(self).text(text);
    return 0;
  }

  static int status(char* text, int, void* self) {
    session(self).status(text);
    return 0;
  }

  // ngspice asks to be unloaded after a fatal error or "quit"; the run learns of it as error
  // text, and the worker ends with the run.
  static int exit(int status, NG_BOOL, NG_BOOL quit, int, void* self) {
    if (!quit)
      session(self).text(("stderr Error: the simulator stopped with status " + std::to_string(status)).c_str());
    return 0;
  }

  static int initData(pvecinfoall info, int, void* self) {
    NgspiceSession& s = session(self);
    s.plotPending_ = true;
    s.pending_ = PlotStart{info && info->name ? info->name : "", info && info->type ? info->type : "", {}, {}, -1};
    return 0;
  }

  static int data(pvecvaluesall all, int, int, void* self) {
    NgspiceSession& s = session(self);
    if (!all || all->veccount <= 0) return 0;
    const int count = all->veccount;
    if (s.plotPending_) {
      s.plotPending_ = false;
      for (int i = 0; i < count; ++i) {
        const vecvalues* v = all->vecsa[i];
        s.pending_.vectors.emplace_back(v->name ? v->name : "");
        s.pending_.complex.push_back(v->is_complex);
        if (v->is_scale && s.pending_.scaleIndex < 0) s.pending_.scaleIndex = i;
      }
      s.link_.out().plot(s.pending_);
      s.step_.resize(2 * static_cast<std::size_t>(count));
    }
    // A plot's vectors do not change within it; a step of another width is not the plot's.
    if (s.step_.size() != 2 * static_cast<std::size_t>(count)) return 0;
    for (int i = 0; i < count; ++i) {
      s.step_[2 * i] = all->vecsa[i]->creal;
      s.step_[2 * i + 1] = all->vecsa[i]->cimag;
    }
    s.link_.out().step(s.step_.data(), s.step_.size());
    s.link_.sendWhenDue();
    return 0;
  }

  // Only a background run has a thread of its own; the worker runs in the foreground.
  static int threadRunning(NG_BOOL, int, void*) { return 0; }
};

bool NgspiceSession::start() {
  if (ngSpice_Init(SessionCallbacks::text, SessionCallbacks::status, SessionCallbacks::exit, SessionCallbacks::data,
                   SessionCallbacks::initData, SessionCallbacks::threadRunning, this) != 0)
    return false;
  ngSpice_Command(const_cast<char*>("set noaskquit"));
  ngSpice_Command(const_cast<char*>("set nomoremode"));
  return true;
}

void NgspiceSession::loadCircuit(const std::vector<std::string>& lines) {
  forwarding_ = true;
  std::vector<std::string> copies(lines);
  std::vector<char*> pointers;
  pointers.reserve(copies.size() + 1);
  for (std::string& line : copies) pointers.push_back(line.data());
  pointers.push_back(nullptr);
  ngSpice_Circ(pointers.data());
}

void NgspiceSession::run() { ngSpice_Command(const_cast<char*>("run")); }

void NgspiceSession::text(const char* text) {
  if (!forwarding_) return;
  const std::string_view line = text ? text : "";
  link_.out().text(wire::Frame::Text, line);
  if (line.starts_with("stderr"))
    link_.send();
  else
    link_.sendWhenDue();
}

void NgspiceSession::status(const char* text) {
  if (!forwarding_) return;
  link_.out().text(wire::Frame::Status, text ? text : "");
  link_.sendWhenDue();
}

}  // namespace quarn
