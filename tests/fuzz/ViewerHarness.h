#pragma once
// The start of a viewer harness program: Qt and the host before the first input.

#include "ViewerWindow.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartViewer();
  return 0;
}
