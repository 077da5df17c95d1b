#pragma once
// The streaming functions through which a running simulator creates charts and waves in an
// open viewer document and fills them while it runs; bound by name by the engines. Their
// signatures are the list's (boundary/KorvelStreaming.h).

#include "boundary/KorvelStreaming.h"

KORVEL_STREAMING_FUNCTIONS(BOUNDARY_EXPORT)
