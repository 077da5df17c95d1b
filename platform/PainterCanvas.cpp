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

QRect qtRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

QPolygon qtPolygon(std::span<const Point> points) {
  QPolygon poly(static_cast<int>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) poly[int(i)] = QPoint(points[i].x, points[i].y);
  return poly;
}

QString qtText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QTransform qtTransform(const Mapping& m) {
  double sx = double(m.viewportExtent.cx) / m.windowExtent.cx;
  double sy = double(m.viewportExtent.cy) / m.windowExtent.cy;
  return QTransform(sx, 0, 0, sy, m.viewportOrigin.x - m.windowOrigin.x * sx,
                    m.viewportOrigin.y - m.windowOrigin.y * sy);
}

}  // namespace

PainterCanvas::PainterCanvas(QImage& image) : device_(image), image_(&image), painter_(&image) {}

PainterCanvas::PainterCanvas(QPaintDevice& device) : device_(device), painter_(&device) {}

PainterCanvas::~PainterCanvas() {
  if (painter_.isActive()) painter_.end();
}

void PainterCanvas::stateChanged() { clipDirty_ = true; }

void PainterCanvas::applyClipAndMapping() {
  if (!clipDirty_) return;
  clipDirty_ = false;
  // Clip regions are device pixels: set them untransformed, then the mapping.
  painter_.setTransform(QTransform());
  if (state().clipped) {
    QRegion region;
    for (const Rect& r : state().clip.rects) region += qtRect(r);
    painter_.setClipRegion(region);
  } else {
    painter_.setClipping(false);
  }
  painter_.setTransform(qtTransform(state().mapping));
}

void PainterCanvas::applyMode() {
  applyClipAndMapping();
  painter_.setCompositionMode(pen().mode == PenMode::Xor
                                  ? QPainter::RasterOp_SourceXorDestination
                                  : QPainter::CompositionMode_SourceOver);
}

void PainterCanvas::applyPen() {
  const Pen& p = pen();
  if (p.style == PenStyle::Clear) {
    painter_.setPen(Qt::NoPen);
    return;
  }
  QPen qp(qtColor(p.color));
  qp.setWidth(std::max(1, p.width));
  qp.setCapStyle(p.width > 1 ? Qt::RoundCap : Qt::SquareCap);
  qp.setJoinStyle(p.width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
  switch (p.style) {
    case PenStyle::Dash: qp.setStyle(Qt::DashLine); break;
    case PenStyle::Dot: qp.setStyle(Qt::DotLine); break;
    case PenStyle::DashDot: qp.setStyle(Qt::DashDotLine); break;
    case PenStyle::DashDotDot: qp.setStyle(Qt::DashDotDotLine); break;
    default: break;
  }
  painter_.setPen(qp);
}

void PainterCanvas::applyBrush() {
  if (brush().style == BrushStyle::Clear)
    painter_.setBrush(Qt::NoBrush);
  else
    painter_.setBrush(qtColor(brush().color));
}

bool PainterCanvas::cosmeticPen() const {
  if (pen().width <= 1) return true;
  Mapping m = state().mapping;
  return std::abs(double(pen().width) * m.viewportExtent.cx / m.windowExtent.cx) <= 1.0;
}

int PainterCanvas::collectCosmetic(Point from, Point to, int offset, std::vector<Point>& pixels) const {
  std::vector<Point> line;
  linePixels(state().mapping.toDevice(from), state().mapping.toDevice(to), line);
  std::span<const int> pattern = dashPattern(pen().style);
  int period = 0;
  for (int v : pattern) period += v;
  for (const Point& p : line) {
    bool on = true;
    if (period > 0) {
      int pos = offset % period;
      for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pos < pattern[i]) {
          on = i % 2 == 0;
          break;
        }
        pos -= pattern[i];
      }
    }
    if (on) pixels.push_back(p);
    ++offset;
  }
  return offset;
}

void PainterCanvas::drawPixels(const std::vector<Point>& pixels) {
  if (pixels.empty()) return;
  applyMode();
  QTransform mapping = painter_.transform();
  painter_.setTransform(QTransform());
  QPen qp(qtColor(pen().color));
  qp.setWidth(1);
  qp.setCapStyle(Qt::SquareCap);
  painter_.setPen(qp);
  QPolygon poly(static_cast<int>(pixels.size()));
  for (std::size_t i = 0; i < pixels.size(); ++i) poly[int(i)] = QPoint(pixels[i].x, pixels[i].y);
  painter_.drawPoints(poly);
  painter_.setTransform(mapping);
}

int PainterCanvas::drawLine(Point from, Point to, int dashOffset) {
  if (pen().style == PenStyle::Clear) return dashOffset;
  if (cosmeticPen()) {
    std::vector<Point> pixels;
    int end = collectCosmetic(from, to, dashOffset, pixels);
    drawPixels(pixels);
    return end;
  }
  applyMode();
  applyPen();
  painter_.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
  return dashOffset;
}

void PainterCanvas::drawPolyline(std::span<const Point> points) {
  if (pen().style == PenStyle::Clear) return;
  if (cosmeticPen()) {
    std::vector<Point> pixels;
    int offset = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
      offset = collectCosmetic(points[i - 1], points[i], offset, pixels);
    drawPixels(pixels);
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
  painter_.drawRect(QRect(r.left, r.top, r.width() - 1, r.height() - 1));
}

void PainterCanvas::fillRect(const Rect& r) {
  if (r.isEmpty() || brush().style == BrushStyle::Clear) return;
  applyMode();
  painter_.fillRect(qtRect(r), qtColor(brush().color));
}

void PainterCanvas::frameRect(const Rect& r) {
  if (r.isEmpty()) return;
  applyMode();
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

void PainterCanvas::setPixel(int x, int y, Color c) {
  applyClipAndMapping();
  Point d = state().mapping.toDevice({x, y});
  QTransform mapping = painter_.transform();
  painter_.setTransform(QTransform());
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_.fillRect(QRect(d.x, d.y, 1, 1), qtColor(c));
  painter_.setTransform(mapping);
}

QFont PainterCanvas::qtFont() const {
  const Font& f = font();
  QFont qf(QString::fromStdString(f.face));
  int height = f.height > 0 ? f.height
                            : static_cast<int>(std::lround(f.size * pixelsPerInch().cy / 72.0));
  qf.setPixelSize(std::max(1, height));
  qf.setBold(f.bold);
  qf.setItalic(f.italic);
  qf.setUnderline(f.underline);
  return qf;
}

void PainterCanvas::textOut(int x, int y, std::string_view text) {
  applyMode();
  QFont qf = qtFont();
  painter_.setFont(qf);
  QFontMetrics metrics(qf, &device_);
  QString s = qtText(text);
  painter_.save();
  painter_.translate(x, y);
  if (font().orientation != 0) painter_.rotate(-font().orientation / 10.0);
  if (backgroundMode() == BackgroundMode::Opaque && brush().style == BrushStyle::Solid)
    painter_.fillRect(QRect(0, 0, metrics.horizontalAdvance(s), metrics.height()),
                      qtColor(brush().color));
  painter_.setPen(qtColor(font().color));
  painter_.drawText(QPoint(0, metrics.ascent()), s);
  painter_.restore();
}

Size PainterCanvas::textExtent(std::string_view text) {
  QFontMetrics metrics(qtFont(), &device_);
  return {metrics.horizontalAdvance(qtText(text)), metrics.height()};
}

Size PainterCanvas::pixelsPerInch() const { return {device_.logicalDpiX(), device_.logicalDpiY()}; }

Size PainterCanvas::deviceSize() const { return {device_.width(), device_.height()}; }

bool PainterCanvas::copyRect(const Rect& destRect, Canvas& source, const Rect& srcRect) {
  auto* from = dynamic_cast<PainterCanvas*>(&source);
  if (!from || !from->image_ || destRect.isEmpty() || srcRect.isEmpty()) return false;
  Point a = from->state().mapping.toDevice({srcRect.left, srcRect.top});
  Point b = from->state().mapping.toDevice({srcRect.right, srcRect.bottom});
  // A copy first, so that overlapping copies within one image read the old pixels.
  QImage pixels = from->image_->copy(QRect(a.x, a.y, b.x - a.x, b.y - a.y));
  applyClipAndMapping();
  painter_.setCompositionMode(QPainter::CompositionMode_Source);
  painter_.drawImage(qtRect(destRect), pixels);
  return true;
}

}  // namespace halvane::platform
