#pragma once
// Drawing one run of a wave's positions (mils) as a polyline, as spectrum bars, or as a dot.

#include <cstdint>
#include <span>
#include <vector>

#include "DrawingCanvas.h"
#include "Wave.h"

namespace korvel {

struct TPolylineStyle {
  bool Spectrum = false;
  std::int32_t Baseline = 0;  // y of the value 0 for spectrum bars
  std::int32_t PlotLeft = 0;
  bool Streaming = false;  // a single point stays invisible while data streams in
};

// Draws the run (at least one position).
void DrawPolyline(std::span<const TMilPoint> run, const TPolylineStyle& style, TDrawingCanvas& canvas);

}  // namespace korvel
