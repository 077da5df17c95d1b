#pragma once
// The host processes of the server "SIM": "RunSimulator" (with its state), "StopSimulator"
// and "ViewError".

#include "framework/RT_ServerImplementation.h"

namespace drevan {

void RegisterSimCommands(rt::TCommandLauncher& launcher);

void RunSimulator(rt::IServerView* view, const char* parameters);
void RunSimulatorState(rt::IServerView* view, const char* parameters, std::int32_t& enabled, std::int32_t& checked,
                       std::int32_t& visible, bool& firstFlag, bool& secondFlag);
void StopSimulator(rt::IServerView* view, const char* parameters);
void ViewError(rt::IServerView* view, const char* parameters);

}  // namespace drevan
