// Templates of a component edited in an open library document: its pins are those of the
// library document, and without a compiled design every pin stands as its designator.

#include <gtest/gtest.h>

#include "SchematicFixture.h"
#include "framework/RT_API.h"
#include "host/SchematicDocument.h"
#include "models/Rt_DrevanTemplateSch.h"

using namespace drevan;

namespace {

// Two views of parts.schlib serve each test: library_ is walked for component handles, while
// document_ is the one host_ presents through rt::Client while the parser runs.
class LibraryDocument : public testing::Test {
 protected:
  void SetUp() override {
    library_ = fixture::openDocument("parts.schlib");
    document_ = module_.CreateDocument("SCH", fixture::dataPath("parts.schlib").c_str());
    host_ = std::make_unique<fixture::CurrentDocumentHost>(document_.get());
    rt::Client = host_.get();
  }
  void TearDown() override {
    // The global is cleared before the document goes, so it never points at a destroyed document
    // or at a host_ that dies with the fixture.
    rt::Client = nullptr;
    module_.DestroyDocument(document_.get());
  }
  // Components count from 0 in the order of the document walk; index is not checked, so it must be
  // below their number.
  TSchHandle libraryComponent(int index) const {
    std::vector<TSchHandle> components;
    ForEachDocumentObject(library_, kSchKindComponent, [&](TSchHandle h) { components.push_back(h); });
    return components[static_cast<std::size_t>(index)];
  }

  TSchHandle library_ = 0;
  halvane::host::SchematicModule module_;
  halvane::InterfacePtr<rt::IServerDocument> document_;
  std::unique_ptr<fixture::CurrentDocumentHost> host_;
};

std::vector<std::string> expandWithMap(TSchHandle component, const std::string& map, std::vector<std::string>& errors,
                                       bool& fullyConnected) {
  TParameterDataList list;
  list.AddValue("Port Map", map);
  TNetlistTemplateParser_Sch parser("%1 %2 %3", &errors, {}, false, component, 1, 0);
  parser.Parse();
  std::vector<std::string> lines;
  parser.Evaluate(lines, &list);
  // Read only after Evaluate, once the pins have been looked up.
  fullyConnected = parser.FullyConnected;
  return lines;
}

TEST_F(LibraryDocument, TheCurrentComponentFindsEveryPinOfTheLibrary) {
  std::vector<std::string> errors;
  // Starts as true, so the false expected below must come from the parser, even though all three
  // pins resolve without an error.
  bool connected = true;
  // Pin 3 belongs to the library's other component: the current one searches the document.
  EXPECT_EQ(expandWithMap(libraryComponent(0), "(1:1),(2:2),(3:3)", errors, connected),
            std::vector<std::string>{"<1> <2> <3>"});
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(connected);
}

TEST_F(LibraryDocument, AnotherComponentFindsOnlyItsOwnPins) {
  std::vector<std::string> errors;
  bool connected = true;
  // Pairs read pin:port. %1 finds pin 3; %2 leads to pin 1, which this component lacks, and %3 has
  // no pair, so both expand to nothing and leave their two spaces. The errors name the template's
  // numbers 2 and 3, not the pins.
  EXPECT_EQ(expandWithMap(libraryComponent(1), "(3:1),(1:2)", errors, connected), std::vector<std::string>{"<3>  "});
  EXPECT_EQ(errors, (std::vector<std::string>{"Could not map Pin (2)", "Could not map Pin (3)"}));
}

TEST(TemplateErrors, WithoutAnErrorListTheyGoToTheErrorBox) {
  // Static storage lets the captureless lambda below reach the list.
  static std::vector<std::string> shown;
  SetTemplateErrorBox([](const std::string& message) { shown.push_back(message); });
  TNetlistTemplateParser_Sch parser("@", nullptr, {}, false, 0, 1, 0);
  parser.Parse();
  // Takes the lambda out again, so later tests do not report into this list.
  SetTemplateErrorBox(nullptr);
  EXPECT_EQ(shown, std::vector<std::string>{"Expected parameter name"});
}

}  // namespace
