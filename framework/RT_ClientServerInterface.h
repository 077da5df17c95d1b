#pragma once
// The interfaces between the host and its plug-ins: the host's client, process runner and GUI
// manager, and the plug-in's server module, documents, views, notifications, command
// launcher and process control. The host implements the first group, the plug-ins the rest.
//
// Texts are zero-terminated 8-bit UTF-8. A text result stays valid until the next call of the
// same method on the same object (or, for a document's name, until its next rename).
// Interface results carry one reference for the caller.

#include <cstdint>

#include "Rt_Types.h"

namespace rt {

struct IServerModule;
struct IServerDocument;
struct IServerView;
struct IServerDocumentView;
struct INotification;
struct ICommandLauncher;
struct IProcessControl;
struct IGUIManager;

struct IClient : virtual IInterface {
  static constexpr Guid IID = makeGuid("{4C11EF71-6297-4E2B-90D1-7F5F1A9E2ADE}");
  virtual void BroadcastNotification(INotification* notification) = 0;
  virtual WindowHandle GetApplicationHandle() = 0;
  virtual InterfacePtr<IServerView> GetCurrentView() = 0;
  virtual InterfacePtr<IServerDocument> GetDocumentByPath(const char* path) = 0;
  virtual WindowHandle GetMainWindowHandle() = 0;
  virtual InterfacePtr<IGUIManager> GetGUIManager() = 0;
  virtual InterfacePtr<IServerModule> GetServerModuleByName(const char* name) = 0;
  virtual InterfacePtr<IServerDocument> OpenDocument(const char* kind, const char* path) = 0;
  virtual const char* GetDocumentKindFromFileName(const char* path) = 0;
  virtual void ShowDocument(IServerDocument* document) = 0;
  virtual const char* GetServerModuleFileName(const char* name) = 0;
};

struct IProcessRunner : virtual IInterface {
  static constexpr Guid IID = makeGuid("{8452C443-703F-4881-B7AC-C33550794AA6}");
  // Runs "Server:Process" with the parameter text in `parameters`; the host may replace that
  // text with result parameters, within `bufferSize` bytes. Non-zero on success.
  virtual std::int32_t RunProcess(const char* processName, char* parameters, std::int32_t bufferSize,
                                  IServerView* view) = 0;
};

struct IGUIManager : virtual IInterface {
  // No identifier is fixed for this interface; this one is the stand-in host's.
  static constexpr Guid IID = makeGuid("{6F3D2C1B-5A49-4E8B-9C07-1D2E3F405162}");
  virtual void LaunchCurrentHotkey() = 0;
  virtual std::int32_t AddKeyStroke(std::int32_t keyCode, std::int32_t alt, std::int32_t shift, std::int32_t ctrl) = 0;
  virtual const char* GetStatusBarText(std::int32_t panelIndex) = 0;
  virtual void SetStatusBarState(std::int32_t index, const char* text) = 0;
};

// Status-bar command indexes of IGUIManager::SetStatusBarState.
enum StatusBarCommand : std::int32_t {
  kStatusClear = -1,
  kStatusSave = -3,
  kStatusRestore = -4,
  kStatusGaugeStart = -5,
  kStatusGaugeEnd = -6,
  kStatusGaugeStep = -7,
};

struct INotification : virtual IInterface {
  static constexpr Guid IID = makeGuid("{467DF16E-5433-43C2-8B16-7A64603811F2}");
  virtual std::int32_t GetCode() = 0;
  virtual InterfacePtr<IServerDocument> GetDocument() = 0;
  virtual const char* GetOldFileName() = 0;
};

// Shares INotification's method table.
struct IDocumentNotification : INotification {
  static constexpr Guid IID = makeGuid("{85857F06-B665-4EA4-915E-752F027C32B2}");
};

inline constexpr std::int32_t kNotificationFileNameChanged = 4;

struct ICommandLauncher : virtual IInterface {
  static constexpr Guid IID = makeGuid("{B3F5F50A-C728-462B-8C35-0AF07AEFE6D5}");
  virtual std::int32_t LaunchCommand(const char* processName, const char* parameters, std::int32_t unused,
                                     IServerView* view) = 0;
  virtual void GetCommandState(const char* processName, const char* parameters, IServerView* view,
                               std::int32_t& enabled, std::int32_t& checked, std::int32_t& visible, bool& firstFlag,
                               bool& secondFlag) = 0;
};

struct IProcessControl : virtual IInterface {
  static constexpr Guid IID = makeGuid("{BAF46BDA-19A1-4848-BFAC-2BEC078C8911}");
  virtual std::int32_t GetProcessDepth() = 0;
  virtual void PostProcess(IInterface* context, std::int32_t value) = 0;
  virtual void PreProcess(IInterface* context, std::int32_t value) = 0;
  virtual void SetProcessDepth(std::int32_t depth) = 0;
};

struct IServerModule : virtual IInterface {
  static constexpr Guid IID = makeGuid("{CF7702C4-5044-49E3-BE46-37B9F8FB8203}");
  virtual void ApplicationIdle() = 0;
  virtual void ReceiveNotification(INotification* notification) = 0;
  virtual InterfacePtr<IServerDocument> CreateDocument(const char* kind, const char* fileName) = 0;
  virtual void DestroyDocument(IServerDocument* document) = 0;
  virtual InterfacePtr<IClient> GetClient() = 0;
  virtual ICommandLauncher* GetCommandLauncher() = 0;
  virtual std::int32_t GetDocumentCount() = 0;
  virtual InterfacePtr<IServerDocument> GetDocument(std::int32_t index) = 0;
  virtual ModuleHandle GetModuleHandle() = 0;
  virtual const char* GetModuleName() = 0;
  virtual IProcessControl* GetProcessControl() = 0;
  virtual std::int32_t GetViewCount() = 0;
  virtual InterfacePtr<IServerView> GetView(std::int32_t index) = 0;
  virtual std::int32_t ReservedQuery() = 0;
};

struct IExternalFormHolder : virtual IInterface {
  static constexpr Guid IID = makeGuid("{4BAA917E-1FFF-4381-9A43-24952D1796B1}");
  virtual WindowHandle GetParentWindow() = 0;
};

struct IExternalForm : virtual IInterface {
  static constexpr Guid IID = makeGuid("{85961389-4EF1-4825-837C-ACB084EAD26D}");
  virtual void SetHolder(IExternalFormHolder* holder) = 0;
  virtual void ParentWindowCreated() = 0;
  virtual void ParentWindowDestroyed() = 0;
  virtual void GetBounds(std::int32_t& left, std::int32_t& top, std::int32_t& width, std::int32_t& height) = 0;
  virtual const char* GetCaption() = 0;
  virtual WindowHandle GetHandle() = 0;
  virtual void Hide() = 0;
  virtual void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) = 0;
  virtual void SetFocus() = 0;
  virtual void Show() = 0;
};

struct IServerView : virtual IExternalForm {
  static constexpr Guid IID = makeGuid("{E41CD335-2DA9-45DA-84BB-7A2065F0E107}");
  virtual std::int32_t GetIsPanel() = 0;
  virtual const char* GetViewName() = 0;
  virtual const char* GetKind() = 0;
  virtual void ReceiveNotification(INotification* notification) = 0;
};

struct IServerDocumentView : virtual IServerView {
  static constexpr Guid IID = makeGuid("{CBB0773D-D227-45E6-8479-0C6BB13DC8D3}");
  virtual InterfacePtr<IServerDocument> GetOwnerDocument() = 0;
  virtual void ReservedHook() = 0;
};

struct IServerDocument : virtual IInterface {
  static constexpr Guid IID = makeGuid("{AFC2251E-CC50-4C65-B58F-4C87F5F19584}");
  virtual void AddView(IServerDocumentView* view) = 0;
  virtual void SetModified(std::int32_t flag) = 0;
  virtual void SetHostValueA(std::int32_t value) = 0;
  virtual void SetHostValueB(std::int32_t value) = 0;
  virtual void ReservedHook() = 0;
  virtual bool LoadFromFile() = 0;
  virtual bool SaveToFile(const char* kind) = 0;
  virtual bool IsSaved() = 0;
  virtual std::int32_t GetViewCount() = 0;
  virtual const char* GetFileName() = 0;
  virtual const char* SetFileName(const char* fileName) = 0;
  virtual const char* GetKind() = 0;
  virtual bool GetModified() = 0;
  virtual std::int32_t GetHostValueA() = 0;
  virtual std::int32_t GetHostValueB() = 0;
  virtual InterfacePtr<IServerModule> GetServerModule() = 0;
  virtual InterfacePtr<IServerDocumentView> GetView(std::int32_t index) = 0;
  virtual InterfacePtr<IServerDocumentView> GetViewByName(const char* name) = 0;
  virtual void NotifyViews(INotification* notification) = 0;
};

// Answered by the simulation plug-in's server module: the host opens the implementation
// editor on a schematic component through it (handles of the schematic library).
struct ISimImplementationEditor : virtual IInterface {
  static constexpr Guid IID = makeGuid("{B384FBF0-5441-4222-BC6B-38178DCB3E51}");
  // Status 0 with `written` true when the user confirmed and the implementation was written;
  // a failure inside gives an error status and leaves `written` as it was.
  virtual halvane::HResult EditImplementation(std::int32_t implementationHandle, std::int32_t componentHandle,
                                              bool flag, bool& written) = 0;
};
// The status of an editor call that failed inside.
inline constexpr halvane::HResult kEditImplementationFailed = static_cast<halvane::HResult>(0x8000FFFFu);

// The plug-in entry point: hands back the module's interface with one reference, which the
// host owns.
using ServerFactoryFunction = void (*)(IServerModule** module, IClient* client);

}  // namespace rt
