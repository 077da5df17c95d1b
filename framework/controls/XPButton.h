#pragma once
// The transparent panel: a panel that can show its parent's background through itself, with
// an optional one-pixel border.

#include <QWidget>

#include "XPUtils.h"

namespace rt {

class TXPTransparentPanel : public QWidget {
 public:
  explicit TXPTransparentPanel(QWidget* parent = nullptr);

  bool Transparent = true;  // a plain field: no repaint
  bool ShowBorder() const { return FShowBorder; }
  void SetShowBorder(bool value);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);

  // Erases the background: the panel's colour when not transparent; when transparent the
  // parent's background shows through (Qt composes it beneath), and without a parent nothing
  // is erased. True when the background counts as erased.
  bool EraseBackground(TCanvas& canvas);
  void Paint(TCanvas& canvas);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool FShowBorder = false;
  TColor FBorderColor = clWindowFrame;
  TColor FColor = clBtnFace;
};

}  // namespace rt
