#pragma once
// The viewer's streaming functions as this plug-in binds them, by name on the viewer module
// the host has already loaded (never loading it), and the regression forwarders it exports
// under the same names (boundary/KorvelStreaming.h).

#include "boundary/KorvelStreaming.h"

KORVEL_STREAMING_CALLS(BOUNDARY_EXPORT)

namespace drevan {

using boundary::TKorvelChart;
using boundary::TKorvelWindow;

// The streaming calls and the name queries the dump reads back; the spectrum chart is neither
// bound nor forwarded.
struct TKorvelApi {
  void* Module = nullptr;
  KORVEL_STREAMING_CALLS(BOUNDARY_MEMBER)
  KORVEL_NAME_QUERIES(BOUNDARY_MEMBER)
};

// Binds the 17 functions on the loaded module "Korvel.dll"; all none without it.
void BindKorvelApi();
const TKorvelApi& KorvelApi();

}  // namespace drevan
