/*
 * Keeps one log, appends each line before the hook sees it, and skips both when recording is off.
 */
#include "FakeHostLog.h"

namespace fakehost {

Log& log() {
  static Log instance;
  return instance;
}

void reset() { log() = Log{}; }

void record(const std::string& line) {
  Log& l = log();
  if (!l.recording) return;
  l.calls.push_back(line);
  if (l.onCall) l.onCall(line);
}

}  // namespace fakehost
