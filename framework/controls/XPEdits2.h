#pragma once
// The XP edits: a self-drawn single-line edit (text, caret, selection, horizontal scrolling,
// clipboard keys, no native edit window) and an integer spin edit with a vertical up-down at
// its right edge.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "XPExtCtrls.h"

namespace rt {

class TCustomXPEdit;

class TXPEditColors {
 public:
  explicit TXPEditColors(TCustomXPEdit* owner) : FOwner(owner) {}

  TColor Color() const { return FColor; }
  TColor FrameColor() const { return FFrameColor; }
  TColor DisabledDarkColor() const { return FDisabledDarkColor; }
  TColor DisabledLightColor() const { return FDisabledLightColor; }
  void SetColor(TColor value) { Set(FColor, value); }
  void SetFrameColor(TColor value) { Set(FFrameColor, value); }
  void SetDisabledDarkColor(TColor value) { Set(FDisabledDarkColor, value); }
  void SetDisabledLightColor(TColor value) { Set(FDisabledLightColor, value); }
  void Assign(const TXPEditColors& source);

 private:
  void Set(TColor& field, TColor value);

  TCustomXPEdit* FOwner;
  TColor FColor = clWindow;
  TColor FFrameColor = halvane::platform::rgb(127, 157, 185);
  TColor FDisabledDarkColor = halvane::platform::rgb(172, 168, 153);
  TColor FDisabledLightColor = halvane::platform::rgb(236, 233, 216);
};

class TCustomXPEdit : public halvane::platform::CanvasWidget {
 public:
  explicit TCustomXPEdit(QWidget* parent = nullptr);
  ~TCustomXPEdit() override;

  // The text as UTF-8; positions (caret, selection, scrolling) count characters.
  std::string Text() const;
  // From outside: shows the text from its start, the caret at its end, then Change.
  void SetText(const std::string& value);
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool value) { FAutoSelect = value; }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  TXPEditColors& Colors() { return *FColors; }
  void SetColors(const TXPEditColors& value) { FColors->Assign(value); }
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int value) { FMaxLength = value; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  // While set, the parent's background colour becomes Colors.Color whenever it changes.
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool value);
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& value);

  std::function<void(TCustomXPEdit*)> OnChange;
  std::function<void(TCustomXPEdit*)> OnClick;
  std::function<void(TCustomXPEdit*)> OnDblClick;
  // OnKeyPress may set the character to 0 to drop it.
  std::function<void(TCustomXPEdit*, int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
  std::function<void(TCustomXPEdit*, char32_t& key)> OnKeyPress;

  void SelectAll();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();

  int CaretPos() const { return FCaretPos; }
  int SelStart() const { return std::min(FSelAnchor, FSelEnd); }
  int SelLength() const { return std::abs(FSelEnd - FSelAnchor); }
  std::string SelText() const;
  int FirstChar() const { return FFirstChar; }
  int VisibleChars() const { return FVisibleChars; }
  int FullyVisibleChars() const { return FFullyVisibleChars; }
  int TextHeight() const { return FTextHeight; }
  bool Selecting() const { return FSelecting; }
  bool Focused() const { return FFocused; }
  // Where the caret stands: left of the character at CaretPos.
  int CaretX();

  // Measures the font again (after a test puts its own measuring canvas in place).
  void FontChanged();

  // Collapses the selection unless Shift is held or the mouse is selecting, and scrolls the
  // caret into view.
  virtual void MoveCaretTo(int position);
  virtual TRect GetTextRect() const;

  // Keys, characters and the mouse as the widget's events report them (also for tests); the
  // modifiers given stand for the shift state of that moment.
  virtual void KeyDown(int key, Qt::KeyboardModifiers shift);
  virtual void KeyPress(char32_t key);
  void MouseDown(int x, int y, Qt::KeyboardModifiers shift = {});
  void MouseMove(int x, int y);
  void MouseUp(int x, int y);
  void MouseDblClick(int x, int y);

 protected:
  virtual void Change();
  virtual void ShowEditCaret();
  virtual void HideEditCaret();
  virtual void SetHover(bool value);
  virtual void EndSelecting();
  virtual void DrawEditText(TCanvas& canvas, const TRect& rect, TColor background, TColor textColor,
                            TColor selectionBackground, TColor selectionTextColor, TColor frameColor);

  void paintCanvas(TCanvas& canvas) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  friend class TXPEditColors;
  // Key and mouse handlers tell MoveCaretTo the shift state of their event.
  class TShiftScope;

  int Length() const { return static_cast<int>(FText.size()); }
  Qt::KeyboardModifiers ShiftState() const;
  bool HandleEditingKey(int key, Qt::KeyboardModifiers shift);
  int AvailableWidth() const;
  std::vector<int> Extents(int first, int last);
  int CharWidth(int index);
  int FirstCharToShow(int position);
  void SetFirstChar(int value);
  void UpdateVisibleCounts();
  void ScrollToCaret();
  void CollapseTo(int position);
  void FitAfterEdit(bool deletedBeforeCaret);
  void InsertText(std::u32string s);
  void DeleteBeforeCaret(int count);
  void DeleteAfterCaret(int count);
  void DeleteSelection();
  int CharBoundaryAt(int x);
  void SelectWordAt(int boundary);
  void FollowParentColor();

  std::unique_ptr<TXPEditColors> FColors;
  std::u32string FText;
  TFont FFont;
  bool FAutoSelect = true;
  bool FAutoSize = true;
  int FMaxLength = 0;
  bool FReadOnly = false;
  bool FTransparent = true;
  bool FParentColor = false;
  int FCaretPos = 0;
  int FSelAnchor = 0;
  int FSelEnd = 0;
  int FFirstChar = 0;
  int FVisibleChars = 0;
  int FFullyVisibleChars = 0;
  int FTextHeight = 0;
  bool FSelecting = false;
  bool FFocused = false;
  bool FCaretShown = false;
  bool FHover = false;
  bool FPressed = false;
  std::optional<Qt::KeyboardModifiers> FEventShift;
};

class TXPSpinEdit : public TCustomXPEdit {
 public:
  explicit TXPSpinEdit(QWidget* parent = nullptr);

  // The trimmed text as a decimal integer; MinValue when it is empty or no integer.
  int Value() const;
  void SetValue(int value);
  int MinValue() const { return FMinValue; }
  void SetMinValue(int value) { FMinValue = value; }
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int value) { FMaxValue = value; }
  int Increment() const { return FIncrement; }
  void SetIncrement(int value) { FIncrement = value; }
  bool EditorEnabled() const { return FEditorEnabled; }
  void SetEditorEnabled(bool value) { FEditorEnabled = value; }
  TXPUpDown& Arrows() { return *FArrows; }

  // Within MinValue .. MaxValue, or unlimited when the two are equal.
  int Clamp(long long value) const;

  TRect GetTextRect() const override;
  void KeyDown(int key, Qt::KeyboardModifiers shift) override;
  void KeyPress(char32_t key) override;
  // Forward (positive) steps up, backward down.
  void MouseWheel(int delta);

 protected:
  virtual bool IsValidChar(char32_t key) const;
  void Change() override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  std::optional<int> ParsedText() const;
  void PlaceArrows();

  TXPUpDown* FArrows = nullptr;  // a child widget, freed with the edit
  int FMinValue = 0;
  int FMaxValue = 0;
  int FIncrement = 1;
  bool FEditorEnabled = true;
};

}  // namespace rt
