/*
 * Ties the lifetime of a painter canvas to the image, SVG generator or printer it draws on. Bitmap
 * and SvgMetafile open theirs on first request and hand out the same one until it is closed, while
 * PrinterPage opens its own at construction. setSize and finish close the canvas before they
 * replace or read its target.
 */
#include "CanvasTargets.h"

#include <QPrinter>
#include <cmath>

namespace halvane::platform {

namespace {
constexpr int kDotsPerMeterAt96Dpi = 3780;  // 96 / 0.0254, rounded
}

Bitmap::Bitmap(int width, int height, Color fill) { setSize(width, height, fill); }

void Bitmap::setSize(int width, int height, Color fill) {
  // The canvas was opened on the old image, so it must go before that is replaced; references
  // obtained from canvas() end here.
  canvas_.reset();
  image_ = QImage(std::max(0, width), std::max(0, height), QImage::Format_RGB32);
  image_.setDotsPerMeterX(kDotsPerMeterAt96Dpi);
  image_.setDotsPerMeterY(kDotsPerMeterAt96Dpi);
  Color c = resolveColor(fill);
  image_.fill(QColor(redOf(c), greenOf(c), blueOf(c)));
}

Canvas& Bitmap::canvas() {
  if (!canvas_) canvas_ = std::make_unique<PainterCanvas>(image_);
  return *canvas_;
}

Canvas& Bitmap::freshCanvas() {
  canvas_.reset();
  return canvas();
}

Color Bitmap::pixel(int x, int y) const {
  QRgb p = image_.pixel(x, y);
  return rgb(qRed(p), qGreen(p), qBlue(p));
}

bool Bitmap::savePng(const std::string& path) const { return image_.save(QString::fromStdString(path), "PNG"); }

SvgMetafile::SvgMetafile(int width, int height, int dpi) {
  generator_.setOutputDevice(&buffer_);
  generator_.setSize(QSize(width, height));
  generator_.setViewBox(QRect(0, 0, width, height));
  generator_.setResolution(dpi);
}

SvgMetafile::~SvgMetafile() = default;

Canvas& SvgMetafile::canvas() {
  if (!canvas_) canvas_ = std::make_unique<PainterCanvas>(generator_);
  return *canvas_;
}

QByteArray SvgMetafile::finish() {
  canvas();  // an empty picture is still a document
  // Ending the painter lets the generator write the end of the document, so the buffer is complete
  // only after this.
  canvas_.reset();
  return buffer_.data();
}

PrinterPage::PrinterPage(QPrinter& printer) : printer_(printer), canvas_(std::make_unique<PainterCanvas>(printer)) {}

PrinterPage::~PrinterPage() = default;

bool PrinterPage::newPage() { return printer_.newPage(); }

}  // namespace halvane::platform
