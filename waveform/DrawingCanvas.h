#pragma once
// Drawing in thousandths of an inch (mils) on whatever canvas is current: every coordinate is
// scaled to device pixels here, so the chart lays itself out once for screen, bitmap and printer.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "WaveUtils.h"
#include "platform/Canvas.h"

namespace korvel {

class TDrawingCanvas {
 public:
  using TCanvas = halvane::platform::Canvas;
  using TPenStyle = halvane::platform::PenStyle;
  using TMils = halvane::platform::Point;

  void SetCanvas(TCanvas* canvas) { Canvas = canvas; }
  TCanvas* GetCanvas() const { return Canvas; }
  // Factors are device pixels per mil; a factor that is not positive is refused, since sizes
  // are measured back by dividing by it.
  void SetScaleX(double scale);
  double GetScaleX() const { return ScaleX; }
  void SetScaleY(double scale);
  double GetScaleY() const { return ScaleY; }

  void MoveTo(std::int32_t x, std::int32_t y);
  // Draws to the point with its abscissa held at most one clip width right of the clip.
  void LineTo(std::int32_t x, std::int32_t y) { LineTo(x, y, LineEndBound()); }
  // The same with that bound (in device pixels) asked once before: a run of lines, during which
  // the clip does not change, need not ask the canvas for its clip at every line.
  void LineTo(std::int32_t x, std::int32_t y, std::int64_t bound);
  std::int64_t LineEndBound() const;
  void DrawStyledLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, TPenStyle style);
  void DrawFrame(const TRect& rect, TPenStyle style);
  void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void Polygon(std::span<const TMils> points);
  void TextOut(std::int32_t x, std::int32_t y, std::string_view text);
  std::int32_t TextWidth(std::string_view text) const;
  std::int32_t TextHeight(std::string_view text) const;
  // Shortens the text in place to the width with "..." appended; a maximum of 0 keeps it.
  void TruncateText(std::string& text, std::int32_t maximum) const;
  void TextOutTruncated(std::string_view text, std::int32_t x, std::int32_t y, std::int32_t maximum);
  // Wave symbol `kind` centred on the point: kind mod 8 is the shape, odd kind div 8 fills it
  // with the pen colour.
  void DrawMarker(std::int32_t x, std::int32_t y, std::int32_t kind);

  std::int32_t DeviceX(std::int32_t mils) const { return RoundToInt(ScaleX * mils); }
  std::int32_t DeviceY(std::int32_t mils) const { return RoundToInt(ScaleY * mils); }

 private:
  TCanvas* Canvas = nullptr;
  double ScaleX = 1.0;
  double ScaleY = 1.0;
};

}  // namespace korvel
