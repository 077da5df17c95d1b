#include "EngineHarness.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Modules.h"

namespace enginetest {

namespace platform = halvane::platform;

Engine loadEngine(const char* path) {
  static const bool fakesLoaded = platform::loadModule(FAKE_KORVEL) && platform::loadModule(FAKE_DREVAN);
  EXPECT_TRUE(fakesLoaded) << platform::lastModuleError();
  // Engines stay loaded for the whole process, as in the host.
  platform::ModuleHandle module = platform::loadModule(path);
  EXPECT_NE(module, nullptr) << platform::lastModuleError();
  return {reinterpret_cast<boundary::TQuarn_Start>(platform::moduleSymbol(module, "Quarn_Start")),
          reinterpret_cast<boundary::TQuarn_Stop>(platform::moduleSymbol(module, "Quarn_Stop"))};
}

const Engine& quarnEngine() {
  static const Engine engine = loadEngine(QUARN_ENGINE);
  return engine;
}

const Engine& scriptedEngine() {
  static const Engine engine = loadEngine(SCRIPTED_ENGINE);
  return engine;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

std::vector<std::string> callSequence(const std::vector<std::string>& calls) {
  std::vector<std::string> result;
  for (const std::string& call : calls) {
    if (call == "drevan: SimAPI_PercentUpdate(0)") continue;
    std::string name = call.substr(0, call.find('('));
    if (result.empty() || result.back() != name) result.push_back(std::move(name));
  }
  return result;
}

std::vector<std::string> callsStartingWith(const std::string& prefix) {
  std::vector<std::string> result;
  for (const std::string& call : fakehost::log().calls)
    if (call.starts_with(prefix)) result.push_back(call);
  return result;
}

void EngineTest::SetUp() {
  fakehost::reset();
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  folder_ = std::string(TEST_OUTPUT_DIR) + "/" + name;
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
}

std::string EngineTest::writeNetlist(const std::string& name, const std::string& text) {
  const std::string path = folder_ + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::string EngineTest::copyExample(const std::string& name) {
  const std::string path = folder_ + "/" + name;
  std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/" + name, path);
  return path;
}

}  // namespace enginetest
