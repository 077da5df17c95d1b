#pragma once
// The canvas over a QPainter: window surfaces, bitmaps, printer pages and SVG metafiles.

#include <QImage>
#include <QPainter>

#include "Canvas.h"

namespace halvane::platform {

class HALVANE_PLATFORM_API PainterCanvas : public Canvas {
 public:
  // Paints on the device for the canvas's lifetime. A raster image can also be read back
  // (copyRect from it) and gets exact XOR.
  explicit PainterCanvas(QImage& image);
  explicit PainterCanvas(QPaintDevice& device);
  ~PainterCanvas() override;
  PainterCanvas(const PainterCanvas&) = delete;
  PainterCanvas& operator=(const PainterCanvas&) = delete;

  void polygon(std::span<const Point> points) override;
  void rectangle(const Rect& r) override;
  void fillRect(const Rect& r) override;
  void frameRect(const Rect& r) override;
  void ellipse(const Rect& box) override;
  void setPixel(int x, int y, Color c) override;
  void textOut(int x, int y, std::string_view text) override;
  Size textExtent(std::string_view text) override;
  Size pixelsPerInch() const override;
  Size deviceSize() const override;
  bool copyRect(const Rect& destRect, Canvas& source, const Rect& srcRect) override;

  QPainter& painter() { return painter_; }
  QImage* image() const { return image_; }

 protected:
  int drawLine(Point from, Point to, int dashOffset) override;
  void drawPolyline(std::span<const Point> points) override;
  void stateChanged() override;

 private:
  void applyClipAndMapping();
  void applyPen();
  void applyBrush();
  void applyMode();      // the pen's mode: for lines and the outlined shapes
  void applyCopyMode();  // fills, frames, pixels and text ignore the pen's mode, as in GDI
  QFont qtFont() const;
  bool cosmeticPen() const;
  // One-pixel lines through the points with the pen's dash pattern, from dashOffset on
  // (updated). Raster images are written directly, which keeps long waves fast.
  void drawCosmetic(std::span<const Point> points, int& dashOffset);

  QPaintDevice& device_;
  QImage* image_ = nullptr;
  QPainter painter_;
  bool clipDirty_ = true;
};

}  // namespace halvane::platform
