/*
 * Carries out the canvas's drawing calls with one QPainter that stays open on the device from
 * construction to destruction. Before drawing, a method brings the painter in line with the canvas
 * state: clip and mapping only after stateChanged() marked them stale, then the composition mode,
 * pen and brush it needs. drawLine() and drawPolyline() leave pens of at most one device pixel to
 * drawCosmetic(), which picks the pixels itself. Steps that work in device pixels switch the
 * painter's transform off and must put it back, because clipDirty_ does not notice that change.
 */
#include "PainterCanvas.h"

#include <QFontMetrics>
#include <QPolygon>
#include <QTransform>
#include <cmath>

namespace halvane::platform {

namespace {

QColor qtColor(Color c) {
  Color v = resolveColor(c);
  return QColor(redOf(v), greenOf(v), blueOf(v));
}

// The right and bottom edges lie outside: 10 to 20 becomes x 10 with width 10, pixels 10 to 19.
QRect qtRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

QPolygon qtPolygon(std::span<const Point> points) {
  QPolygon poly(static_cast<int>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) poly[int(i)] = QPoint(points[i].x, points[i].y);
  return poly;
}

// The size is passed along because a string_view need not end in a null character.
QString qtText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Gives device = (logical - window origin) * scale + viewport origin. With window extent 100,
// viewport extent 200, window origin 10 and viewport origin 5, the scale is 2 and the shift 5 - 20
// = -15, so logical 10 lands on 5. Neither window extent may be zero.
QTransform qtTransform(const Mapping& m) {
  double sx = double(m.viewportExtent.cx) / m.windowExtent.cx;
  double sy = double(m.viewportExtent.cy) / m.windowExtent.cy;
  return QTransform(sx, 0, 0, sy, m.viewportOrigin.x - m.windowOrigin.x * sx,
                    m.viewportOrigin.y - m.windowOrigin.y * sy);
}

}  // namespace

PainterCanvas::PainterCanvas(QImage& image) : device_(image), image_(&image), painter_(&image) {}

// image_ stays null here, so thin lines go through the painter and copyRect() from this canvas
// returns false.
PainterCanvas::PainterCanvas(QPaintDevice& device) : device_(device), painter_(&device) {}

PainterCanvas::~PainterCanvas() {
  if (painter_.isActive()) painter_.end();
}

// Only marks the state; several changes between two drawing calls then cost one update.
void PainterCanvas::stateChanged() { clipDirty_ = true; }

void PainterCanvas::applyClipAndMapping() {
  if (!clipDirty_) return;
  clipDirty_ = false;
  // Clip regions are device pixels: set them untransformed, then the mapping.
  painter_.setTransform(QTransform());
  if (state().clipped) {
    QRegion region;
    // The rectangles are joined first, since each setClipRegion() call replaces the clip before
    // it.
    for (const Rect& r : state().clip.rects) region += qtRect(r);
    painter_.setClipRegion(region);
  } else {
    painter_.setClipping(false);
  }
  painter_.setTransform(qtTransform(state().mapping));
}

// Set anew on each call, because fills, text and copyRect() leave their own mode in the painter.
void PainterCanvas::applyMode() {
  applyClipAndMapping();
  painter_.setCompositionMode(pen().mode == PenMode::Xor ? QPainter::RasterOp_SourceXorDestination
                                                         : QPainter::CompositionMode_SourceOver);
}

void PainterCanvas::applyPen() {
  const Pen& p = pen();
  if (p.style == PenStyle::Clear) {
    painter_.setPen(Qt::NoPen);
    return;
  }
  QPen qp(qtColor(p.color));
  // Qt takes width 0 for a pen that ignores the transform, so the width is at least 1 and scales
  // with the mapping.
  qp.setWidth(std::max(1, p.width));
  qp.setCapStyle(p.width > 1 ? Qt::RoundCap : Qt::SquareCap);
  qp.setJoinStyle(p.width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
  switch (p.style) {
    case PenStyle::Dash:
      qp.setStyle(Qt::DashLine);
      break;
    case PenStyle::Dot:
      qp.setStyle(Qt::DotLine);
      break;
    case PenStyle::DashDot:
      qp.setStyle(Qt::DashDotLine);
      break;
    case PenStyle::DashDotDot:
      qp.setStyle(Qt::DashDotDotLine);
      break;
    // The remaining styles keep the solid line a new QPen has.
    default:
      break;
  }
  painter_.setPen(qp);
}

void PainterCanvas::applyBrush() {
  if (brush().style == BrushStyle::Clear)
    painter_.setBrush(Qt::NoBrush);
  else
    painter_.setBrush(qtColor(brush().color));
}

// Tells whether the pen is at most one device pixel wide, by the horizontal scale alone. Width 3
// with viewport extent 100 over window extent 400 gives 0.75 and is thin; with 200 over 400 it
// gives 1.5 and is not. The absolute value covers mirrored mappings.
bool PainterCanvas::cosmeticPen() const {
  if (pen().width <= 1) return true;
  Mapping m = state().mapping;
  return std::abs(double(pen().width) * m.viewportExtent.cx / m.windowExtent.cx) <= 1.0;
}

void PainterCanvas::drawCosmetic(std::span<const Point> points, int& offset) {
  applyMode();
  std::span<const int> pattern = dashPattern(pen().style);
  int period = 0;
  for (int v : pattern) period += v;
  // Even entries of the pattern are dashes, odd ones gaps. For {3, 1} the period is 4: position 7
  // becomes 3, passes the dash of 3 and falls in the gap. An empty pattern has period 0, so the
  // caller must test for that before the modulo here.
  auto dashOn = [&](std::int64_t pos) {
    pos %= period;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      if (pos < pattern[i]) return i % 2 == 0;
      pos -= pattern[i];
    }
    return true;
  };
  // Only pixels of the surface and inside the clip can change: the lines are walked there.
  const Size device = deviceSize();
  Rect bounds{0, 0, device.cx, device.cy};
  const Region* region = nullptr;
  if (state().clipped) {
    bounds = bounds.intersected(state().clip.boundingBox());
    // A single rectangle is its own bounding box, so only a clip of several needs the test per
    // pixel.
    if (state().clip.rects.size() > 1) region = &state().clip;
  }
  const Mapping& mapping = state().mapping;
  auto forEachPixel = [&](auto&& plot) {
    for (std::size_t i = 1; i < points.size(); ++i) {
      const std::int64_t length = forEachLinePixel(
          mapping.toDevice(points[i - 1]), mapping.toDevice(points[i]), bounds, [&](std::int64_t step, int x, int y) {
            if ((period == 0 || dashOn(offset + step)) && (!region || region->contains({x, y}))) plot(x, y);
          });
      // Carries the dash position into the next segment. The pattern runs on without a jump only
      // if kDashCycle is a multiple of its period.
      offset = static_cast<int>((offset + length) % kDashCycle);
    }
  };

  Color c = resolveColor(pen().color);
  QRgb argb = qRgb(redOf(c), greenOf(c), blueOf(c));
  // These formats hold one QRgb per pixel. The pen's colour is opaque, so its value is the same
  // with premultiplied alpha.
  bool direct = image_ && (image_->format() == QImage::Format_RGB32 || image_->format() == QImage::Format_ARGB32 ||
                           image_->format() == QImage::Format_ARGB32_Premultiplied);
  if (direct) {
    // The painter writes into the same pixels, so this is what it would draw itself.
    uchar* bits = const_cast<uchar*>(image_->constBits());
    qsizetype stride = image_->bytesPerLine();
    bool xorMode = pen().mode == PenMode::Xor;
    // Xor spares the alpha byte: 0xFF102030 with red becomes 0xFFEF2030.
    forEachPixel([&](int x, int y) {
      QRgb* p = reinterpret_cast<QRgb*>(bits + y * stride) + x;
      *p = xorMode ? (*p ^ (argb & 0x00FFFFFFu)) : argb;
    });
    return;
  }
  QPolygon pixels;
  forEachPixel([&](int x, int y) { pixels << QPoint(x, y); });
  if (pixels.isEmpty()) return;
  // The collected points are device pixels already, so the mapping must be off while they are
  // drawn.
  QTransform logical = painter_.transform();
  painter_.setTransform(QTransform());
  QPen qp{QColor(argb)};
  qp.setWidth(1);
  qp.setCapStyle(Qt::SquareCap);
  painter_.setPen(qp);
  painter_.drawPoints(pixels);
  painter_.setTransform(logical);
}

// Only the thin path moves the dash offset on; a clear or wide pen returns it unchanged.
int PainterCanvas::drawLine(Point from, Point to, int dashOffset) {
  if (pen().style == PenStyle::Clear) return dashOffset;
  if (cosmeticPen()) {
    const Point ends[] = {from, to};
    drawCosmetic(ends, dashOffset);
    return dashOffset;
  }
  applyMode();
  applyPen();
  painter_.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
  return dashOffset;
}

void PainterCanvas::drawPolyline(std::span<const Point> points) {
  if (pen().style == PenStyle::Clear) return;
  if (cosmeticPen()) {
    // One offset serves all segments, so dashes continue around the corners.
    int offset = 0;
    drawCosmetic(points, offset);
    return;
  }
  applyMode();
  applyPen();
  painter_.drawPolyline(qtPolygon(points));
}

void PainterCanvas::polygon(std::span<const Point> points) {
  if (points.size() < 2) return;
  applyMode();
  applyPen();
  applyBrush();
  // With the odd-even rule, an area the outline encloses twice stays unfilled.
  painter_.drawPolygon(qtPolygon(points), Qt::OddEvenFill);
}

void PainterCanvas::rectangle(const Rect& r) {
  if (r.isEmpty()) return;
  applyMode();
  if (pen().style == PenStyle::Clear) {
    // Without an outline the filled area is one pixel smaller, as GDI draws it.
    if (brush().style == BrushStyle::Solid)
      painter_.fillRect(QRect(r.left, r.top, r.width() - 1, r.height() - 1), qtColor(brush().color));
    return;
  }
  applyPen();
  applyBrush();
  // Qt draws the right and bottom lines at left + width and top + height, hence one less: with a
  // one-pixel pen, 0 to 10 covers pixels 0 to 9.
  painter_.drawRect(QRect(r.left, r.top, r.width() - 1, r.height() - 1));
}

void PainterCanvas::applyCopyMode() {
  applyClipAndMapping();
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void PainterCanvas::fillRect(const Rect& r) {
  if (r.isEmpty() || brush().style == BrushStyle::Clear) return;
  applyCopyMode();
  painter_.fillRect(qtRect(r), qtColor(brush().color));
}

// Draws four strips, one logical unit thick, in the brush's colour; the brush's style is not
// looked at.
void PainterCanvas::frameRect(const Rect& r) {
  if (r.isEmpty()) return;
  applyCopyMode();
  QColor c = qtColor(brush().color);
  painter_.fillRect(QRect(r.left, r.top, r.width(), 1), c);
  painter_.fillRect(QRect(r.left, r.bottom - 1, r.width(), 1), c);
  painter_.fillRect(QRect(r.left, r.top, 1, r.height()), c);
  painter_.fillRect(QRect(r.right - 1, r.top, 1, r.height()), c);
}

void PainterCanvas::ellipse(const Rect& box) {
  if (box.isEmpty()) return;
  applyMode();
  applyPen();
  applyBrush();
  painter_.drawEllipse(QRect(box.left, box.top, box.width() - 1, box.height() - 1));
}

// The position is mapped but the size is not, so one device pixel changes at any scale.
void PainterCanvas::setPixel(int x, int y, Color c) {
  applyCopyMode();
  Point d = state().mapping.toDevice({x, y});
  QTransform mapping = painter_.transform();
  painter_.setTransform(QTransform());
  painter_.fillRect(QRect(d.x, d.y, 1, 1), qtColor(c));
  painter_.setTransform(mapping);
}

QFont PainterCanvas::qtFont() const {
  const Font& f = font();
  QFont qf(QString::fromStdString(f.face));
  // A positive height wins; otherwise points become pixels, 10 points at 96 per inch giving 13.
  int height = f.height > 0 ? f.height : static_cast<int>(std::lround(f.size * pixelsPerInch().cy / 72.0));
  qf.setPixelSize(std::max(1, height));
  qf.setBold(f.bold);
  qf.setItalic(f.italic);
  qf.setUnderline(f.underline);
  return qf;
}

void PainterCanvas::textOut(int x, int y, std::string_view text) {
  applyCopyMode();
  QFont qf = qtFont();
  painter_.setFont(qf);
  QFontMetrics metrics(qf, &device_);
  QString s = qtText(text);
  painter_.save();
  painter_.translate(x, y);
  // The orientation counts tenths of a degree counterclockwise while Qt turns clockwise: 900
  // becomes -90, text that runs upwards.
  if (font().orientation != 0) painter_.rotate(-font().orientation / 10.0);
  if (backgroundMode() == BackgroundMode::Opaque && brush().style == BrushStyle::Solid)
    painter_.fillRect(QRect(0, 0, metrics.horizontalAdvance(s), metrics.height()), qtColor(brush().color));
  painter_.setPen(qtColor(font().color));
  // The given point is the text's top left corner, but drawText() wants the baseline, which lies
  // one ascent lower.
  painter_.drawText(QPoint(0, metrics.ascent()), s);
  painter_.restore();
}

// Uses the same font and device as textOut(), so the size matches the background painted there.
Size PainterCanvas::textExtent(std::string_view text) {
  QFontMetrics metrics(qtFont(), &device_);
  return {metrics.horizontalAdvance(qtText(text)), metrics.height()};
}

Size PainterCanvas::pixelsPerInch() const { return {device_.logicalDpiX(), device_.logicalDpiY()}; }

Size PainterCanvas::deviceSize() const { return {device_.width(), device_.height()}; }

bool PainterCanvas::copyRect(const Rect& destRect, Canvas& source, const Rect& srcRect) {
  auto* from = dynamic_cast<PainterCanvas*>(&source);
  if (!from || !from->image_ || destRect.isEmpty() || srcRect.isEmpty()) return false;
  // The source rectangle is in the source canvas's own logical units, so that canvas's mapping
  // applies.
  Point a = from->state().mapping.toDevice({srcRect.left, srcRect.top});
  Point b = from->state().mapping.toDevice({srcRect.right, srcRect.bottom});
  // A copy first, so that overlapping copies within one image read the old pixels.
  QImage pixels = from->image_->copy(QRect(a.x, a.y, b.x - a.x, b.y - a.y));
  applyClipAndMapping();
  // Source mode replaces the destination pixels, alpha included, instead of blending. The image is
  // stretched when the sizes differ.
  painter_.setCompositionMode(QPainter::CompositionMode_Source);
  painter_.drawImage(qtRect(destRect), pixels);
  return true;
}

}  // namespace halvane::platform
