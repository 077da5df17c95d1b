/*
 * Connects the plug-in to its host: at load it looks up each listed client function in the main
 * program and keeps the pointers in a table parallel to the name list. It also asks the host for
 * its client interface, held in Client. The remaining functions wrap these two, and those going
 * through Client answer null or false, or do nothing, while it is null.
 */
#include "RT_API.h"

#include <algorithm>
#include <cstring>

#include "platform/Modules.h"

namespace rt {

// Null before binding and when the host does not export the getter. Being constant-initialised, it
// is not reset after the load-time binding has filled it.
IClient* Client = nullptr;

namespace {

// A local static is built on first use, so the table exists even when binding runs during static
// initialisation.
std::array<void*, kClientFunctionNames.size()>& table() {
  static std::array<void*, kClientFunctionNames.size()> pointers{};
  return pointers;
}

// Binding happens when the plug-in is loaded, before any other call reaches it.
const bool boundAtLoad = (BindClientFunctions(), true);

}  // namespace

void BindClientFunctions() {
  const auto host = halvane::platform::mainProgram();
  for (std::size_t i = 0; i < kClientFunctionNames.size(); ++i)
    table()[i] = halvane::platform::moduleSymbol(host, kClientFunctionNames[i]);
  // If the getter is missing, Client keeps its earlier value; if it runs but supplies nothing,
  // Client becomes null.
  if (auto get = ClientFunctionAs<TClientAPI_GetClientInterface>("ClientAPI_GetClientInterface")) {
    IClient* client = nullptr;
    get(&client);
    Client = client;
  }
}

// Null means either a name outside the list or a listed function the host does not export. Names
// are compared with case.
void* ClientFunction(const char* name) {
  const auto it = std::find_if(kClientFunctionNames.begin(), kClientFunctionNames.end(),
                               [name](const char* n) { return std::strcmp(n, name) == 0; });
  return it == kClientFunctionNames.end() ? nullptr
                                          : table()[static_cast<std::size_t>(it - kClientFunctionNames.begin())];
}

bool HostFileExists(const std::string& fileName) {
  auto exists = ClientFunctionAs<TClientAPI_ExistSpecific>("ClientAPI_ExistSpecific");
  return exists && exists(fileName.c_str());
}

std::string ClientAPI_ExtractWholeFileNameFromPath(const std::string& path) {
  return HostTextResult(
      ClientFunctionAs<TClientAPI_ExtractWholeFileNameFromPath>("ClientAPI_ExtractWholeFileNameFromPath"),
      path.c_str());
}

std::string ClientAPI_ForceFileNameExtension(const std::string& fileName, const std::string& extension) {
  return HostTextResult(ClientFunctionAs<TClientAPI_ForceFileNameExtension>("ClientAPI_ForceFileNameExtension"),
                        fileName.c_str(), extension.c_str());
}

InterfacePtr<IServerView> GetCurrentView() { return Client ? Client->GetCurrentView() : nullptr; }

InterfacePtr<IServerModule> GetServerModuleByName(const std::string& name) {
  return Client ? Client->GetServerModuleByName(name.c_str()) : nullptr;
}

// False covers a missing client, a client without the process-runner interface, and a run that
// answered zero; callers cannot tell these apart.
bool RunProcess(const std::string& processName, char* parameters, std::int32_t bufferSize, IServerView* view) {
  if (!Client) return false;
  auto runner = halvane::queryInterface<IProcessRunner>(Client);
  if (!runner) return false;
  return runner->RunProcess(processName.c_str(), parameters, bufferSize, view) != 0;
}

WindowHandle GetHostMainWindow() { return Client ? Client->GetMainWindowHandle() : nullptr; }

void SetStatusBarText(std::int32_t index, const std::string& text) {
  if (!Client) return;
  if (auto gui = Client->GetGUIManager()) gui->SetStatusBarState(index, text.c_str());
}

// Clearing, saving and restoring share the text call: the special index selects the action and the
// text stays empty.
void ClearStatusBar() { SetStatusBarText(kStatusClear, ""); }
void PushStatusBar() { SetStatusBarText(kStatusSave, ""); }
void PopStatusBar() { SetStatusBarText(kStatusRestore, ""); }

}  // namespace rt
