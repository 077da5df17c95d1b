#pragma once
// The surfaces a PainterCanvas draws on: off-screen bitmaps (back buffers), printer pages and
// SVG metafiles (the clipboard picture).

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSvgGenerator>
#include <memory>
#include <string>

#include "PainterCanvas.h"

class QPrinter;

namespace halvane::platform {

// An RGB32 image at 96 pixels per inch with one canvas open on it at a time.
class HALVANE_PLATFORM_API Bitmap {
 public:
  Bitmap(int width = 0, int height = 0, Color fill = rgb(255, 255, 255));
  void setSize(int width, int height, Color fill = rgb(255, 255, 255));
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  // The open canvas, opened on first use with the state it was left in.
  Canvas& canvas();
  // Closes any open canvas and opens one with a fresh state.
  Canvas& freshCanvas();
  void closeCanvas() { canvas_.reset(); }
  const QImage& image() const { return image_; }
  Color pixel(int x, int y) const;
  bool savePng(const std::string& path) const;

 private:
  QImage image_;
  std::unique_ptr<PainterCanvas> canvas_;
};

// A picture recorded as SVG, sized in pixels at the given resolution.
class HALVANE_PLATFORM_API SvgMetafile {
 public:
  SvgMetafile(int width, int height, int dpi = 96);
  ~SvgMetafile();
  Canvas& canvas();
  // Ends the recording and returns the SVG document.
  QByteArray finish();

 private:
  QBuffer buffer_;
  QSvgGenerator generator_;
  std::unique_ptr<PainterCanvas> canvas_;
};

// The canvas of a print job's pages.
class HALVANE_PLATFORM_API PrinterPage {
 public:
  explicit PrinterPage(QPrinter& printer);
  ~PrinterPage();
  Canvas& canvas() { return *canvas_; }
  bool newPage();

 private:
  QPrinter& printer_;
  std::unique_ptr<PainterCanvas> canvas_;
};

}  // namespace halvane::platform
