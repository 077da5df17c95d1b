#pragma once
// A data window on its own with the host's file functions, a scripted message responder and
// a folder for the files a test writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

#include "FakeHost.h"
#include "platform/Modal.h"
#include "viewer/Editor1.h"

class DataWindowTest : public testing::Test {
 protected:
  FakeHost host;
  halvane::platform::ScopedScriptedResponder responder;
  std::unique_ptr<korvel::TSimDataWindow> window = std::make_unique<korvel::TSimDataWindow>(nullptr, nullptr);

  static std::filesystem::path Folder() {
    // One folder per test process: ctest runs the tests in parallel, and many reuse file names.
    const auto folder = std::filesystem::path(testing::TempDir()) / ("korvel-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
  }
  static std::string PathOf(const std::string& name) { return (Folder() / name).string(); }
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::size_t BoxesShown() const { return responder->shown().size(); }

  // A chart of the window with one wave of the given points (x, y) and, with yIm, complex Y.
  korvel::TSourceWave* AddWave(korvel::TWaveChart& chart, const std::string& name,
                               std::initializer_list<std::array<double, 3>> points, bool complex = false) {
    korvel::TSourceWave* wave = chart.AddSourceWave(name, false, complex, "V");
    for (const auto& p : points) wave->AddPoint(p[0], 0, p[1], p[2]);
    return wave;
  }
};
