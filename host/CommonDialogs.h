#pragma once
// The host's common dialogs, which plug-ins run through the process "Client:RunCommonDialog";
// the parameter "Dialog" names the dialog and its answer replaces the parameter text.

#include <cstdint>
#include <string>

namespace halvane::host {

// The value of the first parameter of that name (trimmed, ASCII case ignored) in a parameter
// string "Name=Value|Name=Value"; empty when absent.
std::string parameterOf(const std::string& parameters, const std::string& name);

// Replaces the buffer's text with a host process's answer; one that does not fit becomes the
// refusal "Result=False" (a path is never cut). False when not even the refusal fits.
bool writeAnswer(char* parameters, std::int32_t size, std::string answer);

// The colour dialog ("Dialog = Color | Color = N", N a colour 0x00BBGGRR): the answer is
// "Result=True|Color=N", or "Result=False" when cancelled.
bool runColorDialog(char* parameters, std::int32_t size);

// The model location chooser ("Dialog=OxleyBrowser"): the user picks a model file; the answer
// is "Result=True|Path=<file>", or "Result=False" when cancelled, left empty or too long for
// the buffer.
bool runModelLocationChooser(char* parameters, std::int32_t size);

// The body of "Client:RunCommonDialog": runs the dialog the parameter "Dialog" names; false
// for a dialog the host does not know.
bool runCommonDialog(char* parameters, std::int32_t size);

}  // namespace halvane::host
