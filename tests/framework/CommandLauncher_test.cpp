/*
 * Registers plain functions as commands and drives the launcher through launching, state queries,
 * a throwing handler and reference releases, then checks the nesting count of the process control.
 * The handlers report through the shared calls list, so a test that reads it has to clear it
 * first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/RT_ServerImplementation.h"
#include "tests/support/GuardReports.h"

namespace {
std::vector<std::string> calls;

void first(rt::IServerView*, const char* p) { calls.push_back(std::string("first:") + p); }
void second(rt::IServerView*, const char* p) { calls.push_back(std::string("second:") + p); }
void throwing(rt::IServerView*, const char*) { throw 42; }
// Changes enabled alone, so the other states a test sees for this command are the launcher's
// presets.
void disable(rt::IServerView*, const char*, std::int32_t& enabled, std::int32_t&, std::int32_t&, bool&, bool&) {
  enabled = rt::kFalse;
}
}  // namespace

TEST(CommandLauncher, FindsNamesWithoutRegardToCaseAndKeepsTheFirstRegistration) {
  calls.clear();
  rt::TCommandLauncher launcher;
  launcher.RegisterCommand("RunSimulator", first, nullptr);
  launcher.RegisterCommand("RUNSIMULATOR", second, nullptr);
  EXPECT_EQ(launcher.Count(), 1u);
  // The result tells whether the name was found. The single entry in calls shows that the second
  // registration did not replace the first.
  EXPECT_NE(launcher.LaunchCommand("runsimulator", "A=1", 0, nullptr), 0);
  EXPECT_EQ(launcher.LaunchCommand("Unknown", "", 0, nullptr), 0);
  EXPECT_EQ(calls, std::vector<std::string>{"first:A=1"});
}

TEST(CommandLauncher, StatePresetsAndHandlers) {
  rt::TCommandLauncher launcher;
  launcher.RegisterCommand("Plain", first, nullptr);
  launcher.RegisterCommand("Off", first, disable);
  // The sevens are neither true (-1) nor false (0), so a state the launcher left unset would show.
  std::int32_t enabled = 7, checked = 7, visible = 7;
  bool a = true, b = true;
  launcher.GetCommandState("plain", "", nullptr, enabled, checked, visible, a, b);
  EXPECT_EQ(std::vector<int>({enabled, checked, visible, a, b}), std::vector<int>({-1, 0, -1, 0, 0}));
  launcher.GetCommandState("Off", "", nullptr, enabled, checked, visible, a, b);
  EXPECT_EQ(std::vector<int>({enabled, checked, visible}), std::vector<int>({0, 0, -1}));
  launcher.GetCommandState("Nobody", "", nullptr, enabled, checked, visible, a, b);
  EXPECT_EQ(enabled, -1);
}

TEST(CommandLauncher, NoExceptionLeavesAHandlerAndReleasesNeverFreeIt) {
  rt::TCommandLauncher launcher;
  launcher.RegisterCommand("Boom", throwing, nullptr);
  {
    halvane::test::ExpectGuardReports expected;
    // A handler that throws still counts as launched: the result is nonzero and the exception ends
    // up as one report.
    EXPECT_NE(launcher.LaunchCommand("Boom", "", 0, nullptr), 0);
    ASSERT_EQ(expected.reports().size(), 1u);
    EXPECT_THAT(expected.reports()[0], testing::HasSubstr("LaunchCommand"));
  }
  rt::ICommandLauncher* asInterface = &launcher;
  // The launcher lives on the stack, so a Release that deleted it would be an error.
  for (int i = 0; i < 3; ++i) asInterface->Release();
  EXPECT_EQ(launcher.Count(), 1u);
}

TEST(ProcessControl, CountsNesting) {
  rt::TProcessControl control;
  control.PreProcess(nullptr, 5);
  control.PreProcess(nullptr, 5);
  control.PostProcess(nullptr, 5);
  EXPECT_EQ(control.GetProcessDepth(), 1);
  // A depth set directly is kept as it is, even below zero.
  control.SetProcessDepth(-3);
  EXPECT_EQ(control.GetProcessDepth(), -3);
}
