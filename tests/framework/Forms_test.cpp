/*
 * Checks the framework's forms from the outside: help lookup and F1, context-help clicks, keys
 * passed to the host, modal dialogs and frame colours. HelpFixture writes small help maps to disk,
 * installs a FakeClient as rt::Client and catches help requests in a list, so a test acts on a
 * form and then compares the topic number asked for. The numbers expected in the help tests come
 * from the maps written in the fixture's constructor.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "FakeClient.h"
#include "framework/RT_API.h"
#include "framework/RT_ServerImplementation.h"
#include "framework/Rt_forms.h"
#include "framework/controls/XPEdits2.h"
#include "platform/Help.h"
#include "platform/Modal.h"
#include "platform/Modules.h"

using namespace rt;
namespace fs = std::filesystem;
using halvane::platform::HelpRequest;

namespace {

fs::path HelpFolder() {
  return fs::path(halvane::platform::modulePath(halvane::platform::mainProgram())).parent_path() / "Help";
}

// Tests run as parallel processes: each file appears whole or not at all.
void WriteFile(const fs::path& file, const std::string& content) {
  fs::create_directories(file.parent_path());
  // The process number keeps parallel writers off each other's temporary file. It lies in the
  // target's folder, so the rename stays within one file system and replaces the target in one
  // step.
  const fs::path temporary = file.string() + "." + std::to_string(::getpid());
  std::ofstream(temporary) << content;
  fs::rename(temporary, file);
}

// The help files of this test program (it plays the plug-in) and of two other "modules".
struct HelpFixture : testing::Test {
  FakeClient client;
  // Member initialisers run before the constructor's body, so this still catches the client that
  // was set before the fixture.
  IClient* previousClient = Client;
  std::vector<HelpRequest> requests;
  halvane::platform::HelpHandler previousHandler;
  const std::string self = halvane::platform::modulePath(halvane::platform::mainProgram());

  HelpFixture() {
    const std::string stem = fs::path(self).filename().string();
    WriteFile(HelpFolder() / (stem + ".hlp"), "");
    // The form help, as name=number lines. The line without an equals sign and the value abc are
    // there to be skipped without harming the entries around them.
    WriteFile(HelpFolder() / (stem + ".id"),
              "Dlg_Main=5\nDlg_FrameA=21\nDlg_FrameC=31\nno equals sign here\nDlg_Words=abc\n");
    // The control help, marked by wth after the stem. A value such as x,Other:Topic is a redirect:
    // it leads to the entry Other_Topic in the help of module Other.
    WriteFile(HelpFolder() / (stem + "wth.id"),
              "Dlg_PageOne=41\nDlg_MyDialog_Edit1=51\nDlg_ServerDialog_Edit2=52\nDlg_MyDialog_Panel=53\n"
              "Dlg_Jump=x,Other:Topic\nDlg_Loop=x,Other:Loop\nSelf_Loop=x,Other:Loop\nDlg_Missing=x,Nobody:Topic\n"
              "Dlg_Twelve=12\n");
    WriteFile(HelpFolder() / (stem + "wth.hlp"), "");
    WriteFile(HelpFolder() / "Other.hlp", "");
    WriteFile(HelpFolder() / "Other.id", "Other_Topic=77\nOther_Loop=y,Self:Loop\n");
    // Self leads back to the control help of this program, which closes the circle for the Loop
    // entries.
    client.moduleFiles = {{"Other", "/plugins/libother.so"}, {"Self", "/plugins/lib" + stem + "wth.so"}};
    Client = &client;
    previousHandler = halvane::platform::setHelpHandler([this](const HelpRequest& r) { requests.push_back(r); });
  }
  ~HelpFixture() override {
    // The handler captures this, so it has to be taken out before the fixture's members are gone.
    halvane::platform::setHelpHandler(previousHandler);
    Client = previousClient;
  }
};

}  // namespace

TEST_F(HelpFixture, MapLookupsReadNumbersPrefixesAndRedirects) {
  THelpMap map;
  const std::string controls = ControlHelpFile();
  EXPECT_EQ(HelpMapLookup("Dlg_Twelve", "", controls, map), 12);
  EXPECT_EQ(HelpMapLookup("dlg_twelve", "", controls, map), 12);  // keys ignore case
  // The second argument goes in front of the name, which makes the key Dlg_MyDialog_Edit1.
  EXPECT_EQ(HelpMapLookup("Edit1", "MyDialog", controls, map), 51);
  EXPECT_EQ(HelpMapLookup("Dlg_Jump", "", controls, map), 77);    // Other:Topic in Other's help
  EXPECT_EQ(HelpMapLookup("Dlg_Missing", "", controls, map), 0);  // no module serves it
  EXPECT_EQ(HelpMapLookup("Dlg_Nothing", "", controls, map), 0);
  // The form help is a different file and gets a map of its own.
  THelpMap forms;
  EXPECT_EQ(HelpMapLookup("Dlg_Words", "", FormHelpFile(), forms), 0);  // not a number
  EXPECT_EQ(HelpMapLookup("Dlg_Main", "", FormHelpFile(), forms), 5);
}

TEST_F(HelpFixture, RedirectsThatComeBackStop) {
  // Dlg_Loop goes to Other's help, whose Other_Loop comes back to this program's control help.
  THelpMap map;
  // The path is Dlg_Loop, Other_Loop, Self_Loop and then Other_Loop again; the lookup has to give
  // up with 0 instead of circling.
  EXPECT_EQ(HelpMapLookup("Dlg_Loop", "", ControlHelpFile(), map), 0);
}

TEST_F(HelpFixture, F1ShowsTheTopicOfTheNearestPartWithHelp) {
  TFormWithHelp form;
  form.setObjectName("Main");
  auto* editOnForm = new QLineEdit(&form);
  auto* frameA = new TFrame(&form);
  frameA->setObjectName("FrameA");
  auto* editA = new QLineEdit(frameA);
  auto* frameB = new TFrame(&form);
  frameB->setObjectName("FrameB");
  auto* editB = new QLineEdit(frameB);
  auto* frameC = new TFrame(frameB);
  frameC->setObjectName("FrameC");
  auto* frameD = new TFrame(&form);
  frameD->setObjectName("FrameD");
  auto* editD = new QLineEdit(frameD);
  auto* tabs = new QTabWidget(&form);
  auto* page = new QWidget;
  page->setObjectName("PageOne");
  // The page was made without a parent; addTab hands it to the tab widget, which puts the form
  // above it for the walk upwards.
  tabs->addTab(page, "One");
  auto* editOnPage = new QLineEdit(page);

  // FrameA is 21, FrameC 31, Main 5 and PageOne 41 in the maps, while FrameB and FrameD have no
  // entry. An edit directly on the form gets 21 and not the form's own 5, because a part with help
  // comes first.
  const std::pair<QWidget*, int> cases[] = {
      {editA, 21},       // its frame
      {editB, 31},       // its frame has none: the first frame inside it
      {editOnForm, 21},  // the form itself: its first part with help
      {editD, 5},        // a frame without help: the form's
      {editOnPage, 41},  // a tab page, from the control help
  };
  for (const auto& [control, context] : cases) {
    requests.clear();
    form.ShowHelp(control);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, HelpRequest::Kind::Context);
    EXPECT_EQ(requests[0].context, context) << control->parentWidget()->objectName().toStdString();
    // The file is the form help even for the tab page, whose number 41 was found in the control
    // help.
    EXPECT_EQ(requests[0].file, FormHelpFile());
  }
}

TEST_F(HelpFixture, AViewFormEmbeddedInTheHostIsItsOwnAnchor) {
  QWidget hostWindow;
  hostWindow.setObjectName("Main");  // would give 5 if the walk went past the form
  auto* form = new TServerViewForm;
  form->setObjectName("FrameA");
  // The host window now owns the form and deletes it.
  form->setParent(&hostWindow);
  auto* edit = new QLineEdit(form);
  form->ShowHelp(edit);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].context, 21);
}

TEST_F(HelpFixture, WithoutAnyTopicTheGeneralHelpPopsUp) {
  TFormWithHelp form;
  form.setObjectName("Nameless");
  auto* edit = new QLineEdit(&form);
  form.ShowHelp(edit);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, HelpRequest::Kind::Popup);
  EXPECT_EQ(requests[0].context, 1);
  EXPECT_EQ(fs::path(requests[0].file).filename(), "darodiveraduz.hlp");
}

TEST_F(HelpFixture, F1ReachesShowHelpOnlyWhileHelpIsEnabled) {
  TFormWithHelp form;
  form.setObjectName("Main");
  // The framework's own edits take F1 as a key of theirs as well, and still pass it on.
  auto* spin = new TXPSpinEdit(&form);
  int spinKeys = 0;
  // Counts F1 alone, to show that the edit's own key handler still sees it.
  spin->OnKeyDown = [&spinKeys](TCustomXPEdit*, int key, Qt::KeyboardModifiers) { spinKeys += key == Qt::Key_F1; };
  const std::vector<QWidget*> controls = {new QLineEdit(&form), new TCustomXPEdit(&form), spin};
  form.show();
  QApplication::processEvents();
  for (QWidget* control : controls) {
    control->setFocus();
    for (bool enabled : {true, false}) {
      requests.clear();
      form.SetHelpEnabled(enabled);
      // A fresh event for each round, since delivery changes its accepted flag. It goes to the
      // control, and Qt offers it to the parent if the control ignores it.
      QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
      QApplication::sendEvent(control, &f1);
      EXPECT_EQ(requests.size(), enabled ? 1u : 0u) << control->metaObject()->className();
    }
  }
  // Once with help enabled and once without: the switch affects the form's help, not the edit's
  // handler.
  EXPECT_EQ(spinKeys, 2);
}

TEST_F(HelpFixture, ContextHelpClicksTryTheContainerNameThenItsClassThenTheParent) {
  TServerDialog dialog;
  dialog.setObjectName("MyDialog");
  auto* edit1 = new QLineEdit(&dialog);
  edit1->setObjectName("Edit1");
  auto* edit2 = new QLineEdit(&dialog);
  edit2->setObjectName("Edit2");
  auto* panel = new QWidget(&dialog);
  panel->setObjectName("Panel");
  auto* edit3 = new QLineEdit(panel);
  edit3->setObjectName("Edit3");
  auto* edit4 = new QLineEdit(&dialog);
  edit4->setObjectName("Edit4");
  // Edit1 is found as Dlg_MyDialog_Edit1. Edit2 has no such entry and is found under the class
  // name without its T, Dlg_ServerDialog_Edit2. Edit3 has neither, so its parent Panel answers
  // with 53. Edit4 finds nothing, yet a popup with context 0 is still requested.
  const std::pair<QWidget*, int> cases[] = {{edit1, 51}, {edit2, 52}, {edit3, 53}, {edit4, 0}};
  for (const auto& [control, context] : cases) {
    requests.clear();
    dialog.ShowControlPopup(control, QPoint(3, 4));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, HelpRequest::Kind::Popup);
    EXPECT_EQ(requests[0].context, context) << control->objectName().toStdString();
    EXPECT_EQ(requests[0].file, ControlHelpFile());
  }
  // A click in context-help mode arrives as a help event on the control.
  requests.clear();
  dialog.resize(600, 600);
  edit1->move(300, 300);
  // Carries a local position (2, 2) and a global one (100, 100); the request must use the global
  // one.
  QHelpEvent click(QEvent::WhatsThis, QPoint(2, 2), QPoint(100, 100));
  QApplication::sendEvent(edit1, &click);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].context, 51);
  EXPECT_EQ(requests[0].x, 100);
  // Four direct popups and one click each clear the status bar once.
  EXPECT_EQ(client.gui.statusCommands, (std::vector<int>(5, kStatusClear)));
}

TEST_F(HelpFixture, ViewFormsPassKeyStrokesToTheHostAndLaunchOnlyCompletedHotKeys) {
  TServerViewForm form;
  for (int completes : {0, 1}) {
    client.gui.completesHotkey = completes;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    QApplication::sendEvent(&form, &key);
  }
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier);
  QApplication::sendEvent(&form, &left);
  using Stroke = std::tuple<int, int, int, int>;
  // Modifiers are -1 when pressed, and the left arrow is passed as the Windows key code 0x25, not
  // as Qt's own value.
  EXPECT_EQ(client.gui.strokes, (std::vector<Stroke>{{'K', -1, 0, -1}, {'K', -1, 0, -1}, {0x25, 0, -1, 0}}));
  // The first K completes nothing. The second does, and so does the arrow, because completesHotkey
  // is still 1.
  EXPECT_EQ(client.gui.launches, 2);
}

TEST_F(HelpFixture, AClickIntoAViewFormMakesItTheReceiverOfTheKeysItPassesOn) {
  TServerViewForm form;
  form.resize(200, 100);
  auto* drawingArea = new QWidget(&form);  // a child that takes no focus, as a chart surface
  drawingArea->setGeometry(0, 0, 200, 100);
  auto* edit = new QLineEdit(&form);
  edit->setGeometry(0, 0, 50, 20);
  form.show();
  QApplication::setActiveWindow(&form);
  // Focus needs an active window, and activation may come late, so the test waits for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // The point (100, 50) lies outside the 50 by 20 edit and therefore hits the drawing area.
  QTest::mouseClick(drawingArea, Qt::LeftButton, {}, QPoint(100, 50));
  ASSERT_EQ(QApplication::focusWidget(), &form);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  using Stroke = std::tuple<int, int, int, int>;
  EXPECT_EQ(client.gui.strokes, (std::vector<Stroke>{{0x27, 0, 0, 0}}));
  QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(QApplication::focusWidget(), edit) << "a control that takes the focus keeps its keys";
}

TEST(Forms, ViewsSwitchAFormsOwnHelpOnExactlyForPanels) {
  // Any panel value but 0 turns the form's own help on; -1 is tried so that a test for 1 or for
  // positive values would fail.
  for (int panel : {0, 1, -1}) {
    auto* form = new TServerViewForm;
    TServerDocumentView view(panel, form, nullptr, "V");
    EXPECT_EQ(form->HelpEnabled(), panel != 0) << panel;
  }
}

TEST(Forms, ServerDialogsAnswerTheirFixedQueries) {
  TServerDialog dialog;
  EXPECT_EQ(dialog.ReservedQuery(), 0);
  EXPECT_EQ(dialog.GetThemeBorderIcons(), 17);
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
  EXPECT_EQ(ClassNameOf(&dialog), "TServerDialog");
}

TEST(Forms, ServerDialogsRunModallyThroughTheModalService) {
  halvane::platform::ScopedScriptedResponder responder;
  TServerDialog dialog;
  dialog.setWindowTitle("Options");
  auto* ok = new QPushButton("OK", &dialog);
  ok->setObjectName("OKButton");
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  // The answer names the button by its object name, in any case, and pressing it runs accept().
  // Just one answer is queued, so the second ShowModal finds none.
  responder->queue(halvane::platform::ModalAnswer::parse("okbutton"));
  EXPECT_EQ(dialog.ShowModal(), QDialog::Accepted);
  EXPECT_EQ(dialog.ShowModal(), QDialog::Rejected);  // unanswered: Escape
  ASSERT_EQ(responder->shown().size(), 2u);
  EXPECT_EQ(responder->shown()[0].caption, "Options");
  EXPECT_EQ(responder->shown()[0].buttons, std::vector<std::string>{"OKButton"});
  EXPECT_EQ(responder->shown()[0].defaultButton, "OKButton");
}

TEST(Forms, PanelFrameColoursTintNearGreys) {
  // A near grey is tinted by adding 4 to red and taking 7 from blue: 150 gives (154, 150, 143) and
  // 161 gives (165, 161, 154). For 254, red would be 258 and is held at 255. The third colour
  // spreads over 40 and is left alone.
  const std::pair<QColor, QColor> cases[] = {
      {QColor(128, 128, 128), QColor(154, 150, 143)},  // below 150: raised to 150
      {QColor(160, 161, 163), QColor(165, 161, 154)},
      {QColor(100, 120, 140), QColor(100, 120, 140)},  // not grey: kept
      {QColor(254, 254, 254), QColor(255, 254, 247)},  // red stays a byte
  };
  for (const auto& [shadow, expected] : cases)
    EXPECT_EQ(PanelFrameColor(shadow), expected) << shadow.name().toStdString();
}
