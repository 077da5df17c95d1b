#pragma once
// A chart with an owner of a fixed plot width, and helpers that fill it with plots of real
// source waves.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "waveform/WaveChart.h"

class TRecordingOwner : public korvel::IWaveChartOwner {
 public:
  std::int32_t Width = 5000;

  std::int32_t PlotAreaWidth() override { return Width; }
};

class ChartTest : public ::testing::Test {
 public:
  TRecordingOwner owner;
  korvel::TWaveChart chart{"Transient", &owner};

  // A plotted wave showing a new real source wave with the given points.
  std::unique_ptr<korvel::TPlottedWave> Plotted(const std::string& name,
                                                std::initializer_list<std::pair<double, double>> points = {}) {
    korvel::TSourceWave* source = chart.AddSourceWave(name, false, false, "V");
    for (auto [x, y] : points) source->AddPoint(x, 0, y, 0);
    auto plotted = source->CreatePlottedWave();
    plotted->Recalculate();
    return plotted;
  }
  // Plots P0..P(n-1), each showing one wave named after it.
  void MakePlots(int n) {
    for (int i = 0; i < n; ++i) chart.AddWave(Plotted("P" + std::to_string(i), {{0, 0}, {1, 1}}), true, false, false);
  }
  korvel::TWaveCell* Plot(int i) const { return chart.Cells[i].get(); }
  korvel::TPlottedWave* WaveOf(int plot) const { return Plot(plot)->FirstWave(); }
  std::string Order() const {
    std::string names;
    for (const auto& cell : chart.Cells) names += cell->FirstWave() ? cell->FirstWave()->Name : "-";
    return names;
  }
};
