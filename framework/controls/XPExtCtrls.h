#pragma once
// The XP up-down: a self-drawn pair of flat arrow buttons with auto-repeat while held.

#include <functional>

#include "XPUtils.h"
#include "platform/CanvasWidget.h"
#include "platform/Timer.h"

namespace rt {

enum TXPUpDownKind { udkHorizontal, udkVertical };

class TXPUpDown : public halvane::platform::CanvasWidget {
 public:
  explicit TXPUpDown(QWidget* parent = nullptr);

  TXPUpDownKind Kind() const { return FKind; }
  void SetKind(TXPUpDownKind value);
  void SetUpEnabled(bool value);
  void SetDownEnabled(bool value);
  bool UpEnabled() const { return FUp.Enabled; }
  bool DownEnabled() const { return FDown.Enabled; }

  std::function<void(TXPUpDown*)> OnUpClick;
  std::function<void(TXPUpDown*)> OnDownClick;

  // One step up or down, as a click, a repeat, a key or the wheel makes it; the arrows of a
  // spin edit step its value first (not at all when it is read-only).
  void UpAction();
  void DownAction();

  // The mouse as the widget's events report it, in client pixels (also for tests).
  void MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void MouseUp(int x, int y);
  void MouseLeave();

  virtual TRect UpButtonRect() const;
  virtual TRect GapRect() const;
  virtual TRect DownButtonRect() const;

  bool IsRepeating() const { return FTimer.isActive(); }
  int RepeatInterval() const { return FTimer.interval(); }
  bool UpHot() const { return FUp.Hot; }
  bool UpPressed() const { return FUp.Pressed; }

 protected:
  virtual void UpClick();
  virtual void DownClick();
  virtual void DrawArrow(TCanvas& canvas, const TRect& rect, TColor color, bool up);
  virtual void DrawButton(TCanvas& canvas, const TRect& rect, bool pressed, bool up, bool hot);

  void paintCanvas(TCanvas& canvas) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct TButtonState {
    bool Enabled = true;
    bool Hot = false;
    bool Pressed = false;
  };
  void UpdateButtonStates(int x, int y);
  void RepeatTick();

  TXPUpDownKind FKind = udkHorizontal;
  TButtonState FUp, FDown;
  bool FMouseInside = false;
  bool FMouseHeld = false;
  bool PressedUp = false;
  halvane::platform::Timer FTimer;
};

}  // namespace rt
