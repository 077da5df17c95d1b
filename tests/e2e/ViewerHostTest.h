#pragma once
// A fixture for headless host runs with the viewer plug-in: a fresh test folder, sample documents
// written into it, and runs of script lines with the viewer (and any further arguments).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "HostRun.h"
#include "SampleDocument.h"

class ViewerHostTest : public testing::Test {
 protected:
  explicit ViewerHostTest(std::string folderPrefix, std::vector<std::string> extraArguments = {})
      : folderPrefix_(std::move(folderPrefix)), extraArguments_(std::move(extraArguments)) {}

  void SetUp() override { folder_ = freshTestFolder(folderPrefix_); }

  std::string document(const std::string& name, const std::string& transientState = "") {
    const std::string file = folder_ + "/" + name;
    std::ofstream(file, std::ios::binary) << e2e::sampleDocument(transientState);
    return file;
  }
  HostRun host(const std::vector<std::string>& lines) {
    const std::string plugins = freshFolder(folder_.substr(folder_.rfind('/') + 1) + "-plugins");
    std::filesystem::copy_file(KORVEL_PLUGIN, plugins + "/libkorvel.so");
    std::vector<std::string> arguments = extraArguments_;
    for (const auto& line : lines) arguments.insert(arguments.end(), {"-e", line});
    return runHost(arguments, plugins);
  }

  std::string folder_;

 private:
  std::string folderPrefix_;
  std::vector<std::string> extraArguments_;
};
