// The scripted engine's entry points: plays the script in the netlist's comment lines.

#include <atomic>
#include <new>

#include "Script.h"
#include "ScriptPlayer.h"
#include "boundary/QuarnEngine.h"
#include "platform/BoundaryGuard.h"
#include "shared/RunFiles.h"

QUARN_ENTRY_POINTS(BOUNDARY_EXPORT)

namespace {

std::atomic<bool> stopRequested{false};

}  // namespace

extern "C" std::int32_t Quarn_Start(const char* commandLine) {
  stopRequested = false;
  return halvane::platform::guarded(
      [commandLine]() -> std::int32_t {
        // A run that runs out of memory answers so; the engine's caller reads the code.
        try {
          quarn::RunSetup setup;
          if (const int code = quarn::prepareRun(commandLine, setup)) return code;
          quarn::ScriptPlayer player(setup, stopRequested);
          return player.play(quarn::parseScript(setup.netlistLines));
        } catch (const std::bad_alloc&) {
          return quarn::kOutOfMemory;
        }
      },
      quarn::kEngineFailed);
}

extern "C" void Quarn_Stop() { stopRequested = true; }
