// The up-down: geometry, painting states, and auto-repeat on a driven timer.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include "framework/controls/XPExtCtrls.h"
#include "platform/RecordingCanvas.h"
#include "platform/Timer.h"

namespace hp = halvane::platform;
using hp::CanvasOp;
using hp::rgb;

namespace {

// The mouse methods are called directly and time moves only when a test advances it, so the repeat
// intervals can be checked to the millisecond without waiting.
class UpDownTest : public testing::Test {
 protected:
  void SetUp() override {
    // Must come before any press, as the repeat has to run on the driven clock. TearDown switches
    // it off again for the tests that follow.
    hp::driveTimersForTesting(true);
    upDown.OnUpClick = [this](rt::TXPUpDown*) { ++ups; };
    upDown.OnDownClick = [this](rt::TXPUpDown*) { ++downs; };
  }
  void TearDown() override { hp::driveTimersForTesting(false); }

  rt::TXPUpDown upDown;  // 32 x 16: up button 0..15, down button 16..31
  int ups = 0;
  int downs = 0;
};

}  // namespace

// Holding steps from the timer, and letting go steps once more. A short click is therefore one
// step, made by the release and not by the press.
TEST_F(UpDownTest, HoldingRepeatsAfter500ThenEvery100AndStepsOnceMoreOnRelease) {
  upDown.MouseDown(3, 8);
  hp::advanceTimersForTesting(499);
  EXPECT_EQ(ups, 0);
  hp::advanceTimersForTesting(1);
  EXPECT_EQ(ups, 1);
  hp::advanceTimersForTesting(99);
  EXPECT_EQ(ups, 1);
  hp::advanceTimersForTesting(301);
  // The clock is now at 900: the steps came at 500, 600, 700, 800 and 900.
  EXPECT_EQ(ups, 5);
  upDown.MouseUp(3, 8);
  EXPECT_EQ(ups, 6);
  // The release has stopped the timer, so no late step arrives.
  hp::advanceTimersForTesting(1000);
  EXPECT_EQ(ups, 6);
  EXPECT_EQ(downs, 0);
}

TEST_F(UpDownTest, RepeatPausesOffThePressedButtonAndTheReleaseStepsTheButtonUnderIt) {
  upDown.MouseDown(3, 8);
  hp::advanceTimersForTesting(500);
  // Leaving the pressed button halts the repeat and shows the button as released, but the press
  // itself is not forgotten: moving back resumes it.
  upDown.MouseMove(20, 8);  // onto the down button
  EXPECT_FALSE(upDown.IsRepeating());
  EXPECT_FALSE(upDown.UpPressed());
  hp::advanceTimersForTesting(1000);
  EXPECT_EQ(ups, 1);
  upDown.MouseMove(4, 8);
  EXPECT_TRUE(upDown.UpPressed());
  // After the return the short interval applies, not the first wait of 500.
  hp::advanceTimersForTesting(100);
  EXPECT_EQ(ups, 2);
  upDown.MouseUp(20, 8);
  EXPECT_EQ(ups, 2);
  // The release counts for the button under the pointer, although the press began on the other
  // one.
  EXPECT_EQ(downs, 1);
  upDown.MouseDown(3, 8);
  upDown.MouseUp(40, 8);  // released outside: no click
  EXPECT_EQ(ups, 2);
}

// Qt sends a double-click event in place of the second press. It has to act as a press, or the
// second release would have nothing to complete.
TEST_F(UpDownTest, ADoubleClickStepsTwice) {
  upDown.resize(32, 16);
  QPointF at(3, 8);
  auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
    QMouseEvent e(type, at, upDown.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&upDown, &e);
  };
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  send(QEvent::MouseButtonDblClick, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  EXPECT_EQ(ups, 2);
}

// A disabled button blocks the held mouse, the release and a direct call alike, while the other
// button keeps working.
TEST_F(UpDownTest, ADisabledButtonNeitherStepsNorFires) {
  upDown.SetUpEnabled(false);
  upDown.MouseDown(3, 8);
  hp::advanceTimersForTesting(1000);
  upDown.MouseUp(3, 8);
  upDown.UpAction();
  EXPECT_EQ(ups, 0);
  upDown.DownAction();
  EXPECT_EQ(downs, 1);
}

TEST_F(UpDownTest, GeometryOfBothKinds) {
  EXPECT_EQ(upDown.UpButtonRect(), (hp::Rect{0, 0, 16, 16}));
  EXPECT_TRUE(upDown.GapRect().isEmpty());
  EXPECT_EQ(upDown.DownButtonRect(), (hp::Rect{16, 0, 32, 16}));
  upDown.resize(33, 16);
  // Each button gets half the width rounded down, 16, and the odd pixel is left between them.
  EXPECT_EQ(upDown.GapRect(), (hp::Rect{16, 0, 17, 16}));
  upDown.SetKind(rt::udkVertical);
  EXPECT_EQ(upDown.width(), 16);
  // Changing the kind sets 16 x 32; merely swapping the sides of 33 x 16 would have given a height
  // of 33.
  EXPECT_EQ(upDown.height(), 32);
  EXPECT_EQ(upDown.DownButtonRect(), (hp::Rect{0, 16, 16, 32}));
}

TEST_F(UpDownTest, ArrowsPointOutwardWithTheirEndPixelsLeftOut) {
  hp::RecordingCanvas c;
  upDown.paintOn(c);
  auto lines = c.callsOf(CanvasOp::Line);
  ASSERT_EQ(lines.size(), 8u);
  // Four lines for each arrow, getting shorter towards the tip. The end point is not drawn, so
  // 4..11 is 7 pixels, followed by 5, 3 and 1. The up arrow narrows to the left from 9 to 6, the
  // down arrow to the right from 22 to 25.
  const std::vector<std::vector<hp::Point>> expected{{{9, 4}, {9, 11}},  {{8, 5}, {8, 10}},   {{7, 6}, {7, 9}},
                                                     {{6, 7}, {6, 8}},   {{22, 4}, {22, 11}}, {{23, 5}, {23, 10}},
                                                     {{24, 6}, {24, 9}}, {{25, 7}, {25, 8}}};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].points, expected[i]) << i;
    EXPECT_EQ(lines[i].state.pen.color, rt::clWindowText);
  }
}

TEST_F(UpDownTest, PaintsHotPressedAndDisabledStates) {
  upDown.MouseMove(3, 8);
  hp::RecordingCanvas c;
  upDown.paintOn(c);
  // The first call fills the up button, so its brush tells the state. Only the button under the
  // pointer gets a frame.
  EXPECT_EQ(c.calls()[0].state.brush.color, rgb(182, 189, 210));
  auto frames = c.callsOf(CanvasOp::FrameRect);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].state.brush.color, rgb(10, 36, 106));

  // The recording is emptied between the states, since the checks read the first calls.
  c.clear();
  upDown.MouseDown(3, 8);
  upDown.paintOn(c);
  EXPECT_EQ(c.calls()[0].state.brush.color, rgb(133, 146, 181));
  EXPECT_EQ(c.callsOf(CanvasOp::Line)[0].state.pen.color, rt::clWindow);
  upDown.MouseUp(3, 8);

  QWidget parent;
  // Declared after its parent and so destroyed first, which takes it out of the parent's children
  // before the parent would delete them.
  rt::TXPUpDown inside(&parent);
  parent.setEnabled(false);
  c.clear();
  inside.paintOn(c);
  for (const auto& fill : c.callsOf(CanvasOp::FillRect)) EXPECT_EQ(fill.state.brush.color, rgb(236, 233, 216));
  // The loop above would also pass without a single fill, so the number is checked as well.
  EXPECT_EQ(c.callsOf(CanvasOp::FillRect).size(), 3u);
  EXPECT_EQ(c.callsOf(CanvasOp::Line)[0].state.pen.color, rgb(172, 168, 153));
}
