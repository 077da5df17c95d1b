#pragma once
// The progress and status callbacks the engine calls while it runs: they drive the host's
// status bar and gauge and let the host process pending messages (which is how a stop
// request reaches the plug-in during a run). Their signatures are the list's
// (boundary/QuarnEngine.h).

#include <cstdint>

#include "boundary/QuarnEngine.h"

DREVAN_ENGINE_CALLBACKS(BOUNDARY_EXPORT)

namespace drevan {

struct TProgressState {
  bool Active = false;
  std::int64_t Total = 0;
  std::int64_t Count = 0;
  int Shown = 0;  // the percentage whose gauge steps have been issued
};

const TProgressState& ProgressState();
// Saves the status bar and starts the gauge under the caption.
void ProgressStart(const char* caption, std::int64_t total);
// Issues the gauge steps the units add; the shown percentage only rises, so one gauge gets
// at most 100 steps.
void ProgressAdvance(std::int64_t units);
void ProgressFinish();
// The percentage reached after `count` of `total` units, rounded half to even; 100 for a
// total of 0, never above 100.
int ProgressPercent(std::int64_t count, std::int64_t total);

}  // namespace drevan
