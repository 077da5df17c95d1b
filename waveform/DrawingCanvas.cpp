#include "DrawingCanvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace korvel {
namespace {

using halvane::platform::Point;
using halvane::platform::Rect;
using TMils = TDrawingCanvas::TMils;

constexpr std::string_view kEllipsis = "...";

// Drops the last character, never a part of one: a UTF-8 sequence goes whole.
void DropLastCharacter(std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
  text.resize(end > 0 ? end - 1 : 0);
}

// The marker outlines in mils around the centre, Y growing downwards. The square sits 5 mils
// up and left of the centre, as legends and printed charts have always shown it.
constexpr std::array<TMils, 4> kSquare{{{-42, -42}, {-42, 32}, {32, 32}, {32, -42}}};
constexpr std::array<TMils, 3> kTriangleUp{{{-42, 42}, {0, -42}, {42, 42}}};
constexpr std::array<TMils, 4> kDiamond{{{-42, 0}, {0, -42}, {42, 0}, {0, 42}}};
constexpr std::array<TMils, 4> kWideRectangle{{{-42, -20}, {-42, 20}, {42, 20}, {42, -20}}};
constexpr std::array<TMils, 3> kTriangleDown{{{-42, -42}, {0, 42}, {42, -42}}};
constexpr std::array<TMils, 4> kTallRectangle{{{-20, -42}, {20, -42}, {20, 42}, {-20, 42}}};
constexpr std::array<TMils, 8> kUprightT{
    {{-32, -30}, {-32, 0}, {-10, 0}, {-10, 52}, {20, 52}, {20, 0}, {42, 0}, {42, -30}}};
constexpr std::int32_t kCircleRadius = 42;

std::span<const TMils> MarkerOutline(std::int32_t shape) {
  switch (shape) {
    case 0:
      return kSquare;
    case 1:
      return kTriangleUp;
    case 2:
      return kDiamond;
    case 3:
      return kWideRectangle;
    case 4:
      return kTriangleDown;
    case 5:
      return kTallRectangle;
    case 7:
      return kUprightT;
    default:
      return {};
  }
}

}  // namespace

void TDrawingCanvas::SetScaleX(double scale) {
  if (scale > 0 && std::isfinite(scale)) ScaleX = scale;
}

void TDrawingCanvas::SetScaleY(double scale) {
  if (scale > 0 && std::isfinite(scale)) ScaleY = scale;
}

void TDrawingCanvas::MoveTo(std::int32_t x, std::int32_t y) {
  if (Canvas) Canvas->moveTo(DeviceX(x), DeviceY(y));
}

std::int64_t TDrawingCanvas::LineEndBound() const {
  if (!Canvas) return 0;
  const Rect clip = Canvas->clipBox();
  return std::int64_t{clip.right} + clip.width();
}

void TDrawingCanvas::LineTo(std::int32_t x, std::int32_t y, std::int64_t bound) {
  if (!Canvas) return;
  // Devices draw far-away line ends unreliably; a wave running far right of the visible axis
  // is cut one clip width beyond the clip, which keeps its visible part on the true line.
  std::int64_t dx = DeviceX(x);
  std::int64_t dy = DeviceY(y);
  if (dx > bound) {
    const Point pen = Canvas->penPos();
    if (dx != pen.x) {
      const long double shift = static_cast<long double>(dx - bound) * (dy - pen.y) / (dx - pen.x);
      dy -= static_cast<std::int64_t>(std::nearbyint(shift));
    }
    dx = bound;
  }
  const auto clamp32 = [](std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
  };
  Canvas->lineTo(clamp32(dx), clamp32(dy));
}

void TDrawingCanvas::DrawStyledLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                    TPenStyle style) {
  if (!Canvas) return;
  Canvas->setPenStyle(style);
  MoveTo(x1, y1);
  LineTo(x2, y2);
  Canvas->setPenStyle(TPenStyle::Solid);
}

void TDrawingCanvas::DrawFrame(const TRect& rect, TPenStyle style) {
  if (!Canvas) return;
  Canvas->setPenStyle(style);
  MoveTo(rect.Left, rect.Top);
  LineTo(rect.Right, rect.Top);
  LineTo(rect.Right, rect.Bottom);
  LineTo(rect.Left, rect.Bottom);
  LineTo(rect.Left, rect.Top);
  Canvas->setPenStyle(TPenStyle::Solid);
}

void TDrawingCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (Canvas) Canvas->ellipse({DeviceX(x1), DeviceY(y1), DeviceX(x2), DeviceY(y2)});
}

void TDrawingCanvas::Polygon(std::span<const TMils> points) {
  if (!Canvas || points.empty()) return;
  std::vector<Point> device;
  device.reserve(points.size());
  for (const TMils& p : points) device.push_back({DeviceX(p.x), DeviceY(p.y)});
  Canvas->polygon(device);
}

void TDrawingCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
  if (Canvas) Canvas->textOut(DeviceX(x), DeviceY(y), text);
}

std::int32_t TDrawingCanvas::TextWidth(std::string_view text) const {
  return Canvas ? RoundToInt(Canvas->textWidth(text) / ScaleX) : 0;
}

std::int32_t TDrawingCanvas::TextHeight(std::string_view text) const {
  return Canvas ? RoundToInt(Canvas->textHeight(text) / ScaleY) : 0;
}

void TDrawingCanvas::TruncateText(std::string& text, std::int32_t maximum) const {
  if (maximum == 0 || TextWidth(text) <= maximum) return;
  // The first cut makes room for the ellipsis at once; a text of fewer than three characters
  // is emptied by it.
  for (int i = 0; i < 3 && !text.empty(); ++i) DropLastCharacter(text);
  const std::int32_t ellipsis = TextWidth(kEllipsis);
  while (!text.empty() && ellipsis + TextWidth(text) > maximum) DropLastCharacter(text);
  if (!text.empty()) text += kEllipsis;
}

void TDrawingCanvas::TextOutTruncated(std::string_view text, std::int32_t x, std::int32_t y, std::int32_t maximum) {
  if (TextWidth(text) <= maximum) {
    TextOut(x, y, text);
    return;
  }
  std::string shortened(text);
  while (!shortened.empty() && TextWidth(shortened + std::string(kEllipsis)) > maximum) DropLastCharacter(shortened);
  TextOut(x, y, shortened + std::string(kEllipsis));
}

void TDrawingCanvas::DrawMarker(std::int32_t x, std::int32_t y, std::int32_t kind) {
  // A negative kind names no symbol: a wave drawn without a legend row has none.
  if (!Canvas || kind < 0) return;
  const std::int32_t shape = kind % 8;
  const bool filled = (kind / 8) % 2 != 0;
  const halvane::platform::Color brush = Canvas->brush().color;
  if (filled) Canvas->setBrushColor(Canvas->pen().color);
  if (shape == 6) {
    Ellipse(x - kCircleRadius, y - kCircleRadius, x + kCircleRadius, y + kCircleRadius);
  } else {
    std::array<TMils, 8> placed{};
    const std::span<const TMils> outline = MarkerOutline(shape);
    for (std::size_t i = 0; i < outline.size(); ++i) placed[i] = {x + outline[i].x, y + outline[i].y};
    Polygon(std::span<const TMils>(placed.data(), outline.size()));
  }
  if (filled) Canvas->setBrushColor(brush);
}

}  // namespace korvel
