// The XP edit and spin edit: keys, clipboard, scrolling, the mouse, recorded drawing, and the
// spin edit's clamping and stepping. Text is measured with the recording canvas's fixed
// metrics: 8 points gives 5 pixels a character and 11 high, so the edit is 17 high. At a
// width of 120 the text rectangle is 2..118 and 114 pixels are available: 22 whole characters
// and a 23rd cut.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <climits>

#include "framework/controls/XPEdits2.h"
#include "platform/Clipboard.h"
#include "platform/Locale.h"
#include "platform/RecordingCanvas.h"
#include "platform/Timer.h"

namespace hp = halvane::platform;
using hp::CanvasOp;
using hp::rgb;

namespace {

// Short names for the Qt modifiers, so that combined states such as kShift | kCtrl stay readable
// in the key calls.
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kCtrl = Qt::ControlModifier;
// Longer than the 22 whole characters that fit at a width of 120, so the scrolling tests have 8
// characters out of view.
const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyz0123";  // 30 characters

// A template so that the plain edit and the spin edit share the same helpers. Type and Key call
// the edit's KeyPress and KeyDown directly, without Qt events, while Focus goes through Qt's event
// delivery.
template <class Edit>
class EditFixture : public testing::Test {
 protected:
  // The measuring canvas is set before FontChanged, so the height worked out there comes from the
  // fixed metrics and not from a real font. OnChange is attached last, so changes made while the
  // edit is being built are not counted.
  EditFixture() {
    // The parent widget owns the edit and deletes it, so the fixture has no delete of its own.
    edit = new Edit(&parent);
    edit->setMeasuringCanvas(&metrics);
    edit->FontChanged();
    edit->OnChange = [this](rt::TCustomXPEdit*) { ++changes; };
  }
  // One KeyPress for each character, so a string of n accepted characters gives n changes. Control
  // characters go the same way: \b is Backspace, \x03, \x16 and \x18 are Ctrl+C, Ctrl+V and
  // Ctrl+X.
  void Type(std::u32string_view text) {
    for (char32_t c : text) edit->KeyPress(c);
  }
  // Keys that carry no character, such as the arrows, Home and Delete, come in here and not
  // through Type.
  void Key(int key, Qt::KeyboardModifiers shift = {}) { edit->KeyDown(key, shift); }
  // The event is sent straight to the edit, so no window has to be shown or active. The reason
  // matters: entering by Tab selects the text, entering by mouse does not.
  void Focus(Qt::FocusReason reason) {
    QFocusEvent e(QEvent::FocusIn, reason);
    QCoreApplication::sendEvent(edit, &e);
  }
  // The text given, the caret at a position and nothing selected.
  void Start(const std::string& text, int caret) {
    edit->SetText(text);
    edit->MoveCaretTo(caret);
    // Cleared last, so that a test counts from zero whatever setting the text has reported.
    changes = 0;
  }
  // The canvas takes the edit's size at the time of the call, so a test that resizes must do so
  // before painting.
  hp::RecordingCanvas Paint() {
    hp::RecordingCanvas c({edit->width(), edit->height()});
    edit->paintOn(c);
    return c;
  }

  // Declared before parent and so destroyed after it: the edit, deleted by parent, holds a pointer
  // to this canvas for as long as it lives.
  hp::RecordingCanvas metrics;
  QWidget parent;
  Edit* edit;
  int changes = 0;
};

using EditTest = EditFixture<rt::TCustomXPEdit>;

// The x of the boundary before a shown character: the text rectangle starts at 2, one more pixel
// is left free, and each character takes 5. Boundary 2 is at 13. It counts from the first shown
// character, so after scrolling to 8, boundary 10 is position 18 in the text.
int XOfBoundary(int boundary) { return 3 + 5 * boundary; }

}  // namespace

TEST_F(EditTest, CreatedWithTheDocumentedDefaults) {
  EXPECT_EQ(edit->width(), 121);
  EXPECT_EQ(edit->TextHeight(), 11);
  EXPECT_EQ(edit->height(), 17);  // AutoSize: the text height + 6
  EXPECT_TRUE(edit->AutoSelect());
  EXPECT_TRUE(edit->Transparent());
  EXPECT_FALSE(edit->ReadOnly());
  EXPECT_EQ(edit->MaxLength(), 0);
  EXPECT_EQ(edit->Font().color, rt::clHotLight);
  EXPECT_EQ(edit->focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(edit->Colors().Color(), rt::clWindow);
  EXPECT_EQ(edit->Colors().FrameColor(), rgb(127, 157, 185));
  EXPECT_EQ(edit->Colors().DisabledDarkColor(), rgb(172, 168, 153));
  EXPECT_EQ(edit->Colors().DisabledLightColor(), rgb(236, 233, 216));
  // The right and bottom edges are exclusive: 121 - 2 = 119 and 17 - 2 = 15.
  EXPECT_EQ(edit->GetTextRect(), (hp::Rect{2, 2, 119, 15}));
}

// Without AutoSize the height is only a lower bound taken from the font. A font of 20 needs 26 and
// leaves the 40 alone; a font of 40 needs 46 and forces the edit to grow.
TEST_F(EditTest, HeightFollowsTheFontOnlyWhenAutoSizedOrTooLow) {
  edit->SetAutoSize(false);
  edit->resize(121, 40);
  rt::TFont font = edit->Font();
  font.height = 20;
  edit->SetFont(font);
  EXPECT_EQ(edit->height(), 40);
  font.height = 40;
  edit->SetFont(font);
  EXPECT_EQ(edit->height(), 46);
  font.height = 20;
  edit->SetFont(font);
  // Going back to the smaller font does not shrink the edit, as 46 is still high enough.
  EXPECT_EQ(edit->height(), 46);
  edit->SetAutoSize(true);
  // Switching AutoSize on fits the height at once, without waiting for the next font change: 20 +
  // 6.
  EXPECT_EQ(edit->height(), 26);
}

TEST_F(EditTest, TypingInsertsAtTheCaretAndReplacesTheSelection) {
  Type(U"hello world");
  EXPECT_EQ(edit->Text(), "hello world");
  EXPECT_EQ(edit->CaretPos(), 11);
  // One OnChange for each typed character.
  EXPECT_EQ(changes, 11);
  edit->MoveCaretTo(5);
  Type(U",");
  EXPECT_EQ(edit->Text(), "hello, world");
  // The comma left the caret at 6, so these two steps select " w". The word step that follows
  // finds no further word and runs to the end at 12, which makes the selection 6..12.
  Key(Qt::Key_Right, kShift);
  Key(Qt::Key_Right, kShift);
  Key(Qt::Key_Right, kShift | kCtrl);  // to the start of the next word
  EXPECT_EQ(edit->SelText(), " world");
  Type(U"!");
  EXPECT_EQ(edit->Text(), "hello,!");
  // Typing over a selection leaves the caret behind the new character with nothing selected, so
  // the next characters are appended.
  EXPECT_EQ(edit->SelLength(), 0);
  Type(U"\u00e9\u4e2d");  // characters, not bytes
  EXPECT_EQ(edit->Text(), "hello,!\u00e9\u4e2d");
  // Positions count characters: the 7 before plus 2, although the two new ones take 5 bytes in
  // UTF-8.
  EXPECT_EQ(edit->CaretPos(), 9);
  Type(U"\r\x01");  // control characters other than the editing ones type nothing
  EXPECT_EQ(edit->Text(), "hello,!\u00e9\u4e2d");
}

// The selection lies between a fixed anchor and the moving caret. Shift moves the caret alone;
// without Shift the anchor comes along and the selection is gone.
TEST_F(EditTest, CaretKeysAndShiftSelection) {
  Start("one two  three", 14);
  Key(Qt::Key_Left, kShift);
  Key(Qt::Key_Left, kShift);
  EXPECT_EQ(edit->SelStart(), 12);
  EXPECT_EQ(edit->SelText(), "ee");
  Key(Qt::Key_Home, kShift);  // shrinks through the anchor and grows on its other side
  // The anchor is still at 14, where the first Shift+Left started, so the selection now covers
  // 0..14 with the caret at its left end.
  EXPECT_EQ(edit->SelStart(), 0);
  EXPECT_EQ(edit->SelLength(), 14);
  EXPECT_EQ(edit->CaretPos(), 0);
  Key(Qt::Key_Left);  // without Shift the selection collapses, also at the start
  EXPECT_EQ(edit->SelLength(), 0);
  Key(Qt::Key_End, kShift);
  // The caret is at the end already and cannot move, yet the key must still drop the selection.
  Key(Qt::Key_End);
  EXPECT_EQ(edit->SelLength(), 0);
  EXPECT_EQ(edit->CaretPos(), 14);
  // Moving and selecting never touch the text, so OnChange stays silent throughout.
  EXPECT_EQ(changes, 0);

  struct WordMove {
    const char* text;
    int from;
    int key;
    int to;
  };
  // Ctrl+Left skips blanks and then the word before them, so 9 goes to 4 across two blanks, and 5
  // goes to the start of its own word. Ctrl+Right skips the rest of the word and then the blanks,
  // so 4 goes to 9. Where no further word exists the caret stops at the end of the text: "  lead"
  // from 2 goes to 0, and "one   " from 1 goes to 6.
  const WordMove moves[] = {
      {"one two  three", 14, Qt::Key_Left, 9}, {"one two  three", 9, Qt::Key_Left, 4},
      {"one two  three", 5, Qt::Key_Left, 4},  {"  lead", 2, Qt::Key_Left, 0},
      {"one two", 0, Qt::Key_Right, 4},        {"one two", 4, Qt::Key_Right, 7},
      {"one   ", 1, Qt::Key_Right, 6},         {"one two  three", 4, Qt::Key_Right, 9},
  };
  for (const WordMove& m : moves) {
    Start(m.text, m.from);
    Key(m.key, kCtrl);
    EXPECT_EQ(edit->CaretPos(), m.to) << m.text << " from " << m.from;
  }
}

TEST_F(EditTest, DeleteAndBackspace) {
  Start("abcdef", 3);
  Type(U"\b");
  EXPECT_EQ(edit->Text(), "abdef");
  EXPECT_EQ(edit->CaretPos(), 2);
  // Delete takes the character after the caret, here 'd', and so leaves the caret at 2, where
  // Backspace moved it from 3 to 2.
  Key(Qt::Key_Delete);
  EXPECT_EQ(edit->Text(), "abef");
  EXPECT_EQ(edit->CaretPos(), 2);
  Key(Qt::Key_Right, kShift);
  Key(Qt::Key_Delete);  // the selection, not the character after it
  EXPECT_EQ(edit->Text(), "abf");
  Key(Qt::Key_Left, kShift);
  Type(U"\b");
  EXPECT_EQ(edit->Text(), "af");
  // Removing a selection puts the caret at its start: 'b' was 1..2.
  EXPECT_EQ(edit->CaretPos(), 1);
  // Each of the four removals reports once, whether it took one character or a selection.
  EXPECT_EQ(changes, 4);
  Key(Qt::Key_Delete, kCtrl);  // other shift states do nothing
  EXPECT_EQ(changes, 4);

  // Nothing to remove: no change and no OnChange.
  Start("ab", 0);
  // Backspace at the start and Delete at the end are the two edges at which no character is left
  // to take.
  Type(U"\b");
  Key(Qt::Key_End);
  Key(Qt::Key_Delete);
  EXPECT_EQ(edit->Text(), "ab");
  EXPECT_EQ(changes, 0);
}

TEST_F(EditTest, ClipboardKeysCopyCutAndPaste) {
  // The clipboard outlives a single test, so it is emptied first; otherwise "world" could be left
  // over from somewhere else.
  hp::setClipboardText("");
  Start("hello world", 11);
  Key(Qt::Key_Left, kShift | kCtrl);
  Key(Qt::Key_Insert, kCtrl);
  EXPECT_EQ(hp::clipboardText(), "world");
  EXPECT_EQ(edit->Text(), "hello world");
  // Shift+Delete cuts. The clipboard keeps "world", which the paste further down relies on.
  Key(Qt::Key_Delete, kShift);
  EXPECT_EQ(edit->Text(), "hello ");
  Key(Qt::Key_Home);
  Key(Qt::Key_Insert, kShift);
  EXPECT_EQ(edit->Text(), "worldhello ");
  // After a paste the caret stands behind the inserted text: 0 + 5.
  EXPECT_EQ(edit->CaretPos(), 5);
  Key(Qt::Key_Insert, kShift | kCtrl);  // neither copy nor paste
  EXPECT_EQ(edit->Text(), "worldhello ");

  edit->SelectAll();
  Type(U"\x03");  // Ctrl+C
  EXPECT_EQ(hp::clipboardText(), "worldhello ");
  Key(Qt::Key_Home);
  Key(Qt::Key_Right, kShift);
  // The selection is the first character, 'w', so the cut leaves "orldhello " and the paste at the
  // end brings the 'w' back there.
  Type(U"\x18");  // Ctrl+X
  EXPECT_EQ(hp::clipboardText(), "w");
  Key(Qt::Key_End);
  Type(U"\x16");  // Ctrl+V
  EXPECT_EQ(edit->Text(), "orldhello w");
  Key(Qt::Key_Home);
  Type(U"\x03");  // copying nothing keeps the clipboard
  EXPECT_EQ(hp::clipboardText(), "w");
}

// All the text is selected while the editing keys are tried, so a single one that got through
// would replace or remove the whole of it.
TEST_F(EditTest, ReadOnlyKeepsTheTextButStillCopies) {
  Start("fixed", 5);
  edit->SetReadOnly(true);
  // Differs from the text, so that the final check can tell that the cut copied "fixed" and that
  // no paste took place.
  hp::setClipboardText("pasted");
  edit->SelectAll();
  Type(U"x\b\x16");
  Key(Qt::Key_Delete);
  Key(Qt::Key_Insert, kShift);
  Type(U"\x18");  // a cut only copies
  EXPECT_EQ(edit->Text(), "fixed");
  EXPECT_EQ(hp::clipboardText(), "fixed");
  EXPECT_EQ(changes, 0);
}

// The limit applies to the length after the edit. Typing stops silently once it is reached, and a
// paste is cut to the room left, where a selection about to be replaced counts as room.
TEST_F(EditTest, MaxLengthCutsTypedAndPastedText) {
  edit->SetMaxLength(5);
  Start("abcd", 4);
  Type(U"xyz");
  EXPECT_EQ(edit->Text(), "abcdx");
  // Only 'x' was taken. The refused 'y' and 'z' report no change.
  EXPECT_EQ(changes, 1);
  Key(Qt::Key_Home);
  Key(Qt::Key_Right, kShift);
  Key(Qt::Key_Right, kShift);
  hp::setClipboardText("12345");
  Type(U"\x16");  // replaces the two selected characters with two of the pasted ones
  // Three of the five characters stay, "cdx", so only "12" of "12345" fits.
  EXPECT_EQ(edit->Text(), "12cdx");
  EXPECT_EQ(edit->CaretPos(), 2);
}

// The handler receives the key by reference. All four shift states of the six editing keys count
// as handled, including those that do nothing, such as Shift+Ctrl+Insert, so none of the 24
// presses reaches it.
TEST_F(EditTest, OnKeyDownFiresOnlyForKeysTheEditDoesNotHandle) {
  std::vector<int> seen;
  edit->OnKeyDown = [&](rt::TCustomXPEdit*, int& key, Qt::KeyboardModifiers) { seen.push_back(key); };
  for (int key : {Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Right, Qt::Key_Insert, Qt::Key_Delete})
    for (Qt::KeyboardModifiers shift : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(kShift),
                                        Qt::KeyboardModifiers(kCtrl), Qt::KeyboardModifiers(kShift | kCtrl)})
      Key(key, shift);
  Key(Qt::Key_F2);
  Key(Qt::Key_Up);
  EXPECT_EQ(seen, (std::vector<int>{Qt::Key_F2, Qt::Key_Up}));
}

// Here whole Qt key events are sent, each of which carries both a key code and a text. Each must
// act once: a key handled by its code must not also type its text.
TEST_F(EditTest, KeyEventsTypeTheirCharactersButDialogKeysPassThrough) {
  auto send = [&](int key, Qt::KeyboardModifiers shift, const QString& text) {
    QKeyEvent e(QEvent::KeyPress, key, shift, text);
    QCoreApplication::sendEvent(edit, &e);
    return e.isAccepted();
  };
  hp::setClipboardText("!");
  send(Qt::Key_A, {}, "a");
  send(Qt::Key_B, kShift, "B");
  send(Qt::Key_V, kCtrl, "");  // paste, whatever text the platform attaches
  send(Qt::Key_Left, {}, "");
  // The paste made "aB!" and Left put the caret before the '!', which Delete removes. The attached
  // 0x7f must not end up in the text.
  send(Qt::Key_Delete, {}, QString(QChar(0x7f)));  // deletes and types nothing
  EXPECT_EQ(edit->Text(), "aB");
  send(Qt::Key_Backspace, {}, QString(QChar(8)));
  // Only the 'B' went. Had the key code and the attached \b both acted, the text would be empty.
  EXPECT_EQ(edit->Text(), "a");
  // An event left unaccepted is offered by Qt to the parent widget, which lets Return and Escape
  // reach a dialog around the edit.
  EXPECT_FALSE(send(Qt::Key_Return, {}, "\r"));
  EXPECT_FALSE(send(Qt::Key_Escape, {}, QString(QChar(27))));
  EXPECT_EQ(edit->Text(), "a");
}

TEST_F(EditTest, ScrollsALongTextToKeepTheCaretInView) {
  edit->resize(120, edit->height());
  edit->SetText(kAlphabet);  // the caret goes to the end
  EXPECT_EQ(edit->CaretPos(), 30);
  // The caret after the last character must be in view, and 22 whole characters fit before it: 30
  // - 22 = 8.
  EXPECT_EQ(edit->FirstChar(), 8);  // the last 22 characters fill the width
  EXPECT_EQ(edit->VisibleChars(), 22);
  // The caret is at 113, right behind the 22nd shown character.
  EXPECT_EQ(edit->CaretX(), 3 + 22 * 5);
  Key(Qt::Key_Home);
  EXPECT_EQ(edit->FirstChar(), 0);
  EXPECT_EQ(edit->VisibleChars(), 23);  // the last one cut
  EXPECT_EQ(edit->FullyVisibleChars(), 22);
  // After 22 steps the caret is at 113, which is still inside. The next step would put it behind
  // the cut 23rd character, so the view moves on by one.
  for (int i = 0; i < 22; ++i) Key(Qt::Key_Right);
  EXPECT_EQ(edit->FirstChar(), 0);
  Key(Qt::Key_Right);
  EXPECT_EQ(edit->FirstChar(), 1);
  Key(Qt::Key_Left);
  // Going back left does not undo the scroll as long as the caret is still within the shown part.
  EXPECT_EQ(edit->FirstChar(), 1);
  edit->MoveCaretTo(0);
  EXPECT_EQ(edit->FirstChar(), 0);

  // Backspace at the first shown character scrolls back so the text before the caret fills.
  Key(Qt::Key_End);
  // Position 8 is the first one shown, so this does not scroll. The Backspace then needs a
  // position left of the view. The 7 characters before the caret all fit, which brings the first
  // shown character to 0 and not merely to 7.
  edit->MoveCaretTo(8);
  Type(U"\b");
  EXPECT_EQ(edit->CaretPos(), 7);
  EXPECT_EQ(edit->FirstChar(), 0);
  EXPECT_EQ(edit->Text(), "abcdefgijklmnopqrstuvwxyz0123");

  // Deleting a selection up to the end from the first shown character refits as well.
  Key(Qt::Key_End);
  // 29 characters are left, and 29 - 22 = 7. The steps below start from the first shown character,
  // so the test stops here if that is not 7.
  ASSERT_EQ(edit->FirstChar(), 7);
  edit->MoveCaretTo(7);
  Key(Qt::Key_End, kShift);
  Key(Qt::Key_Delete);
  EXPECT_EQ(edit->Text(), "abcdefg");
  // The caret stays at 7 after the deletion. Without the refit, 7 would still be the first shown
  // character and the remaining text would lie out of view.
  EXPECT_EQ(edit->FirstChar(), 0);
}

TEST_F(EditTest, MouseMovesTheCaretToTheNearestBoundaryAndDragSelects) {
  Start("abcdefghij", 0);
  // x is 15 and 'c' covers 13..18, so the nearer boundary is the one before it. The press also
  // sets the anchor for the drag.
  edit->MouseDown(XOfBoundary(2) + 2, 8);  // left half of 'c'
  EXPECT_EQ(edit->CaretPos(), 2);
  EXPECT_TRUE(edit->Selecting());
  // x is 31 and 'f' covers 28..33, so the boundary behind it is nearer and 'f' joins the
  // selection.
  edit->MouseMove(XOfBoundary(6) - 2, 8);  // right half of 'f'
  EXPECT_EQ(edit->SelStart(), 2);
  EXPECT_EQ(edit->SelText(), "cdef");
  // The whole text fits, so a pointer far to the right only puts the caret at the end and scrolls
  // nothing.
  edit->MouseMove(500, 8);  // past the last character
  EXPECT_EQ(edit->SelText(), "cdefghij");
  edit->MouseUp(500, 8);
  EXPECT_FALSE(edit->Selecting());
  // With the button released, a move is mere hovering and must leave the selection 2..10 as it is.
  edit->MouseMove(XOfBoundary(4), 8);
  EXPECT_EQ(edit->SelLength(), 8);

  // A plain click drops the old selection and sets the anchor at 1. The Shift+click below then
  // selects 1..3 from it.
  edit->MouseDown(XOfBoundary(1), 8);
  edit->MouseUp(XOfBoundary(1), 8);
  edit->MouseDown(XOfBoundary(3), 8, kShift);  // Shift+click extends from the anchor
  edit->MouseUp(XOfBoundary(3), 8);
  EXPECT_EQ(edit->SelText(), "bc");
  // The text rectangle starts at 2, so a press at 1 is ignored altogether: no caret move, no lost
  // selection and no drag.
  edit->MouseDown(1, 8);  // on the frame, outside the text rectangle
  EXPECT_EQ(edit->SelText(), "bc");
  EXPECT_FALSE(edit->Selecting());
}

// The scrolling here comes from the moves themselves: each mouse move outside the text brings in
// one more character, even when the pointer stays at the same place.
TEST_F(EditTest, DraggingOutsideScrollsOneCharacterAMove) {
  edit->resize(120, edit->height());
  edit->SetText(kAlphabet);
  Key(Qt::Key_Home);
  edit->MouseDown(XOfBoundary(1), 8);
  edit->MouseMove(200, 8);
  EXPECT_EQ(edit->FirstChar(), 1);
  // One character past the 22 that fit from the start; the view went on to 1 to show it.
  EXPECT_EQ(edit->CaretPos(), 23);
  edit->MouseMove(200, 8);
  EXPECT_EQ(edit->FirstChar(), 2);
  // The anchor stays at its place in the text although that character has been scrolled out of
  // view.
  EXPECT_EQ(edit->SelStart(), 1);
  edit->MouseUp(200, 8);

  Key(Qt::Key_End);
  ASSERT_EQ(edit->FirstChar(), 8);
  // Ten characters right of the first shown one, so the anchor is 8 + 10 = 18.
  edit->MouseDown(XOfBoundary(10), 8);
  edit->MouseMove(-2, 8);  // within half of the character before the first shown
  EXPECT_EQ(edit->FirstChar(), 8);
  EXPECT_EQ(edit->CaretPos(), 8);
  // One pixel further left than before, which is enough to scroll back by one.
  edit->MouseMove(-3, 8);
  EXPECT_EQ(edit->FirstChar(), 7);
  edit->MouseMove(-3, 8);
  EXPECT_EQ(edit->FirstChar(), 6);
  EXPECT_EQ(edit->SelStart(), 6);
  // From the caret at 6 to the anchor at 18, although the view has moved twice.
  EXPECT_EQ(edit->SelLength(), 12);
}

// A double click on text selects a word and does not fire OnDblClick. That event is left for
// double clicks outside the text rectangle.
TEST_F(EditTest, DoubleClickSelectsAWord) {
  struct Case {
    const char* text;
    int boundary;
    const char* word;  // nullptr: nothing selected
  };
  // The word holding or touching the position wins, then the nearest one to the left, and only
  // with nothing but blanks before it the next one to the right. In "  one  two  " the words cover
  // 2..5 and 7..10, so 11 finds "two" across a blank, and 1 finds "one" ahead.
  const Case cases[] = {
      {"  one  two  ", 3, "one"},                                // inside a word
      {"  one  two  ", 2, "one"},                                // at its start
      {"  one  two  ", 5, "one"},                                // a blank after a word: the word to the left
      {"  one  two  ", 11, "two"}, {"  one  two  ", 12, "two"},  // the end of the text
      {"  one  two  ", 0, "one"},                                // only blanks before: the next word
      {"  one  two  ", 1, "one"},  {"   ", 3, nullptr},         {"   ", 1, nullptr}, {"", 0, nullptr},
  };
  int doubleClicks = 0;
  edit->OnDblClick = [&](rt::TCustomXPEdit*) { ++doubleClicks; };
  for (const Case& c : cases) {
    Start(c.text, 0);
    edit->MouseDblClick(XOfBoundary(c.boundary), 8);
    EXPECT_EQ(edit->SelText(), c.word ? c.word : "") << '"' << c.text << "\" at " << c.boundary;
    if (c.word) {
      // The caret goes to the end of the word, not to the place that was clicked.
      EXPECT_EQ(edit->CaretPos(), edit->SelStart() + edit->SelLength());
    }
  }
  EXPECT_EQ(doubleClicks, 0);
  // On the frame, so the edit does not take it as a word selection and passes it on.
  edit->MouseDblClick(1, 8);
  EXPECT_EQ(doubleClicks, 1);

  // As Qt delivers it: the release after the double click keeps the word selected.
  Start("alpha beta", 0);
  // Boundary 7 lies inside "beta", which covers 6..10.
  QPointF at(XOfBoundary(7), 8);
  for (auto [type, held] :
       {std::pair{QEvent::MouseButtonPress, Qt::LeftButton}, std::pair{QEvent::MouseButtonRelease, Qt::NoButton},
        std::pair{QEvent::MouseButtonDblClick, Qt::LeftButton}, std::pair{QEvent::MouseButtonRelease, Qt::NoButton}}) {
    // The held buttons describe the state after the event, so a release reports none while the
    // button that caused it is still the left one.
    QMouseEvent e(type, at, edit->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &e);
  }
  EXPECT_EQ(edit->SelText(), "beta");
}

TEST_F(EditTest, FocusShowsTheCaretAndAutoSelectsUnlessEnteredByClick) {
  Start("some text", 3);
  Focus(Qt::MouseFocusReason);
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(edit->SelLength(), 0);
  // The edit must lose the focus before it can enter again by another way.
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(edit, &out);
  EXPECT_FALSE(edit->Focused());
  Focus(Qt::TabFocusReason);
  EXPECT_EQ(edit->SelText(), "some text");
  // Selecting all leaves the caret at the end of the 9 characters.
  EXPECT_EQ(edit->CaretPos(), 9);
  edit->SetAutoSelect(false);
  // Moving the caret drops the earlier selection, so one found after the next focus could only
  // come from the focus itself.
  edit->MoveCaretTo(2);
  Focus(Qt::TabFocusReason);
  EXPECT_EQ(edit->SelLength(), 0);
}

// Hovering changes the edit's own font, which is why the underline can be read from Font() without
// painting.
TEST_F(EditTest, HoverUnderlinesAndParentColorFollows) {
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(edit, &enter);
  EXPECT_TRUE(edit->Font().underline);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(edit, &leave);
  EXPECT_FALSE(edit->Font().underline);

  parent.setPalette(QPalette(QColor(10, 20, 30)));
  // The parent's palette has no effect until ParentColor is set.
  EXPECT_EQ(edit->Colors().Color(), rt::clWindow);
  edit->SetParentColor(true);
  EXPECT_EQ(edit->Colors().Color(), rgb(10, 20, 30));
  // A palette built from one colour also uses it as the window colour. Qt passes the change down
  // to the children, so the edit has to follow without a further call.
  parent.setPalette(QPalette(QColor(40, 50, 60)));
  EXPECT_EQ(edit->Colors().Color(), rgb(40, 50, 60));
}

TEST_F(EditTest, ColorsAssignCopiesAllFour) {
  // No owner: it serves as a plain source of values. All twelve components differ, so colours put
  // in the wrong place would show.
  rt::TXPEditColors other(nullptr);
  other.SetColor(rgb(1, 2, 3));
  other.SetFrameColor(rgb(4, 5, 6));
  other.SetDisabledDarkColor(rgb(7, 8, 9));
  other.SetDisabledLightColor(rgb(10, 11, 12));
  edit->SetColors(other);
  EXPECT_EQ(edit->Colors().Color(), rgb(1, 2, 3));
  EXPECT_EQ(edit->Colors().FrameColor(), rgb(4, 5, 6));
  EXPECT_EQ(edit->Colors().DisabledDarkColor(), rgb(7, 8, 9));
  EXPECT_EQ(edit->Colors().DisabledLightColor(), rgb(10, 11, 12));
}

// ---- Recorded drawing

namespace {

// One TextOut call cut down to what the tests compare. back is the brush colour at that moment and
// is recorded for a transparent run too, where it is not painted; opaque tells the two cases
// apart.
struct TextRun {
  std::string text;
  int x;
  hp::Rect clip;
  hp::Color back;
  hp::Color fore;
  bool opaque;
};

// Also checks what holds for all runs: the text starts one pixel below the top of the text
// rectangle, at 3, and is drawn under a clip.
std::vector<TextRun> RunsOf(const hp::RecordingCanvas& c) {
  std::vector<TextRun> runs;
  for (const auto& call : c.callsOf(CanvasOp::TextOut)) {
    EXPECT_EQ(call.points[0].y, 3);
    EXPECT_TRUE(call.state.clipped);
    runs.push_back({call.text, call.points[0].x, call.state.clip.boundingBox(), call.state.brush.color,
                    call.state.font.color, call.state.backgroundMode == hp::BackgroundMode::Opaque});
  }
  return runs;
}

void ExpectRuns(const std::vector<TextRun>& actual, const std::vector<TextRun>& expected) {
  // Guards the indexing below. A failed ASSERT leaves this helper only, so the calling test still
  // goes on to its other checks.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].text, expected[i].text) << i;
    EXPECT_EQ(actual[i].x, expected[i].x) << i;
    EXPECT_EQ(actual[i].clip, expected[i].clip) << i;
    EXPECT_EQ(actual[i].back, expected[i].back) << i;
    EXPECT_EQ(actual[i].fore, expected[i].fore) << i;
    EXPECT_EQ(actual[i].opaque, expected[i].opaque) << i;
  }
}

}  // namespace

TEST_F(EditTest, DrawsFramesRunsTheRestAndTheCaretWhenOpaqueAndFocused) {
  edit->SetTransparent(false);
  Start("abcdef", 2);
  Key(Qt::Key_Right, kShift);
  Key(Qt::Key_Right, kShift);
  // Focus by mouse, as entering by Tab would select all the text and replace the selection just
  // made.
  Focus(Qt::MouseFocusReason);
  hp::RecordingCanvas c = Paint();

  auto frames = c.callsOf(CanvasOp::FrameRect);
  ASSERT_EQ(frames.size(), 3u);
  // Three nested frames, each one pixel further in. The innermost has the background colour and
  // covers the margin between the border and the text.
  EXPECT_EQ(frames[0].rect, (hp::Rect{0, 0, 121, 17}));
  EXPECT_EQ(frames[0].state.brush.color, rgb(127, 157, 185));
  EXPECT_EQ(frames[1].rect, (hp::Rect{1, 1, 120, 16}));
  EXPECT_EQ(frames[2].rect, (hp::Rect{2, 2, 119, 15}));
  EXPECT_EQ(frames[2].state.brush.color, rt::clWindow);

  // Before, inside and behind the selection. Two characters take 10 pixels, so each run starts
  // where the clip of the one before it ends.
  ExpectRuns(RunsOf(c), {{"ab", 3, {3, 3, 13, 14}, rt::clWindow, rt::clHotLight, true},
                         {"cd", 13, {13, 3, 23, 14}, rt::clHighlight, rt::clHighlightText, true},
                         {"ef", 23, {23, 3, 33, 14}, rt::clWindow, rt::clHotLight, true}});
  auto fills = c.callsOf(CanvasOp::FillRect);
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].rect, (hp::Rect{33, 3, 118, 14}));  // the rest of the line
  EXPECT_EQ(fills[0].state.brush.color, rt::clWindow);
  // Filled last, so that the text does not cover it: one pixel wide at 3 + 4 * 5 = 23.
  EXPECT_EQ(fills[1].rect, (hp::Rect{23, 3, 24, 14}));  // the caret at the selection's end
  EXPECT_EQ(fills[1].state.brush.color, rt::clHotLight);
}

TEST_F(EditTest, ATransparentUnfocusedEditDrawsOnlyItsTextAndTheSelectionAsText) {
  Start("abcdef", 2);
  Key(Qt::Key_Right, kShift);
  hp::RecordingCanvas c = Paint();
  EXPECT_TRUE(c.callsOf(CanvasOp::FrameRect).empty());
  EXPECT_TRUE(c.callsOf(CanvasOp::FillRect).empty());  // no background, no caret
  // The text is still split at the selection, but without the focus the middle run has the same
  // colours as its neighbours.
  ExpectRuns(RunsOf(c), {{"ab", 3, {3, 3, 13, 14}, rt::clWindow, rt::clHotLight, false},
                         {"c", 13, {13, 3, 18, 14}, rt::clWindow, rt::clHotLight, false},
                         {"def", 18, {18, 3, 33, 14}, rt::clWindow, rt::clHotLight, false}});
  Focus(Qt::MouseFocusReason);
  std::vector<TextRun> focused = RunsOf(Paint());
  ASSERT_EQ(focused.size(), 3u);
  EXPECT_TRUE(focused[1].opaque);  // a focused selection keeps its highlight
  EXPECT_EQ(focused[1].back, rt::clHighlight);
  EXPECT_FALSE(focused[2].opaque);
}

TEST_F(EditTest, ACutLastCharacterIsClippedToTheTextRectangle) {
  edit->SetTransparent(false);
  edit->resize(120, edit->height());
  Start(kAlphabet, 30);
  // The caret was at the end with 8 as the first shown character; Home moves it to 0 and the view
  // with it.
  Key(Qt::Key_Home, kShift);  // everything selected, scrolled back to the start
  Focus(Qt::MouseFocusReason);
  hp::RecordingCanvas c = Paint();
  // 23 characters would reach 3 + 115 = 118, but the clip ends at 117, one pixel inside the text
  // rectangle.
  ExpectRuns(RunsOf(c), {{kAlphabet.substr(0, 23), 3, {3, 3, 117, 14}, rt::clHighlight, rt::clHighlightText, true}});
  auto fills = c.callsOf(CanvasOp::FillRect);
  ASSERT_EQ(fills.size(), 1u);  // no rest: the text runs on past the edge
  EXPECT_EQ(fills[0].rect, (hp::Rect{3, 3, 4, 14}));
}

TEST_F(EditTest, ADisabledChainDrawsInTheDisabledColours) {
  edit->SetTransparent(false);
  Start("ab", 2);
  // Only the parent is disabled. Qt counts a child of a disabled widget as disabled, and the edit
  // has to draw accordingly.
  parent.setEnabled(false);
  hp::RecordingCanvas c = Paint();
  EXPECT_EQ(c.callsOf(CanvasOp::FrameRect)[0].state.brush.color, rgb(172, 168, 153));
  EXPECT_EQ(c.callsOf(CanvasOp::FrameRect)[1].state.brush.color, rgb(236, 233, 216));
  // The two disabled colours change roles: the light one is behind the text and the dark one, used
  // for the outer frame, is the text itself.
  ExpectRuns(RunsOf(c), {{"ab", 3, {3, 3, 13, 14}, rgb(236, 233, 216), rgb(172, 168, 153), true}});
}

// ---- The spin edit

namespace {

// Counts the events of the arrows apart from the edit's own OnChange, since a step that leaves the
// value unchanged can still fire an arrow event.
class SpinEditTest : public EditFixture<rt::TXPSpinEdit> {
 protected:
  SpinEditTest() {
    edit->Arrows().OnUpClick = [this](rt::TXPUpDown*) { ++ups; };
    edit->Arrows().OnDownClick = [this](rt::TXPUpDown*) { ++downs; };
  }
  void Limits(int min, int max) {
    edit->SetMinValue(min);
    edit->SetMaxValue(max);
  }
  // The first accepted character replaces the old text and the rest follow it. The value is
  // checked after each one, so clamping can set in before the last is typed.
  void Retype(std::u32string_view text) {
    edit->SelectAll();
    Type(text);
  }
  int ups = 0;
  int downs = 0;
};

}  // namespace

TEST_F(SpinEditTest, StartsAtZeroWithVerticalArrowsInsideTheRightEdge) {
  EXPECT_EQ(edit->Text(), "0");
  EXPECT_EQ(edit->Value(), 0);
  EXPECT_EQ(edit->Increment(), 1);
  EXPECT_TRUE(edit->EditorEnabled());
  EXPECT_EQ(edit->Arrows().Kind(), rt::udkVertical);
  // The arrows take 16 pixels off the right side of the text: 119 - 16 = 103.
  EXPECT_EQ(edit->GetTextRect(), (hp::Rect{2, 2, 103, 15}));
  parent.show();  // a hidden widget hears of its size only when shown
  EXPECT_EQ(edit->Arrows().geometry(), QRect(103, 2, 16, 13));
  edit->resize(80, 30);
  // They stay 2 pixels from the edges: 80 - 2 - 16 = 62, and 30 - 4 = 26 high.
  EXPECT_EQ(edit->Arrows().geometry(), QRect(62, 2, 16, 26));
}

TEST_F(SpinEditTest, ValueIsClampedOnEveryChangeUnlessTheLimitsAreEqual) {
  // No limits are set yet, and equal limits mean no clamping, so any integer stands.
  Retype(U"-12345");
  EXPECT_EQ(edit->Value(), -12345);
  Limits(1, 10);
  Retype(U"25");
  // "2" was within 1..10 and stayed; the '5' made it 25, which was replaced by the limit with the
  // caret behind it.
  EXPECT_EQ(edit->Text(), "10");
  EXPECT_EQ(edit->CaretPos(), 2);
  Retype(U"-");  // no integer yet: stays as typed
  EXPECT_EQ(edit->Text(), "-");
  EXPECT_EQ(edit->Value(), 1);
  Type(U"3");
  // "-3" is an integer below the minimum, so now the clamping applies that a lone "-" had escaped.
  EXPECT_EQ(edit->Text(), "1");
  edit->SetValue(50);
  EXPECT_EQ(edit->Text(), "10");
  changes = 0;
  edit->SetValue(10);
  // Setting the value it already has is no change.
  EXPECT_EQ(changes, 0);
  // A plus sign and blanks around the number are accepted when it is read.
  edit->SetText(" +7 ");
  EXPECT_EQ(edit->Value(), 7);
  EXPECT_EQ(changes, 1);  // reported once, with the final text
}

TEST_F(SpinEditTest, TextThatIsNoIntegerReadsAsMinValueAndStays) {
  Limits(3, 9);
  const char* notIntegers[] = {"abc", "", "  ", "1.5", "+-2", "12x", "99999999999"};
  for (const char* text : notIntegers) {
    // Pasted, because typing would refuse most of these characters before they got into the text.
    // Pasting the empty text still replaces the selection and so clears the edit.
    hp::setClipboardText(text);
    edit->SelectAll();
    Type(U"\x16");
    EXPECT_EQ(edit->Text(), text);
    // The minimum and not the nearest limit: 99999999999 does not fit an int, so it reads as 3 and
    // not as 9.
    EXPECT_EQ(edit->Value(), 3) << '"' << text << '"';
  }
}

TEST_F(SpinEditTest, RefusesCharactersThatCannotBeLongToANumber) {
  // Fixed here so the result does not depend on the machine's locale. The setting is shared, which
  // is why it is put back to 0 at the end.
  hp::setUserDecimalSeparatorForTesting(',');
  edit->SetText("");
  Type(U"a1+-x9,.\r ");
  // Digits, signs and the decimal separator pass in any order, as only single characters are
  // judged, not the number they form. With a comma as the separator the point is refused.
  EXPECT_EQ(edit->Text(), "1+-9,");
  Type(U"\b");
  EXPECT_EQ(edit->Text(), "1+-9");
  edit->SetEditorEnabled(false);
  hp::setClipboardText("5");
  // Both the digit and the Backspace are refused: the 9 is still there when Ctrl+V appends the 5.
  Type(U"7\b\x16");  // only the control keys pass
  EXPECT_EQ(edit->Text(), "1+-95");
  hp::setUserDecimalSeparatorForTesting(0);
}

TEST_F(SpinEditTest, ArrowsKeysAndWheelStepThroughTheUpDown) {
  Limits(0, 12);
  edit->SetIncrement(5);
  edit->SetValue(10);
  edit->Arrows().UpAction();
  // 10 + 5 passes the limit and is cut to 12, so the next step down starts from 12 and gives 7,
  // not 10.
  EXPECT_EQ(edit->Value(), 12);
  edit->Arrows().DownAction();
  EXPECT_EQ(edit->Value(), 7);
  Key(Qt::Key_Up);
  EXPECT_EQ(edit->Value(), 12);
  Key(Qt::Key_Down);
  EXPECT_EQ(edit->Value(), 7);
  edit->MouseWheel(120);
  EXPECT_EQ(edit->Value(), 12);
  edit->MouseWheel(-120);
  edit->MouseWheel(-120);
  EXPECT_EQ(edit->Value(), 2);
  // The keys and the wheel are counted as well, because they work through the arrows: one action,
  // one key and one notch up; one action, one key and two notches down.
  EXPECT_EQ(ups, 3);
  EXPECT_EQ(downs, 4);

  // Switched on before the press, so that the repeat timer runs on the driven clock.
  hp::driveTimersForTesting(true);
  edit->Arrows().MouseDown(8, 10);  // the down button, held: one repeat, one more on release
  hp::advanceTimersForTesting(500);
  edit->Arrows().MouseUp(8, 10);
  hp::driveTimersForTesting(false);
  // The repeat takes 2 - 5 to the limit 0, and the release steps once more without effect. Both
  // still fire, which makes 6.
  EXPECT_EQ(edit->Value(), 0);
  EXPECT_EQ(downs, 6);

  edit->Arrows().SetUpEnabled(false);
  // The key obeys the state of the arrow, so a disabled up button blocks it too.
  Key(Qt::Key_Up);
  EXPECT_EQ(edit->Value(), 0);
  EXPECT_EQ(ups, 3);
}

// With equal limits nothing clamps, so the step itself must stop at the ends of int. INT_MAX - 3 +
// 10 would overflow and is held at INT_MAX.
TEST_F(SpinEditTest, StepsSaturateWithoutLimits) {
  edit->SetIncrement(10);
  edit->SetValue(INT_MAX - 3);
  edit->Arrows().UpAction();
  EXPECT_EQ(edit->Value(), INT_MAX);
  edit->SetValue(INT_MIN + 3);
  edit->Arrows().DownAction();
  EXPECT_EQ(edit->Value(), INT_MIN);
}

TEST_F(SpinEditTest, ReadOnlyNeitherStepsNorFiresTheArrowEvents) {
  edit->SetValue(4);
  edit->SetReadOnly(true);
  changes = 0;
  edit->Arrows().UpAction();
  edit->Arrows().DownAction();
  Key(Qt::Key_Up);
  Key(Qt::Key_Down);
  edit->MouseWheel(120);
  edit->MouseWheel(-120);
  EXPECT_EQ(edit->Value(), 4);
  // None of the counts can go below zero, so a sum of zero means that each of them is zero.
  EXPECT_EQ(ups + downs + changes, 0);
}
