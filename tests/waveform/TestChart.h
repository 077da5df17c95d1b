#pragma once
// A minimal chart for tests: paging by a plots-per-page count, streamed points recorded.

#include <vector>

#include "waveform/WaveCollection.h"

class TTestChart : public korvel::TWaveCollection {
 public:
  std::int32_t PlotsPerPage = 0;
  std::vector<double> StreamedX;

  bool LimitsVisiblePlots() const override { return PlotsPerPage > 0; }
  std::int32_t VisiblePlotCount() const override {
    return std::min<std::int32_t>(PlotsPerPage, static_cast<std::int32_t>(Cells.size()));
  }
  void SetVisiblePlotCount(std::int32_t n) override { PlotsPerPage = n; }
  void WavePointAdded(korvel::TPlottedWave*, double x) override { StreamedX.push_back(x); }

  korvel::TSourceWave* AddSource(const char* name, bool yComplex = false) {
    Waves.push_back(std::make_unique<korvel::TSourceWave>(this, name, false, yComplex));
    return Waves.back().get();
  }
  // A plotted wave showing a new real source wave with the given (x, y) points.
  std::unique_ptr<korvel::TPlottedWave> PlottedWithPoints(const char* name,
                                                          std::initializer_list<std::pair<double, double>> points) {
    korvel::TSourceWave* source = AddSource(name);
    for (auto [x, y] : points) source->AddPoint(x, 0, y, 0);
    auto plotted = source->CreatePlottedWave();
    plotted->Recalculate();
    return plotted;
  }
};
