#pragma once
// What the data window does before each drawing pass of a chart: target canvas, scale
// factors, font, pen, clip, background, drawing area and margins.

#include <algorithm>

#include "platform/Canvas.h"
#include "waveform/ChartGeometry.h"
#include "waveform/WaveChart.h"

inline void PrepareChartPass(korvel::TWaveChart& chart, halvane::platform::Canvas& canvas) {
  using namespace halvane::platform;
  const Size ppi = canvas.pixelsPerInch();
  const Size device = canvas.deviceSize();
  chart.SetCanvas(&canvas);
  chart.SetScaleX(ppi.cx / 1000.0);
  chart.SetScaleY(ppi.cy / 1000.0);
  Font font;
  font.size = 8;
  font.color = static_cast<Color>(chart.ForegroundColor);
  canvas.setFont(font);
  canvas.setBackgroundMode(BackgroundMode::Transparent);
  canvas.setPen({static_cast<Color>(chart.ForegroundColor), std::max(1, korvel::RoundToInt(chart.ScaleX() * 10)),
                 PenStyle::Solid, PenMode::Copy});
  canvas.setBrush({static_cast<Color>(chart.BackgroundColor), BrushStyle::Solid});
  canvas.setClipRect({0, 0, device.cx, device.cy});
  canvas.fillRect({0, 0, device.cx, device.cy});
  chart.ChartWidth = korvel::RoundToInt(device.cx / chart.ScaleX());
  chart.ChartHeight = korvel::RoundToInt(device.cy / chart.ScaleY());
  korvel::SetLabelMargins(chart);
}
