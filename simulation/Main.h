#pragma once
// The simulation plug-in's server module "SIM": it serves no documents, registers the three
// simulation processes and owns the simulator and the default engine's binding.

#include <memory>

#include "SimInterface.h"
#include "framework/RT_ServerImplementation.h"

namespace drevan {

class TDrevanServerModule : public rt::TServerModule {
 public:
  explicit TDrevanServerModule(rt::IClient* client);
  ~TDrevanServerModule() override;
  void initialise() override;

 protected:
  rt::InterfacePtr<rt::IServerDocument> CreateServerDocument(const std::string& kind,
                                                             const std::string& fileName) override;

 private:
  std::unique_ptr<TSimulator> simulator_;
};

}  // namespace drevan
