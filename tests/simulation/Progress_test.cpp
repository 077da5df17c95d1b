/*
 * Drives the gauge and status bar functions against a recording client and compares the commands
 * they send. The fixture puts the client and a counting pump hook into process-wide places before
 * each test and takes them out afterwards. Gauge progress is checked as the number of step
 * commands each advance adds.
 */
#include <gtest/gtest.h>

#include <climits>

#include "HostDoubles.h"
#include "framework/RT_API.h"
#include "platform/EventLoop.h"
#include "simulation/DrevanApi.h"

extern "C" {
// Declared by hand, so these must match the definitions: C linkage carries no parameter types, and
// a mismatch would still link.
void SimAPI_PercentInit(std::int32_t total);
void SimAPI_PercentUpdate(std::int32_t units);
void SimAPI_PercentFinish();
void SimAPI_StatusBar_PushStatus();
void SimAPI_StatusBar_SetState(const char* text);
void SimAPI_StatusBar_PopStatus();
std::int32_t PascalEnd_InitializeGauge(std::int32_t, std::int32_t);
std::int32_t PascalEnd_UpdateGauge(std::int32_t);
std::int32_t PascalEnd_WriteInMessagesListBox(const char* text);
}

namespace {

class Progress : public testing::Test {
 protected:
  void SetUp() override {
    rt::Client = &client_;
    halvane::platform::setPumpHook([this] { ++pumps_; });
  }
  void TearDown() override {
    // Comes first, while the client is still set, so that a gauge left open by a failed test is
    // ended and does not reach the next one. The hook captures this fixture and must not outlive
    // it.
    SimAPI_PercentFinish();
    halvane::platform::setPumpHook(nullptr);
    rt::Client = nullptr;
  }
  // The gauge steps issued by the advance.
  int stepsOf(std::int32_t units) {
    // The record grows through the whole test, so an advance is measured by the difference.
    const int before = client_.gui.steps();
    SimAPI_PercentUpdate(units);
    return client_.gui.steps() - before;
  }

  RecordingClient client_;
  int pumps_ = 0;
};

TEST_F(Progress, AGaugeStartsUnderTheMessageAndEndsRestoringTheStatusBar) {
  SimAPI_StatusBar_SetState("Transient analysis");
  SimAPI_PercentInit(100);
  SimAPI_PercentFinish();
  SimAPI_PercentFinish();  // only while active
  // Save and restore enclose the gauge's start and end, and the start carries the text last
  // written to panel 2. The second finish adds no entry.
  const std::vector<StatusCommand> expected = {{2, "Transient analysis"},
                                               {rt::kStatusSave, ""},
                                               {rt::kStatusGaugeStart, "Transient analysis"},
                                               {rt::kStatusGaugeEnd, ""},
                                               {rt::kStatusRestore, ""}};
  EXPECT_EQ(client_.gui.commands, expected);
}

TEST_F(Progress, StepsFollowTheRoundedPercentage) {
  struct Case {
    std::int32_t total;
    std::vector<std::int32_t> units;
    std::vector<int> steps;
  };
  // An advance issues the new rounded percentage minus the one already shown. With a total of
  // 1000, the counts 10, 25 and 35 are 1, 2.5 and 3.5 percent, shown as 1, 2 and 4, hence steps of
  // 1, 1 and 2. With -50 then 60 the count ends at 10, so the negative part is kept in the count
  // though no step is taken back.
  const std::vector<Case> cases = {
      {0, {1, 1}, {100, 0}},                    // no total: the first advance is all of it
      {200, {1, 1}, {0, 1}},                    // 0.5 rounds to 0 (half to even), 1 makes 1 percent
      {100, {1, 1, 98, 5}, {1, 1, 98, 0}},      // nothing beyond the total
      {1000, {10, 15, 10}, {1, 1, 2}},          // 2.5 rounds to 2, 3.5 to 4
      {100, {-50, 60}, {0, 10}},                // the shown count only rises
      {INT_MAX, {INT_MAX, INT_MAX}, {100, 0}},  // no overflow of the count
  };
  for (const Case& c : cases) {
    SimAPI_PercentInit(c.total);
    for (std::size_t i = 0; i < c.units.size(); ++i)
      EXPECT_EQ(stepsOf(c.units[i]), c.steps[i]) << "total " << c.total << ", advance " << i;
    SimAPI_PercentFinish();
  }
}

TEST_F(Progress, TheOlderFamilyCountsHundredthsAndAnswersOne) {
  // Neither argument becomes the total, which is 100 as checked next.
  EXPECT_EQ(PascalEnd_InitializeGauge(7, 9), 1);
  EXPECT_EQ(drevan::ProgressState().Total, 100);
  const int before = client_.gui.steps();
  // Going past the total adds no steps, yet each of the 150 calls still pumps messages once.
  for (int i = 0; i < 150; ++i) EXPECT_EQ(PascalEnd_UpdateGauge(3), 1);
  EXPECT_EQ(client_.gui.steps() - before, 100);
  EXPECT_EQ(pumps_, 150);
}

TEST_F(Progress, AdvancesWithoutAGaugeOnlyPumpMessages) {
  SimAPI_PercentUpdate(5);
  EXPECT_TRUE(client_.gui.commands.empty());
  EXPECT_EQ(pumps_, 1);
}

TEST_F(Progress, BothFamiliesWriteTheMessagePanelAndSaveAndRestoreTheStatusBar) {
  SimAPI_StatusBar_PushStatus();
  SimAPI_StatusBar_SetState("one");
  EXPECT_EQ(PascalEnd_WriteInMessagesListBox("two"), 1);
  SimAPI_StatusBar_PopStatus();
  const std::vector<StatusCommand> expected = {{rt::kStatusSave, ""}, {2, "one"}, {2, "two"}, {rt::kStatusRestore, ""}};
  EXPECT_EQ(client_.gui.commands, expected);
}

}  // namespace
