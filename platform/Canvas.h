#pragma once
// The abstract drawing surface every chart and self-drawn control paints on: GDI-like state
// (pen, brush, font, clip, mapping) and primitives, with no Qt painting type in sight.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "PlatformApi.h"

namespace halvane::platform {

// Windows colour value 0x00BBGGRR. A value with the high byte 0xFF names a system colour
// (the low byte is its index) and is resolved when drawn.
using Color = std::uint32_t;

constexpr Color rgb(int red, int green, int blue) {
  return static_cast<Color>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int redOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int greenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

enum class SystemColor : int {
  WindowFrame = 6,
  Window = 5,
  WindowText = 8,
  CaptionText = 9,
  Highlight = 13,
  HighlightText = 14,
  ButtonFace = 15,
  ButtonShadow = 16,
  GrayText = 17,
  ButtonText = 18,
  ButtonHighlight = 20,
  HotLight = 26,
};
constexpr Color systemColor(SystemColor index) { return 0xFF000000u | static_cast<Color>(index); }
constexpr bool isSystemColor(Color c) { return (c & 0xFF000000u) == 0xFF000000u; }
// Plain 0x00BBGGRR value of a colour; system colours come from one fixed light scheme so
// that pictures are the same on every machine.
HALVANE_PLATFORM_API Color resolveColor(Color c);

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Right and bottom are exclusive, as in GDI.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool isEmpty() const { return right <= left || bottom <= top; }
  bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  Rect inflated(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
  HALVANE_PLATFORM_API Rect intersected(const Rect& o) const;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A clip region in device pixels: the union of its rectangles.
struct Region {
  std::vector<Rect> rects;
  HALVANE_PLATFORM_API Rect boundingBox() const;
  HALVANE_PLATFORM_API bool contains(Point p) const;
  friend bool operator==(const Region&, const Region&) = default;
};

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };
enum class PenMode { Copy, Xor };

struct Pen {
  Color color = rgb(0, 0, 0);
  int width = 1;  // logical units; 0 and 1 give a one-pixel cosmetic line
  PenStyle style = PenStyle::Solid;
  PenMode mode = PenMode::Copy;
  friend bool operator==(const Pen&, const Pen&) = default;
};

enum class BrushStyle { Solid, Clear };

struct Brush {
  Color color = rgb(255, 255, 255);
  BrushStyle style = BrushStyle::Solid;
  friend bool operator==(const Brush&, const Brush&) = default;
};

struct Font {
  std::string face = "DejaVu Sans";
  int size = 8;    // points, used when height is 0
  int height = 0;  // character height in logical units; overrides size when above 0
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Color color = rgb(0, 0, 0);
  int orientation = 0;  // tenths of a degree counter-clockwise; 900 reads upward
  friend bool operator==(const Font&, const Font&) = default;
};

// Whether text out fills its cell with the brush colour first (only with a solid brush).
enum class BackgroundMode { Opaque, Transparent };

// Flags of drawText, combinable.
namespace TextFlags {
enum : unsigned {
  Left = 0,
  Center = 1,
  Right = 2,
  Top = 0,
  VCenter = 4,
  Bottom = 8,
  SingleLine = 0x10,
  WordBreak = 0x20,
  NoClip = 0x40,
  CalcRect = 0x80,  // only measure: the rectangle's bottom (and right) are set, nothing drawn
};
}

// Anisotropic mapping: logical (window) coordinates to device (viewport) coordinates.
struct Mapping {
  Point windowOrigin{0, 0};
  Size windowExtent{1, 1};
  Point viewportOrigin{0, 0};
  Size viewportExtent{1, 1};
  bool isIdentity() const;
  Point toDevice(Point logical) const;
  Point toLogical(Point device) const;
  friend bool operator==(const Mapping&, const Mapping&) = default;
};

// Everything save/restore keeps.
struct CanvasState {
  Pen pen;
  Brush brush;
  Font font;
  BackgroundMode backgroundMode = BackgroundMode::Opaque;
  bool clipped = false;
  Region clip;  // device pixels, valid when clipped
  Mapping mapping;
  friend bool operator==(const CanvasState&, const CanvasState&) = default;
};

class HALVANE_PLATFORM_API Canvas {
 public:
  virtual ~Canvas();

  const Pen& pen() const { return state_.pen; }
  void setPen(const Pen& p) { state_.pen = p; }
  void setPenColor(Color c) { state_.pen.color = c; }
  void setPenWidth(int w) { state_.pen.width = w; }
  void setPenStyle(PenStyle s) { state_.pen.style = s; }
  void setPenMode(PenMode m) { state_.pen.mode = m; }
  const Brush& brush() const { return state_.brush; }
  void setBrush(const Brush& b) { state_.brush = b; }
  void setBrushColor(Color c) { state_.brush.color = c; }
  void setBrushStyle(BrushStyle s) { state_.brush.style = s; }
  const Font& font() const { return state_.font; }
  void setFont(const Font& f) { state_.font = f; }
  BackgroundMode backgroundMode() const { return state_.backgroundMode; }
  void setBackgroundMode(BackgroundMode m) { state_.backgroundMode = m; }
  const CanvasState& state() const { return state_; }

  // Saves and restores the whole state above, clip and mapping included.
  void save();
  void restore();

  // Lines leave out their end pixel, so consecutive XOR lines meet without a hole; a dash
  // pattern carries on from one line to the next.
  void moveTo(int x, int y);
  void lineTo(int x, int y);
  Point penPos() const { return penPos_; }
  void polyline(std::span<const Point> points);
  virtual void polygon(std::span<const Point> points) = 0;  // closed, pen outline, brush inside
  virtual void rectangle(const Rect& r) = 0;                // pen outline, brush inside
  // Fills, frames, pixels and text ignore the pen's mode (XOR applies to the pen and to the
  // brush of outlined shapes only).
  virtual void fillRect(const Rect& r) = 0;   // brush only
  virtual void frameRect(const Rect& r) = 0;  // one-pixel frame in the brush colour
  virtual void ellipse(const Rect& box) = 0;
  virtual void setPixel(int x, int y, Color c) = 0;

  // Text with its top-left corner (for rotated fonts: the corner the rotation turns about).
  virtual void textOut(int x, int y, std::string_view text) = 0;
  // Lays the text out in the rectangle (TextFlags) line by line through textOut; returns the
  // height of the text. With CalcRect the rectangle is set to the text's extent and nothing
  // is drawn. Word breaks fall at blanks; a word wider than the rectangle stands alone.
  int drawText(Rect& r, std::string_view text, unsigned flags);
  virtual Size textExtent(std::string_view text) = 0;
  int textWidth(std::string_view text) { return textExtent(text).cx; }
  int textHeight(std::string_view text) { return textExtent(text).cy; }

  // Clip in device pixels; clipBox reports the visible bounds in logical units.
  void setClipRect(const Rect& deviceRect);
  void setClipRegion(const Region& deviceRegion);
  void clearClip();
  Rect clipBox() const;

  void setMapping(const Mapping& m);
  void clearMapping() { setMapping(Mapping{}); }

  virtual Size pixelsPerInch() const = 0;
  virtual Size deviceSize() const = 0;  // device pixels of the whole surface

  // Copies source's srcRect to destRect here (stretched when sizes differ); the source may
  // be this canvas. False when the source cannot be read back.
  virtual bool copyRect(const Rect& destRect, Canvas& source, const Rect& srcRect) = 0;

 protected:
  Canvas() = default;
  // One straight line in logical units; dashOffset is where the dash pattern stands at its
  // start, in device pixels; returns the pattern position at its end.
  virtual int drawLine(Point from, Point to, int dashOffset) = 0;
  virtual void drawPolyline(std::span<const Point> points);
  // Told after clip or mapping changed (the state before is gone).
  virtual void stateChanged() {}

 private:
  CanvasState state_;
  std::vector<CanvasState> saved_;
  Point penPos_{0, 0};
  int dashOffset_ = 0;
};

// The dash pattern of a cosmetic pen style in device pixels (on, off, on, off...); empty for
// a solid line.
HALVANE_PLATFORM_API std::span<const int> dashPattern(PenStyle style);
// A multiple of every pattern's period: a dash position may be kept modulo it.
inline constexpr int kDashCycle = 24;

// Calls plot(i, x, y) for each pixel of a one-pixel line from 'from' to 'to', the end pixel left
// out as GDI draws it, that lies inside 'bounds'; i is the pixel's place along the line. Only
// the steps inside the bounds are walked, and they give exactly the pixels of the whole walk,
// so a line reaching far outside costs what its visible part costs. Gives the number of
// pixels of the whole line.
template <class Plot>
std::int64_t forEachLinePixel(Point from, Point to, const Rect& bounds, Plot&& plot) {
  __extension__ using Wide = __int128;  // products of two line lengths
  const std::int64_t dx = std::int64_t{to.x} > from.x ? std::int64_t{to.x} - from.x : std::int64_t{from.x} - to.x;
  const std::int64_t dy = std::int64_t{to.y} > from.y ? std::int64_t{to.y} - from.y : std::int64_t{from.y} - to.y;
  const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
  const bool steep = dy > dx;
  const std::int64_t major = steep ? dy : dx, minor = steep ? dx : dy;
  // The steps whose coordinate along the major axis lies inside the bounds.
  const std::int64_t start = steep ? from.y : from.x;
  const std::int64_t low = steep ? bounds.top : bounds.left;
  const std::int64_t high = std::int64_t{steep ? bounds.bottom : bounds.right} - 1;
  const bool forward = (steep ? sy : sx) > 0;
  const std::int64_t first = std::max<std::int64_t>(forward ? low - start : start - high, 0);
  const std::int64_t last = std::min(forward ? high - start : start - low, major - 1);
  if (first > last) return major;
  // Where the walk from the line's start stands at step `first`: its minor steps so far and
  // its error term.
  const auto minorSteps = static_cast<std::int64_t>((Wide{2} * minor * first + major - 1) / (Wide{2} * major));
  std::int64_t err = static_cast<std::int64_t>(Wide{2} * minor * (first + 1) - major - Wide{2} * major * minorSteps);
  std::int64_t x = from.x + std::int64_t{sx} * (steep ? minorSteps : first);
  std::int64_t y = from.y + std::int64_t{sy} * (steep ? first : minorSteps);
  for (std::int64_t i = first; i <= last; ++i) {
    if (x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom)
      plot(i, static_cast<int>(x), static_cast<int>(y));
    if (err > 0) {
      (steep ? x : y) += steep ? sx : sy;
      err -= 2 * major;
    }
    err += 2 * minor;
    (steep ? y : x) += steep ? sy : sx;
  }
  return major;
}

}  // namespace halvane::platform
