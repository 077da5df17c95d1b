/*
 * Creates documents through the module and checks what comes with them: two views, whose handles
 * are the panel and the data window, and the links between these widgets. The window is reached
 * through the document's IKorvelCommands interface. Its Modified flag is what the document reports
 * as its own state, which the load and save tests rely on. Lifetime is tested from both ends, by
 * deleting the panel alone and by destroying the document. The last tests run and query commands
 * while the window has no chart.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QPrinterInfo>
#include <filesystem>
#include <string>

#include "FakeHost.h"
#include "viewer/Commands.h"
#include "viewer/Editor1.h"
#include "viewer/Panel1.h"

namespace fs = std::filesystem;
using halvane::InterfacePtr;

namespace {

class KorvelDocuments : public testing::Test {
 protected:
  // Declared before the module, which keeps to the host's address and must be destroyed first.
  FakeHost host;
  InterfacePtr<rt::IServerModule> module =
      InterfacePtr<rt::IServerModule>::adopt(rt::CreateServerModule<korvel::TKorvelServerModule>(&host));

  // All tests share this folder and nothing empties it, so a test that needs a file to be absent
  // has to remove it. Creating a folder that already exists is no error.
  fs::path folder() {
    const fs::path f = fs::path(testing::TempDir()) / "korvel-documents";
    fs::create_directories(f);
    return f;
  }
  InterfacePtr<rt::IServerDocument> create(const char* kind = "SimData", const std::string& file = "") {
    // The temporary path string lives until the end of this full expression, so its pointer holds
    // for the whole CreateDocument call.
    return module->CreateDocument(kind, file.empty() ? (folder() / "result.sdf").string().c_str() : file.c_str());
  }
  static korvel::TSimDataWindow* windowOf(const InterfacePtr<rt::IServerDocument>& document) {
    // The query result is used unchecked, so the document must be one that offers IKorvelCommands.
    // The caller does not own the window: it goes away with the document's views.
    return document.query<korvel::IKorvelCommands>()->GetWindow();
  }
};

}  // namespace

TEST_F(KorvelDocuments, OnlySimDataInAnyLetterCaseMakesADocumentThatKeepsTheHostsSpelling) {
  const struct {
    const char* kind;
    // The kind must match as a whole apart from letter case: a trailing blank or a missing last
    // letter is enough to refuse it.
    bool made;
  } cases[] = {{"SIMDATA", true}, {"SimData", true},   {"simdata", true}, {"TEXT", false},
               {"", false},       {"SIMDATA ", false}, {"SIMDAT", false}, {"NSX", false}};
  int made = 0;
  for (const auto& c : cases) {
    const auto document = create(c.kind);
    EXPECT_EQ(static_cast<bool>(document), c.made) << c.kind;
    if (!document) continue;
    ++made;
    EXPECT_STREQ(document->GetKind(), c.kind);
    EXPECT_TRUE(document.query<korvel::IKorvelCommands>());
    EXPECT_EQ(document->GetServerModule().get(), module.get());
  }
  // The local references ended with each pass of the loop, yet the count is still 3, so the module
  // itself keeps the documents it made.
  EXPECT_EQ(module->GetDocumentCount(), made);
}

TEST_F(KorvelDocuments, ThePanelViewComesFirstAndTheDataWindowIsGivenThePanel) {
  const auto document = create();
  ASSERT_EQ(document->GetViewCount(), 2);
  const auto panelView = document->GetView(0);
  const auto windowView = document->GetView(1);
  EXPECT_STREQ(panelView->GetViewName(), "SimDataPanel");
  EXPECT_EQ(panelView->GetIsPanel(), rt::kTrue);
  EXPECT_STREQ(windowView->GetViewName(), "SimData");
  EXPECT_EQ(windowView->GetIsPanel(), rt::kFalse);
  for (const auto& view : {panelView, windowView}) {
    EXPECT_EQ(view->GetOwnerDocument().get(), document.get());
    EXPECT_STREQ(view->GetKind(), "SimData");
  }

  korvel::TSimDataWindow* window = windowOf(document);
  ASSERT_NE(window, nullptr);
  // The handle is the address of the QWidget part, so the window is converted before the
  // comparison.
  EXPECT_EQ(windowView->GetHandle(), static_cast<QWidget*>(window));
  EXPECT_EQ(korvel::GetKorvelCommands(windowView.get())->GetWindow(), window);
  // Goes back to QWidget first and only then to the panel class, so a widget of another class
  // gives null and the assertion stops the test.
  auto* panel = dynamic_cast<korvel::TSimDataPanel*>(static_cast<QWidget*>(panelView->GetHandle()));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(window->GetPanel(), panel);
  EXPECT_EQ(panel->Window(), window);
}

TEST_F(KorvelDocuments, TheWindowOutlivingItsPanelNoLongerSeesIt) {
  const auto document = create();
  korvel::TSimDataWindow* window = windowOf(document);
  // Deletes the widget directly while the document and its views live on. The window has to drop
  // its pointer at this moment.
  delete static_cast<QWidget*>(document->GetView(0)->GetHandle());
  EXPECT_EQ(window->GetPanel(), nullptr);
  window->RefreshPanel();  // reaches no freed panel
}

TEST_F(KorvelDocuments, TheViewsFreeThePanelAndTheWindowWithTheDocument) {
  auto document = create();
  // QPointer turns null when its widget is destroyed, so it can still be examined afterwards,
  // where a plain pointer would dangle.
  QPointer<QWidget> window(windowOf(document));
  QPointer<QWidget> panel(static_cast<QWidget*>(document->GetView(0)->GetHandle()));
  module->DestroyDocument(document.get());
  // The test's own reference is dropped as well, so it cannot keep the document alive when the
  // widgets are checked.
  document.reset();
  EXPECT_TRUE(window.isNull());
  EXPECT_TRUE(panel.isNull());
}

TEST_F(KorvelDocuments, ANewDocumentWhoseFileDoesNotExistLoadsNothingAndCountsAsSaved) {
  const auto document = create("SIMDATA", (folder() / "missing.sdf").string());
  EXPECT_FALSE(document->LoadFromFile());
  EXPECT_TRUE(document->IsSaved());
  EXPECT_FALSE(document->GetModified());
  EXPECT_EQ(document->GetViewCount(), 2);
}

TEST_F(KorvelDocuments, SavingWithoutAChartWritesNothingYetCountsAsSaved) {
  const fs::path file = folder() / "empty.sdf";
  // A file left by an earlier run would make the check for its absence fail.
  fs::remove(file);
  const auto document = create("SIMDATA", file.string());
  korvel::TSimDataWindow* window = windowOf(document);
  // Set on the window and read through the document, which shows where the document takes its
  // state from.
  window->Modified = true;
  EXPECT_TRUE(document->GetModified());
  EXPECT_FALSE(document->IsSaved());

  // False here means that no file was written. The flag is cleared and the file name handed to the
  // window all the same.
  EXPECT_FALSE(document->SaveToFile("SIMDATA"));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(document->IsSaved());
  EXPECT_FALSE(document->GetModified());
  EXPECT_EQ(window->DocumentFileName, file.string());
}

TEST_F(KorvelDocuments, TheHostsModifiedFlagIsNotTheDocumentsState) {
  const auto document = create();
  document->SetModified(rt::kTrue);
  // Still false, because the window's flag was not touched.
  EXPECT_FALSE(document->GetModified());
  EXPECT_TRUE(document->IsSaved());
}

TEST_F(KorvelDocuments, CommandsOnAWindowWithoutChartsChangeNothing) {
  const auto document = create();
  const auto windowView = document->GetView(1);
  auto* launcher = module->GetCommandLauncher();
  // Six commands with three parameter strings give 18 launches. A non-zero result is expected even
  // though the commands find no chart to work on.
  for (const char* command : {"SetupScaling", "Zoom", "Scroll", "NewChart", "Delete", "SetCurrentAnalysis"})
    for (const char* parameters : {"", "Action=OutAtCenter", "StepType=Top|Direction=Horizontal"})
      EXPECT_NE(launcher->LaunchCommand(command, parameters, 0, windowView.get()), 0);
  EXPECT_FALSE(document->GetModified());
  EXPECT_TRUE(host.runs.empty());
}

TEST_F(KorvelDocuments, WithoutChartsOnlyTheCommandsThatNeedNoneAreEnabled) {
  const auto document = create();
  const auto windowView = document->GetView(1);
  auto* launcher = module->GetCommandLauncher();
  // Printing depends on the machine, so the expected value is asked from Qt and the test holds
  // with or without a printer.
  const bool printer = !QPrinterInfo::availablePrinterNames().isEmpty();
  const struct {
    const char* command;
    bool enabled;
    // Kept apart from enabled because the cases differ: without a chart Zoom is disabled but
    // shown, while SetupScaling is hidden too.
    bool visible;
  } cases[] = {
      {"AbortSimulation", true, true},
      {"NewChart", true, true},
      {"SetupDocumentOptions", true, true},
      {"SetupPrinter", true, true},
      {"PrintDocument", printer, true},
      {"AddPlot", false, true},
      {"Zoom", false, true},
      {"Paste", false, true},
      {"SetCurrentAnalysis", false, true},
      {"CursorA", false, true},
      {"CrossProbeChoose", false, false},
      {"CrossProbeNotify", false, false},
      {"SetupScaling", false, false},
  };
  for (const auto& c : cases) {
    std::int32_t enabled = 0, checked = 0, visible = 0;
    // GetCommandState needs these two as output arguments; they are not checked here.
    bool first = false, second = false;
    launcher->GetCommandState(c.command, "", windowView.get(), enabled, checked, visible, first, second);
    EXPECT_EQ(enabled, c.enabled ? rt::kTrue : rt::kFalse) << c.command;
    EXPECT_EQ(checked, rt::kFalse) << c.command;
    EXPECT_EQ(visible, c.visible ? rt::kTrue : rt::kFalse) << c.command;
  }
}
