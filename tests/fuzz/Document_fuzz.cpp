// The document file: loading it into a data window, then drawing what the window shows.

#include <cstdint>

#include "ViewerHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteInput(data, size, "input.sdf");
  halvane::platform::ScopedScriptedResponder responder;
  auto window = std::make_unique<korvel::TSimDataWindow>(nullptr, nullptr);
  window->resize(400, 300);
  window->LoadDocument(path);
  fuzz::Redraw(*window);
  return 0;
}
