#pragma once
// Small drawing steps the chart's layout, plot and wave code share.

#include <cstdint>
#include <iterator>

#include "DrawingCanvas.h"

namespace korvel {

// Layout lengths in mils shared by the chart's axes and its plots.
constexpr std::int32_t kTickLength = 80;
constexpr std::int32_t kLabelGap = 60;        // between a label and its axis
constexpr std::int32_t kAxisBandExtra = 200;  // a Y axis band beyond its labels' width
constexpr std::int32_t kMinorTicks = 5;       // minor ticks at fifths of a division

inline void DrawLine(TDrawingCanvas& canvas, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

// A plot's stored grid style (a pen style number: 0 solid, 2 dotted, ...).
inline halvane::platform::PenStyle GridPenStyle(std::uint8_t style) {
  using halvane::platform::PenStyle;
  static constexpr PenStyle kStyles[] = {PenStyle::Solid, PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot,
                                         PenStyle::DashDotDot};
  return style < std::size(kStyles) ? kStyles[style] : PenStyle::Solid;
}

}  // namespace korvel
