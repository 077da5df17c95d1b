// Drawing helpers, the transparent panel and the splitter.

#include <gtest/gtest.h>

#include "framework/controls/XPButton.h"
#include "framework/controls/XPOutbar.h"
#include "framework/controls/XPUtils.h"
#include "platform/CanvasTargets.h"
#include "platform/RecordingCanvas.h"

namespace hp = halvane::platform;
using hp::CanvasOp;
using hp::rgb;

namespace {

// Each recorded call carries the canvas state it was made with, so the colours come out in
// painting order and a comparison checks that order too.
std::vector<hp::Color> fillColors(const hp::RecordingCanvas& c) {
  std::vector<hp::Color> out;
  for (const auto& call : c.callsOf(CanvasOp::FillRect)) out.push_back(call.state.brush.color);
  return out;
}

}  // namespace

TEST(GradientFillRect, EachColumnStepsEveryChannelRoundedHalfToEven) {
  hp::RecordingCanvas c;
  rt::GradientFillRect(c, {10, 5, 15, 8}, rgb(0, 0, 0), rgb(10, 20, 255), true);
  // Five columns make four steps, so column i gets end * i / 4. Red 2.5 and 7.5 go to the even 2
  // and 8; blue 63.75, 127.5 and 191.25 go to 64, 128 and 191.
  EXPECT_EQ(fillColors(c),
            (std::vector<hp::Color>{rgb(0, 0, 0), rgb(2, 5, 64), rgb(5, 10, 128), rgb(8, 15, 191), rgb(10, 20, 255)}));
  auto fills = c.callsOf(CanvasOp::FillRect);
  EXPECT_EQ(fills[1].rect, (hp::Rect{11, 5, 12, 8}));
  EXPECT_EQ(fills[4].rect, (hp::Rect{14, 5, 15, 8}));
  EXPECT_EQ(c.brush(), hp::Brush{});  // the canvas state is left as it was
}

TEST(GradientFillRect, VerticalRowsAndTheOnePixelCase) {
  hp::RecordingCanvas c;
  rt::GradientFillRect(c, {0, 0, 4, 3}, rgb(0, 0, 0), rgb(100, 100, 100), false);
  EXPECT_EQ(fillColors(c), (std::vector<hp::Color>{rgb(0, 0, 0), rgb(50, 50, 50), rgb(100, 100, 100)}));
  EXPECT_EQ(c.callsOf(CanvasOp::FillRect)[1].rect, (hp::Rect{0, 1, 4, 2}));
  c.clear();
  // One pixel across leaves no step to divide by (width - 1 is 0), so a single fill in the start
  // colour covers the rectangle.
  rt::GradientFillRect(c, {3, 3, 4, 10}, rt::clBtnFace, rgb(0, 0, 0), true);
  ASSERT_EQ(c.calls().size(), 1u);
  EXPECT_EQ(c.calls()[0].rect, (hp::Rect{3, 3, 4, 10}));
  EXPECT_EQ(c.calls()[0].state.brush.color, rgb(236, 233, 216));  // system colour resolved
  c.clear();
  rt::GradientFillRect(c, {3, 3, 3, 10}, rgb(0, 0, 0), rgb(0, 0, 0), true);
  EXPECT_TRUE(c.calls().empty());
}

TEST(GradientFillRect, PaintsTheSamePixelsOnABitmap) {
  hp::Bitmap b(5, 2);
  rt::GradientFillRect(b.canvas(), {0, 0, 5, 2}, rgb(0, 0, 0), rgb(10, 20, 255), true);
  EXPECT_EQ(b.pixel(1, 1), rgb(2, 5, 64));
  EXPECT_EQ(b.pixel(4, 0), rgb(10, 20, 255));
}

TEST(DrawTextAligned, CentresOnOneLineTransparentlyAndRestoresTheCanvas) {
  hp::RecordingCanvas c;
  hp::Font font;
  // Three bold letters measure 18 on the recording canvas and three plain ones 15, so the
  // positions below also show that the font is set before the text is measured.
  font.bold = true;
  rt::DrawTextAligned(c, {10, 10, 60, 30}, "abc", rt::taCenter, rt::clWindowText, font);
  rt::DrawTextAligned(c, {10, 10, 60, 30}, "abc", rt::taRightJustify, rgb(1, 2, 3), hp::Font{});
  auto texts = c.callsOf(CanvasOp::TextOut);
  ASSERT_EQ(texts.size(), 2u);
  // x is 10 + 32 / 2 = 26; y is 10 + 9 / 2 = 14, as the integer division drops the half.
  EXPECT_EQ(texts[0].points[0], (hp::Point{10 + (50 - 18) / 2, 10 + (20 - 11) / 2}));
  EXPECT_EQ(texts[0].state.backgroundMode, hp::BackgroundMode::Transparent);
  EXPECT_EQ(texts[0].state.font.color, rgb(0, 0, 0));
  EXPECT_TRUE(texts[0].state.font.bold);
  EXPECT_EQ(texts[1].points[0].x, 60 - 15);
  EXPECT_EQ(c.state(), hp::CanvasState{});
}

TEST(ControlAndParentsEnabled, LooksUpTheWholeChain) {
  EXPECT_FALSE(rt::ControlAndParentsEnabled(nullptr));
  // Declared parent first, so that each child is destroyed before its parent; a parent destroyed
  // first would try to delete children that live on the stack.
  QWidget top;
  QWidget middle(&top);
  QWidget leaf(&middle);
  EXPECT_TRUE(rt::ControlAndParentsEnabled(&leaf));
  top.setEnabled(false);
  EXPECT_FALSE(rt::ControlAndParentsEnabled(&leaf));
}

TEST(TXPTransparentPanel, ErasesNothingWithoutAParentAndFramesWhenTransparent) {
  rt::TXPTransparentPanel lone;
  lone.resize(20, 10);
  hp::RecordingCanvas c;
  EXPECT_FALSE(lone.EraseBackground(c));
  EXPECT_TRUE(c.calls().empty());

  QWidget parent;
  auto* panel = new rt::TXPTransparentPanel(&parent);
  panel->resize(20, 10);
  EXPECT_TRUE(panel->EraseBackground(c));
  panel->SetShowBorder(true);
  panel->Paint(c);
  // Erasing with a parent answered true without recording a call on this canvas, so the frame is
  // the only one.
  ASSERT_EQ(c.calls().size(), 1u);
  EXPECT_EQ(c.calls()[0].op, CanvasOp::FrameRect);
  EXPECT_EQ(c.calls()[0].state.brush.color, rt::clWindowFrame);

  c.clear();
  panel->Transparent = false;
  panel->Paint(c);
  // The border is still on, so the frame takes one call and the fill covers the 20 by 10 panel
  // less one pixel on each side.
  ASSERT_EQ(c.calls().size(), 2u);
  EXPECT_EQ(c.calls()[1].op, CanvasOp::FillRect);
  EXPECT_EQ(c.calls()[1].rect, (hp::Rect{1, 1, 19, 9}));  // inside the border
  EXPECT_EQ(c.calls()[1].state.brush.color, rt::clBtnFace);
}

TEST(TXPSplitter, KeepsResizingWithAnUndrawnBar) {
  rt::TXPSplitter splitter(Qt::Horizontal);
  splitter.addWidget(new QWidget);
  splitter.addWidget(new QWidget);
  splitter.resize(200, 50);
  splitter.setSizes({100, 100});
  ASSERT_NE(splitter.handle(1), nullptr);
  QImage picture = splitter.grab().toImage();
  QPoint mid = splitter.handle(1)->geometry().center();
  // (50, 25) lies inside the first, empty pane; equal colours mean that the bar painted nothing of
  // its own.
  EXPECT_EQ(picture.pixel(mid), picture.pixel(QPoint(50, 25)));  // the parent shows through
}
