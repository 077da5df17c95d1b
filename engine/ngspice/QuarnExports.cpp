// The default engine's entry points: a run of the netlist on ngspice, in a worker process.

#include <atomic>
#include <new>

#include "SimulationRun.h"
#include "boundary/QuarnEngine.h"
#include "shared/RunFiles.h"

QUARN_ENTRY_POINTS(BOUNDARY_EXPORT)

namespace {

std::atomic<bool> stopRequested{false};
// The plug-ins' callbacks let the host run commands while a run goes on; a second start
// arriving that way is refused, one run at a time.
bool running = false;

int start(const char* commandLine) {
  quarn::RunSetup setup;
  if (const int code = quarn::prepareRun(commandLine, setup)) return code;
  quarn::SimulationRun run(setup, stopRequested);
  return run.execute();
}

}  // namespace

extern "C" std::int32_t Quarn_Start(const char* commandLine) {
  if (running) return quarn::kEngineFailed;
  running = true;
  stopRequested = false;
  int code = quarn::kEngineFailed;
  try {
    code = start(commandLine);
  } catch (const std::bad_alloc&) {
    code = quarn::kOutOfMemory;
  } catch (...) {
    code = quarn::kEngineFailed;
  }
  running = false;
  return code;
}

extern "C" void Quarn_Stop() { stopRequested = true; }
