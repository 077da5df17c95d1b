#pragma once
// The engine's boundary, listed once (boundary/ExportLists.h): its two entries, which Drevan
// binds and every engine defines; the progress and status callbacks Drevan exports and the
// engines bind by name; and the result codes a start answers with, to each of which Drevan
// reacts (a message box, the listing, the error question, or nothing).

#include <cstdint>

#include "ExportLists.h"

// A start runs the netlist the command line names to its end and answers a result code.
#define QUARN_ENTRY_POINTS(X)                               \
  X(Quarn_, Start, std::int32_t, (const char* commandLine)) \
  X(Quarn_, Stop, void, ())

// Drevan's callbacks: they drive the host's status bar and gauge and let the host process its
// pending messages, which is how a stop request arrives during a run.
#define DREVAN_ENGINE_CALLBACKS(X)                                           \
  X(SimAPI_, PercentInit, void, (std::int32_t total))                        \
  X(SimAPI_, PercentUpdate, void, (std::int32_t units))                      \
  X(SimAPI_, PercentFinish, void, ())                                        \
  X(SimAPI_, StatusBar_PushStatus, void, ())                                 \
  X(SimAPI_, StatusBar_SetState, void, (const char* text))                   \
  X(SimAPI_, StatusBar_PopStatus, void, ())                                  \
  X(PascalEnd_, InitializeGauge, std::int32_t, (std::int32_t, std::int32_t)) \
  X(PascalEnd_, UpdateGauge, std::int32_t, (std::int32_t))                   \
  X(PascalEnd_, WriteInMessagesListBox, std::int32_t, (const char* text))

namespace boundary {
QUARN_ENTRY_POINTS(BOUNDARY_POINTER_TYPE)
DREVAN_ENGINE_CALLBACKS(BOUNDARY_POINTER_TYPE)
}  // namespace boundary

namespace quarn {

enum ResultCode : std::int32_t {
  kSuccess = 0,         // ran to the end without errors
  kDrevanNotFound = 1,  // the progress callbacks' module is not loaded
  kErrorsReported = 2,  // errors were written to the ".err" file
  kEngineFailed = 3,    // the simulation library could not be used (details in ".err")
  kOutOfMemory = 5,
  kNetlistNotFound = 8,
  kNetlistUnreadable = 9,
  kListingNotWritable = 10,
  kErrorFileNotWritable = 11,
  kStoppedByUser = 13,   // a stop request ended the run; the partial results stand
  kNoResultWindow = 14,  // no result document was current, so nothing was streamed
  kListingOnly = 15,     // the run produced no waveforms: its results are in the listing
  kViewerNotFound = 16,  // the viewer's module or one of its needed exports is missing
  kEngineMissing = 17,   // never an engine's: Drevan's own when the default engine has no start entry
};

}  // namespace quarn
