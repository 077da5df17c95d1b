/*
 * Keeps the widget's picture in a front image. Paint events rebuild it through paintCanvas only
 * when needsPaint_ is set or the size changed, then copy it to the screen, so drawing done through
 * surfaceCanvas lasts until the next rebuild.
 */
#include "CanvasWidget.h"

#include <QPainter>

namespace halvane::platform {

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void CanvasWidget::invalidate() {
  needsPaint_ = true;
  update();
}

bool CanvasWidget::ensureFrontSize() {
  if (front_.width() == width() && front_.height() == height()) return false;
  front_.setSize(width(), height());
  return true;
}

Canvas& CanvasWidget::surfaceCanvas() {
  if (ensureFrontSize()) {
    needsPaint_ = true;
    update();
  } else {
    // Asking for a covered part would paint the widgets over it again as well.
    update(uncoveredRegion());
  }
  return front_.freshCanvas();
}

void CanvasWidget::paintEvent(QPaintEvent*) {
  if (ensureFrontSize()) needsPaint_ = true;
  if (needsPaint_) {
    // Cleared before painting, so that an invalidate() made from within paintCanvas still counts
    // for the next event.
    needsPaint_ = false;
    paintCanvas(front_.freshCanvas());
  }
  front_.closeCanvas();
  QPainter painter(this);
  painter.drawImage(0, 0, front_.image());
}

std::unique_ptr<Canvas> makeWidgetCanvas(QWidget& widget) {
  return std::make_unique<PainterCanvas>(static_cast<QPaintDevice&>(widget));
}

}  // namespace halvane::platform
