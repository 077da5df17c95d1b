/*
 * Stores each drawing call as a RecordedCall instead of painting it. The drawing methods go
 * through record(), which copies the canvas state of that moment, and then fill in the fields that
 * belong to their operation. Text sizes are computed from the font's numbers alone, so results do
 * not depend on installed fonts.
 */
#include "RecordingCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace halvane::platform {

RecordingCanvas::RecordingCanvas(Size device, Size ppi) : device_(device), ppi_(ppi) {}

// The reference points into calls_ and holds only until the next call is recorded or the list is
// cleared.
RecordedCall& RecordingCanvas::record(CanvasOp op) {
  RecordedCall call;
  call.op = op;
  call.state = state();
  calls_.push_back(std::move(call));
  return calls_.back();
}

// Returns copies, which outlive clear() and further recording.
std::vector<RecordedCall> RecordingCanvas::callsOf(CanvasOp op) const {
  std::vector<RecordedCall> out;
  std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
               [op](const RecordedCall& c) { return c.op == op; });
  return out;
}

int RecordingCanvas::drawLine(Point from, Point to, int dashOffset) {
  record(CanvasOp::Line).points = {from, to};
  Point a = state().mapping.toDevice(from), b = state().mapping.toDevice(to);
  // The line's length is its longer side in device pixels: from (0, 0) to (30, -40) adds 40.
  return dashOffset + std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void RecordingCanvas::drawPolyline(std::span<const Point> points) {
  record(CanvasOp::Polyline).points.assign(points.begin(), points.end());
}

void RecordingCanvas::polygon(std::span<const Point> points) {
  record(CanvasOp::Polygon).points.assign(points.begin(), points.end());
}

void RecordingCanvas::rectangle(const Rect& r) { record(CanvasOp::Rectangle).rect = r; }
void RecordingCanvas::fillRect(const Rect& r) { record(CanvasOp::FillRect).rect = r; }
void RecordingCanvas::frameRect(const Rect& r) { record(CanvasOp::FrameRect).rect = r; }
void RecordingCanvas::ellipse(const Rect& box) { record(CanvasOp::Ellipse).rect = box; }

void RecordingCanvas::setPixel(int x, int y, Color c) {
  RecordedCall& call = record(CanvasOp::SetPixel);
  call.points = {{x, y}};
  call.color = c;
}

void RecordingCanvas::textOut(int x, int y, std::string_view text) {
  RecordedCall& call = record(CanvasOp::TextOut);
  call.points = {{x, y}};
  call.text = std::string(text);
}

Size RecordingCanvas::textExtent(std::string_view text) {
  const Font& f = font();
  int h = f.height > 0 ? f.height : static_cast<int>(std::lround(f.size * ppi_.cy / 72.0));
  int perChar = std::max(1, h / 2) + (f.bold ? 1 : 0);
  int chars = static_cast<int>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  return {chars * perChar, h};
}

bool RecordingCanvas::copyRect(const Rect& destRect, Canvas& source, const Rect& srcRect) {
  RecordedCall& call = record(CanvasOp::CopyRect);
  call.rect = destRect;
  call.sourceRect = srcRect;
  // Only the address is kept, so the source must still exist if a test looks into it.
  call.source = &source;
  return true;
}

}  // namespace halvane::platform
