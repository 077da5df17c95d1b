/*
 * Implements the parts of a drawing surface that do not depend on the device: colours, rectangles,
 * mapping between logical and device units, saved state, clipping and text layout. Lines and text
 * are passed to drawLine, textOut and the text measuring calls, and stateChanged is called after
 * each change of clip or mapping and after a restore. Clip regions are kept in device units,
 * whereas drawing positions and text rectangles are logical, so the mapping stands between the two
 * wherever they meet.
 */
#include "Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace halvane::platform {

Color resolveColor(Color c) {
  // An ordinary colour keeps its low three bytes; the top byte is dropped.
  if (!isSystemColor(c)) return c & 0x00FFFFFFu;
  switch (static_cast<SystemColor>(c & 0xFF)) {
    case SystemColor::WindowFrame:
      return rgb(0, 0, 0);
    case SystemColor::Window:
      return rgb(255, 255, 255);
    case SystemColor::WindowText:
      return rgb(0, 0, 0);
    case SystemColor::CaptionText:
      return rgb(255, 255, 255);
    case SystemColor::Highlight:
      return rgb(49, 106, 197);
    case SystemColor::HighlightText:
      return rgb(255, 255, 255);
    case SystemColor::ButtonFace:
      return rgb(236, 233, 216);
    case SystemColor::ButtonShadow:
      return rgb(172, 168, 153);
    case SystemColor::GrayText:
      return rgb(172, 168, 153);
    case SystemColor::ButtonText:
      return rgb(0, 0, 0);
    case SystemColor::ButtonHighlight:
      return rgb(255, 255, 255);
    case SystemColor::HotLight:
      return rgb(0, 0, 128);
  }
  // A system colour index without a case above comes out black.
  return rgb(0, 0, 0);
}

Rect Rect::intersected(const Rect& o) const {
  Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
  // Rectangles that do not meet would leave inverted edges, such as left 20 and right 10, so the
  // result is reset to the default rectangle.
  return r.isEmpty() ? Rect{} : r;
}

Rect Region::boundingBox() const {
  Rect box;
  bool first = true;
  for (const Rect& r : rects) {
    // Empty rectangles are left out so that their coordinates do not stretch the box.
    if (r.isEmpty()) continue;
    if (first) {
      box = r;
      first = false;
    } else {
      box = {std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
             std::max(box.bottom, r.bottom)};
    }
  }
  return box;
}

bool Region::contains(Point p) const {
  return std::any_of(rects.begin(), rects.end(), [p](const Rect& r) { return r.contains(p); });
}

namespace {

// a * b / c rounded to the nearest integer, halves away from zero, as GDI's MulDiv does.
int mulDiv(long long a, long long b, long long c) {
  if (c == 0) return 0;
  long long n = a * b;
  long long q = n / c, r = n % c;
  // 7 / 2 has quotient 3 and remainder 1, which rounds to 4, and -7 / 2 gives -4. The sign comes
  // from the operands because the quotient can be 0: -1 / 2 must still become -1.
  if (2 * std::llabs(r) >= std::llabs(c)) q += ((n < 0) != (c < 0)) ? -1 : 1;
  return static_cast<int>(q);
}

}  // namespace

bool Mapping::isIdentity() const {
  // Equal extents mean a scale of one whatever their size.
  return windowOrigin == Point{} && viewportOrigin == Point{} && windowExtent == viewportExtent;
}

Point Mapping::toDevice(Point p) const {
  // With window origin 100, viewport origin 10 and extents 1000 to 500, x = 300 becomes 200 * 500
  // / 1000 + 10 = 110.
  return {mulDiv(p.x - windowOrigin.x, viewportExtent.cx, windowExtent.cx) + viewportOrigin.x,
          mulDiv(p.y - windowOrigin.y, viewportExtent.cy, windowExtent.cy) + viewportOrigin.y};
}

Point Mapping::toLogical(Point p) const {
  // Inverts toDevice up to rounding. A viewport extent of zero gives the window origin, as mulDiv
  // answers 0 for a zero divisor.
  return {mulDiv(p.x - viewportOrigin.x, windowExtent.cx, viewportExtent.cx) + windowOrigin.x,
          mulDiv(p.y - viewportOrigin.y, windowExtent.cy, viewportExtent.cy) + windowOrigin.y};
}

Canvas::~Canvas() = default;

// The pen position and dash offset are not part of the saved state, so a restore leaves them where
// drawing ended.
void Canvas::save() { saved_.push_back(state_); }

void Canvas::restore() {
  // A restore without a matching save does nothing.
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
  stateChanged();
}

void Canvas::moveTo(int x, int y) {
  penPos_ = {x, y};
  dashOffset_ = 0;
}

void Canvas::lineTo(int x, int y) {
  // The returned offset carries the dash pattern on into the next segment, so it runs around
  // corners until moveTo starts it afresh.
  dashOffset_ = drawLine(penPos_, {x, y}, dashOffset_);
  penPos_ = {x, y};
}

void Canvas::polyline(std::span<const Point> points) {
  if (points.size() >= 2) drawPolyline(points);
}

void Canvas::drawPolyline(std::span<const Point> points) {
  // The offset is local: a polyline starts its own pattern and moves neither the pen nor the
  // dashes of lineTo.
  int offset = 0;
  for (std::size_t i = 1; i < points.size(); ++i) offset = drawLine(points[i - 1], points[i], offset);
}

void Canvas::setClipRect(const Rect& deviceRect) { setClipRegion(Region{{deviceRect}}); }

void Canvas::setClipRegion(const Region& deviceRegion) {
  // The flag is separate from the region because an empty region is still a clip, with an empty
  // box, and not the absence of one.
  state_.clipped = true;
  state_.clip = deviceRegion;
  stateChanged();
}

void Canvas::clearClip() {
  state_.clipped = false;
  state_.clip = {};
  stateChanged();
}

Rect Canvas::clipBox() const {
  Size size = deviceSize();
  Rect device =
      state_.clipped ? state_.clip.boundingBox().intersected({0, 0, size.cx, size.cy}) : Rect{0, 0, size.cx, size.cy};
  Point a = state_.mapping.toLogical({device.left, device.top});
  Point b = state_.mapping.toLogical({device.right, device.bottom});
  // The corners are sorted again because extents of opposite sign mirror an axis.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void Canvas::setMapping(const Mapping& m) {
  state_.mapping = m;
  // toDevice divides by the window extent; a zero would send every point to the viewport origin.
  if (state_.mapping.windowExtent.cx == 0) state_.mapping.windowExtent.cx = 1;
  if (state_.mapping.windowExtent.cy == 0) state_.mapping.windowExtent.cy = 1;
  stateChanged();
}

namespace {

struct TextLine {
  std::string_view text;
  int width;
};

// Splits at line feeds (not with SingleLine) and, with WordBreak, at blanks so that each
// line fits the width; a single word wider than the width keeps a line of its own.
std::vector<TextLine> layoutLines(Canvas& canvas, std::string_view text, unsigned flags, int width) {
  std::vector<TextLine> lines;
  auto addParagraph = [&](std::string_view para) {
    if (!(flags & TextFlags::WordBreak)) {
      lines.push_back({para, canvas.textWidth(para)});
      return;
    }
    std::size_t start = 0;
    while (true) {
      // lastFit is the end of the last word that fits. If "aa bb cc" has room for five characters,
      // it goes 2, 5, then 8 is too wide; the line is "aa bb" and the next starts at 6.
      std::size_t end = start, lastFit = std::string_view::npos;
      while (end <= para.size()) {
        std::size_t blank = para.find(' ', end);
        std::size_t wordEnd = blank == std::string_view::npos ? para.size() : blank;
        // The second condition accepts the first word of a line at any width, without which an
        // overlong word would never be consumed.
        if (canvas.textWidth(para.substr(start, wordEnd - start)) > width && lastFit != std::string_view::npos) break;
        lastFit = wordEnd;
        if (blank == std::string_view::npos) break;
        end = blank + 1;
      }
      std::string_view line = para.substr(start, lastFit - start);
      lines.push_back({line, canvas.textWidth(line)});
      if (lastFit >= para.size()) return;
      start = lastFit;
      while (start < para.size() && para[start] == ' ') ++start;
      // Blanks left over after a break make no line of their own.
      if (start >= para.size()) return;
    }
  };
  if (flags & TextFlags::SingleLine) {
    addParagraph(text);
    return lines;
  }
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
    // Drops the carriage return of a CR LF pair, which would otherwise be measured and drawn.
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    addParagraph(para);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace

int Canvas::drawText(Rect& r, std::string_view text, unsigned flags) {
  std::vector<TextLine> lines = layoutLines(*this, text, flags, r.width());
  // A blank is measured for an empty text, so that it still takes the height of one line.
  int lineHeight = textHeight(text.empty() ? std::string_view(" ") : text);
  int total = lineHeight * static_cast<int>(lines.size());
  // Measuring only: the rectangle is fitted to the lines, whose wrapping used its old width, and
  // nothing is drawn.
  if (flags & TextFlags::CalcRect) {
    int widest = 0;
    for (const TextLine& l : lines) widest = std::max(widest, l.width);
    r.right = r.left + widest;
    r.bottom = r.top + total;
    return total;
  }
  int y = r.top;
  if (flags & TextFlags::VCenter) y = r.top + (r.height() - total) / 2;
  // Bottom overrides VCenter when both are set, as Right overrides Center below.
  if (flags & TextFlags::Bottom) y = r.bottom - total;
  bool clip = !(flags & TextFlags::NoClip);
  if (clip) {
    save();
    Point a = state_.mapping.toDevice({r.left, r.top});
    Point b = state_.mapping.toDevice({r.right, r.bottom});
    Rect device{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    Region region;
    if (state_.clipped) {
      // The text clip is cut with the caller's region, since setClipRegion replaces the clip and
      // would otherwise let text out of it. If no part remains, the empty region hides the text.
      for (const Rect& c : state_.clip.rects)
        if (Rect part = c.intersected(device); !part.isEmpty()) region.rects.push_back(part);
    } else {
      region.rects.push_back(device);
    }
    setClipRegion(region);
  }
  for (const TextLine& l : lines) {
    int x = r.left;
    if (flags & TextFlags::Center) x = r.left + (r.width() - l.width) / 2;
    if (flags & TextFlags::Right) x = r.right - l.width;
    textOut(x, y, l.text);
    y += lineHeight;
  }
  if (clip) restore();
  return total;
}

std::span<const int> dashPattern(PenStyle style) {
  // The arrays are static, so the returned span stays valid after the call. Styles without a
  // pattern get an empty span.
  static constexpr std::array<int, 2> dash{18, 6};
  static constexpr std::array<int, 2> dot{3, 3};
  static constexpr std::array<int, 4> dashDot{9, 6, 3, 6};
  static constexpr std::array<int, 6> dashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case PenStyle::Dash:
      return dash;
    case PenStyle::Dot:
      return dot;
    case PenStyle::DashDot:
      return dashDot;
    case PenStyle::DashDotDot:
      return dashDotDot;
    default:
      return {};
  }
}

}  // namespace halvane::platform
