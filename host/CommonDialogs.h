#pragma once
// The host's common dialogs, which plug-ins run as the process "Client:RunCommonDialog".

#include <cstdint>

namespace halvane::host {

// "Dialog = Color | Color = N" (N a colour 0x00BBGGRR) runs the colour dialog modally and
// writes back "Result=True|Color=N" or, when cancelled, "Result=False". Other dialogs are
// not offered: false, the buffer unchanged.
bool runCommonDialog(char* parameters, std::int32_t size);

}  // namespace halvane::host
