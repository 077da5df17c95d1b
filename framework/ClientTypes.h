#pragma once
// Signatures of the client functions the host executable exports (ClientAPI_*), shared by
// the binder that looks them up and the host that defines them.

#include "RT_ClientServerInterface.h"

namespace rt {

// Text results are written into a caller's buffer of this many bytes (4095 characters and
// the terminating zero at most).
inline constexpr int kHostTextBufferSize = 4096;

using TClientAPI_GetClientInterface = void (*)(IClient** client);
using TClientAPI_ExistSpecific = bool (*)(const char* fileName);
using TClientAPI_ExtractWholeFileNameFromPath = void (*)(const char* path, char* result);
using TClientAPI_ForceFileNameExtension = void (*)(const char* fileName, const char* extension, char* result);

}  // namespace rt
