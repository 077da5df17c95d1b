#include "XPUtils.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace hp = halvane::platform;

bool ControlAndParentsEnabled(const QWidget* control) {
  if (!control) return false;
  for (const QWidget* w = control; w; w = w->parentWidget())
    if (w->testAttribute(Qt::WA_Disabled)) return false;
  return true;
}

void DrawTextAligned(TCanvas& canvas, const TRect& rect, std::string_view text, TAlignment alignment, TColor color,
                     const TFont& font) {
  canvas.save();
  TFont f = font;
  f.color = hp::resolveColor(color);
  canvas.setFont(f);
  canvas.setBackgroundMode(hp::BackgroundMode::Transparent);
  unsigned flags = hp::TextFlags::SingleLine | hp::TextFlags::VCenter;
  if (alignment == taCenter) flags |= hp::TextFlags::Center;
  if (alignment == taRightJustify) flags |= hp::TextFlags::Right;
  TRect r = rect;
  canvas.drawText(r, text, flags);
  canvas.restore();
}

namespace {

// One channel at step i of n, rounded half to even and kept within 0..255.
int channelAt(int start, int end, int i, int n) {
  double v = start + double(i) * (end - start) / n;
  return std::clamp(static_cast<int>(std::nearbyint(v)), 0, 255);
}

}  // namespace

void GradientFillRect(TCanvas& canvas, const TRect& rect, TColor startColor, TColor endColor, bool horizontal) {
  if (rect.isEmpty()) return;
  TColor from = hp::resolveColor(startColor), to = hp::resolveColor(endColor);
  int n = (horizontal ? rect.width() : rect.height()) - 1;
  canvas.save();
  canvas.setBrushStyle(hp::BrushStyle::Solid);
  canvas.setPenMode(hp::PenMode::Copy);
  if (n == 0) {
    canvas.setBrushColor(from);
    canvas.fillRect(rect);
  }
  // Each step is one pixel column (or row) across the whole rectangle: the same pixels as
  // drawing the first row and copying it down, on every target, printers included.
  for (int i = 0; n > 0 && i <= n; ++i) {
    canvas.setBrushColor(hp::rgb(channelAt(hp::redOf(from), hp::redOf(to), i, n),
                                 channelAt(hp::greenOf(from), hp::greenOf(to), i, n),
                                 channelAt(hp::blueOf(from), hp::blueOf(to), i, n)));
    canvas.fillRect(horizontal ? TRect{rect.left + i, rect.top, rect.left + i + 1, rect.bottom}
                               : TRect{rect.left, rect.top + i, rect.right, rect.top + i + 1});
  }
  canvas.restore();
}

}  // namespace rt
