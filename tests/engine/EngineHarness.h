#pragma once
// Loads the fake viewer and plug-in modules and an engine, gives each test a folder of its own
// for netlists and outputs, and reads back what the engine did.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeHostLog.h"
#include "boundary/QuarnEngine.h"

namespace enginetest {

struct Engine {
  boundary::TQuarn_Start start = nullptr;
  boundary::TQuarn_Stop stop = nullptr;
};

// Loads the fakes (once per process) and then the engine library at `path`.
Engine loadEngine(const char* path);
// The default engine and the scripted engine, each loaded once.
const Engine& quarnEngine();
const Engine& scriptedEngine();

std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

// The recorded calls without their arguments ("korvel: KorvelAPI_UpdateChart"), with runs of
// the same call collapsed into one entry and the pumping progress calls of 0 units left out.
std::vector<std::string> callSequence(const std::vector<std::string>& calls);
// The recorded calls of one module ("korvel: " or "drevan: ") whose name starts with `prefix`.
std::vector<std::string> callsStartingWith(const std::string& prefix);

class EngineTest : public testing::Test {
 protected:
  void SetUp() override;
  // Writes a netlist into the test's folder and answers its path.
  std::string writeNetlist(const std::string& name, const std::string& text);
  // Copies an example netlist into the test's folder.
  std::string copyExample(const std::string& name);
  static std::string parameters(const std::string& netlist) { return "NetlistFilename=" + netlist; }

  std::string folder_;
};

}  // namespace enginetest
