#pragma once
// The host's main window in the test's own process with the real viewer and Drevan (on the
// scripted engine) loaded as the host loads them, a folder of the test's files, script lines,
// and the widgets of the docks shown now; every box is answered by the test's responder.

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/MainMenus.h"
#include "host/Script.h"
#include "platform/Modal.h"

class HostWindow : public testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    folder_ =
        (fs::path(TEST_BINARY_DIR) / "work" / testing::UnitTest::GetInstance()->current_test_info()->name()).string();
    fs::remove_all(folder_);
    const fs::path plugins = fs::path(folder_) / "plugins";
    fs::create_directories(plugins);
    fs::create_symlink(KORVEL_PLUGIN, plugins / "libkorvel.so");
    fs::create_symlink(DREVAN_PLUGIN, plugins / "libdrevan.so");
    fs::create_symlink(SCRIPTED_ENGINE, plugins / "libquarn.so");
    host_ = std::make_unique<halvane::host::Host>(false);
    host_->loadSiblingLibraries(HOST_LIBRARY_DIR);
    ASSERT_EQ(host_->loadPluginFolder(plugins.string()), 2);
    runner_ = std::make_unique<halvane::host::ScriptRunner>(*host_);
    menus_ = std::make_unique<halvane::host::MainMenus>(*host_, *runner_);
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
  std::unique_ptr<halvane::host::Host> host_;
  std::unique_ptr<halvane::host::ScriptRunner> runner_;
  std::unique_ptr<halvane::host::MainMenus> menus_;
};
