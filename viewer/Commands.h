#pragma once
// The viewer's server module "Korvel": its document kind and its table of 42 host commands,
// whose handlers reach the command interface of the document behind the view.

#include <string>

#include "Document.h"
#include "framework/RT_ServerImplementation.h"

namespace korvel {

using halvane::InterfacePtr;

class TKorvelServerModule : public rt::TServerModule {
 public:
  explicit TKorvelServerModule(rt::IClient* client);
  // Registers the commands once the launcher exists.
  void initialise() override;

 protected:
  // "SIMDATA" in any letter case; the document keeps the kind as the host spelled it.
  InterfacePtr<rt::IServerDocument> CreateServerDocument(const std::string& kind, const std::string& fileName) override;
};

// The command interface of the view's owner document; none for no view, a view without a
// document, or a document of another plug-in.
InterfacePtr<IKorvelCommands> GetKorvelCommands(rt::IServerView* view);

}  // namespace korvel
