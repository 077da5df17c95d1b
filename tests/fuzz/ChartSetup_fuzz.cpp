// The chart setup block (of a document or of the spool file kept across a re-run), applied
// to a window with two charts; the active one is then drawn.

#include <cstdint>

#include "ViewerHarness.h"
#include "viewer/FileIO.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteInput(data, size, "setups.spl");
  halvane::platform::ScopedScriptedResponder responder;
  auto window = fuzz::FilledWindow();
  std::int32_t active = 0;
  korvel::ApplyChartSetups(path, *window, active, false, nullptr);
  window->RecalculateAllExpressions();
  fuzz::Redraw(*window);
  return 0;
}
