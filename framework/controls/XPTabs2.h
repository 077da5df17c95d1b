/*
 * Declares the tab set with its caption list and its colours. The tab set owns both, and they
 * refer back to it: the list to have new items measured and the scrolling updated, the colours to
 * request a repaint. The tab set itself keeps the active, first visible and hot index. Calls to
 * BeginUpdate and EndUpdate must balance, since scrolling waits for the last one.
 */
#pragma once
// The XP tab set: a flat, self-drawn row of overlapping trapezoid tabs along one edge of a
// page, scrolled with a pair of arrows when the tabs do not fit.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "XPExtCtrls.h"

namespace rt {

class TXPTabSet;

// Whatever a caller attaches to a tab; a deleted tab frees its object.
class TObject {
 public:
  // Virtual because TXPTabStrings::Delete frees the object through a pointer to this base.
  virtual ~TObject() = default;
};

// One tab's object and measured size. Both sizes are 0 until MeasureTabs has run, and the width
// includes the slanted sides.
struct TXPTabData {
  TObject* TabObject = nullptr;
  int TabWidth = 0;
  int TabHeight = 0;
};

// The captions; every change is measured again and lets the tab set update its scrolling.
class TXPTabStrings {
 public:
  explicit TXPTabStrings(TXPTabSet& tabSet) : TabSet(tabSet) {}
  // A copy would hold the same raw object pointers, and deleting a tab in both lists would free
  // its object twice.
  TXPTabStrings(const TXPTabStrings&) = delete;
  TXPTabStrings& operator=(const TXPTabStrings&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // Reading goes through at(), so a bad index throws std::out_of_range. The reference holds until
  // the list next changes.
  const std::string& Strings(int index) const { return FItems.at(index).Caption; }
  TObject* Objects(int index) const { return FItems.at(index).Data.TabObject; }
  void PutObject(int index, TObject* object);
  TXPTabData& Data(int index) { return FItems.at(index).Data; }
  const TXPTabData& Data(int index) const { return FItems.at(index).Data; }

  int Add(const std::string& caption) { return AddObject(caption, nullptr); }
  int AddObject(const std::string& caption, TObject* object);
  void Insert(int index, const std::string& caption) { InsertObject(index, caption, nullptr); }
  void InsertObject(int index, const std::string& caption, TObject* object);
  void Put(int index, const std::string& caption);
  void Move(int from, int to);
  void Exchange(int a, int b);
  void Delete(int index);  // frees the tab's object
  void Clear();            // frees no object
  void Assign(const std::vector<std::string>& captions);

  TXPTabSet& TabSet;

 private:
  // Caption and measured size move together, so reordering the list needs no new measurement.
  struct TItem {
    std::string Caption;
    TXPTabData Data;
  };
  // Runs a change of the list inside an update, then measures the `newCount` items from
  // `firstNew` that it put in.
  template <class Change>
  void Changing(Change change, int firstNew = 0, int newCount = 0);

  std::vector<TItem> FItems;
};

// The colours a tab set paints with. A change repaints the owner; SetColor does so through the
// owner's SetControlColor, and only from the colour object the owner holds.
class TXPTabSetColors {
 public:
  explicit TXPTabSetColors(TXPTabSet* owner);

  TColor Color() const { return FColor; }
  TColor InactiveColor() const { return FInactiveColor; }
  TColor FrameColor() const { return FFrameColor; }
  TColor TabColor() const { return FTabColor; }
  TColor DelimiterColor() const { return FDelimiterColor; }
  TColor ActiveTextColor() const { return FActiveTextColor; }
  TColor InactiveTextColor() const { return FInactiveTextColor; }
  TColor BeginColor() const { return FBeginColor; }
  TColor EndColor() const { return FEndColor; }
  void SetColor(TColor value);
  void SetInactiveColor(TColor value) { Set(FInactiveColor, value); }
  void SetFrameColor(TColor value) { Set(FFrameColor, value); }
  void SetTabColor(TColor value) { Set(FTabColor, value); }
  void SetDelimiterColor(TColor value) { Set(FDelimiterColor, value); }
  void SetActiveTextColor(TColor value) { Set(FActiveTextColor, value); }
  void SetInactiveTextColor(TColor value) { Set(FInactiveTextColor, value); }
  void SetBeginColor(TColor value);
  void SetEndColor(TColor value);
  // Copies the fill and frame colours; the text and gradient colours stay.
  void Assign(const TXPTabSetColors& source);

 private:
  void Set(TColor& field, TColor value);
  void Repaint();

  // Not owned, and may be null: the colours are then just stored.
  TXPTabSet* FOwner;
  TColor FColor = clBtnFace;
  TColor FInactiveColor = clBtnFace;
  TColor FFrameColor = clWindowFrame;
  TColor FTabColor = clWindow;
  TColor FDelimiterColor = clBtnShadow;
  TColor FActiveTextColor = clCaptionText;
  TColor FInactiveTextColor = clWindowText;
  // The gradient ends replace FColor as the background while UseGradient is on.
  TColor FBeginColor = clBlack;
  TColor FEndColor = clBlack;
};

// The position of a name is its bit number, so an option inserted before others would change the
// meaning of existing masks.
enum TXPTabSetOption {
  tsoHotTrack,
  tsoEmphasizeActiveFont,
  tsoDrawBaseLine,
  // Draws the active tab's edge in the tab colour, so that the tab seems to merge with the page.
  tsoOpenActiveTab,
  // Tabs cut off by the right edge are still drawn and can be clicked; without it they are hidden,
  // except the first visible one.
  tsoDrawPartlyTabs,
  // The arrows select the neighbouring tab instead of scrolling the row.
  tsoSwitchTabsByArrows,
};
using TXPTabSetOptions = unsigned;  // bit n = option n
constexpr TXPTabSetOptions TabSetOption(TXPTabSetOption o) { return 1u << o; }
inline constexpr TXPTabSetOptions DefaultTabSetOptions =
    TabSetOption(tsoEmphasizeActiveFont) | TabSetOption(tsoDrawBaseLine) | TabSetOption(tsoDrawPartlyTabs);

// SetTabPosition turns tpLeft into tpTop and tpRight into tpBottom, so the layout has two cases to
// handle.
enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };

class TXPTabSet : public halvane::platform::CanvasWidget {
 public:
  explicit TXPTabSet(QWidget* parent = nullptr);
  ~TXPTabSet() override;

  TXPTabSetColors& Colors() { return *FColors; }
  void SetColors(const TXPTabSetColors& value) { FColors->Assign(value); }
  TXPTabSetOptions Options() const { return FOptions; }
  void SetOptions(TXPTabSetOptions value);
  bool HasOption(TXPTabSetOption o) const { return (FOptions & TabSetOption(o)) != 0; }
  TTabPosition TabPosition() const { return FTabPosition; }
  void SetTabPosition(TTabPosition value);
  TXPTabStrings& Tabs() { return *FTabs; }
  void SetTabs(const std::vector<std::string>& captions) { FTabs->Assign(captions); }
  int TabIndex() const { return FTabIndex; }
  void SetTabIndex(int value);
  bool UseGradient() const { return FUseGradient; }
  void SetUseGradient(bool value);
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& value);
  TColor ControlColor() const { return FControlColor; }
  void SetControlColor(TColor value);

  // Runs after the new index is stored and scrolled into view; choosing the active tab again does
  // not call it.
  std::function<void(TXPTabSet*)> OnChange;

  int TabAt(int x, int y) const;
  TRect GetTabRect(int index) const;
  int FirstVisibleTab() const { return FFirstVisibleTab; }
  int HotTab() const { return FHotTab; }
  TXPUpDown& Arrows() { return *FArrows; }
  // isHidden() tells the arrows' own state. isVisible() would be false as long as the tab set
  // itself is not shown, and the layout would leave no room for them.
  bool ArrowsVisible() const { return !FArrows->isHidden(); }

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  void MeasureTabs() { MeasureTabs(0, FTabs->Count()); }
  // Measures the `count` tabs from `first`.
  void MeasureTabs(int first, int count);
  void ScrollBy(int delta);
  void MakeActiveTabVisible();

  // The mouse as the widget's events report it, in client pixels (also for tests).
  void MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void MouseLeave() { SetHotTab(-1); }

 protected:
  virtual void Change();
  virtual void DrawTab(TCanvas& canvas, int index, const TXPTabData& data, bool active, const TRect& rect);
  virtual void DrawTabText(TCanvas& canvas, int index, const TXPTabData& data, const TRect& rect);

  void paintCanvas(TCanvas& canvas) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // The first tab is a parameter so that UpdateScrolling can lay out the row from tab 0 wherever
  // it is scrolled.
  TRect TabRectFrom(int first, int index, bool arrowsVisible) const;
  bool IsTabHidden(int index, const TRect& rect) const;
  TRect TextRect(const TRect& tabRect) const;
  void PlaceArrows();
  void AdjustHeight();
  void UpdateScrolling();
  void UpdateArrowStates();
  void ScrollTo(int target);
  void SetHotTab(int index);
  void RepaintTabFace(TCanvas& canvas, int index);
  void ArrowLeft();
  void ArrowRight();

  std::unique_ptr<TXPTabSetColors> FColors;
  std::unique_ptr<TXPTabStrings> FTabs;
  TXPUpDown* FArrows;  // a child widget, freed with the tab set
  TXPTabSetOptions FOptions = DefaultTabSetOptions;
  TTabPosition FTabPosition = tpBottom;
  int FTabIndex = -1;
  bool FUseGradient = false;
  TFont FFont;
  TColor FControlColor = clBtnFace;
  // Tabs before this index get an empty rectangle and are neither drawn nor hit.
  int FFirstVisibleTab = 0;
  int FHotTab = -1;
  int FUpdateCount = 0;
  // Raised during MakeActiveTabVisible alone; ScrollTo reads it.
  bool EnsureActiveVisible = false;
};

}  // namespace rt
