// The entry point of the viewer plug-in: the factory the host calls after loading it.

#include "Commands.h"
#include "framework/Rt_Types.h"
#include "waveform/WaveUtils.h"

namespace {
// New charts copy these defaults; the options dialog may replace them while the plug-in stays
// loaded, so they are set once, when it is loaded.
const bool defaultsSetAtLoad = (korvel::InitDocumentDefaults(), true);
}  // namespace

RT_EXPORT void ServerFactory(rt::IServerModule** module, rt::IClient* client) {
  rt::ServeModule<korvel::TKorvelServerModule>(module, client);
}
