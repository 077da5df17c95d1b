#pragma once
// A stacked chart of one plotted wave being streamed into, drawn on a screen and a back
// buffer as the data window draws it; shared by the drawing benchmark and tests.

#include <cstdint>

#include "ChartPass.h"
#include "waveform/WaveChart.h"

struct TStreamedChart {
  korvel::TWaveChart& Chart;
  korvel::TSourceWave* Source;

  // Without canvases the chart only stores the points.
  TStreamedChart(korvel::TWaveChart& chart, halvane::platform::Canvas* screen, halvane::platform::Canvas* buffer)
      : Chart(chart), Source(chart.AddSourceWave("V1", false, false, "V")) {
    chart.AddWave(Source->CreatePlottedWave(), true, false, false);
    chart.Streaming = true;
    chart.SetXRange(false, 0, 1);
    if (!screen || !buffer) return;
    PrepareChartPass(chart, *buffer);
    PrepareChartPass(chart, *screen);
    chart.BufferCanvas = buffer;
    chart.ScreenCanvas = [screen] { return screen; };
    chart.Cells.front()->Height = 4000;
    chart.Draw(0);
  }
  // The i-th point of the stream, extending the plotted wave as each new step does.
  void Stream(std::int32_t i, double x, double y) {
    Source->AddPoint(x, 0, y, 0);
    Chart.LastStreamedX = x;
    Chart.ExtendExpressionWaves(i);
  }
  korvel::TPlottedWave& Plotted() const { return *Chart.Cells.front()->FirstWave(); }
};
