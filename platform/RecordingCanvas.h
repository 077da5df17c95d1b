#pragma once
// A canvas for tests: draws nothing, records every drawing call with the state it was made in,
// and measures text with fixed metrics.
//
// Text metrics: the character height h is the font's height when set, else
// round(size x pixels-per-inch-Y / 72) (11 for 8 points at 96); every character (UTF-8 code
// point) is h / 2 pixels wide (at least 1), one more when bold. A text is h high, also empty.

#include <string>
#include <vector>

#include "Canvas.h"

namespace halvane::platform {

enum class CanvasOp { Line, Polyline, Polygon, Rectangle, FillRect, FrameRect, Ellipse, SetPixel, TextOut, CopyRect };

struct RecordedCall {
  CanvasOp op;
  std::vector<Point> points;       // Line: from, to; Polyline, Polygon: the points; TextOut, SetPixel: the point
  Rect rect;                       // Rectangle, FillRect, FrameRect, Ellipse; CopyRect: the destination
  Rect sourceRect;                 // CopyRect
  const Canvas* source = nullptr;  // CopyRect
  std::string text;                // TextOut
  Color color = 0;                 // SetPixel
  CanvasState state;               // pen, brush, font, background mode, clip and mapping at the call
};

class HALVANE_PLATFORM_API RecordingCanvas : public Canvas {
 public:
  explicit RecordingCanvas(Size device = {1000, 1000}, Size ppi = {96, 96});

  void polygon(std::span<const Point> points) override;
  void rectangle(const Rect& r) override;
  void fillRect(const Rect& r) override;
  void frameRect(const Rect& r) override;
  void ellipse(const Rect& box) override;
  void setPixel(int x, int y, Color c) override;
  void textOut(int x, int y, std::string_view text) override;
  Size textExtent(std::string_view text) override;
  Size pixelsPerInch() const override { return ppi_; }
  Size deviceSize() const override { return device_; }
  bool copyRect(const Rect& destRect, Canvas& source, const Rect& srcRect) override;

  const std::vector<RecordedCall>& calls() const { return calls_; }
  std::vector<RecordedCall> callsOf(CanvasOp op) const;
  void clear() { calls_.clear(); }

 protected:
  int drawLine(Point from, Point to, int dashOffset) override;
  void drawPolyline(std::span<const Point> points) override;

 private:
  RecordedCall& record(CanvasOp op);

  Size device_;
  Size ppi_;
  std::vector<RecordedCall> calls_;
};

}  // namespace halvane::platform
