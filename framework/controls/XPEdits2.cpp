/*
 * Implements a single-line text edit that draws itself, and a number edit with arrows built on it.
 * The text is held as UTF-32, so the caret, the selection ends and the first visible character are
 * plain indices into FText. Key and mouse events end in a few editing and caret methods, which
 * keep those indices within the text, scroll the caret into view and report changes through
 * Change. Scrolling relies on the visible-character counts, so these must be measured again after
 * a change of text, font, width or first character. The number edit narrows the text area, filters
 * typed characters and clamps out-of-range numbers.
 */
#include "XPEdits2.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <charconv>
#include <limits>

#include "platform/Clipboard.h"
#include "platform/Locale.h"
#include "platform/Text.h"

namespace rt {

namespace hp = halvane::platform;

namespace {

constexpr int kTextLeft = 3;  // where the text and the caret start
constexpr int kTextTop = 3;
constexpr int kMeasureRun = 32;  // characters measured at a time
constexpr int kSpinArrowsInset = 2;

// These codes are what CharactersOf makes of Ctrl with a letter, counting from A as 1: Ctrl+C
// gives 3, Ctrl+V gives 22 and Ctrl+X gives 24.
constexpr char32_t kCopyChar = 3;
constexpr char32_t kBackspaceChar = 8;
constexpr char32_t kEnterChar = 13;
constexpr char32_t kPasteChar = 22;
constexpr char32_t kCutChar = 24;

bool IsBlank(char32_t c) { return c == U' '; }

std::u32string ToChars(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toStdU32String();
}

std::string ToUtf8(std::u32string_view s) {
  return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size())).toStdString();
}

// Drops flags such as the keypad modifier, so that exact comparisons like held ==
// Qt::ControlModifier also work for keys of the number pad.
Qt::KeyboardModifiers ShiftKeysOf(Qt::KeyboardModifiers m) {
  return m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// The characters a key event types, as the edit's character handling expects them: Ctrl with
// a letter gives its control code, Backspace gives 8, and keys with Ctrl or Alt type nothing
// else.
std::u32string CharactersOf(const QKeyEvent& e) {
  Qt::KeyboardModifiers held = ShiftKeysOf(e.modifiers());
  if (e.key() == Qt::Key_Backspace) return std::u32string(1, kBackspaceChar);
  // Ctrl has to be the only modifier held: Ctrl+Shift+C fails this test and types nothing at the
  // next one.
  if (held == Qt::ControlModifier && e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z)
    return std::u32string(1, static_cast<char32_t>(e.key() - Qt::Key_A + 1));
  if (held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
  std::u32string typed;
  for (char32_t c : e.text().toStdU32String())
    if (c >= 32 && c != 127) typed += c;
  return typed;
}

hp::Brush SolidBrush(TColor color) { return {color, hp::BrushStyle::Solid}; }

}  // namespace

// ---- TXPEditColors

void TXPEditColors::Set(TColor& field, TColor value) {
  if (field == value) return;
  field = value;
  if (FOwner) FOwner->invalidate();
}

void TXPEditColors::Assign(const TXPEditColors& source) {
  SetColor(source.FColor);
  SetFrameColor(source.FFrameColor);
  SetDisabledDarkColor(source.FDisabledDarkColor);
  SetDisabledLightColor(source.FDisabledLightColor);
}

// ---- TCustomXPEdit

class TCustomXPEdit::TShiftScope {
 public:
  // Makes the modifiers of the event being handled the ones ShiftState reports, instead of the
  // live keyboard state. The previous value is kept and put back on destruction, so scopes can
  // nest.
  TShiftScope(TCustomXPEdit& edit, Qt::KeyboardModifiers shift) : FEdit(edit), FSaved(edit.FEventShift) {
    edit.FEventShift = shift;
  }
  ~TShiftScope() { FEdit.FEventShift = FSaved; }
  TShiftScope(const TShiftScope&) = delete;
  TShiftScope& operator=(const TShiftScope&) = delete;

 private:
  TCustomXPEdit& FEdit;
  std::optional<Qt::KeyboardModifiers> FSaved;
};

TCustomXPEdit::TCustomXPEdit(QWidget* parent) : CanvasWidget(parent) {
  FColors = std::make_unique<TXPEditColors>(this);
  FFont.color = clHotLight;
  setFocusPolicy(Qt::StrongFocus);
  // Move events are needed without a pressed button too, because MouseMove sets the cursor shape.
  setMouseTracking(true);
  // Tells Qt that the widget paints its whole area, which holds only while it is not transparent;
  // SetTransparent keeps the attribute in step.
  setAttribute(Qt::WA_OpaquePaintEvent, !FTransparent);
  resize(121, 21);
  FontChanged();
}

TCustomXPEdit::~TCustomXPEdit() = default;

std::string TCustomXPEdit::Text() const { return ToUtf8(FText); }

std::string TCustomXPEdit::SelText() const {
  return ToUtf8(std::u32string_view(FText).substr(SelStart(), SelLength()));
}

void TCustomXPEdit::SetText(const std::string& value) {
  std::u32string chars = ToChars(value);
  // Setting the same text leaves the caret and selection alone and reports no change.
  if (chars == FText) return;
  FText = std::move(chars);
  // The order matters: the counts are measured from FFirstChar, and CollapseTo then scrolls by
  // those counts. The caret ends up behind the last character. Neither FReadOnly nor FMaxLength is
  // consulted here; they limit editing by the user.
  FFirstChar = 0;
  UpdateVisibleCounts();
  CollapseTo(Length());
  Change();
}

void TCustomXPEdit::SetAutoSize(bool value) {
  FAutoSize = value;
  if (FAutoSize) FontChanged();
}

void TCustomXPEdit::SetTransparent(bool value) {
  if (FTransparent == value) return;
  FTransparent = value;
  setAttribute(Qt::WA_OpaquePaintEvent, !FTransparent);
  invalidate();
}

void TCustomXPEdit::SetParentColor(bool value) {
  FParentColor = value;
  FollowParentColor();
}

void TCustomXPEdit::FollowParentColor() {
  // Runs again on palette and parent changes, so the edit keeps up with its parent for as long as
  // FParentColor is set.
  if (!FParentColor || !parentWidget()) return;
  QColor c = parentWidget()->palette().color(parentWidget()->backgroundRole());
  FColors->SetColor(hp::rgb(c.red(), c.green(), c.blue()));
}

void TCustomXPEdit::SetFont(const TFont& value) {
  FFont = value;
  FontChanged();
}

void TCustomXPEdit::FontChanged() {
  TCanvas& canvas = measuringCanvas();
  canvas.save();
  canvas.setFont(FFont);
  FTextHeight = canvas.textHeight("0");
  canvas.restore();
  // Six pixels are the three above the text (kTextTop) and three below: a text height of 13 needs
  // 19. Without FAutoSize the edit still grows when it is too low for the font, but it does not
  // shrink.
  if (FAutoSize || height() < FTextHeight + 6) resize(width(), FTextHeight + 6);
  UpdateVisibleCounts();
  invalidate();
}

void TCustomXPEdit::Change() {
  if (OnChange) OnChange(this);
}

Qt::KeyboardModifiers TCustomXPEdit::ShiftState() const {
  return FEventShift ? *FEventShift : QGuiApplication::queryKeyboardModifiers();
}

// ---- Measuring and scrolling

TRect TCustomXPEdit::GetTextRect() const { return TRect{0, 0, width(), height()}.inflated(-2, -2); }

// The text keeps one more pixel free on both sides of the text rectangle. An edit 121 wide has a
// text rectangle of 117 and 115 pixels for text, the width of the inner rectangle in DrawEditText.
int TCustomXPEdit::AvailableWidth() const { return std::max(0, GetTextRect().width() - 2); }

// Gives the right edge of each character in [first, last), counted from the left edge of the first
// one: widths of 5, 6 and 7 give 5, 11, 18. Growing prefixes are measured, and starting a new
// prefix every kMeasureRun characters keeps the cost of long texts down. An empty range gives an
// empty vector.
std::vector<int> TCustomXPEdit::Extents(int first, int last) {
  std::vector<int> ends;
  if (last <= first) return ends;
  ends.reserve(static_cast<std::size_t>(last - first));
  TCanvas& canvas = measuringCanvas();
  canvas.save();
  canvas.setFont(FFont);
  int base = 0;
  for (int run = first; run < last; run += kMeasureRun) {
    int runEnd = std::min(last, run + kMeasureRun);
    std::u32string prefix;
    for (int i = run; i < runEnd; ++i) {
      prefix += FText[static_cast<std::size_t>(i)];
      ends.push_back(base + canvas.textWidth(ToUtf8(prefix)));
    }
    base = ends.back();
  }
  canvas.restore();
  return ends;
}

// The index must name an existing character, since front() needs one entry.
int TCustomXPEdit::CharWidth(int index) { return Extents(index, index + 1).front(); }

// Walks left from position and adds up widths until the next character would not fit, which gives
// the first character to show with position at the right edge. With characters 10 wide, 115 pixels
// and position 20, eleven fit and the result is 9. It is 0 when everything before position fits.
int TCustomXPEdit::FirstCharToShow(int position) {
  const int available = AvailableWidth();
  int used = 0;
  int first = position;
  while (first > 0) {
    int runStart = std::max(0, first - kMeasureRun);
    std::vector<int> ends = Extents(runStart, first);
    for (int i = first - 1; i >= runStart; --i) {
      int k = i - runStart;
      int w = ends[static_cast<std::size_t>(k)] - (k > 0 ? ends[static_cast<std::size_t>(k - 1)] : 0);
      if (used + w > available) return i + 1;
      used += w;
    }
    first = runStart;
  }
  return 0;
}

// FVisibleChars counts characters that start inside the available width, including one cut off at
// the edge; FFullyVisibleChars counts those that also end inside it. With 115 pixels and a long
// text of characters 10 wide these are 12 and 11. Drawing uses the first count, scrolling the
// second.
void TCustomXPEdit::UpdateVisibleCounts() {
  const int available = AvailableWidth();
  FVisibleChars = FFullyVisibleChars = 0;
  int x = 0;
  for (int run = FFirstChar; run < Length() && x < available; run += kMeasureRun) {
    std::vector<int> ends = Extents(run, std::min(Length(), run + kMeasureRun));
    for (std::size_t k = 0; k < ends.size(); ++k) {
      int start = x + (k > 0 ? ends[k - 1] : 0);
      if (start >= available) break;
      ++FVisibleChars;
      if (x + ends[k] <= available) ++FFullyVisibleChars;
    }
    x += ends.back();
  }
}

void TCustomXPEdit::SetFirstChar(int value) {
  FFirstChar = std::clamp(value, 0, Length());
  UpdateVisibleCounts();
  invalidate();
}

void TCustomXPEdit::ScrollToCaret() {
  // A caret before the view becomes its left edge, and one beyond the last complete character is
  // brought to the right edge. In between nothing scrolls, so small moves do not shift the text.
  if (FCaretPos < FFirstChar)
    SetFirstChar(FCaretPos);
  else if (FCaretPos > FFirstChar + FFullyVisibleChars)
    SetFirstChar(FirstCharToShow(FCaretPos));
}

int TCustomXPEdit::CaretX() {
  std::vector<int> ends = Extents(FFirstChar, FCaretPos);
  return (ends.empty() ? 0 : ends.back()) + kTextLeft;
}

// ---- Caret and selection

void TCustomXPEdit::MoveCaretTo(int position) {
  // While extending, the anchor stays and the other end of the selection follows the caret.
  bool extend = (ShiftState() & Qt::ShiftModifier) || FSelecting;
  position = std::clamp(position, 0, Length());
  // Done before the test for an unmoved caret, so that Left at position 0 or Right at the end
  // still clears a selection.
  if (!extend && (FSelAnchor != position || FSelEnd != position)) {
    FSelAnchor = FSelEnd = position;
    invalidate();
  }
  if (position == FCaretPos) return;
  if (extend) FSelEnd = position;
  FCaretPos = position;
  ScrollToCaret();
  invalidate();
}

// Drops the selection whatever Shift says, unlike MoveCaretTo, which is why edits use it. The
// position is not clamped, so the caller must pass one within the text.
void TCustomXPEdit::CollapseTo(int position) {
  FSelAnchor = FSelEnd = FCaretPos = position;
  ScrollToCaret();
  invalidate();
}

void TCustomXPEdit::SelectAll() {
  FSelAnchor = 0;
  FSelEnd = FCaretPos = Length();
  ScrollToCaret();
  invalidate();
}

void TCustomXPEdit::ShowEditCaret() {
  FCaretShown = true;
  invalidate();
}

void TCustomXPEdit::HideEditCaret() {
  FCaretShown = false;
  invalidate();
}

void TCustomXPEdit::SetHover(bool value) {
  if (FHover == value) return;
  FHover = value;
  // Set on FFont directly, without FontChanged, so hovering neither resizes the edit nor measures
  // the text again.
  FFont.underline = value;
  invalidate();
}

void TCustomXPEdit::EndSelecting() { FSelecting = false; }

// ---- Editing

void TCustomXPEdit::FitAfterEdit(bool deletedBeforeCaret) {
  // With the caret at the left edge after such an edit, the text before it would be out of sight.
  // Backspace at caret 9 with FFirstChar 9 first scrolls to 8; the refit then brings the earlier
  // characters back into view.
  bool refit = FCaretPos == FFirstChar && (deletedBeforeCaret || FCaretPos == Length());
  if (refit)
    SetFirstChar(FirstCharToShow(FCaretPos));
  else
    UpdateVisibleCounts();
  invalidate();
}

void TCustomXPEdit::InsertText(std::u32string s) {
  if (FReadOnly) return;
  int start = SelStart();
  int removed = SelLength();
  int kept = Length() - removed;
  // The selection is about to be replaced, so its characters do not count. With FMaxLength 10,
  // nine characters and two of them selected, seven are kept and three of five pasted ones go in.
  // An FMaxLength of 0 sets no limit.
  if (FMaxLength > 0 && kept + static_cast<int>(s.size()) > FMaxLength)
    s.resize(static_cast<std::size_t>(std::max(0, FMaxLength - kept)));
  // A full edit with nothing selected takes no more characters and reports no change.
  if (removed == 0 && s.empty()) return;
  FText.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(removed));
  FText.insert(static_cast<std::size_t>(start), s);
  // CollapseTo scrolls by these counts, so they have to describe the new text first.
  UpdateVisibleCounts();
  CollapseTo(start + static_cast<int>(s.size()));
  // Replacing a long, scrolled text by "a" leaves both the caret and FFirstChar at 1, the text's
  // end; this call moves the view back to 0, where the letter shows.
  FitAfterEdit(false);
  Change();
}

void TCustomXPEdit::DeleteBeforeCaret(int count) {
  if (FReadOnly || FCaretPos == 0) return;
  count = std::min(count, FCaretPos);
  // The caret moves first, so it stays within the text once the characters are gone, and the erase
  // below starts at its new place.
  CollapseTo(FCaretPos - count);
  FText.erase(static_cast<std::size_t>(FCaretPos), static_cast<std::size_t>(count));
  FitAfterEdit(true);
  Change();
}

void TCustomXPEdit::DeleteAfterCaret(int count) {
  // At the end of the text this gives 0, and the call then changes and reports nothing.
  count = std::min(count, Length() - FCaretPos);
  if (FReadOnly || count <= 0) return;
  FText.erase(static_cast<std::size_t>(FCaretPos), static_cast<std::size_t>(count));
  CollapseTo(FCaretPos);
  FitAfterEdit(false);
  Change();
}

void TCustomXPEdit::DeleteSelection() {
  if (FReadOnly || SelLength() == 0) return;
  // Read both before CollapseTo, which resets the selection they are computed from.
  int start = SelStart(), count = SelLength();
  CollapseTo(start);
  FText.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
  FitAfterEdit(false);
  Change();
}

void TCustomXPEdit::CopyToClipboard() {
  // An empty selection leaves what the clipboard holds.
  if (SelLength() > 0) hp::setClipboardText(SelText());
}

void TCustomXPEdit::CutToClipboard() {
  // Copying comes first because deleting ends the selection. In a read-only edit the copy still
  // happens and the deletion does not.
  CopyToClipboard();
  DeleteSelection();
}

// Pasting goes through InsertText and so obeys the read-only flag and the length limit like
// typing.
void TCustomXPEdit::PasteFromClipboard() { InsertText(ToChars(hp::clipboardText())); }

// ---- Keys

bool TCustomXPEdit::HandleEditingKey(int key, Qt::KeyboardModifiers shift) {
  // A true result means the key is used up, and KeyDown then does not call OnKeyDown. That
  // includes combinations without effect here, such as Ctrl+Delete.
  const Qt::KeyboardModifiers held = ShiftKeysOf(shift);
  const bool ctrl = held & Qt::ControlModifier;
  switch (key) {
    case Qt::Key_End:
      MoveCaretTo(Length());
      return true;
    case Qt::Key_Home:
      MoveCaretTo(0);
      return true;
    case Qt::Key_Left: {
      // May be -1 at the start of the text; MoveCaretTo clamps it, as it does for Right at the
      // end.
      int p = FCaretPos - 1;
      if (ctrl) {
        // Goes to the start of a word, over the blanks before the caret and then over the word: in
        // "ab cd  " from 7 to 3.
        p = FCaretPos;
        while (p > 0 && IsBlank(FText[static_cast<std::size_t>(p - 1)])) --p;
        while (p > 0 && !IsBlank(FText[static_cast<std::size_t>(p - 1)])) --p;
      }
      MoveCaretTo(p);
      return true;
    }
    case Qt::Key_Right: {
      int p = FCaretPos + 1;
      if (ctrl) {
        // Goes to the start of the next word, over the rest of this one and then the blanks: in
        // "ab cd" from 0 to 3.
        p = FCaretPos;
        while (p < Length() && !IsBlank(FText[static_cast<std::size_t>(p)])) ++p;
        while (p < Length() && IsBlank(FText[static_cast<std::size_t>(p)])) ++p;
      }
      MoveCaretTo(p);
      return true;
    }
    case Qt::Key_Insert:
      if (held == Qt::ShiftModifier) PasteFromClipboard();
      if (held == Qt::ControlModifier) CopyToClipboard();
      return true;
    case Qt::Key_Delete:
      if (held == Qt::NoModifier) {
        if (SelLength() > 0)
          DeleteSelection();
        else
          DeleteAfterCaret(1);
      }
      if (held == Qt::ShiftModifier) CutToClipboard();
      return true;
    default:
      return false;
  }
}

void TCustomXPEdit::KeyDown(int key, Qt::KeyboardModifiers shift) {
  // A Shift held in this event, not the keyboard's state of the moment, decides whether the caret
  // keys extend the selection.
  TShiftScope scope(*this, shift);
  if (HandleEditingKey(key, shift)) return;
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TCustomXPEdit::KeyPress(char32_t key) {
  if (OnKeyPress) OnKeyPress(this, key);
  switch (key) {
    case kCopyChar:
      CopyToClipboard();
      break;
    case kBackspaceChar:
      if (SelLength() > 0)
        DeleteSelection();
      else
        DeleteBeforeCaret(1);
      break;
    case kPasteChar:
      PasteFromClipboard();
      break;
    case kCutChar:
      CutToClipboard();
      break;
    default:
      // Other control codes insert nothing: Ctrl+A arrives as 1 and ends here.
      if (key > 31) InsertText(std::u32string(1, key));
  }
}

void TCustomXPEdit::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // The dialog's own keys: its default and cancel buttons and the focus order.
      event->ignore();
      return;
    default:
      break;
  }
  int key = event->key();
  // These keys are finished in KeyDown and must not go on to the character handling below.
  bool editingKey = key == Qt::Key_End || key == Qt::Key_Home || key == Qt::Key_Left || key == Qt::Key_Right ||
                    key == Qt::Key_Insert || key == Qt::Key_Delete;
  KeyDown(key, event->modifiers());
  if (key == Qt::Key_F1) {
    // After the edit has seen it, F1 goes on to the form, which shows the help.
    event->ignore();
    return;
  }
  if (!editingKey)
    for (char32_t c : CharactersOf(*event)) KeyPress(c);
  event->accept();
}

// ---- Mouse

int TCustomXPEdit::CharBoundaryAt(int x) {
  // Reached while dragging out to the left. The view moves back one character at most for each
  // mouse move: with a previous character 10 wide, x = -3 stays and x = -6 goes one back.
  if (x < 0) {
    if (FFirstChar == 0) return 0;
    return -x <= CharWidth(FFirstChar - 1) / 2 ? FFirstChar : FFirstChar - 1;
  }
  int remaining = x - kTextLeft;
  std::vector<int> ends = Extents(FFirstChar, FFirstChar + FVisibleChars);
  for (std::size_t k = 0; k < ends.size(); ++k) {
    int w = ends[k] - (k > 0 ? ends[k - 1] : 0);
    // The middle of a character decides between its two sides. With characters 10 wide, x = 8
    // leaves 5 and gives the boundary before the first, while x = 9 leaves 6 and gives the one
    // after it.
    if (w / 2 >= remaining) return FFirstChar + static_cast<int>(k);
    remaining -= w;
  }
  // Includes a character cut off at the edge, so dragging past the right side puts the caret
  // beyond the complete characters and makes the text scroll.
  return FFirstChar + FVisibleChars;
}

void TCustomXPEdit::SelectWordAt(int boundary) {
  auto blankAt = [this](int i) { return IsBlank(FText[static_cast<std::size_t>(i)]); };
  int start = boundary, end = boundary;
  bool wordBefore = false;
  for (int i = 0; i < boundary && !wordBefore; ++i) wordBefore = !blankAt(i);
  // The end of the text is tested first, because no character follows the boundary there. In "ab
  // cd" boundary 3 lies on a blank with a word before it, so "ab" is selected.
  if (boundary == Length() || (blankAt(boundary) && wordBefore)) {
    // The nearest word to the left, without the blanks after it.
    end = boundary;
    while (end > 0 && blankAt(end - 1)) --end;
    // An empty text or one of blanks holds no word, so caret and selection stay as they are.
    if (end == 0) return;
    start = end;
    while (start > 0 && !blankAt(start - 1)) --start;
  } else if (!blankAt(boundary)) {
    while (start > 0 && !blankAt(start - 1)) --start;
    while (end < Length() && !blankAt(end)) ++end;
  } else {
    // Only blanks before: the next word.
    start = boundary;
    while (start < Length() && blankAt(start)) ++start;
    if (start == Length()) return;
    end = start;
    while (end < Length() && !blankAt(end)) ++end;
  }
  FSelAnchor = start;
  FSelEnd = FCaretPos = end;
  ScrollToCaret();
  invalidate();
}

void TCustomXPEdit::MouseDown(int x, int y, Qt::KeyboardModifiers shift) {
  // Set before the test on the text area, so that a press on the border also counts as a click on
  // release.
  FPressed = true;
  if (!GetTextRect().contains({x, y})) return;
  TShiftScope scope(*this, shift);
  // Has to run before FSelecting is set, or the move would extend the old selection instead of
  // starting a new one. Shift held at the press still extends it.
  MoveCaretTo(CharBoundaryAt(x));
  // The mouse reason keeps focusInEvent from selecting everything and undoing the caret position
  // just set.
  setFocus(Qt::MouseFocusReason);
  FSelecting = true;  // Qt keeps the mouse on this widget while the button is held
}

void TCustomXPEdit::MouseMove(int x, int y) {
  setCursor(GetTextRect().contains({x, y}) ? Qt::IBeamCursor : Qt::ArrowCursor);
  if (FSelecting) MoveCaretTo(CharBoundaryAt(x));
}

void TCustomXPEdit::MouseUp(int x, int y) {
  if (FSelecting) EndSelecting();
  // A click needs a press that began on this edit and a release anywhere inside it. A double click
  // does not set FPressed, so its second release reports no further click.
  bool click = FPressed && TRect{0, 0, width(), height()}.contains({x, y});
  FPressed = false;
  if (click && OnClick) OnClick(this);
}

void TCustomXPEdit::MouseDblClick(int x, int y) {
  if (GetTextRect().contains({x, y}))
    SelectWordAt(CharBoundaryAt(x));
  else if (OnDblClick)
    OnDblClick(this);
}

void TCustomXPEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  QPoint p = event->position().toPoint();
  MouseDown(p.x(), p.y(), event->modifiers());
}

void TCustomXPEdit::mouseMoveEvent(QMouseEvent* event) {
  QPoint p = event->position().toPoint();
  MouseMove(p.x(), p.y());
}

void TCustomXPEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  QPoint p = event->position().toPoint();
  MouseUp(p.x(), p.y());
}

void TCustomXPEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  QPoint p = event->position().toPoint();
  MouseDblClick(p.x(), p.y());
}

void TCustomXPEdit::enterEvent(QEnterEvent*) { SetHover(true); }

void TCustomXPEdit::leaveEvent(QEvent*) { SetHover(false); }

// ---- Focus and state changes

void TCustomXPEdit::focusInEvent(QFocusEvent* event) {
  FFocused = true;
  ShowEditCaret();
  // Focus gained by a click keeps the clicked position; focus by Tab or from code selects the
  // whole text when FAutoSelect is set.
  bool byLeftClick = event->reason() == Qt::MouseFocusReason || (QGuiApplication::mouseButtons() & Qt::LeftButton);
  if (FAutoSelect && !byLeftClick) SelectAll();
  invalidate();
}

void TCustomXPEdit::focusOutEvent(QFocusEvent*) {
  FFocused = false;
  HideEditCaret();
  invalidate();
}

void TCustomXPEdit::resizeEvent(QResizeEvent* event) {
  UpdateVisibleCounts();
  invalidate();
  CanvasWidget::resizeEvent(event);
}

void TCustomXPEdit::changeEvent(QEvent* event) {
  // Enabled and disabled edits are painted in different colours.
  if (event->type() == QEvent::EnabledChange) invalidate();
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) FollowParentColor();
  CanvasWidget::changeEvent(event);
}

// ---- Painting

void TCustomXPEdit::paintEvent(QPaintEvent* event) {
  if (!FTransparent) {
    CanvasWidget::paintEvent(event);
    return;
  }
  // Straight onto the widget, so that Qt shows the parent wherever nothing is drawn.
  std::unique_ptr<TCanvas> canvas = hp::makeWidgetCanvas(*this);
  paintCanvas(*canvas);
}

void TCustomXPEdit::paintCanvas(TCanvas& canvas) {
  TColor frame, background, text, selectionBackground, selectionText;
  if (ControlAndParentsEnabled(this)) {
    frame = FColors->FrameColor();
    background = FColors->Color();
    text = FFont.color;
    // Without focus the selection takes the normal colours, so it is kept but cannot be seen.
    selectionBackground = FFocused ? clHighlight : background;
    selectionText = FFocused ? clHighlightText : text;
  } else {
    frame = FColors->DisabledDarkColor();
    background = FColors->DisabledLightColor();
    text = FColors->DisabledDarkColor();
    selectionBackground = FFocused ? FColors->DisabledDarkColor() : background;
    selectionText = FFocused ? FColors->DisabledLightColor() : text;
  }
  DrawEditText(canvas, TRect{0, 0, width(), height()}, background, text, selectionBackground, selectionText, frame);
  // The caret is a line one pixel wide, drawn after the text so that the text's background does
  // not cover it.
  if (FFocused && FCaretShown) {
    int x = CaretX();
    canvas.setBrush(SolidBrush(text));
    canvas.fillRect({x, kTextTop, x + 1, kTextTop + FTextHeight});
  }
}

void TCustomXPEdit::DrawEditText(TCanvas& canvas, const TRect& rect, TColor background, TColor textColor,
                                 TColor selectionBackground, TColor selectionTextColor, TColor frameColor) {
  const TRect textRect = GetTextRect();
  const TRect inner = textRect.inflated(-1, -1);
  // Frame, two background rings and the strip under the text surround the text line, which is
  // painted below. At 121 by 21 and a text height of 13, the inner rectangle runs from 3 to 118
  // across and the strip from 16 to 18 down.
  if (!FTransparent) {
    canvas.setBrush(SolidBrush(frameColor));
    canvas.frameRect(rect);
    canvas.setBrush(SolidBrush(background));
    canvas.frameRect(rect.inflated(-1, -1));
    canvas.frameRect(textRect);
    TRect below{inner.left, kTextTop + FTextHeight, inner.right, inner.bottom};
    if (!below.isEmpty()) canvas.fillRect(below);
  }
  if (inner.isEmpty()) return;

  const int visibleEnd = FFirstChar + FVisibleChars;
  // Cuts the selection to the visible characters, so that the three runs below join without gaps.
  // One wholly outside the view gives an empty middle run, which the loop skips.
  const int selStart = std::clamp(SelStart(), FFirstChar, visibleEnd);
  const int selEnd = std::clamp(SelStart() + SelLength(), FFirstChar, visibleEnd);
  struct TRun {
    int from, to;
    TColor back, fore;
    bool opaque;
  };
  const TRun runs[] = {
      {FFirstChar, selStart, background, textColor, !FTransparent},
      // A focused selection shows its highlight also on a transparent edit.
      {selStart, selEnd, selectionBackground, selectionTextColor, !FTransparent || FFocused},
      {selEnd, visibleEnd, background, textColor, !FTransparent},
  };
  const std::vector<int> ends = Extents(FFirstChar, visibleEnd);
  // Turns a character index into its distance from the first visible character, so a run's width
  // is the difference of two offsets and the text is measured once.
  auto offsetOf = [&](int index) {
    return index > FFirstChar ? ends[static_cast<std::size_t>(index - FFirstChar - 1)] : 0;
  };
  int x = inner.left;
  canvas.save();
  for (const TRun& run : runs) {
    if (run.from == run.to) continue;
    int w = offsetOf(run.to) - offsetOf(run.from);
    // Keeps a run from painting over its neighbour or outside the inner rectangle. The restore
    // after the loop lifts the clip again before the rest of the line is filled.
    canvas.setClipRect(TRect{x, inner.top, x + w, inner.bottom}.intersected(inner));
    TFont font = FFont;
    font.color = run.fore;
    canvas.setFont(font);
    canvas.setBrush(SolidBrush(run.back));
    canvas.setBackgroundMode(run.opaque ? hp::BackgroundMode::Opaque : hp::BackgroundMode::Transparent);
    canvas.textOut(x, kTextTop,
                   ToUtf8(std::u32string_view(FText).substr(static_cast<std::size_t>(run.from),
                                                            static_cast<std::size_t>(run.to - run.from))));
    x += w;
  }
  canvas.restore();
  // Text that goes on past the edge fills the line, so the rest is only ever right of the
  // text's end and takes the normal background.
  if (!FTransparent && x < inner.right) {
    canvas.setBrush(SolidBrush(background));
    canvas.fillRect({x, inner.top, inner.right, inner.bottom});
  }
}

// ---- TXPSpinEdit

TXPSpinEdit::TXPSpinEdit(QWidget* parent) : TCustomXPEdit(parent) {
  // The edit is the parent, so Qt deletes the arrows with it. They must exist and be placed before
  // SetText, which measures the text in the area they leave free.
  FArrows = new TXPUpDown(this);
  FArrows->SetKind(udkVertical);
  PlaceArrows();
  SetText("0");
}

TRect TXPSpinEdit::GetTextRect() const {
  TRect r = TCustomXPEdit::GetTextRect();
  if (FArrows) r.right -= FArrows->width();
  return r;
}

void TXPSpinEdit::PlaceArrows() {
  int w = FArrows->width();
  FArrows->setGeometry(width() - kSpinArrowsInset - w, kSpinArrowsInset, w,
                       std::max(0, height() - 2 * kSpinArrowsInset));
}

void TXPSpinEdit::resizeEvent(QResizeEvent* event) {
  // Placed first, because the base class then measures the visible characters beside the arrows.
  PlaceArrows();
  TCustomXPEdit::resizeEvent(event);
}

std::optional<int> TXPSpinEdit::ParsedText() const {
  std::string text(halvane::text::trim(Text()));
  std::string_view digits = text;
  // A plus sign is allowed in front of the digits, not in front of a minus.
  if (!digits.empty() && digits.front() == '+') {
    digits.remove_prefix(1);
    if (!digits.empty() && digits.front() == '-') return std::nullopt;
  }
  int value = 0;
  // from_chars takes no plus sign, which is why it was removed above. It must use up the whole
  // text and the number must fit an int: " +12 " gives 12, while "12a", "+-5" and an empty text
  // give no value.
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

int TXPSpinEdit::Value() const {
  std::optional<int> v = ParsedText();
  // An unfinished entry such as "-" counts as the minimum.
  return v ? static_cast<int>(*v) : FMinValue;
}

int TXPSpinEdit::Clamp(long long value) const {
  // Equal limits mean that there are none, and just the range of int applies. Otherwise FMinValue
  // must not be above FMaxValue: with 0 and 100, 150 becomes 100.
  if (FMinValue != FMaxValue) {
    if (value < FMinValue) return FMinValue;
    if (value > FMaxValue) return FMaxValue;
  }
  return static_cast<int>(
      std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void TXPSpinEdit::SetValue(int value) {
  // The comparison uses the value before clamping. At 100 with limits 0 and 100, a request for 150
  // writes "100" again, which SetText ignores as unchanged.
  if (value != Value()) SetText(std::to_string(Clamp(value)));
}

void TXPSpinEdit::Change() {
  // An out-of-range number is written again clamped; that change is the one reported.
  if (std::optional<int> v = ParsedText()) {
    int clamped = Clamp(*v);
    if (clamped != *v) {
      SetText(std::to_string(clamped));
      return;
    }
  }
  TCustomXPEdit::Change();
}

bool TXPSpinEdit::IsValidChar(char32_t key) const {
  // Control codes other than Enter pass, so that Backspace and the clipboard keys reach the base
  // class.
  bool valid = key == U'+' || key == U'-' || (key >= U'0' && key <= U'9') ||
               key == static_cast<char32_t>(hp::userDecimalSeparator()) || (key < 32 && key != kEnterChar);
  if (!FEditorEnabled && (key == kBackspaceChar || key >= 32)) valid = false;
  return valid;
}

void TXPSpinEdit::KeyDown(int key, Qt::KeyboardModifiers shift) {
  // The arrows act before the base class, which then passes Up and Down on to OnKeyDown.
  if (key == Qt::Key_Up) FArrows->UpAction();
  if (key == Qt::Key_Down) FArrows->DownAction();
  TCustomXPEdit::KeyDown(key, shift);
}

void TXPSpinEdit::KeyPress(char32_t key) {
  if (IsValidChar(key)) TCustomXPEdit::KeyPress(key);
}

void TXPSpinEdit::MouseWheel(int delta) {
  // The direction alone counts, so a wheel event makes one step however far the wheel was turned.
  if (delta > 0) FArrows->UpAction();
  if (delta < 0) FArrows->DownAction();
}

void TXPSpinEdit::wheelEvent(QWheelEvent* event) {
  MouseWheel(event->angleDelta().y());
  event->accept();
}

}  // namespace rt
