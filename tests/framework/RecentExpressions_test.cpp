/*
 * Tests the list of recent filter expressions: how it loads from a user or example file, how it
 * saves to the user file and the registry, and how it behaves in memory. Item 0 is the fixed
 * "(All)" entry, so real expressions start at index 1 and are stored from number 2. Most tests put
 * a list in an inner block, because its contents are on disk once it is destroyed, and then read
 * the file back or build a second list. The last test lets a server module own the list through
 * the global rt::RecentExpressions.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FakeClient.h"
#include "framework/RT_ServerImplementation.h"
#include "framework/Rt_RecentExpressions.h"
#include "platform/IniFile.h"
#include "platform/Modules.h"
#include "platform/Registry.h"

using rt::TRecentExpressionList;
namespace fs = std::filesystem;

namespace {

// Each test uses a module name of its own, so that parallel test processes never share files.
struct RecentFixture : testing::Test {
  // Has to stay the first member: members are initialised in the order of declaration, and the
  // section name and both paths are built from it.
  const std::string module = testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string section = "Recent " + module + " Filter Expressions";
  const fs::path userFile = fs::path(std::getenv("XDG_CONFIG_HOME")) / "Ostrel" / (module + "RecentFilters.Txt");
  const fs::path exampleFile = fs::path(halvane::platform::modulePath(halvane::platform::mainProgram())).parent_path() /
                               "System" / ("Example" + module + "Filters.Txt");
  halvane::platform::RegistryIniFile registry{"Software\\Ostrel\\Halvane"};

  // Cleaning before as well as after the test removes what an aborted earlier run may have left
  // behind.
  RecentFixture() { Clean(); }
  ~RecentFixture() override { Clean(); }
  void Clean() {
    fs::remove(userFile);
    fs::remove(exampleFile);
    registry.eraseSection(section);
  }
  void Write(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    // The temporary stream is destroyed at the end of the statement, so the file is complete when
    // Write returns. Binary mode keeps the line endings exactly as given.
    std::ofstream(file, std::ios::binary) << content;
  }
  // Starts at 1 to leave out "(All)". With an empty list the loop does not run.
  std::vector<std::string> Expressions(const TRecentExpressionList& list) {
    std::vector<std::string> all;
    for (std::size_t i = 1; i < list.Count(); ++i) all.push_back(list.ItemAt(i)->Expression);
    return all;
  }
};

}  // namespace

TEST_F(RecentFixture, WithNeitherFileOnlyAllIsThereAndSavingWritesACountOfOne) {
  {
    TRecentExpressionList list(module);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_TRUE(list.ItemAt(0)->IsAll);
    EXPECT_EQ(list.ItemAt(0)->Description, "(All)");
    EXPECT_EQ(list.ItemAt(0)->Expression, "");
    // An index past the end gives null, not an exception.
    EXPECT_EQ(list.ItemAt(1), nullptr);
  }
  const halvane::platform::IniFile saved(userFile.string());
  EXPECT_EQ(saved.keys(section), (std::vector<std::string>{"NewFileFormat", "RecentExpressionCount"}));
  // The count includes "(All)", so it is 1 although no expression is stored.
  EXPECT_EQ(saved.readString(section, "RecentExpressionCount", ""), "1");
  EXPECT_EQ(registry.readString(section, "NewFileFormat", ""), "True");
  EXPECT_EQ(registry.readString(section, "RecentExpressionCount", ""), "1");
}

TEST_F(RecentFixture, ExpressionsWithLineBreaksAndBarsSurviveSavingAndLoading) {
  registry.writeString(section, "RecentExpression9", "stale");  // the section is written afresh
  {
    TRecentExpressionList list(module);
    // A bar inside an expression is doubled and a line break becomes a single bar, which keeps the
    // value on one line of the file: "V(out)|x", a break and "I(r1)" are stored as
    // "V(out)||x|I(r1)".
    list.AddExpression("V(out)|x\r\nI(r1)", "two lines");
    list.AddExpression("a||b", "");
    list.AddExpression("", "absent: not added");
    EXPECT_EQ(list.Count(), 3u);
  }
  const halvane::platform::IniFile saved(userFile.string());
  EXPECT_EQ(saved.readString(section, "RecentExpression2", ""), "V(out)||x|I(r1)");
  EXPECT_EQ(saved.readString(section, "RecentDescription2", ""), "two lines");
  EXPECT_EQ(saved.readString(section, "RecentExpression1", "none"), "none");  // "(All)" is not written
  EXPECT_EQ(registry.readString(section, "RecentExpression3", ""), "a||||b");
  EXPECT_EQ(registry.readString(section, "RecentExpression9", "gone"), "gone");
  TRecentExpressionList again(module);
  EXPECT_EQ(Expressions(again), (std::vector<std::string>{"V(out)|x\r\nI(r1)", "a||b"}));
  EXPECT_EQ(again.ItemAt(1)->Description, "two lines");
}

// The handwritten file numbers its entries from 1, while a saved one starts at 2. The capacity of
// 100 includes "(All)", which leaves room for e1 to e99; e100 to e150 are dropped, and adding to a
// full list has no effect.
TEST_F(RecentFixture, BothNumberingsLoadAndTheCapacityKeepsTheFirstHundred) {
  std::string oneBased = "[" + section + "]\nNewFileFormat=true\nRecentExpressionCount=150\n";
  for (int n = 1; n <= 150; ++n) oneBased += "RecentExpression" + std::to_string(n) + "=e" + std::to_string(n) + "\n";
  Write(userFile, oneBased);
  {
    TRecentExpressionList list(module);
    ASSERT_EQ(list.Count(), 100u);
    EXPECT_EQ(list.ItemAt(1)->Expression, "e1");
    EXPECT_EQ(list.ItemAt(99)->Expression, "e99");
    list.AddExpression("one more", "");
    EXPECT_EQ(list.Count(), 100u);
  }
  // Saved with the numbers 2 to 100; loading reads them all back.
  TRecentExpressionList again(module);
  ASSERT_EQ(again.Count(), 100u);
  EXPECT_EQ(again.ItemAt(99)->Expression, "e99");
}

// A damaged count must not make the loader look up entries the file cannot hold: a count of
// two thousand million once kept the host starting for minutes.
TEST_F(RecentFixture, ADamagedCountReadsOnlyTheEntriesTheFileHolds) {
  // Counts the lookups and throws on call 1001, so a loader that loops up to the stored count
  // fails at once instead of running on.
  struct CountingIni : halvane::platform::IniFile {
    std::string readString(const std::string& s, const std::string& key, const std::string& fallback) const override {
      if (++reads > 1000) throw std::runtime_error("read past the stored entries");
      return IniFile::readString(s, key, fallback);
    }
    // Mutable because readString is const in the base class and the override must still count.
    mutable int reads = 0;
  } ini;
  TRecentExpressionList list(module);
  // Entry 7 stands before entry 3 in the text, and the third number lies just above the count, so
  // V(c) must be left out.
  ini.parse("[" + section +
            "]\nNewFileFormat=True\nRecentExpressionCount=2000000000\nRecentExpression7=V(a)\n"
            "RecentExpression3=V(b)\nRecentExpression2000000001=V(c)\n");
  ASSERT_NO_THROW(list.LoadNewFormat(ini));
  EXPECT_LE(ini.reads, 6);
  EXPECT_EQ(Expressions(list), (std::vector<std::string>{"V(b)", "V(a)"}));  // in the order of their numbers
}

// In the old format blank lines separate the expressions, and several in a row add no empty entry.
// Lines of one expression are joined with "\r\n" even where the file has a bare "\n", and the last
// one counts without a closing blank line.
TEST_F(RecentFixture, OldFormatFilesJoinLinesAndKeepTheLastExpression) {
  Write(userFile, "first\r\nsecond line\r\n\r\n\r\nalone\r\n\r\nlast without end\nof file");
  TRecentExpressionList list(module);
  EXPECT_EQ(Expressions(list),
            (std::vector<std::string>{"first\r\nsecond line", "alone", "last without end\r\nof file"}));
  EXPECT_EQ(list.ItemAt(1)->Description, "");
}

TEST_F(RecentFixture, TheExampleFileIsReadOnlyWithoutAUserFile) {
  Write(exampleFile, "example\n\n");
  // The temporary list is destroyed within this statement, so the user file exists before the
  // example changes.
  EXPECT_EQ(Expressions(TRecentExpressionList(module)), std::vector<std::string>{"example"});
  // The list saved itself to the user file, which now comes first.
  Write(exampleFile, "changed example\n\n");
  EXPECT_EQ(Expressions(TRecentExpressionList(module)), std::vector<std::string>{"example"});
}

TEST_F(RecentFixture, WithoutAUserDataFolderNoUserFileIsWritten) {
  // Both values are copied into strings first, since the pointers from getenv may not be used
  // after unsetenv. They are restored for the tests that follow in the same process.
  const std::string config = std::getenv("XDG_CONFIG_HOME");
  const char* homeValue = std::getenv("HOME");
  const std::string home = homeValue ? homeValue : "";
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  {
    TRecentExpressionList list(module);
    EXPECT_EQ(list.UserFileName(), "");
    // The list also ends inside this block, so its destructor runs while no folder can be found.
    list.AddExpression("kept nowhere", "");
  }
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  if (!home.empty()) setenv("HOME", home.c_str(), 1);
  // This is where the file's folder would land if an empty base path were joined with "/Ostrel".
  EXPECT_FALSE(fs::exists("/Ostrel"));
  EXPECT_FALSE(fs::exists(userFile));
}

TEST_F(RecentFixture, MoveTellsTheListenersAndDeleteAndItemAtStayInTheList) {
  TRecentExpressionList list(module);
  for (const char* e : {"a", "b", "c"}) list.AddExpression(e, "");
  int told = 0;
  const int id = list.AddChangeListener([&](TRecentExpressionList& l) {
    EXPECT_EQ(&l, &list);
    ++told;
  });
  // Moves "a" from index 1 so that it ends at index 3, which gives b, c, a. The move from 2 to 2
  // changes nothing and tells nobody.
  list.Move(1, 3);
  EXPECT_EQ(Expressions(list), (std::vector<std::string>{"b", "c", "a"}));
  list.Move(2, 2);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(list.IndexOf("C"), 2);
  // Removes "c". The second call is out of range and ignored, and the listener, still registered
  // here, hears of neither.
  list.Delete(2);
  list.Delete(10);
  EXPECT_EQ(Expressions(list), (std::vector<std::string>{"b", "a"}));
  list.RemoveChangeListener(id);
  list.Move(1, 2);
  EXPECT_EQ(told, 1);
}

TEST(RecentExpressionEscaping, FollowsTheStoredForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"a|b\r\nc", "a||b|c"}, {"plain", "plain"}, {"\r\n", "|"}, {"||", "||||"}, {"x\ny", "x|y"},
  };
  for (const auto& [expression, stored] : cases) EXPECT_EQ(TRecentExpressionList::EscapeExpression(expression), stored);
  EXPECT_EQ(TRecentExpressionList::UnescapeExpression("a||b|c"), "a|b\r\nc");
  // Pairing from the end makes the last two bars one literal bar and the first a line break.
  // Pairing from the front would give the bar first.
  EXPECT_EQ(TRecentExpressionList::UnescapeExpression("|||"), "\r\n|");  // read from the end
  EXPECT_EQ(TRecentExpressionList::UnescapeExpression("x|y"), "x\r\ny");
}

namespace {
// The smallest module that can be created: it makes no documents, and its name decides the file
// and section names that the test below uses.
class PlainModule : public rt::TServerModule {
 public:
  explicit PlainModule(rt::IClient* client) : TServerModule(client, "ModuleOwned") {}

 protected:
  halvane::InterfacePtr<rt::IServerDocument> CreateServerDocument(const std::string&, const std::string&) override {
    return {};
  }
};
}  // namespace

TEST(RecentExpressionModule, TheServerModuleLoadsTheListAndSavesItWhenReleased) {
  const fs::path userFile = fs::path(std::getenv("XDG_CONFIG_HOME")) / "Ostrel" / "ModuleOwnedRecentFilters.Txt";
  fs::create_directories(userFile.parent_path());
  std::ofstream(userFile) << "from before\n\n";
  FakeClient client;
  auto module = halvane::InterfacePtr<rt::IServerModule>::adopt(rt::CreateServerModule<PlainModule>(&client));
  ASSERT_NE(rt::RecentExpressions, nullptr);
  EXPECT_EQ(rt::RecentExpressions->ModuleName(), "ModuleOwned");
  // "(All)" and the one expression from the old-format file written above.
  EXPECT_EQ(rt::RecentExpressions->Count(), 2u);
  module.reset();
  EXPECT_EQ(rt::RecentExpressions, nullptr);
  const halvane::platform::IniFile saved(userFile.string());
  EXPECT_EQ(saved.readString("Recent ModuleOwned Filter Expressions", "RecentExpression2", ""), "from before");
  // No fixture cleans up here, so the test removes its own file.
  fs::remove(userFile);
}
