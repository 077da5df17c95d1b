// The host's main window as a user works it: the real viewer and Drevan loaded into the
// interactive host, real mouse and key events sent to the widgets of its window and docks,
// menus run through the script's "menu" line, every box answered by the test's responder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "host/Host.h"
#include "host/MainMenus.h"
#include "host/Script.h"
#include "platform/Modal.h"
#include "tests/e2e/SampleDocument.h"

using halvane::host::Host;
using halvane::host::MainMenus;
using halvane::host::ScriptRunner;
using halvane::platform::ModalAnswer;
using halvane::platform::ModalDescription;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// A sample document whose first chart is a transient analysis (which offers every readout
// choice) with both cursors on its sine, 0.2 ms and 1.7 ms in.
std::string transientDocument() {
  std::string text = e2e::sampleDocument(
      "ChartActiveCellIndex: 0\nChartActiveWaveId: 0\nChartCursorAXVal: 0.0002\nChartCursorAWaveId: 0\n"
      "ChartCursorBXVal: 0.0017\nChartCursorBWaveId: 0\n");
  for (std::size_t at = 0; (at = text.find("Transient\n", at)) != std::string::npos; at += 20)
    text.replace(at, 10, "Transient Analysis\n");
  return text;
}

class HostWindow : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        (fs::path(TEST_BINARY_DIR) / "work" / testing::UnitTest::GetInstance()->current_test_info()->name()).string();
    fs::remove_all(folder_);
    const fs::path plugins = fs::path(folder_) / "plugins";
    fs::create_directories(plugins);
    fs::create_symlink(KORVEL_PLUGIN, plugins / "libkorvel.so");
    fs::create_symlink(DREVAN_PLUGIN, plugins / "libdrevan.so");
    fs::create_symlink(SCRIPTED_ENGINE, plugins / "libquarn.so");
    host_ = std::make_unique<Host>(false);
    host_->loadSiblingLibraries(HOST_LIBRARY_DIR);
    ASSERT_EQ(host_->loadPluginFolder(plugins.string()), 2);
    runner_ = std::make_unique<ScriptRunner>(*host_);
    menus_ = std::make_unique<MainMenus>(*host_, *runner_);
    // The window fits the screen, as a user's does.
    window()->setGeometry(screenArea().adjusted(40, 40, -40, -40));
  }
  void TearDown() override {
    host_->shutdown();
    menus_.reset();
    runner_.reset();
    host_.reset();
  }

  QMainWindow* window() const { return host_->mainWindow(); }
  static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
  std::string file(const std::string& name, const std::string& content) const {
    const std::string path = folder_ + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  void run(const std::string& line) { ASSERT_TRUE(runner_->runLine(line)) << line; }

  // The widget of that name in the docks shown now; fails the test when it is not one only.
  template <class T>
  T* shownInDocks(const char* name) const {
    std::vector<T*> found;
    for (QDockWidget* dock : window()->findChildren<QDockWidget*>())
      if (dock->isVisible())
        for (T* widget : dock->findChildren<T*>(name)) found.push_back(widget);
    EXPECT_EQ(found.size(), 1u) << name;
    return found.size() == 1 ? found.front() : nullptr;
  }

  halvane::platform::ScopedScriptedResponder responder_;
  std::string folder_;
  std::unique_ptr<Host> host_;
  std::unique_ptr<ScriptRunner> runner_;
  std::unique_ptr<MainMenus> menus_;
};

}  // namespace

TEST_F(HostWindow, TheReadoutChoiceFollowsEachItemChosenWithTheMouseOrTheKeys) {
  run("open " + file("run.sdf", transientDocument()));
  auto* combo = shownInDocks<QComboBox>("DeltaComboBox");
  auto* statistic = shownInDocks<QLabel>("SingleItemLabel");
  ASSERT_TRUE(combo && statistic);
  ASSERT_EQ(combo->count(), 7);
  const QStringList captions = {"", "Min: ", "Max: ", "Avg: ", "AC RMS: ", "RMS: ", "Freq: "};

  // Chosen from the drop-down list: opened with a click on its arrow, the item pressed with the
  // mouse and taken with Enter.
  for (int item = 1; item < combo->count(); ++item) {
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 8, combo->height() / 2));
    QListView* list = qobject_cast<QListView*>(combo->view());
    ASSERT_TRUE(list && list->isVisible()) << "the list drops down";
    const QRect row = list->visualRect(list->model()->index(item, 0));
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    ASSERT_EQ(combo->currentIndex(), item);
    EXPECT_TRUE(statistic->isVisible()) << item;
    EXPECT_TRUE(statistic->text().startsWith(captions[item])) << statistic->text().toStdString();
  }
  EXPECT_THAT(statistic->text().toStdString(), HasSubstr("Hz"));
  EXPECT_TRUE(statistic->text().startsWith("Freq: 666.")) << "1 / 1.5 ms: " << statistic->text().toStdString();

  // Chosen with the arrow keys, back up to the differences.
  combo->setFocus();
  for (int item = combo->count() - 2; item >= 0; --item) {
    QTest::keyClick(combo, Qt::Key_Up);
    ASSERT_EQ(combo->currentIndex(), item);
    if (item > 0) {
      EXPECT_TRUE(statistic->text().startsWith(captions[item])) << statistic->text().toStdString();
    }
  }
  EXPECT_FALSE(statistic->isVisible()) << "B - A shows the differences";
  EXPECT_TRUE(shownInDocks<QLabel>("XDeltaLabel")->isVisible());
  EXPECT_TRUE(shownInDocks<QLabel>("XDeltaLabel")->text().startsWith("1.5")) << "1.5 ms apart";
}
