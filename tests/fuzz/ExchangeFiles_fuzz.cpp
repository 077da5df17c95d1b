// Comma-separated imports and stored-wave files, read into the active chart, which is then
// drawn again. The first byte chooses the reader and whether the chart holds complex data.

#include <cstdint>

#include "ViewerHarness.h"
#include "viewer/FileIO.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::string path = fuzz::WriteInput(data + 1, size - 1, choice & 1 ? "input.wdf" : "input.csv");
  halvane::platform::ScopedScriptedResponder responder;
  for (int i = 0; i < 4; ++i)
    responder->queue(halvane::platform::ModalAnswer::press("Yes"));  // questions about units and complex data
  auto window = fuzz::FilledWindow();
  if (choice & 2) window->ActivateChart("AC", false);
  if (choice & 1)
    korvel::ReadStoredWave(path, (choice & 2) != 0, *window);
  else
    korvel::ImportWavesCsv(path, *window);
  fuzz::Redraw(*window);
  return 0;
}
