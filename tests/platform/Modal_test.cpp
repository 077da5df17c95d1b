/*
 * Checks how modal dialogs are answered by script and how help requests reach their handler.
 * runModal gets a real Qt dialog and a description of it; the responder records the description
 * and carries out the next queued answer on the dialog, whose own signals then decide the result.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "platform/Help.h"
#include "platform/Modal.h"

using namespace halvane::platform;

namespace {
// A dialog with OK (accepts, the default) and Cancel (rejects) buttons.
struct TwoButtonDialog : QDialog {
  TwoButtonDialog() {
    auto* layout = new QHBoxLayout(this);
    auto* ok = new QPushButton("&OK", this);
    ok->setObjectName("OK");
    ok->setDefault(true);
    // This button has no object name, so an answer such as CANCEL can find it only by its text.
    auto* cancel = new QPushButton("Cancel", this);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  }
};
}  // namespace

TEST(Modal, TheResponderAnswersByButtonKeyOrClosingAndRecordsWhatWasShown) {
  ScopedScriptedResponder responder;
  const struct {
    const char* answer;
    int result;
  } cases[] = {{"ok", QDialog::Accepted},     {"CANCEL", QDialog::Rejected}, {"Enter", QDialog::Accepted},
               {"Escape", QDialog::Rejected}, {"Close", QDialog::Rejected},  {"NoSuchButton", QDialog::Rejected}};
  for (const auto& c : cases) {
    TwoButtonDialog dialog;
    responder->queue(ModalAnswer::parse(c.answer));
    EXPECT_EQ(runModal(dialog, {"Caption", c.answer, "dialog", {"OK", "Cancel"}, "OK", "Cancel"}), c.result)
        << c.answer;
    EXPECT_FALSE(dialog.isVisible());
  }
  ASSERT_EQ(responder->shown().size(), std::size(cases));
  EXPECT_EQ(responder->shown()[0].caption, "Caption");
  EXPECT_EQ(responder->shown()[0].buttons, (std::vector<std::string>{"OK", "Cancel"}));
}

TEST(Modal, WithoutAnAnswerTheCancelButtonIsPressed) {
  ScopedScriptedResponder responder;
  TwoButtonDialog dialog;
  // The last field names the cancel button. Naming OK there gives Accepted, which shows that the
  // named button is really pressed and the dialog is not simply rejected.
  EXPECT_EQ(runModal(dialog, {"C", "t", "dialog", {"OK", "Cancel"}, "OK", "OK"}), QDialog::Accepted);
  EXPECT_EQ(runModal(dialog, {"C", "t", "dialog", {"OK", "Cancel"}, "OK", "Cancel"}), QDialog::Rejected);
}

TEST(Modal, LogLinesShowLineBreaksAsBackslashN) {
  // A carriage return with its newline counts as one break and a lone carriage return as another,
  // so this text yields three marks and the entry stays on one line.
  EXPECT_EQ(modalLogLine({"Halvane Error", "x\ny\r\nz\r", "error", {}, {}, {}}), "Halvane Error: x\\ny\\nz\\n");
}

TEST(Help, RequestsGoToTheInstalledHandler) {
  std::vector<HelpRequest> seen;
  const HelpHandler previous = setHelpHandler([&](const HelpRequest& r) { seen.push_back(r); });
  showHelpContext("/a/b.hlp", 12, nullptr);
  showHelpPopup("/a/c.hlp", 1, 5, 6);
  // The lambda refers to the local seen, so it must be uninstalled before this function returns.
  setHelpHandler(previous);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].kind, HelpRequest::Kind::Context);
  EXPECT_EQ(seen[0].context, 12);
  EXPECT_EQ(seen[1].kind, HelpRequest::Kind::Popup);
  EXPECT_EQ(seen[1].file, "/a/c.hlp");
  EXPECT_EQ(seen[1].x, 5);
  showHelpPopup("/no/such/file.hlp", 1, 0, 0);  // the stand-in's own handler opens nothing
}
