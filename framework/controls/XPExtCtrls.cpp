/*
 * Runs and paints a pair of flat arrow buttons that step a value. The mouse events set the held
 * flag, the direction in PressedUp and the timer, and UpdateButtonStates derives the hot and
 * pressed looks from them. Timer ticks and a release inside the control both end in UpAction or
 * DownAction, which step a parent spin edit before the click callback runs. A press by itself
 * steps nothing.
 */
#include "XPExtCtrls.h"

#include "XPEdits2.h"

#include <QEvent>
#include <QMouseEvent>

namespace rt {

namespace hp = halvane::platform;

namespace {
constexpr int kFirstRepeatMs = 500;
constexpr int kRepeatMs = 100;
const TColor kDisabledChainFill = hp::rgb(236, 233, 216);
const TColor kPressedFill = hp::rgb(133, 146, 181);
const TColor kHotFill = hp::rgb(182, 189, 210);
const TColor kFrameColor = hp::rgb(10, 36, 106);
const TColor kDisabledArrow = hp::rgb(172, 168, 153);
}  // namespace

TXPUpDown::TXPUpDown(QWidget* parent) : CanvasWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  resize(32, 16);
  FTimer.setOnTimeout([this] { RepeatTick(); });
}

void TXPUpDown::SetKind(TXPUpDownKind value) {
  FKind = value;
  if (FKind == udkHorizontal)
    resize(32, 16);
  else
    resize(16, 32);
  invalidate();
}

void TXPUpDown::SetUpEnabled(bool value) {
  if (FUp.Enabled == value) return;
  FUp.Enabled = value;
  // A button whose enabled state changes drops its pressed look. A running timer goes on, but its
  // ticks do nothing while the button is disabled.
  FUp.Pressed = false;
  invalidate();
}

void TXPUpDown::SetDownEnabled(bool value) {
  if (FDown.Enabled == value) return;
  FDown.Enabled = value;
  FDown.Pressed = false;
  invalidate();
}

TRect TXPUpDown::UpButtonRect() const {
  int w = width(), h = height();
  return FKind == udkHorizontal ? TRect{0, 0, w / 2, h} : TRect{0, 0, w, h / 2};
}

// Both halves round down and the gap takes the odd pixel: at width 33 the up button covers 0 to
// 16, the gap 16 to 17 and the down button 17 to 33. At width 32 the gap is empty.
TRect TXPUpDown::GapRect() const {
  int w = width(), h = height();
  return FKind == udkHorizontal ? TRect{w / 2, 0, w - w / 2, h} : TRect{0, h / 2, w, h - h / 2};
}

TRect TXPUpDown::DownButtonRect() const {
  int w = width(), h = height();
  return FKind == udkHorizontal ? TRect{w - w / 2, 0, w, h} : TRect{0, h - h / 2, w, h};
}

void TXPUpDown::UpClick() {
  if (OnUpClick) OnUpClick(this);
}

void TXPUpDown::DownClick() {
  if (OnDownClick) OnDownClick(this);
}

namespace {
// Steps the spin edit the arrows belong to, if any; false when that edit is read-only, and
// then the step does nothing at all.
bool StepSpinEdit(QWidget* parent, int direction) {
  auto* spin = dynamic_cast<TXPSpinEdit*>(parent);
  // Under any other parent the arrows are plain buttons: true lets the click callback run.
  if (!spin) return true;
  if (spin->ReadOnly()) return false;
  // The step is long long so that the sum with the value is formed in the wide type before Clamp
  // limits it.
  long long step = direction * static_cast<long long>(spin->Increment());
  spin->SetValue(spin->Clamp(spin->Value() + step));
  return true;
}
}  // namespace

void TXPUpDown::UpAction() {
  if (!FUp.Enabled || !StepSpinEdit(parentWidget(), 1)) return;
  UpClick();
}

void TXPUpDown::DownAction() {
  if (!FDown.Enabled || !StepSpinEdit(parentWidget(), -1)) return;
  DownClick();
}

// Pressed follows from hot and held, so dragging from one button to the other moves the pressed
// look along. This runs on each mouse move, hence the comparison: a repaint is requested only when
// one of the four flags changed.
void TXPUpDown::UpdateButtonStates(int x, int y) {
  bool before[4] = {FUp.Hot, FUp.Pressed, FDown.Hot, FDown.Pressed};
  FUp.Hot = FMouseInside && UpButtonRect().contains({x, y});
  FDown.Hot = FMouseInside && DownButtonRect().contains({x, y});
  FUp.Pressed = FUp.Hot && FMouseHeld;
  FDown.Pressed = FDown.Hot && FMouseHeld;
  bool after[4] = {FUp.Hot, FUp.Pressed, FDown.Hot, FDown.Pressed};
  if (!std::equal(before, before + 4, after)) invalidate();
}

void TXPUpDown::MouseDown(int x, int y) {
  FMouseInside = TRect{0, 0, width(), height()}.contains({x, y});
  FMouseHeld = true;
  UpdateButtonStates(x, y);
  FTimer.setInterval(kFirstRepeatMs);
  FTimer.start();
  // A press on the gap pixel counts as down, since the up rectangle alone is tested. The first
  // step comes after 500 ms or on release, whichever is earlier.
  PressedUp = UpButtonRect().contains({x, y});
}

void TXPUpDown::MouseMove(int x, int y) {
  FMouseInside = TRect{0, 0, width(), height()}.contains({x, y});
  if (FMouseHeld) {
    // Leaving the pressed button pauses the repeat and coming back resumes it with the interval
    // set last: 500 ms before the first tick, 100 ms after it.
    bool onPressedButton = (PressedUp ? UpButtonRect() : DownButtonRect()).contains({x, y});
    if (onPressedButton && !FTimer.isActive())
      FTimer.start();
    else if (!onPressedButton)
      FTimer.stop();
  }
  UpdateButtonStates(x, y);
}

void TXPUpDown::MouseUp(int x, int y) {
  // The timer and the held flag are cleared before the step, so a callback run from it finds the
  // press over. The release steps even after a repeat: one tick and then the release make two
  // steps.
  bool wasHeld = FMouseHeld;
  FTimer.stop();
  FMouseHeld = false;
  PressedUp = UpButtonRect().contains({x, y});
  UpdateButtonStates(x, y);
  // The click of the release: inside the control, for the button under the release point.
  if (wasHeld && TRect{0, 0, width(), height()}.contains({x, y})) {
    if (PressedUp)
      UpAction();
    else
      DownAction();
  }
}

void TXPUpDown::MouseLeave() {
  FMouseInside = false;
  FUp.Hot = FUp.Pressed = FDown.Hot = FDown.Pressed = false;
  invalidate();
}

void TXPUpDown::RepeatTick() {
  FTimer.setInterval(kRepeatMs);
  if (PressedUp)
    UpAction();
  else
    DownAction();
}

// Four parallel lines, each a pixel shorter at both ends than the one before, form a triangle. In
// a 16 by 16 up rectangle y0 is 4 and x0 is 9, so the lines sit at x 9, 8, 7 and 6 and the tip
// points left. The offsets count on the up rectangle starting at 0.
void TXPUpDown::DrawArrow(TCanvas& canvas, const TRect& r, TColor color, bool up) {
  canvas.setPen({color, 1, hp::PenStyle::Solid, hp::PenMode::Copy});
  if (FKind == udkHorizontal) {
    int y0 = (r.bottom - r.top - 7) / 2;
    int x0 = up ? (r.right - r.left + 4) / 2 - 1 : r.right - (r.right - r.left + 4) / 2;
    for (int i = 0; i < 4; ++i) {
      int x = up ? x0 - i : x0 + i;
      canvas.moveTo(x, y0 + i);
      canvas.lineTo(x, y0 + 7 - i);
    }
  } else {
    int x0 = (r.right - r.left - 7) / 2;
    int y0 = up ? (r.bottom - r.top + 4) / 2 - 1 : r.bottom - (r.bottom - r.top + 4) / 2;
    for (int i = 0; i < 4; ++i) {
      int y = up ? y0 - i : y0 + i;
      canvas.moveTo(x0 + i, y);
      canvas.lineTo(x0 + 7 - i, y);
    }
  }
}

void TXPUpDown::DrawButton(TCanvas& canvas, const TRect& rect, bool pressed, bool up, bool hot) {
  bool chainEnabled = ControlAndParentsEnabled(this);
  bool enabled = chainEnabled && (up ? FUp.Enabled : FDown.Enabled);
  TColor fill = clBtnFace;
  // The order decides: a disabled parent chain outranks the button's own flag, and pressed
  // outranks hot.
  if (!chainEnabled)
    fill = kDisabledChainFill;
  else if (!enabled)
    fill = clBtnFace;
  else if (pressed)
    fill = kPressedFill;
  else if (hot)
    fill = kHotFill;
  canvas.setBrush({fill, hp::BrushStyle::Solid});
  canvas.fillRect(rect);
  if (enabled && (hot || pressed)) {
    canvas.setBrush({kFrameColor, hp::BrushStyle::Solid});
    canvas.frameRect(rect);
  }
  TColor arrow = !enabled ? kDisabledArrow : (pressed ? clWindow : clWindowText);
  DrawArrow(canvas, rect, arrow, up);
}

void TXPUpDown::paintCanvas(TCanvas& canvas) {
  DrawButton(canvas, UpButtonRect(), FUp.Pressed, true, FUp.Hot);
  canvas.setBrush({ControlAndParentsEnabled(this) ? clBtnFace : kDisabledChainFill, hp::BrushStyle::Solid});
  canvas.fillRect(GapRect());
  DrawButton(canvas, DownButtonRect(), FDown.Pressed, false, FDown.Hot);
}

void TXPUpDown::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) MouseDown(event->position().toPoint().x(), event->position().toPoint().y());
}

void TXPUpDown::mouseMoveEvent(QMouseEvent* event) {
  MouseMove(event->position().toPoint().x(), event->position().toPoint().y());
}

void TXPUpDown::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) MouseUp(event->position().toPoint().x(), event->position().toPoint().y());
}

void TXPUpDown::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt sends no press for the second click of a double click: it counts as a new press,
  // after the release Qt already delivered, so a double click steps twice like two clicks.
  if (event->button() == Qt::LeftButton) MouseDown(event->position().toPoint().x(), event->position().toPoint().y());
}

void TXPUpDown::leaveEvent(QEvent*) { MouseLeave(); }

void TXPUpDown::changeEvent(QEvent* event) {
  // The fill depends on the whole parent chain, and Qt sends this event to the children too when a
  // parent is enabled or disabled.
  if (event->type() == QEvent::EnabledChange) invalidate();
  CanvasWidget::changeEvent(event);
}

}  // namespace rt
