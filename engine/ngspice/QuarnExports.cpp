// The default engine's entry points: a run of the netlist on ngspice, in a worker process.

#include <atomic>
#include <new>

#include "SimulationRun.h"
#include "boundary/QuarnEngine.h"
#include "platform/BoundaryGuard.h"
#include "shared/RunFiles.h"

QUARN_ENTRY_POINTS(BOUNDARY_EXPORT)

namespace {

std::atomic<bool> stopRequested{false};
// The plug-ins' callbacks let the host run commands while a run goes on; a second start
// arriving that way is refused, one run at a time.
bool running = false;

// A run that runs out of memory answers so; the engine's caller reads the code.
int start(const char* commandLine) {
  try {
    quarn::RunSetup setup;
    if (const int code = quarn::prepareRun(commandLine, setup)) return code;
    quarn::SimulationRun run(setup, stopRequested);
    return run.execute();
  } catch (const std::bad_alloc&) {
    return quarn::kOutOfMemory;
  }
}

}  // namespace

extern "C" std::int32_t Quarn_Start(const char* commandLine) {
  if (running) return quarn::kEngineFailed;
  running = true;
  stopRequested = false;
  const int code = halvane::platform::guarded([commandLine] { return start(commandLine); }, quarn::kEngineFailed);
  running = false;
  return code;
}

extern "C" void Quarn_Stop() { stopRequested = true; }
