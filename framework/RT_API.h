#pragma once
// The binder of the host's exported client functions, the module-wide host client, and the
// thin wrappers around the client interface that both plug-ins use. A missing export or a
// missing client makes its wrapper do nothing.

#include <array>
#include <string>

#include "ClientTypes.h"
#include "RT_ClientServerInterface.h"

namespace rt {

inline constexpr std::array<const char*, 77> kClientFunctionNames = {
    "ClientApi_GetCurrentUserID",
    "ClientApi_QueryEntity",
    "ClientApi_QueryDocumentEntity",
    "ClientApi_GetDocumentEntityAbsoluteAddress",
    "ClientApi_GetDocumentOwnerBinder",
    "ClientApi_GetEditorKindByAddress",
    "ClientApi_CreateIterator",
    "ClientApi_DestroyIterator",
    "ClientApi_GetFirstEntity",
    "ClientApi_GetNextEntity",
    "ClientApi_OpenDocumentEntity",
    "ClientApi_SetAsCurrentDocument",
    "ClientApi_RunDocumentPropertiesDialog",
    "ClientApi_RepopulateDocumentEntity",
    "ClientApi_FindChildDocumentInBinder",
    "ClientApi_FindDocumentByNameInSameFolder",
    "ClientApi_FindDocumentInstanceAlreadyOpen",
    "ClientApi_FindBinderFromAnyDataHandle",
    "ClientApi_FindEntityByStorageName",
    "ClientApi_FindEntityByDataHandle",
    "ClientApi_PerformBackupSaveForDocumentEntity",
    "ClientApi_SendCommandToModule",
    "ClientApi_PerformSaveForDocumentEntity",
    "ClientApi_PerformLoadForDocumentEntity",
    "ClientAPI_CreateDocumentLoader",
    "ClientApi_DestroyDocumentLoader",
    "ClientApi_DestroyDocumentLoaderEx",
    "ClientApi_LoadDocument",
    "ClientApi_ShowDocument",
    "ClientAPI_AddKeyStrokeDontLaunch",
    "ClientAPI_LaunchCurrentHotkey",
    "ClientAPI_AddKeyStrokeAndLaunch",
    "ClientAPI_CheckProcessParameters",
    "ClientAPI_GetClientInterface",
    "ClientAPI_GetPrefAnimatedPanels",
    "ClientAPI_GetPrefSaveToolsLayout",
    "ClientAPI_GetPrefAutoTransparency",
    "ClientAPI_GetPrefDynamicAutoTransparency",
    "ClientAPI_GetPrefSuppressStartupScreen",
    "ClientAPI_GetPrefSuppressProductStartup",
    "ClientAPI_GetPrefTransparencyHighest",
    "ClientAPI_GetPrefTransparencyLowest",
    "ClientAPI_GetPrefTransparencyForce",
    "ClientAPI_SetPrefAnimatedPanels",
    "ClientAPI_SetPrefSaveToolsLayout",
    "ClientAPI_SetPrefAutoTransparency",
    "ClientAPI_SetPrefDynamicAutoTransparency",
    "ClientAPI_SetPrefSuppressStartupScreen",
    "ClientAPI_SetPrefSuppressProductStartup",
    "ClientAPI_SetPrefTransparencyHighest",
    "ClientAPI_SetPrefTransparencyLowest",
    "ClientAPI_SetPrefTransparencyForce",
    "ClientAPI_GetPrefPopupDelay",
    "ClientAPI_SetPrefPopupDelay",
    "ClientAPI_GetPrefHideDelay",
    "ClientAPI_SetPrefHideDelay",
    "ClientAPI_GetPrefAnimationSpeed",
    "ClientAPI_SetPrefAnimationSpeed",
    "ClientAPI_ShowProductStartup",
    "ClientAPI_HideProductStartup",
    "ClientAPI_ConvertFileNameToWildCard",
    "ClientAPI_EraseFile",
    "ClientAPI_ExistSpecific",
    "ClientAPI_ExtractFileDirFromPath",
    "ClientAPI_ExtractFileExtFromPath",
    "ClientAPI_ExtractFileNameFromPath",
    "ClientAPI_ExtractWholeFileNameFromPath",
    "ClientAPI_FilePathInShort",
    "ClientAPI_GetPCharFromFile",
    "ClientAPI_ForceFileNameExtension",
    "ClientAPI_GetFileSize",
    "ClientAPI_IsFileReadOnly",
    "ClientAPI_MakeNewBackUp",
    "ClientAPI_RemoveModuleFromMemory",
    "ClientAPI_SameFileName",
    "ClientAPI_SetFileFromPChar",
    "ClientAPI_ConvertFileNameToExeFileName",
};

// The host's client interface, held without a reference of its own; none without the export.
extern IClient* Client;

// Looks up all 77 client exports in the host executable and fetches the client interface.
// Runs when the plug-in is loaded; binding again yields the same pointers.
void BindClientFunctions();

// The bound pointer of a client export, or null.
void* ClientFunction(const char* name);

template <class F>
F ClientFunctionAs(const char* name) {
  return reinterpret_cast<F>(ClientFunction(name));
}

// Calls a host function with a text result through a 4096-byte buffer; empty without it.
template <class F, class... Args>
std::string HostTextResult(F function, Args... args) {
  if (!function) return {};
  std::string buffer(kHostTextBufferSize, '\0');
  buffer[0] = '\0';
  function(args..., buffer.data());
  buffer[kHostTextBufferSize - 1] = '\0';
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return buffer;
}

bool HostFileExists(const std::string& fileName);
// The host's whole (absolute) file name of a path.
std::string ClientAPI_ExtractWholeFileNameFromPath(const std::string& path);
// The file name with its extension replaced; the extension comes without its dot ("sdf").
std::string ClientAPI_ForceFileNameExtension(const std::string& fileName, const std::string& extension);

InterfacePtr<IServerView> GetCurrentView();
InterfacePtr<IServerModule> GetServerModuleByName(const std::string& name);
// Runs a host process; the host may write result parameters into `parameters`.
bool RunProcess(const std::string& processName, char* parameters, std::int32_t bufferSize, IServerView* view);
WindowHandle GetHostMainWindow();
void SetStatusBarText(std::int32_t index, const std::string& text);
void ClearStatusBar();
void PushStatusBar();
void PopStatusBar();

}  // namespace rt
