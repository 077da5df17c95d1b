// The simulation model editor reached from the host's schematic: "Client:EditSimulationModel"
// opens Drevan's editor on a component of the example RC filter, answered by script, and what
// the editor wrote shows in the view, the modified flag and the saved schematic.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "HostRun.h"
#include "tests/support/ReadFile.h"

using testing::HasSubstr;
using testing::Not;

namespace {

const std::string kRcFilter = std::string(EXAMPLES_DIR) + "/rc_filter.sch";

class SchematicModelEditor : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = freshTestFolder("model-editor");
    drevan_ = pluginFolder(folder_, {{"libdrevan.so", DREVAN_PLUGIN}});
  }

  // Opens the RC filter, saves it untouched as "plain.sch", runs the lines, then saves it as
  // "edited.sch".
  HostRun runOnRcFilter(const std::vector<std::string>& lines) {
    std::vector<std::string> arguments = {"-e", "open " + kRcFilter, "-e", "save " + plain()};
    for (const auto& line : lines) arguments.insert(arguments.end(), {"-e", line});
    arguments.insert(arguments.end(), {"-e", "save " + edited()});
    return runHost(arguments, drevan_);
  }

  std::string plain() const { return folder_ + "/plain.sch"; }
  std::string edited() const { return folder_ + "/edited.sch"; }

  std::string folder_;
  std::string drevan_;  // a plug-in folder holding Drevan
};

TEST_F(SchematicModelEditor, CancelLeavesTheSchematicAsItWas) {
  const HostRun run =
      runOnRcFilter({"fill Value 22k", "answer Cancel", "Client:EditSimulationModel|Component=R1", "Echo:Modified"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The editor opened on the resistor's own frame.
  EXPECT_THAT(run.err, HasSubstr(" Sim Model - General / Resistor"));
  EXPECT_THAT(run.out, HasSubstr("Echo:Modified no"));
  const std::string before = readWholeFile(plain());
  ASSERT_THAT(before, HasSubstr("component R1\n"));
  EXPECT_EQ(readWholeFile(edited()), before);
}

TEST_F(SchematicModelEditor, OkWritesTheEditedModelBackIntoTheViewAndTheSavedSchematic) {
  // The process of scripts and a double click on the component's row reach the same editor.
  for (const std::string edit : {"Client:EditSimulationModel|Component=R1", "Echo:DoubleClick|Row=R1"}) {
    SCOPED_TRACE(edit);
    const HostRun run = runOnRcFilter(
        {"fill Value 22k", "fill Edit_Description Input resistor", "answer OK", edit, "Echo:Modified", "Echo:Rows"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr(" Sim Model - General / Resistor"));
    EXPECT_THAT(run.out, HasSubstr("Echo:Modified yes"));
    // The view shows the schematic as it is now, not as its file still reads.
    EXPECT_THAT(run.out, HasSubstr("Echo:Rows R1 | RES | Value=22k | RES | "));
    EXPECT_THAT(run.out, HasSubstr("Echo:Rows C1 | CAP | Value=10n; Initial Voltage=0 | CAP | "));

    // Only the two edited lines of R1 differ; the other components and the rest of its model
    // link are kept.
    std::string expected = readWholeFile(plain());
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"param Value=10k\n", "param Value=22k\n"},
                                   {"description Resistor\n", "description Input resistor\n"}}) {
      const auto at = expected.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      expected.replace(at, from.size(), to);
    }
    EXPECT_EQ(readWholeFile(edited()), expected);
  }
}

TEST_F(SchematicModelEditor, AFieldNamedWithBlanksIsFilledWhenItsNameIsQuoted) {
  const HostRun run = runOnRcFilter(
      {"fill \"Initial Voltage\" 1.5", "answer OK", "Client:EditSimulationModel|Component=C1", "Echo:Rows"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, Not(HasSubstr("has no text field")));
  EXPECT_THAT(run.out, HasSubstr("Echo:Rows C1 | CAP | Value=10n; Initial Voltage=1.5 | CAP | "));
  EXPECT_THAT(readWholeFile(edited()), HasSubstr("  param Initial Voltage=1.5\n"));
}

TEST_F(SchematicModelEditor, AFileOfSourceValuesWithoutAModelNameComesBackFromTheSavedSchematic) {
  const std::string stored = folder_ + "/pwl.sch";
  std::ofstream(stored) << "SCH 1.0\ncomponent V1\n  param Time-Value Pairs=0 0 1m 5\n  pin 1 + 0 0 10 1 0 IN\n"
                           "  pin 2 - 0 20 10 3 0 0\n  implementation\n    portmap (1:1),(2:2)\n"
                           "    datafile MDL \"\" /data/old.pwl\n    param Kind=Voltage Source\n"
                           "    param SubKind=Piecewise Linear\n    param DC Magnitude=\n    param AC Magnitude=\n"
                           "    param AC Phase=\n  end\nend\n";
  const HostRun edit = runHost({"-e", "open " + stored, "-e", "fill Edit_FullPath /data/w.pwl", "-e", "answer OK", "-e",
                                "Client:EditSimulationModel|Component=V1", "-e", "save " + edited()},
                               drevan_);
  ASSERT_EQ(edit.exitCode, 0) << edit.err;
  EXPECT_THAT(readWholeFile(edited()), HasSubstr("    datafile MDL \"\" /data/w.pwl\n"));
  // Read again, the link still names the file and no model.
  const HostRun reopen = runHost({"-e", "open " + edited(), "-e", "save " + plain()});
  ASSERT_EQ(reopen.exitCode, 0) << reopen.err;
  EXPECT_EQ(readWholeFile(plain()), readWholeFile(edited()));
}

// The designators of the components of a schematic file, in file order.
std::vector<std::string> componentsOf(const std::string& path) {
  std::vector<std::string> designators;
  std::istringstream lines(readWholeFile(path));
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("component ")) designators.push_back(line.substr(std::string("component ").size()));
  return designators;
}

// The first line of the second text that differs from the first, with its number; empty
// when the texts are the same.
std::string firstChange(const std::string& before, const std::string& after) {
  std::istringstream a(before), b(after);
  std::string lineA, lineB;
  for (int number = 1;; ++number) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA)), moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA && !moreB) return {};
    if (moreA != moreB || lineA != lineB)
      return "line " + std::to_string(number) + ": \"" + (moreB ? lineB : "") + "\" was \"" + (moreA ? lineA : "") +
             "\"";
  }
}

TEST_F(SchematicModelEditor, OkWithoutEditsLeavesEveryExampleComponentAsItWasStored) {
  std::vector<std::string> examples;
  for (const auto& entry : std::filesystem::directory_iterator(EXAMPLES_DIR))
    if (entry.path().extension() == ".sch") examples.push_back(entry.path().string());
  ASSERT_FALSE(examples.empty());
  for (const std::string& example : examples) {
    SCOPED_TRACE(example);
    // One host run opens the editor on each component in turn and saves after each.
    std::vector<std::string> saved = {plain()};
    std::vector<std::string> arguments = {"-e", "open " + example, "-e", "save " + plain()};
    const std::vector<std::string> components = componentsOf(example);
    ASSERT_FALSE(components.empty());
    for (const std::string& designator : components) {
      saved.push_back(folder_ + "/after-" + designator + ".sch");
      arguments.insert(arguments.end(), {"-e", "answer OK", "-e", "Client:EditSimulationModel|Component=" + designator,
                                         "-e", "save " + saved.back()});
    }
    const HostRun run = runHost(arguments, drevan_);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The editor opened on each component, and nothing was there to confirm.
    std::size_t opened = 0;
    for (auto at = run.err.find(" Sim Model - "); at != std::string::npos; at = run.err.find(" Sim Model - ", at + 1))
      ++opened;
    EXPECT_EQ(opened, components.size());
    EXPECT_THAT(run.err, Not(HasSubstr("Press OK")));
    const std::string stored = readWholeFile(plain());
    ASSERT_THAT(stored, HasSubstr("component " + components.front() + "\n"));
    for (std::size_t i = 0; i < components.size(); ++i)
      EXPECT_EQ(firstChange(readWholeFile(saved[i]), readWholeFile(saved[i + 1])), "") << components[i];
  }
}

TEST_F(SchematicModelEditor, WhatKeepsTheEditorFromOpeningIsSaid) {
  const std::string withoutModel = folder_ + "/no_model.sch";
  std::ofstream(withoutModel)
      << "SCH 1.0\ncomponent J1\n  library Connectors.SchLib|HDR\n  pin 1 1 0 0 10 0 0 -\nend\n";
  struct Case {
    std::string open;  // the schematic opened first, none when empty
    const char* line;
    bool withDrevan;
    const char* message;
  };
  const Case cases[] = {
      {kRcFilter, "Client:EditSimulationModel|Component=R9", true,
       "Edit Simulation Model: There is no component \"R9\" in rc_filter.sch."},
      {kRcFilter, "Client:EditSimulationModel", true,
       "Edit Simulation Model: Name the component whose simulation model to edit, as in Component=R1."},
      {kRcFilter, "Client:EditSimulationModel|Component=R1", false,
       "Edit Simulation Model: The simulation model editor is not available: no loaded plug-in provides it."},
      {withoutModel, "Client:EditSimulationModel|Component=J1", true,
       "Edit Simulation Model: The component \"J1\" has no simulation model to edit."},
      {"", "Client:EditSimulationModel|Component=R1", true,
       "Edit Simulation Model: The current document is not a schematic: open one to edit its simulation models."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> arguments = {"-e", c.line};
    if (!c.open.empty()) arguments.insert(arguments.begin(), {"-e", "open " + c.open});
    const HostRun run = runHost(arguments, c.withDrevan ? drevan_ : "");
    // The line fails after its box said why, and no editor opened.
    EXPECT_NE(run.exitCode, 0);
    EXPECT_THAT(run.err, HasSubstr(c.message));
    EXPECT_THAT(run.err, Not(HasSubstr("Sim Model")));
  }
}

}  // namespace
