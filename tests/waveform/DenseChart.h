#pragma once
// A stacked chart of noisy waves with far more points than pixel columns, shared by the
// drawing benchmark and the test that compares its two ways of drawing.

#include <cmath>
#include <cstdint>
#include <string>

#include "waveform/WaveChart.h"

// Fills the chart with `plots` stacked plots of `points` real points each, on one X axis from
// 0 to 1, and gives the plots equal shares of `height` mils below the top of the first.
inline void FillDenseChart(korvel::TWaveChart& chart, int plots, int points, std::int32_t height) {
  std::uint32_t noise = 12345;
  for (int p = 0; p < plots; ++p) {
    korvel::TSourceWave* source = chart.AddSourceWave("V" + std::to_string(p + 1), false, false, "V");
    for (int i = 0; i < points; ++i) {
      noise = noise * 1664525u + 1013904223u;
      const double x = double(i) / (points - 1);
      const double jitter = (double(noise >> 8) / double(1u << 24) - 0.5) * 0.2;
      source->AddPoint(x, 0, std::sin(2 * M_PI * (p + 1) * x) + jitter, 0);
    }
    auto plotted = source->CreatePlottedWave();
    plotted->Recalculate();
    chart.AddWave(std::move(plotted), true, false, false);
  }
  chart.FitX();
  for (const auto& cell : chart.Cells) cell->Height = (height - chart.CellsTop()) / plots;
}
