// The tab set: layout, recorded drawing, scrolling, switching and its events. Text is measured
// with the recording canvas's fixed metrics: 8 points bold gives 6 pixels a character and
// 11 high, so a tab is 13 high with a slant of 6, 6 x characters + 20 wide, overlapping by 5.

#include <gtest/gtest.h>

#include "framework/controls/XPTabs2.h"
#include "platform/RecordingCanvas.h"

namespace hp = halvane::platform;
using hp::CanvasOp;
using hp::rgb;

namespace {

class TabSetTest : public testing::Test {
 protected:
  // The canvas is set before any tab is added, so all widths come from the fixed metrics. The
  // parent owns the tab set and deletes it.
  TabSetTest() {
    tabs = new rt::TXPTabSet(&parent);
    tabs->setMeasuringCanvas(&metrics);
    tabs->OnChange = [this](rt::TXPTabSet*) { ++changes; };
  }
  void SetTabs(std::vector<std::string> captions) { tabs->SetTabs(captions); }
  // Each caption has 5 characters and gives a width of 50, and the tabs start 45 apart. The last
  // would end at 1 + 5 * 45 + 50 = 276, far beyond the default width of 185, so the arrows are
  // needed.
  void SixTabs() { SetTabs({"Tab 1", "Tab 2", "Tab 3", "Tab 4", "Tab 5", "Tab 6"}); }
  hp::RecordingCanvas Paint() {
    hp::RecordingCanvas c({tabs->width(), tabs->height()});
    tabs->paintOn(c);
    return c;
  }

  // Declared before parent, so it is still there while parent deletes the tab set that measures
  // with it.
  hp::RecordingCanvas metrics;
  QWidget parent;
  rt::TXPTabSet* tabs;
  int changes = 0;
};

// The captions in drawing order, which is not the order of the tabs.
std::vector<std::string> TextsOf(const hp::RecordingCanvas& c) {
  std::vector<std::string> out;
  for (const auto& call : c.callsOf(CanvasOp::TextOut)) out.push_back(call.text);
  return out;
}

}  // namespace

TEST_F(TabSetTest, CreatedWithTheDocumentedDefaults) {
  EXPECT_EQ(tabs->width(), 185);
  EXPECT_EQ(tabs->height(), 21);
  EXPECT_EQ(tabs->Options(), 22u);
  EXPECT_EQ(tabs->TabPosition(), rt::tpBottom);
  // No tab is active at first, and adding tabs does not activate one either.
  EXPECT_EQ(tabs->TabIndex(), -1);
  EXPECT_EQ(tabs->ControlColor(), rt::clBtnFace);
  EXPECT_FALSE(tabs->ArrowsVisible());
}

TEST_F(TabSetTest, LaysOutOverlappingTabsAndDrawsTheActiveOneLast) {
  SetTabs({"One", "Two", "Three"});
  // 3 * 6 + 20 = 38 wide from 1. The next starts 5 before its end, at 34. An index past the last
  // tab gives an empty rectangle.
  EXPECT_EQ(tabs->GetTabRect(0), (hp::Rect{1, 0, 39, 13}));
  EXPECT_EQ(tabs->GetTabRect(1), (hp::Rect{34, 0, 72, 13}));
  EXPECT_EQ(tabs->GetTabRect(2), (hp::Rect{67, 0, 117, 13}));
  EXPECT_EQ(tabs->GetTabRect(3), hp::Rect{});
  tabs->SetTabIndex(1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(tabs->Tabs().Data(1).TabWidth, 38);  // measured bold: the width stays when active

  hp::RecordingCanvas c = Paint();
  ASSERT_EQ(c.calls()[0].op, CanvasOp::FillRect);
  EXPECT_EQ(c.calls()[0].state.brush.color, rt::clBtnFace);
  auto lines = c.callsOf(CanvasOp::Line);
  EXPECT_EQ(lines[0].points, (std::vector<hp::Point>{{0, 0}, {185, 0}}));  // base line
  auto polygons = c.callsOf(CanvasOp::Polygon);
  ASSERT_EQ(polygons.size(), 3u);
  // The inactive tabs are drawn from right to left, so each overlaps its right neighbour, and the
  // active one follows last to lie on top of both sides.
  EXPECT_EQ(polygons[0].points[0].x, 67);
  EXPECT_EQ(polygons[1].points[0].x, 1);
  // The wide side is on the base line and both sides slant inwards by 6: 34 to 40 and 72 to 66.
  EXPECT_EQ(polygons[2].points, (std::vector<hp::Point>{{34, 0}, {40, 13}, {66, 13}, {72, 0}}));
  EXPECT_EQ(polygons[2].state.brush.color, rt::clWindow);
  EXPECT_EQ(polygons[1].state.brush.color, rt::clBtnFace);
  EXPECT_EQ(polygons[2].state.pen.color, rt::clWindowFrame);

  EXPECT_EQ(TextsOf(c), (std::vector<std::string>{"Three", "One", "Two"}));
  auto texts = c.callsOf(CanvasOp::TextOut);
  // Centred with the caption's actual width: regular text takes 5 a character, 15 in all, while
  // the active one is bold and takes 18. The room is 24 for both, since tabs are measured bold.
  EXPECT_EQ(texts[1].points[0], (hp::Point{8 + (24 - 15) / 2, 0}));
  EXPECT_FALSE(texts[1].state.font.bold);
  EXPECT_EQ(texts[2].points[0], (hp::Point{41 + (24 - 18) / 2, 0}));
  EXPECT_TRUE(texts[2].state.font.bold);
  EXPECT_EQ(texts[2].state.font.color, rgb(255, 255, 255));  // caption text
}

TEST_F(TabSetTest, TabsStandOnTheBottomEdgeForTopPosition) {
  // There are only two layouts, so left is stored as top and right as bottom.
  tabs->SetTabPosition(rt::tpLeft);
  EXPECT_EQ(tabs->TabPosition(), rt::tpTop);
  tabs->SetTabPosition(rt::tpRight);
  EXPECT_EQ(tabs->TabPosition(), rt::tpBottom);
  tabs->SetTabPosition(rt::tpTop);
  SetTabs({"One"});
  EXPECT_EQ(tabs->GetTabRect(0), (hp::Rect{1, 21 - 13 - 1, 39, 20}));
  hp::RecordingCanvas c = Paint();
  // The same shape turned over: the wide side is at 20, on the base line, and the narrow one at 7.
  EXPECT_EQ(c.callsOf(CanvasOp::Polygon)[0].points, (std::vector<hp::Point>{{1, 20}, {7, 7}, {33, 7}, {39, 20}}));
  EXPECT_EQ(c.callsOf(CanvasOp::Line)[0].points, (std::vector<hp::Point>{{0, 20}, {185, 20}}));
}

TEST_F(TabSetTest, ArrowsAppearWhenTheTabsDoNotFitAndScroll) {
  SixTabs();
  ASSERT_TRUE(tabs->ArrowsVisible());
  EXPECT_EQ(tabs->Arrows().geometry(), QRect(0, 1, 26, 13));
  // The arrows take 26 pixels and the delimiter one, so the tabs start at 27 and not at 1.
  EXPECT_EQ(tabs->GetTabRect(0), (hp::Rect{27, 0, 77, 13}));
  EXPECT_FALSE(tabs->Arrows().UpEnabled());
  EXPECT_TRUE(tabs->Arrows().DownEnabled());

  hp::RecordingCanvas c = Paint();
  auto lines = c.callsOf(CanvasOp::Line);
  EXPECT_EQ(lines[1].points, (std::vector<hp::Point>{{26, 1}, {26, 14}}));  // delimiter
  EXPECT_EQ(lines[1].state.pen.color, rt::clBtnShadow);

  tabs->Arrows().DownAction();  // right arrow scrolls by one
  EXPECT_EQ(tabs->FirstVisibleTab(), 1);
  // A tab scrolled out on the left has no place and gives an empty rectangle.
  EXPECT_EQ(tabs->GetTabRect(0), hp::Rect{});
  EXPECT_TRUE(tabs->Arrows().UpEnabled());
  tabs->ScrollBy(10);  // no further than the last tab still fits
  // From tab 3 on, the last one ends at 27 + 2 * 45 + 50 = 167 and fits into 185. From tab 2 on it
  // would end at 212.
  EXPECT_EQ(tabs->FirstVisibleTab(), 3);
  EXPECT_FALSE(tabs->Arrows().DownEnabled());
  tabs->Arrows().UpAction();
  EXPECT_EQ(tabs->FirstVisibleTab(), 2);
  // Scrolling only moves the view and is no change of the active tab.
  EXPECT_EQ(changes, 0);

  tabs->SetTabIndex(0);  // the active tab is scrolled into view
  EXPECT_EQ(tabs->FirstVisibleTab(), 0);
  tabs->SetTabIndex(5);
  EXPECT_EQ(tabs->GetTabRect(5).right < tabs->width(), true);

  // Clearing must also take back the scroll position, or it would point past an empty list.
  tabs->Tabs().Clear();
  EXPECT_FALSE(tabs->ArrowsVisible());
  EXPECT_EQ(tabs->FirstVisibleTab(), 0);
}

TEST_F(TabSetTest, WithoutTabsNothingButBackgroundAndBaseLineIsDrawn) {
  // With no tabs an index has nothing to refer to, so it stays -1 and reports nothing.
  tabs->SetTabIndex(3);
  EXPECT_EQ(tabs->TabIndex(), -1);
  EXPECT_EQ(changes, 0);
  hp::RecordingCanvas c = Paint();
  ASSERT_EQ(c.calls().size(), 2u);
  EXPECT_EQ(c.calls()[0].op, CanvasOp::FillRect);
  EXPECT_EQ(c.calls()[1].op, CanvasOp::Line);
  EXPECT_EQ(tabs->TabAt(5, 5), -1);
}

TEST_F(TabSetTest, DeletingTabsClampsTheActiveIndex) {
  SetTabs({"A", "B", "C"});
  tabs->SetTabIndex(2);
  changes = 0;
  tabs->Tabs().Delete(2);  // the active last tab: the new last becomes active
  EXPECT_EQ(tabs->TabIndex(), 1);
  // The active index had to move from 2 to 1, and that is reported.
  EXPECT_EQ(changes, 1);
  tabs->SetTabIndex(0);
  changes = 0;
  tabs->Tabs().Delete(0);  // not the last: the index stays, now on the next tab
  EXPECT_EQ(tabs->TabIndex(), 0);
  EXPECT_EQ(tabs->Tabs().Strings(0), "B");
  // The event follows the index, not the caption: "B" has taken the place of "A" as the active
  // tab, but the index is still 0.
  EXPECT_EQ(changes, 0);
  // Anything below zero means no active tab and is stored as -1.
  tabs->SetTabIndex(-7);
  EXPECT_EQ(tabs->TabIndex(), -1);
}

// Ownership differs between the two: Delete destroys the object attached to the tab, while Clear
// only lets go of it and leaves the deleting to the caller.
TEST_F(TabSetTest, DeleteFreesTheAttachedObjectAndClearDoesNot) {
  // Counts the living objects through a reference, so the test can see a deletion that happens
  // inside the list.
  struct Tracked : rt::TObject {
    explicit Tracked(int& n) : alive(n) { ++alive; }
    ~Tracked() override { --alive; }
    int& alive;
  };
  int alive = 0;
  auto* kept = new Tracked(alive);
  tabs->Tabs().AddObject("A", new Tracked(alive));
  tabs->Tabs().AddObject("B", kept);
  tabs->Tabs().Delete(0);
  EXPECT_EQ(alive, 1);
  // The remaining tab moved up to 0 and took its object with it.
  EXPECT_EQ(tabs->Tabs().Objects(0), kept);
  tabs->Tabs().Clear();
  EXPECT_EQ(alive, 1);
  delete kept;
}

// A window opening a document adds one tab per chart: each change measures only the captions
// it puts in, so filling the list stays linear in its length.
TEST_F(TabSetTest, ChangesMeasureOnlyTheCaptionsTheyPutIn) {
  // Passes the measuring on unchanged and counts it, so the widths stay those of the fixed
  // metrics.
  struct CountingMetrics : hp::RecordingCanvas {
    hp::Size textExtent(std::string_view text) override {
      ++measured;
      return RecordingCanvas::textExtent(text);
    }
    int measured = 0;
  } counting;
  tabs->setMeasuringCanvas(&counting);
  constexpr int kTabs = 200;
  tabs->BeginUpdate();
  for (int i = 0; i < kTabs; ++i) tabs->Tabs().Add("Chart " + std::to_string(i));
  tabs->EndUpdate();
  // Exactly one measurement for each added tab. Measuring the whole list at each addition would
  // have made 20100.
  EXPECT_EQ(counting.measured, kTabs);
  tabs->Tabs().Put(5, "Renamed chart");
  tabs->Tabs().Insert(0, "");
  tabs->Tabs().Move(3, 7);
  tabs->Tabs().Exchange(1, 2);
  tabs->Tabs().Delete(9);
  // Only the new caption and the inserted one are measured. Moving, exchanging and deleting carry
  // the known widths along.
  EXPECT_EQ(counting.measured, kTabs + 2);

  // Kept before the full measurement, which overwrites the widths they are compared with.
  std::vector<int> widths;
  for (int i = 0; i < tabs->Tabs().Count(); ++i) widths.push_back(tabs->Tabs().Data(i).TabWidth);
  tabs->MeasureTabs();  // a full measure finds what the changes measured
  for (int i = 0; i < tabs->Tabs().Count(); ++i) EXPECT_EQ(tabs->Tabs().Data(i).TabWidth, widths[i]) << i;
  EXPECT_EQ(widths[0], 26);  // the empty caption is measured as one blank
  // It was put at 5, pushed to 6 by the insertion, and came back to 5 when tab 3 moved behind it.
  // 13 * 6 + 20 = 98.
  EXPECT_EQ(widths[5], 98);  // "Renamed chart", moved down by the move
}

TEST_F(TabSetTest, ClicksHitTheLeftOfOverlappingTabsAndSkipHiddenOnes) {
  SetTabs({"One", "Two"});
  // 36 lies in both 1..39 and 34..72. The left tab takes it, in line with the drawing order, which
  // puts the left one on top.
  EXPECT_EQ(tabs->TabAt(36, 5), 0);
  EXPECT_EQ(tabs->TabAt(40, 5), 1);
  // The bottom edge is exclusive, so 13 is already below the tabs.
  EXPECT_EQ(tabs->TabAt(36, 13), -1);
  tabs->MouseDown(36, 5);
  EXPECT_EQ(tabs->TabIndex(), 0);
  EXPECT_EQ(changes, 1);

  SetTabs({"Tab 1", "Tab 2", "Tab 3", "Tab 4"});  // the last reaches past the right edge
  // Without arrows the last tab would end at 186, one pixel too far. So the arrows appear and the
  // tabs start at 27, which puts this one at 27 + 3 * 45 = 162.
  EXPECT_EQ(tabs->GetTabRect(3), (hp::Rect{162, 0, 212, 13}));
  EXPECT_EQ(tabs->TabAt(180, 5), 3);
  // Without this option a tab that does not fit completely is neither drawn nor hit.
  tabs->SetOptions(tabs->Options() & ~rt::TabSetOption(rt::tsoDrawPartlyTabs));
  EXPECT_EQ(tabs->TabAt(180, 5), -1);
  EXPECT_EQ(Paint().callsOf(CanvasOp::Polygon).size(), 3u);
}

TEST_F(TabSetTest, HotTrackingColoursAndUnderlinesTheTabUnderThePointer) {
  SetTabs({"One", "Two"});
  tabs->MouseMove(10, 5);
  EXPECT_EQ(tabs->HotTab(), -1);  // only with the option
  tabs->SetOptions(tabs->Options() | rt::TabSetOption(rt::tsoHotTrack));
  tabs->MouseMove(10, 5);
  EXPECT_EQ(tabs->HotTab(), 0);
  auto texts = Paint().callsOf(CanvasOp::TextOut);
  // "Two" is drawn first, so the hot tab is the second text.
  EXPECT_EQ(texts[1].text, "One");
  EXPECT_EQ(texts[1].state.font.color, rgb(0, 0, 128));
  EXPECT_TRUE(texts[1].state.font.underline);
  EXPECT_FALSE(texts[0].state.font.underline);
  tabs->MouseLeave();
  EXPECT_EQ(tabs->HotTab(), -1);
}

// With the option set the arrows move the active tab and not just the view. At the last tab a
// further step does nothing.
TEST_F(TabSetTest, ArrowsSwitchTabsWhenAskedTo) {
  SixTabs();
  tabs->SetOptions(tabs->Options() | rt::TabSetOption(rt::tsoSwitchTabsByArrows));
  tabs->SetTabIndex(0);
  changes = 0;
  tabs->Arrows().DownAction();
  EXPECT_EQ(tabs->TabIndex(), 1);
  EXPECT_EQ(changes, 1);
  tabs->SetTabIndex(5);
  tabs->Arrows().DownAction();
  EXPECT_EQ(tabs->TabIndex(), 5);
}

// Only part of the colours is copied: the text and gradient colours keep their defaults. The
// control's own colour follows the copied background.
TEST_F(TabSetTest, ColoursAssignKeepsTextAndGradientColours) {
  rt::TXPTabSetColors other(nullptr);
  other.SetColor(rgb(1, 1, 1));
  other.SetTabColor(rgb(2, 2, 2));
  other.SetActiveTextColor(rgb(3, 3, 3));
  other.SetBeginColor(rgb(4, 4, 4));
  tabs->SetColors(other);
  EXPECT_EQ(tabs->Colors().Color(), rgb(1, 1, 1));
  EXPECT_EQ(tabs->ControlColor(), rgb(1, 1, 1));
  EXPECT_EQ(tabs->Colors().TabColor(), rgb(2, 2, 2));
  EXPECT_EQ(tabs->Colors().ActiveTextColor(), rt::clCaptionText);
  EXPECT_EQ(tabs->Colors().BeginColor(), rt::clBlack);
}

TEST_F(TabSetTest, GradientBackgroundRunsAcrossTheWidth) {
  tabs->Colors().SetBeginColor(rgb(0, 0, 0));
  // The gradient runs over columns 0 to 184, so with 184 as the end colour the red value equals
  // the column. One fill is drawn for each of the 185 columns.
  tabs->Colors().SetEndColor(rgb(184, 0, 0));
  tabs->SetUseGradient(true);
  auto fills = Paint().callsOf(CanvasOp::FillRect);
  ASSERT_EQ(fills.size(), 185u);
  EXPECT_EQ(fills[100].state.brush.color, rgb(100, 0, 0));
}

TEST_F(TabSetTest, ResizingFitsTheHeightToTheTabs) {
  SetTabs({"One", "Two"});
  // A hidden widget gets its resize event only when shown, and the height is fitted in answer to
  // that event.
  parent.show();
  tabs->resize(120, 30);
  // The 13 of the tabs plus 2; the width is left as asked for.
  EXPECT_EQ(tabs->height(), 15);
  EXPECT_EQ(tabs->width(), 120);
}

// A tab set squeezed to no width keeps a tab of its own as the first visible one, whichever tab
// is active (also none).
TEST_F(TabSetTest, AtWidthZeroTheFirstVisibleTabStaysAmongTheTabs) {
  SixTabs();
  parent.show();
  for (int active : {-1, 0, 3, 5}) {
    // Each round starts from the default size, so the squeeze to zero always comes from a normal
    // layout.
    tabs->resize(185, 21);
    tabs->SetTabIndex(active);
    tabs->resize(0, 21);
    EXPECT_GE(tabs->FirstVisibleTab(), 0) << active;
    EXPECT_LT(tabs->FirstVisibleTab(), 6) << active;
    if (active >= 0) {
      EXPECT_EQ(tabs->FirstVisibleTab(), active);
    }
    // Nothing is compared here: drawing at no width just has to get through with the first visible
    // tab it is given.
    Paint();
  }
}
