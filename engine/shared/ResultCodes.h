#pragma once
// The result codes Quarn_Start answers with; the simulation plug-in reacts to each of them
// (a message box, the listing, the error question, or nothing).

#include <cstdint>

namespace quarn {

enum ResultCode : std::int32_t {
  kSuccess = 0,         // ran to the end without errors
  kErrorsReported = 2,  // errors were written to the ".err" file
  kEngineFailed = 3,    // the simulation library could not be used (details in ".err")
  kDrevanNotFound = 1,  // the progress callbacks' module is not loaded
  kOutOfMemory = 5,
  kNetlistNotFound = 8,
  kNetlistUnreadable = 9,
  kListingNotWritable = 10,
  kErrorFileNotWritable = 11,
  kStoppedByUser = 13,   // a stop request ended the run; the partial results stand
  kNoResultWindow = 14,  // no result document was current, so nothing was streamed
  kListingOnly = 15,     // the run produced no waveforms: its results are in the listing
  kViewerNotFound = 16,  // the viewer's module or one of its needed exports is missing
};

}  // namespace quarn
