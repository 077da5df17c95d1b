#pragma once
// A window surface: a widget that shows a front image, painted through the canvas layer, and
// that can be drawn on outside paint events.

#include <QRegion>
#include <QWidget>
#include <memory>

#include "CanvasTargets.h"

namespace halvane::platform {

class HALVANE_PLATFORM_API CanvasWidget : public QWidget {
 public:
  explicit CanvasWidget(QWidget* parent = nullptr);

  // The whole picture is painted again (paintCanvas) at the next paint event.
  void invalidate();
  // A canvas on the front image with a fresh state, for drawing now; what is drawn is shown
  // at the next paint event (requested here) without painting everything again. The canvas
  // stays valid until the next call or paint event.
  Canvas& surfaceCanvas();
  // Paints the picture on any canvas (a recording canvas in tests, a bitmap for pictures).
  void paintOn(Canvas& canvas) { paintCanvas(canvas); }
  const QImage& frontImage() const { return front_.image(); }
  // The canvas text is measured on outside painting: by default one with the front image's
  // metrics; tests may put a recording canvas there (nullptr restores the default).
  Canvas& measuringCanvas() { return measuring_ ? *measuring_ : measureBitmap_.canvas(); }
  void setMeasuringCanvas(Canvas* canvas) { measuring_ = canvas; }

 protected:
  virtual void paintCanvas(Canvas& canvas) = 0;
  // The part of the widget where drawing outside paint events shows: all of it, unless
  // widgets placed over it hide some.
  virtual QRegion uncoveredRegion() const { return rect(); }
  void paintEvent(QPaintEvent* event) override;

 private:
  bool ensureFrontSize();

  Bitmap front_;
  Bitmap measureBitmap_{1, 1};
  Canvas* measuring_ = nullptr;
  bool needsPaint_ = true;
};

// A canvas straight on a widget, for use inside its paint event only.
HALVANE_PLATFORM_API std::unique_ptr<Canvas> makeWidgetCanvas(QWidget& widget);

}  // namespace halvane::platform
