/*
 * Plays the host for the simulation tests. The GUI manager double logs each status bar command in
 * order, and the exported C functions answer file name questions by writing into the caller's
 * buffer. Interface lookups return the double for the one interface it implements and leave other
 * ids to the base class.
 */
#include "HostDoubles.h"

#include <algorithm>
#include <filesystem>

#include "platform/Text.h"

namespace {
namespace fs = std::filesystem;
namespace text = halvane::text;

constexpr const char* kStorePrefix = "vfs:/";

// The capacity is assumed, not passed in: a caller's result buffer must hold 4096 bytes.
void answer(const std::string& value, char* result) { text::copyToBuffer(value, result, 4096); }
}  // namespace

void RecordingGui::SetStatusBarState(std::int32_t index, const char* text) {
  commands.push_back({index, text ? text : ""});
  // Index 2 is the text GetStatusBarText(2) reads back; null clears it.
  if (index == 2) messagePanel = text ? text : "";
}

int RecordingGui::steps() const {
  return static_cast<int>(std::count_if(commands.begin(), commands.end(),
                                        [](const StatusCommand& c) { return c.index == rt::kStatusGaugeStep; }));
}

void* RecordingGui::findInterface(const halvane::Guid& iid) {
  // With two base classes, the cast is needed so that the void pointer addresses the IGUIManager
  // part of the object.
  if (iid == rt::IGUIManager::IID) return static_cast<rt::IGUIManager*>(this);
  return InterfacedObjectNoRef::findInterface(iid);
}

void* RecordingClient::findInterface(const halvane::Guid& iid) {
  if (iid == rt::IClient::IID) return static_cast<rt::IClient*>(this);
  return InterfacedObjectNoRef::findInterface(iid);
}

// The host file functions the dump path uses, as the host answers them.
#define HOST_EXPORT extern "C" __attribute__((visibility("default")))

HOST_EXPORT void ClientAPI_ForceFileNameExtension(const char* fileName, const char* extension, char* result) {
  // The extension comes without its dot: "a/rc.sch" with "nsx" gives "a/rc.nsx".
  answer(fs::path(fileName).replace_extension(std::string(".") + extension).string(), result);
}
HOST_EXPORT bool VFSAPI_VFS_IsVFSFileName(const char* fileName) {
  return text::startsWithNoCase(fileName, kStorePrefix);
}
HOST_EXPORT void VFSAPI_VFS_GetExternalPathForFile(const char* path, char* result) {
  const std::string name = path;
  // Dropping 5 characters removes "vfs:/" in either case, so "VFS:/a.sch" becomes kStoreFolder +
  // "/a.sch"; other names pass unchanged.
  answer(text::startsWithNoCase(name, kStorePrefix) ? kStoreFolder + "/" + name.substr(5) : name, result);
}
HOST_EXPORT void VFSAPI_VFS_ExtractFileDir(const char* path, char* result) {
  answer(fs::path(path).parent_path().string(), result);
}
HOST_EXPORT void VFSAPI_VFS_ExtractFileName(const char* path, char* result) {
  answer(fs::path(path).filename().string(), result);
}
HOST_EXPORT void VFSAPI_VFS_ExtractFileExt(const char* path, char* result) {
  answer(fs::path(path).extension().string(), result);
}
