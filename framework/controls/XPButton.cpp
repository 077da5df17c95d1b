/*
 * Paints a panel in two steps, background first and then border and face, straight onto the widget
 * so that a transparent panel leaves the parent's picture visible. The setters request a repaint;
 * code that changes Transparent directly has to call update() itself.
 */
#include "XPButton.h"

#include "platform/CanvasWidget.h"

namespace rt {

namespace hp = halvane::platform;

TXPTransparentPanel::TXPTransparentPanel(QWidget* parent) : QWidget(parent) {}

void TXPTransparentPanel::SetShowBorder(bool value) {
  FShowBorder = value;
  update();
}

void TXPTransparentPanel::SetBorderColor(TColor value) {
  FBorderColor = value;
  update();
}

void TXPTransparentPanel::SetColor(TColor value) {
  FColor = value;
  update();
}

bool TXPTransparentPanel::EraseBackground(TCanvas& canvas) {
  if (!Transparent) {
    canvas.setBrush({FColor, hp::BrushStyle::Solid});
    canvas.fillRect({0, 0, width(), height()});
    return true;
  }
  return parentWidget() != nullptr;
}

void TXPTransparentPanel::Paint(TCanvas& canvas) {
  TRect area{0, 0, width(), height()};
  if (FShowBorder) {
    canvas.setBrush({FBorderColor, hp::BrushStyle::Solid});
    canvas.frameRect(area);
    // The face is filled one pixel further in, or it would cover the border just drawn.
    area = area.inflated(-1, -1);
  }
  if (!Transparent) {
    canvas.setBrush({FColor, hp::BrushStyle::Solid});
    canvas.fillRect(area);
  }
}

void TXPTransparentPanel::paintEvent(QPaintEvent*) {
  auto canvas = hp::makeWidgetCanvas(*this);
  EraseBackground(*canvas);
  Paint(*canvas);
}

}  // namespace rt
