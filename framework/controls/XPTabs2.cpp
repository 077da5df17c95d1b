/*
 * Keeps the captions, colours, layout and scrolling of a row of overlapping tabs and paints them.
 * Changes to the list run through Changing, which measures the new items; when the outermost
 * update ends, UpdateScrolling places the arrows and decides whether they show. Tab rectangles are
 * not stored: TabRectFrom adds up the measured widths, and painting, hit testing and scrolling all
 * rely on it. Selection goes through SetTabIndex, which scrolls the tab into view before it
 * reports the change.
 */
#include "XPTabs2.h"

#include <QMouseEvent>
#include <algorithm>

namespace rt {

namespace hp = halvane::platform;

// ---- TXPTabStrings

// All tabs share one font, so only the items a change puts in need measuring: a list filled
// one tab at a time stays linear in its length.
template <class Change>
void TXPTabStrings::Changing(Change change, int firstNew, int newCount) {
  TabSet.BeginUpdate();
  change();
  TabSet.MeasureTabs(firstNew, newCount);
  TabSet.EndUpdate();
}

// An index out of range throws here, while Put, Move, Exchange and Delete ignore one. The object
// replaced is not freed, and nothing is measured because an object has no effect on the width.
void TXPTabStrings::PutObject(int index, TObject* object) { FItems.at(index).Data.TabObject = object; }

int TXPTabStrings::AddObject(const std::string& caption, TObject* object) {
  InsertObject(Count(), caption, object);
  return Count() - 1;
}

void TXPTabStrings::InsertObject(int index, const std::string& caption, TObject* object) {
  index = std::clamp(index, 0, Count());
  Changing([&] { FItems.insert(FItems.begin() + index, TItem{caption, TXPTabData{object, 0, 0}}); }, index, 1);
}

void TXPTabStrings::Put(int index, const std::string& caption) {
  if (index < 0 || index >= Count()) return;
  Changing([&] { FItems[index].Caption = caption; }, index, 1);
}

// `to` is the final position: moving item 0 of A B C D to 2 leaves B C D after the erase and B C A
// D after the insert. Sizes travel with the items, so nothing is measured.
void TXPTabStrings::Move(int from, int to) {
  if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to) return;
  Changing([&] {
    TItem item = std::move(FItems[from]);
    FItems.erase(FItems.begin() + from);
    FItems.insert(FItems.begin() + to, std::move(item));
  });
}

void TXPTabStrings::Exchange(int a, int b) {
  if (a < 0 || a >= Count() || b < 0 || b >= Count()) return;
  Changing([&] { std::swap(FItems[a], FItems[b]); });
}

void TXPTabStrings::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  TObject* object = FItems[index].Data.TabObject;
  Changing([&] { FItems.erase(FItems.begin() + index); });
  delete object;
  // Setting the current index again clamps it: with the last of four tabs active, deleting one
  // turns 3 into 2 and reports a change. An index still in range returns early and reports
  // nothing.
  TabSet.SetTabIndex(TabSet.TabIndex());
}

void TXPTabStrings::Clear() {
  Changing([&] { FItems.clear(); });
}

void TXPTabStrings::Assign(const std::vector<std::string>& captions) {
  Changing(
      [&] {
        FItems.clear();
        for (const std::string& c : captions) FItems.push_back(TItem{c, {}});
      },
      0, static_cast<int>(captions.size()));
}

// ---- TXPTabSetColors

TXPTabSetColors::TXPTabSetColors(TXPTabSet* owner) : FOwner(owner) { SetColor(clBtnFace); }

void TXPTabSetColors::Repaint() {
  if (FOwner) FOwner->invalidate();
}

void TXPTabSetColors::Set(TColor& field, TColor value) {
  if (field == value) return;
  field = value;
  Repaint();
}

void TXPTabSetColors::SetColor(TColor value) {
  if (FColor == value) return;
  FColor = value;
  // Only the tab set's own colour object passes the colour on to the control.
  if (FOwner && &FOwner->Colors() == this) FOwner->SetControlColor(value);
}

void TXPTabSetColors::SetBeginColor(TColor value) {
  FBeginColor = value;
  Repaint();
}

void TXPTabSetColors::SetEndColor(TColor value) {
  FEndColor = value;
  Repaint();
}

void TXPTabSetColors::Assign(const TXPTabSetColors& source) {
  SetColor(source.FColor);
  SetInactiveColor(source.FInactiveColor);
  SetFrameColor(source.FFrameColor);
  SetTabColor(source.FTabColor);
  SetDelimiterColor(source.FDelimiterColor);
}

// ---- TXPTabSet

TXPTabSet::TXPTabSet(QWidget* parent) : CanvasWidget(parent) {
  // The colour object is built before the tab set holds it, so creation leaves the control's
  // own colour alone.
  FColors = std::make_unique<TXPTabSetColors>(this);
  FTabs = std::make_unique<TXPTabStrings>(*this);
  FArrows = new TXPUpDown(this);
  FArrows->SetKind(udkHorizontal);
  FArrows->hide();
  FArrows->OnUpClick = [this](TXPUpDown*) { ArrowLeft(); };
  FArrows->OnDownClick = [this](TXPUpDown*) { ArrowRight(); };
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  resize(185, 21);
  PlaceArrows();
}

TXPTabSet::~TXPTabSet() = default;

void TXPTabSet::SetOptions(TXPTabSetOptions value) {
  if (value == FOptions) return;
  FOptions = value;
  MeasureTabs();
  invalidate();
}

void TXPTabSet::SetTabPosition(TTabPosition value) {
  if (value == tpLeft) value = tpTop;
  if (value == tpRight) value = tpBottom;
  if (value == FTabPosition) return;
  FTabPosition = value;
  MeasureTabs();
  // Needed while an outer update is open, when MeasureTabs leaves the scrolling, and with it the
  // arrows' place, for later.
  PlaceArrows();
  invalidate();
}

void TXPTabSet::SetUseGradient(bool value) {
  FUseGradient = value;
  invalidate();
}

void TXPTabSet::SetFont(const TFont& value) {
  FFont = value;
  MeasureTabs();
  MakeActiveTabVisible();
  invalidate();
}

void TXPTabSet::SetControlColor(TColor value) {
  FControlColor = value;
  invalidate();
}

void TXPTabSet::Change() {
  if (OnChange) OnChange(this);
}

// -1 stands for no tab, and a value past the end becomes the last tab, or -1 in an empty list. The
// index is stored and scrolled into view before Change, so a handler sees the new state.
void TXPTabSet::SetTabIndex(int value) {
  int count = FTabs->Count();
  if (value < 0) value = -1;
  if (value >= count) value = count - 1;
  if (value == FTabIndex) return;
  FTabIndex = value;
  MakeActiveTabVisible();
  UpdateArrowStates();
  Change();
  invalidate();
}

void TXPTabSet::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  if (FUpdateCount == 0) UpdateScrolling();
}

void TXPTabSet::MeasureTabs(int first, int count) {
  BeginUpdate();
  TCanvas& canvas = measuringCanvas();
  canvas.save();
  TFont f = FFont;
  f.bold = true;  // the widest form a caption is drawn in
  f.underline = true;
  canvas.setFont(f);
  for (int i = std::max(first, 0); i < std::min(first + count, FTabs->Count()); ++i) {
    const std::string& caption = FTabs->Strings(i);
    // An empty caption is measured as a space, so that its tab still gets a height.
    hp::Size extent = canvas.textExtent(caption.empty() ? std::string(" ") : caption);
    TXPTabData& data = FTabs->Data(i);
    // An extent of 40 by 13 gives height 15, slant 7 on either side and width 40 + 14 + 8 = 62.
    data.TabHeight = extent.cy + 2;
    int slant = (data.TabHeight - 1) / 2;
    data.TabWidth = extent.cx + 2 * slant + 8;
  }
  canvas.restore();
  EndUpdate();
}

// Neighbours overlap by an amount taken from the first tab's height: 15 gives (15 - 7) / 2 + 2 =
// 6. Without arrows, tabs 62 wide then cover 1 to 63, 57 to 119 and so on; with arrows the row
// starts a pixel after them. An index before `first` or outside the list yields an empty
// rectangle.
TRect TXPTabSet::TabRectFrom(int first, int index, bool arrowsVisible) const {
  if (index < first || index >= FTabs->Count() || index < 0) return {};
  int x = arrowsVisible ? FArrows->width() + 1 : 1;
  int h0 = FTabs->Count() > 0 ? FTabs->Data(0).TabHeight : 0;
  int overlap = FTabs->Count() > 0 ? ((h0 - h0 / 2) / 2) + 2 : 1;
  int depth = FTabs->Data(index).TabHeight;
  for (int j = first; j < index; ++j) {
    x += FTabs->Data(j).TabWidth - overlap;
    depth = std::max(depth, FTabs->Data(j).TabHeight);
  }
  int w = FTabs->Data(index).TabWidth;
  if (FTabPosition == tpTop) return {x, height() - depth - 1, x + w, height() - 1};
  return {x, 0, x + w, depth};
}

TRect TXPTabSet::GetTabRect(int index) const { return TabRectFrom(FFirstVisibleTab, index, ArrowsVisible()); }

bool TXPTabSet::IsTabHidden(int index, const TRect& rect) const {
  // The first visible tab counts as shown even when it is wider than the control, or the row could
  // come out empty.
  return !(HasOption(tsoDrawPartlyTabs) || rect.right <= width() || index == FFirstVisibleTab);
}

int TXPTabSet::TabAt(int x, int y) const {
  // Where two tabs overlap the left one wins, as the lower index is tried first. The test uses the
  // rectangles, not the slanted edges.
  for (int i = 0; i < FTabs->Count(); ++i) {
    TRect r = GetTabRect(i);
    if (!r.isEmpty() && !IsTabHidden(i, r) && r.contains({x, y})) return i;
  }
  return -1;
}

void TXPTabSet::PlaceArrows() {
  int h = FTabs->Count() > 0 ? FTabs->Data(0).TabHeight : height();
  int top = FTabPosition == tpTop ? height() - h - 1 : 1;
  FArrows->setGeometry(0, top, 2 * h, h);
}

void TXPTabSet::AdjustHeight() {
  if (FTabs->Count() == 0) return;
  int h = FTabs->Data(0).TabHeight + 2;
  // The comparison ends the recursion: a resize leads back through resizeEvent, where the height
  // then matches.
  if (h != height()) resize(width(), h);
}

void TXPTabSet::UpdateScrolling() {
  // The arrows follow the tab height also when tabs are added at run time, not only after
  // a change of bounds.
  PlaceArrows();
  int last = FTabs->Count() - 1;
  // The test uses the layout as it stands. If the tabs end at 100 without arrows and at 130 with
  // them, then at width 120 hidden arrows stay hidden and shown ones stay shown.
  bool overflow = last >= 0 && TabRectFrom(0, last, ArrowsVisible()).right > width();
  FArrows->setVisible(overflow);
  if (!overflow) ScrollTo(0);
  UpdateArrowStates();
  invalidate();
}

void TXPTabSet::UpdateArrowStates() {
  int last = FTabs->Count() - 1;
  FArrows->SetUpEnabled(FFirstVisibleTab > 0);
  FArrows->SetDownEnabled(last >= 0 && GetTabRect(last).right > width() && FFirstVisibleTab < last);
}

// Take six tabs 62 wide, overlapping by 6, with arrows 30 wide in a control of width 200: from tab
// 4 the last one ends at 149, from tab 3 at 205. A target of 5 therefore settles on 4, which fills
// the room on the right. With EnsureActiveVisible set and tab 5 active, a start at 0 moves up to 4
// as well.
void TXPTabSet::ScrollTo(int target) {
  int last = FTabs->Count() - 1;
  int w = width();
  target = std::clamp(target, 0, std::max(0, last));
  int old = FFirstVisibleTab;
  bool arrows = ArrowsVisible();
  if (EnsureActiveVisible && FTabIndex >= 0 && FFirstVisibleTab > FTabIndex) {
    FFirstVisibleTab = FTabIndex;
  } else {
    FFirstVisibleTab = target;
    // Holds the last position that passed, as the loop below leaves the index one under it.
    int keep = target;
    // Scroll back while the last tab still fits.
    while (FFirstVisibleTab > 0 && TabRectFrom(FFirstVisibleTab, last, arrows).right <= w) {
      keep = FFirstVisibleTab;
      --FFirstVisibleTab;
    }
    if (EnsureActiveVisible) {
      // Only an active tab laid out from the first visible one moves it: the empty rectangle
      // of no tab, or of one before it, would pass every tab at width 0.
      while (FFirstVisibleTab <= FTabIndex && TabRectFrom(FFirstVisibleTab, FTabIndex, arrows).right >= w &&
             FFirstVisibleTab < FTabs->Count()) {
        ++FFirstVisibleTab;
        keep = FFirstVisibleTab;
      }
    }
    FFirstVisibleTab = keep;
  }
  // When the active tab alone is too wide for the room, the loop above runs one past it; this
  // makes it the first visible tab again.
  if (EnsureActiveVisible && FTabIndex >= 0 && FTabIndex < FFirstVisibleTab) FFirstVisibleTab = FTabIndex;
  if (FFirstVisibleTab != old) invalidate();
}

// The flag is up for this one call, so scrolling with the arrows may leave the active tab out of
// view.
void TXPTabSet::MakeActiveTabVisible() {
  EnsureActiveVisible = true;
  ScrollTo(FFirstVisibleTab);
  EnsureActiveVisible = false;
  UpdateArrowStates();
}

void TXPTabSet::ScrollBy(int delta) {
  ScrollTo(FFirstVisibleTab + delta);
  UpdateArrowStates();
}

void TXPTabSet::ArrowLeft() {
  if (HasOption(tsoSwitchTabsByArrows)) {
    // Without the test, a step left from tab 0 would pass -1 and deselect it. On the right,
    // SetTabIndex clamps to the last tab.
    if (FTabIndex > 0) SetTabIndex(FTabIndex - 1);
  } else {
    ScrollBy(-1);
  }
}

void TXPTabSet::ArrowRight() {
  if (HasOption(tsoSwitchTabsByArrows))
    SetTabIndex(FTabIndex + 1);
  else
    ScrollBy(1);
}

void TXPTabSet::paintCanvas(TCanvas& canvas) {
  TRect client{0, 0, width(), height()};
  if (FUseGradient) {
    GradientFillRect(canvas, client, FColors->BeginColor(), FColors->EndColor(), true);
  } else {
    canvas.setBrush({FColors->Color(), hp::BrushStyle::Solid});
    canvas.fillRect(client);
  }
  // The base line goes first so that the tabs cover it; an open active tab hides its part by
  // drawing its edge in the tab colour.
  if (HasOption(tsoDrawBaseLine)) {
    canvas.setPen({FColors->FrameColor(), 1, hp::PenStyle::Solid, hp::PenMode::Copy});
    int y = FTabPosition == tpTop ? client.bottom - 1 : client.top;
    canvas.moveTo(0, y);
    canvas.lineTo(client.right, y);
    if (ArrowsVisible()) {
      QRect a = FArrows->geometry();
      canvas.setPenColor(FColors->DelimiterColor());
      canvas.moveTo(a.left() + a.width(), a.top());
      canvas.lineTo(a.left() + a.width(), a.top() + a.height());
    }
  }
  // The active tab is painted last, so it covers the overlaps with both neighbours; among the
  // others, the left one lies on top. With no active tab (-1) the first loop paints them all and
  // the second none.
  for (int i = FTabs->Count() - 1; i > FTabIndex; --i) DrawTab(canvas, i, FTabs->Data(i), false, GetTabRect(i));
  for (int i = FTabIndex - 1; i >= 0; --i) DrawTab(canvas, i, FTabs->Data(i), false, GetTabRect(i));
  if (FTabIndex >= 0) DrawTab(canvas, FTabIndex, FTabs->Data(FTabIndex), true, GetTabRect(FTabIndex));
  if (ArrowsVisible()) FArrows->invalidate();
}

TRect TXPTabSet::TextRect(const TRect& r) const {
  int slant = (r.bottom - r.top - 1) / 2;
  return r.inflated(-(slant + 1), -1);
}

void TXPTabSet::DrawTab(TCanvas& canvas, int index, const TXPTabData& data, bool active, const TRect& r) {
  if (index < 0 || index >= FTabs->Count() || index < FFirstVisibleTab || IsTabHidden(index, r)) return;
  int s = (r.bottom - r.top - 1) / 2;
  canvas.setPen({FColors->FrameColor(), 1, hp::PenStyle::Solid, hp::PenMode::Copy});
  canvas.setBrush({index == FTabIndex ? FColors->TabColor() : FColors->InactiveColor(), hp::BrushStyle::Solid});
  std::vector<hp::Point> shape =
      FTabPosition == tpTop
          ? std::vector<hp::Point>{{r.left, r.bottom}, {r.left + s, r.top}, {r.right - s, r.top}, {r.right, r.bottom}}
          : std::vector<hp::Point>{{r.left, r.top}, {r.left + s, r.bottom}, {r.right - s, r.bottom}, {r.right, r.top}};
  canvas.polygon(shape);
  bool open = active && HasOption(tsoOpenActiveTab);
  canvas.setPenColor(open ? FColors->TabColor() : FColors->FrameColor());
  int edge = FTabPosition == tpTop ? r.bottom : r.top;
  canvas.moveTo(r.left + 1, edge);
  canvas.lineTo(r.right, edge);
  DrawTabText(canvas, index, data, TextRect(r));
}

void TXPTabSet::DrawTabText(TCanvas& canvas, int index, const TXPTabData&, const TRect& rect) {
  TRect r{rect.left, rect.top - 1, rect.right, rect.bottom - 1};
  TFont f = FFont;
  TColor color = index == FTabIndex ? FColors->ActiveTextColor() : FColors->InactiveTextColor();
  if (HasOption(tsoHotTrack) && index == FHotTab) {
    color = clHotLight;
    f.underline = true;
  }
  if (HasOption(tsoEmphasizeActiveFont) && index == FTabIndex) f.bold = true;
  DrawTextAligned(canvas, r, FTabs->Strings(index), taCenter, color, f);
}

// Redraws just the text area on the surface, so hot tracking needs no full repaint. The fill wipes
// the old text with its underline. At height 15 the face starts 8 pixels in, past the 6 shared
// with a neighbour. An index of -1, for no hot tab, is ignored.
void TXPTabSet::RepaintTabFace(TCanvas& canvas, int index) {
  if (index < 0 || index >= FTabs->Count()) return;
  TRect r = GetTabRect(index);
  if (r.isEmpty() || IsTabHidden(index, r)) return;
  TRect face = TextRect(r);
  canvas.setBrush({index == FTabIndex ? FColors->TabColor() : FColors->InactiveColor(), hp::BrushStyle::Solid});
  canvas.fillRect(face);
  DrawTabText(canvas, index, FTabs->Data(index), face);
}

void TXPTabSet::SetHotTab(int index) {
  if (!HasOption(tsoHotTrack) || index == FHotTab) return;
  int old = FHotTab;
  FHotTab = index;
  TCanvas& canvas = surfaceCanvas();
  RepaintTabFace(canvas, old);
  RepaintTabFace(canvas, FHotTab);
  if (ArrowsVisible()) FArrows->invalidate();
}

void TXPTabSet::MouseDown(int x, int y) {
  int tab = TabAt(x, y);
  if (tab >= 0) SetTabIndex(tab);
}

void TXPTabSet::MouseMove(int x, int y) { SetHotTab(TabAt(x, y)); }

void TXPTabSet::resizeEvent(QResizeEvent* event) {
  // Hidden first so that the overflow is judged without the arrows' offset; MeasureTabs brings
  // them back through UpdateScrolling if the tabs do not fit.
  FArrows->hide();
  MeasureTabs();
  CanvasWidget::resizeEvent(event);
  AdjustHeight();
  MakeActiveTabVisible();
  PlaceArrows();
}

void TXPTabSet::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) MouseDown(event->position().toPoint().x(), event->position().toPoint().y());
}

void TXPTabSet::mouseMoveEvent(QMouseEvent* event) {
  MouseMove(event->position().toPoint().x(), event->position().toPoint().y());
}

void TXPTabSet::leaveEvent(QEvent*) { MouseLeave(); }

}  // namespace rt
