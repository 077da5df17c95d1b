/*
 * Checks message boxes and a few utility functions with GoogleTest. Some tests build the form
 * directly and inspect its buttons, label and geometry. Others call the functions that open a box,
 * while a ScopedScriptedResponder stands in for the user and records what was shown. An answer has
 * to be queued before the call that opens its box, and it is used up by that box. The utility
 * tests open no box; they cover rounding, colour replacement, gradient bands and the settings
 * folder, which is expected below XDG_CONFIG_HOME.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <cstdlib>
#include <filesystem>

#include "framework/DAVClientMessageBox.h"
#include "framework/Rt_Util.h"
#include "platform/Modal.h"

using namespace rt;
using halvane::platform::ModalAnswer;
using halvane::platform::ScopedScriptedResponder;

namespace {
// One row of the button table. The buttons form a set, so the sequence in which a row names them
// has no effect; order holds the object names from left to right as the form must place them.
struct ButtonSetCase {
  TMsgDlgButtons buttons;
  std::vector<std::string> order;
  const char* defaultButton;  // null: none
  const char* cancelButton;
};

// A null button becomes the text "(none)", so a missing default or cancel button is compared like
// a present one and never dereferenced.
std::string NameOf(const QPushButton* b) { return b ? b->objectName().toStdString() : "(none)"; }

class ButtonSets : public testing::TestWithParam<ButtonSetCase> {};
}  // namespace

// Runs once per table row. The loop asks for the buttons by enum value and requires growing x
// positions, which ties the order on screen to the order of the enum.
TEST_P(ButtonSets, HaveTheirDefaultAndCancelButtonsAndStandInIndexOrder) {
  const ButtonSetCase& c = GetParam();
  TEDAClientMessageForm form("Text", TMsgDlgType::mtWarning, c.buttons);
  EXPECT_EQ(NameOf(form.DefaultButton()), c.defaultButton ? c.defaultButton : "(none)");
  EXPECT_EQ(NameOf(form.CancelButton()), c.cancelButton ? c.cancelButton : "(none)");
  if (form.DefaultButton()) {
    EXPECT_TRUE(form.DefaultButton()->isDefault());
  }
  // Starts below zero so that a first button at x = 0 would still pass the comparison.
  int lastX = -1;
  std::vector<std::string> order;
  for (int i = 0; i < kMsgDlgButtonCount; ++i) {
    QPushButton* b = form.Button(static_cast<TMsgDlgBtn>(i));
    // Button() gives null for a button outside the requested set, so the loop can walk the whole
    // enum.
    if (!b) continue;
    EXPECT_GT(b->x(), lastX);
    lastX = b->x();
    order.push_back(NameOf(b));
  }
  EXPECT_EQ(order, c.order);
}

// The rows show the precedence. With Yes, No and Cancel, Escape belongs to Cancel, but without
// Cancel it falls to No, and a lone OK takes both roles. Abort, Retry and Ignore have a default
// but no cancel button, and the last row has neither. The row {mbCancel, mbOK} must still come out
// as OK, Cancel.
INSTANTIATE_TEST_SUITE_P(
    MessageBox, ButtonSets,
    testing::Values(ButtonSetCase{{mbOK}, {"OK"}, "OK", "OK"}, ButtonSetCase{{mbYes, mbNo}, {"Yes", "No"}, "Yes", "No"},
                    ButtonSetCase{{mbCancel, mbOK}, {"OK", "Cancel"}, "OK", "Cancel"},
                    ButtonSetCase{{mbYes, mbNo, mbCancel}, {"Yes", "No", "Cancel"}, "Yes", "Cancel"},
                    ButtonSetCase{{mbAbort, mbRetry, mbIgnore}, {"Abort", "Retry", "Ignore"}, "Retry", nullptr},
                    ButtonSetCase{{mbYesToAll, mbHelp, mbAll}, {"All", "YesToAll", "Help"}, nullptr, nullptr}));

// No answer is queued, so the responder closes the three boxes by itself and the test reads its
// records afterwards, in the order of the calls.
TEST(MessageBox, TheStandardBoxesHaveTheirCaptionsTypesAndButtons) {
  ScopedScriptedResponder responder;
  ShowError("x\ny");
  ShowInformation("done");
  ConfirmYesNo("Sure?");
  const auto& shown = responder->shown();
  // An ASSERT, because the lines below index the records and would read past the end if a box were
  // absent.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].caption, "Halvane Error");
  EXPECT_EQ(shown[0].text, "x\ny");
  EXPECT_EQ(shown[0].dialogType, "error");
  EXPECT_EQ(shown[0].buttons, std::vector<std::string>{"OK"});
  EXPECT_EQ(shown[0].defaultButton, "OK");
  EXPECT_EQ(shown[0].cancelButton, "OK");
  EXPECT_EQ(shown[1].caption, "Halvane Information");
  EXPECT_EQ(shown[1].dialogType, "information");
  EXPECT_EQ(shown[2].caption, "Confirm");
  EXPECT_EQ(shown[2].dialogType, "confirmation");
  EXPECT_EQ(shown[2].buttons, (std::vector<std::string>{"Yes", "No"}));
}

TEST(MessageBox, ConfirmYesNoIsTrueOnlyForYes) {
  ScopedScriptedResponder responder;
  // "OK" names a button that a Yes/No box does not have, and it must count as a refusal.
  const std::pair<const char*, bool> cases[] = {{"Enter", true}, {"Escape", false}, {"Close", false},
                                                {"Yes", true},   {"No", false},     {"OK", false}};
  for (const auto& [answer, expected] : cases) {
    responder->queue(ModalAnswer::parse(answer));
    EXPECT_EQ(ConfirmYesNo("Sure?"), expected) << answer;
  }
  EXPECT_FALSE(ConfirmYesNo("Unanswered"));  // the cancel button, No
}

TEST(MessageBox, ResultsOfEnterEscapeAndClosing) {
  ScopedScriptedResponder responder;
  // Escape presses the cancel button, so a box with only OK returns mrOk. Closing is different:
  // the Yes/No box returns mrCancel, although its cancel button is No.
  const std::tuple<const char*, TMsgDlgButtons, int> cases[] = {{"Enter", {mbOK}, mrOk},
                                                                {"Escape", {mbOK}, mrOk},
                                                                {"Escape", {mbYes, mbNo, mbCancel}, mrCancel},
                                                                {"Close", {mbYes, mbNo}, mrCancel},
                                                                {"Retry", {mbAbort, mbRetry, mbIgnore}, mrRetry}};
  for (const auto& [answer, buttons, expected] : cases) {
    responder->queue(ModalAnswer::parse(answer));
    EXPECT_EQ(ShowMessageDialog("t", "c", TMsgDlgType::mtWarning, buttons), expected) << answer;
  }
}

TEST(MessageBox, AmpersandsAndMarkupAreShownLiterally) {
  TEDAClientMessageForm form("Tom & Jerry <b>x</b>", TMsgDlgType::mtInformation, {mbOK});
  EXPECT_EQ(form.Message()->text().toStdString(), "Tom & Jerry <b>x</b>");
  EXPECT_EQ(form.Message()->textFormat(), Qt::PlainText);
  EXPECT_EQ(form.Message()->buddy(), nullptr);  // without a buddy no "&" is an accelerator
}

// The long text has 2000 characters, enough to reach the width limit on an ordinary screen. Its
// label must end up within 100 pixels below half the screen width, and the box must be more than
// three text lines taller than the short one.
TEST(MessageBox, LongTextsWrapAtHalfTheScreenAndTheBoxGrows) {
  const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
  TEDAClientMessageForm shortBox("short", TMsgDlgType::mtError, {mbOK});
  std::string longText;
  for (int i = 0; i < 400; ++i) longText += "word ";
  TEDAClientMessageForm longBox(longText, TMsgDlgType::mtError, {mbOK});
  EXPECT_LE(longBox.Message()->width(), screenWidth / 2);
  EXPECT_GT(longBox.Message()->width(), screenWidth / 2 - 100);
  EXPECT_GT(longBox.height(), shortBox.height() + 3 * QFontMetrics(longBox.font()).height());
  // The text starts right of the icon, and the buttons sit below the text.
  EXPECT_GT(longBox.Message()->x(), 32);
  EXPECT_GE(longBox.Button(mbOK)->y(), longBox.Message()->geometry().bottom());
  EXPECT_LE(longBox.Button(mbOK)->geometry().bottom(), longBox.height());
}

// 10 * 7 / 4 is 17.5 and gives 18, 50 * 5 / 4 is 62.5 and gives 63, and -1 / 2 gives -1 rather
// than 0. A divisor of zero returns -1 instead of dividing.
TEST(Util, MulDivRoundsHalvesAwayFromZero) {
  const std::tuple<int, int, int, int> cases[] = {{8, 7, 4, 14},  {10, 7, 4, 18}, {1, 1, 2, 1},
                                                  {-1, 1, 2, -1}, {50, 5, 4, 63}, {3, 3, 0, -1}};
  for (const auto& [a, b, c, expected] : cases) EXPECT_EQ(MulDiv(a, b, c), expected) << a << "*" << b << "/" << c;
}

// Entries 0 and 2 start out equal, and the replacement may touch only entry 0. A colour that is
// not in the table changes nothing.
TEST(Util, ReplaceBitmapColorChangesOnlyTheFirstEqualEntry) {
  QImage bitmap(2, 2, QImage::Format_Indexed8);
  bitmap.setColorTable({qRgb(1, 2, 3), qRgb(9, 9, 9), qRgb(1, 2, 3)});
  ReplaceBitmapColor(bitmap, QColor(1, 2, 3), QColor(200, 100, 50));
  EXPECT_EQ(bitmap.colorTable(), (QList<QRgb>{qRgb(200, 100, 50), qRgb(9, 9, 9), qRgb(1, 2, 3)}));
  ReplaceBitmapColor(bitmap, QColor(7, 7, 7), QColor(0, 0, 0));
  EXPECT_EQ(bitmap.color(1), qRgb(9, 9, 9));
}

// The rectangle is 10 rows high, so 256 bands cannot all have a height. Ten rows covered with 246
// bands empty means that the other ten are one row each. The lowest must end at row 29, since
// QRect::bottom() is 20 + 10 - 1.
TEST(Util, VerticalGradientHas256BandsCoveringTheRectangle) {
  const QRect rect(5, 20, 30, 10);
  const auto bands = VerticalGradientBands(rect, QColor(0, 0, 0), QColor(255, 100, 10));
  int covered = 0, empty = 0, lowest = 0;
  for (const auto& band : bands) {
    if (band.Rect.isEmpty()) {
      ++empty;
      continue;
    }
    covered += band.Rect.height();
    lowest = std::max(lowest, band.Rect.bottom());
  }
  EXPECT_EQ(covered, 10);
  EXPECT_EQ(empty, 246);
  EXPECT_EQ(lowest, rect.bottom());
  // The end colours must be exact even where the band that carries them is empty.
  EXPECT_EQ(bands.front().Color, QColor(0, 0, 0));
  EXPECT_EQ(bands.back().Color, QColor(255, 100, 10));
}

TEST(Util, UserDataFolderIsOstrelInTheApplicationDataFolder) {
  const std::string folder = GetUserDataFolder();
  EXPECT_EQ(folder, (std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "Ostrel").string());
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}
