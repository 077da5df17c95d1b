#pragma once
// The buffer that cut and copy fill and paste empties.

#include <memory>
#include <vector>

#include "waveform/Wave.h"
#include "waveform/WaveCell.h"

namespace korvel {

class TWaveChart;

// The content of the viewer's one cut/copy buffer, shared by every document of the plug-in:
// a plotted wave or a plot with its axes and waves, and copies of the source waves their
// expressions name, so that a paste into another chart or document brings its data along.
struct TCutContainer {
  const TWaveChart* SourceChart = nullptr;  // compared only: the chart may be gone
  std::unique_ptr<TPlottedWave> Wave;
  std::unique_ptr<TWaveCell> Cell;
  std::vector<std::unique_ptr<TSourceWave>> Waves;
};

// The filled buffer, or null; a paste empties it and the plug-in's unloading frees it.
extern std::unique_ptr<TCutContainer> CutContainer;

}  // namespace korvel
