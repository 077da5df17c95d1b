#pragma once
// A chart with nothing around it, for benchmarks of the waveform model.

#include "waveform/WaveCollection.h"

class TBenchChart : public korvel::TWaveCollection {
 public:
  bool LimitsVisiblePlots() const override { return false; }
  std::int32_t VisiblePlotCount() const override { return 0; }
  void SetVisiblePlotCount(std::int32_t) override {}
  void WavePointAdded(korvel::TPlottedWave*, double) override {}
};
