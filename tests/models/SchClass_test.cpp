/*
 * Reads and writes schematic objects through wrappers that each hold a handle. Exchange with
 * kSchRead fills a wrapper's fields and with kSchWrite stores them, so a change counts as stored
 * only when a second wrapper on the same handle reads it back. The library functions behind the
 * wrappers are bound globally; tests that bind others call BindSchematicFunctions at their end.
 * Tests that alter D1's own fields also write earlier values back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "SchematicFixture.h"
#include "models/New_SchProcs.h"
#include "platform/Modules.h"

using namespace drevan;

namespace {

class SchematicAccess : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so tests can use diode_ without
  // checking it.
  void SetUp() override {
    document_ = fixture::openDocument("parts.sch");
    diode_ = fixture::component(document_, "D1");
    ASSERT_NE(diode_, 0);
  }
  TSchHandle document_ = 0;
  TSchHandle diode_ = 0;
};

// Gives "name:designator" for each handle in the order received, duplicates included. A pin has to
// be read before its fields mean anything.
std::vector<std::string> pinDesignators(const std::vector<TSchHandle>& handles) {
  std::vector<std::string> designators;
  for (TSchHandle h : handles) {
    TSchPin pin(h);
    pin.Exchange(kSchRead);
    designators.push_back(pin.PinName + ":" + pin.PinDesignator);
  }
  return designators;
}

TEST_F(SchematicAccess, TheBinderFindsTheLoadedLibrary) {
  EXPECT_NE(SchFunction("SchApiQuery_SchComponent"), nullptr);
  EXPECT_NE(SchFunction("SchAPI_GetFirstGroupObject"), nullptr);
  // Entries the stand-in does not offer stay unbound.
  EXPECT_EQ(SchFunction("SchAPI_QueryBezier"), nullptr);
  // A single space is the long text buffer's resting state; later tests check that transfers leave
  // it that way, even failed ones.
  EXPECT_STREQ(SchLongTextBuffer(), " ");
}

TEST_F(SchematicAccess, ReadsAComponentItsParametersAndPins) {
  TSchComponent component(diode_);
  ASSERT_EQ(component.Exchange(kSchRead), kSchOk);
  EXPECT_EQ(component.GetDesignator(), "D1");
  EXPECT_EQ(component.SourceLibraryName, "Simulation Semiconductors.SchLib");
  EXPECT_EQ(component.LibraryReference, "DIODE");
  EXPECT_EQ(component.PartCount, 1);
  EXPECT_EQ(component.LocationX, 10);
  std::vector<std::unique_ptr<TSchParameter>> parameters;
  component.GetParameters(parameters);
  ASSERT_EQ(parameters.size(), 2u);
  EXPECT_EQ(parameters[0]->ParamName, "IC");
  EXPECT_EQ(parameters[0]->ParamValue, "5");
  EXPECT_EQ(parameters[0]->CalculatedValue, "5");
  EXPECT_FALSE(parameters[0]->UniqueId.empty());
  std::vector<TSchHandle> pins;
  component.GetPinHandles(pins);
  EXPECT_EQ(pinDesignators(pins), (std::vector<std::string>{"A:1", "K:2"}));
  TSchPin pin(pins[1]);
  ASSERT_EQ(pin.Exchange(kSchRead), kSchOk);
  EXPECT_EQ(pin.GetObjectKind(), kSchKindPin);
  EXPECT_EQ(SchAPI_GetObjectIdFromObjectHandle(pin.Handle), kSchKindPin);
  EXPECT_EQ(pin.LocationX, 20);
  EXPECT_EQ(pin.PinLength, 10);
  EXPECT_EQ(pin.Orientation, 0);
  TInt left, top, right, bottom;
  // The box is flat, with top and bottom both 20, and its right edge is pin K's LocationX of 20
  // without the pin length of 10.
  component.GetBoundingRectangle(left, top, right, bottom);
  EXPECT_EQ(std::vector<TInt>({left, top, right, bottom}), std::vector<TInt>({0, 20, 20, 20}));
}

TEST_F(SchematicAccess, ChangesAreWrittenBackAndReadByTheNextWrapper) {
  {
    TSchComponent component(diode_);
    component.Exchange(kSchRead);
    component.LibraryReference = "DIODE2";
    std::vector<std::unique_ptr<TSchParameter>> parameters;
    component.GetParameters(parameters);
    parameters[0]->ParamValue = "7";
    // The parameter is an object with a handle of its own, so it is stored by its own Exchange
    // beside the component's.
    ASSERT_EQ(parameters[0]->Exchange(kSchWrite), kSchOk);
    ASSERT_EQ(component.Exchange(kSchWrite), kSchOk);
  }
  TSchComponent again(diode_);
  again.Exchange(kSchRead);
  EXPECT_EQ(again.LibraryReference, "DIODE2");
  std::vector<std::unique_ptr<TSchParameter>> parameters;
  again.GetParameters(parameters);
  EXPECT_EQ(parameters[0]->ParamValue, "7");
  // Puts the earlier values back in the document through the second pair of wrappers.
  again.LibraryReference = "DIODE";
  parameters[0]->ParamValue = "5";
  parameters[0]->Exchange(kSchWrite);
  again.Exchange(kSchWrite);
}

TEST_F(SchematicAccess, ReadsAndWritesAnImplementationWithItsLinks) {
  TComponentImplementation impl(fixture::implementation(diode_));
  ASSERT_EQ(impl.Exchange(kSchRead), kSchOk);
  EXPECT_EQ(impl.ModelName, "D1N4148");
  EXPECT_EQ(impl.ModelKind, "SIM");
  EXPECT_EQ(impl.Description, "Small-signal diode");
  EXPECT_EQ(impl.PortMap, "(1:1),(2:2)");
  EXPECT_EQ(impl.LibraryModelAvailable, 1);
  EXPECT_EQ(impl.UseLibraryModel, 0);
  ASSERT_EQ(impl.DatafileLinkCount(), 2);
  EXPECT_EQ(impl.GetDatafileLink(1)->Kind, "CKT");
  EXPECT_EQ(impl.GetDatafileLink(0)->Location, "models/diodes.mdl");
  // An index equal to the count gives null rather than failing.
  EXPECT_EQ(impl.GetDatafileLink(2), nullptr);
  EXPECT_EQ(impl.GetSpicePrefix(), "D");
  // Parameter names match without regard to case.
  ASSERT_NE(impl.FindParameter("spice PREFIX"), nullptr);
  EXPECT_EQ(impl.FindParameter("Missing"), nullptr);
  EXPECT_STREQ(SchLongTextBuffer(), " ");

  // A port map longer than a text buffer passes through the long buffer.
  const std::string original = impl.PortMap;
  std::string longMap;
  // Builds "(1:1),(2:2)" and so on up to 300. The pairs take 9 * 5 + 90 * 7 + 201 * 9 = 2484
  // characters and the commas 299, so 2783 in all; the assertion below makes sure that this
  // exceeds a text buffer.
  for (int i = 1; i <= 300; ++i)
    longMap += (i > 1 ? "," : "") + ("(" + std::to_string(i) + ":" + std::to_string(i) + ")");
  ASSERT_GT(longMap.size(), kSchTextBufferSize);
  impl.PortMap = longMap;
  // Writing stores the list of links as it stands, so an emptied list removes those stored before.
  impl.ClearDatafileLinks();
  ASSERT_EQ(impl.Exchange(kSchWrite), kSchOk);
  TComponentImplementation written(impl.Handle);
  written.Exchange(kSchRead);
  EXPECT_EQ(written.PortMap, longMap);
  EXPECT_EQ(written.DatafileLinkCount(), 0);

  written.PortMap = original;
  // The wrapper read no links, so these two become numbers 0 and 1 in the order added.
  written.AddDatafileLink("D1N4148", "models/diodes.mdl", "MDL");
  written.AddDatafileLink("DX", "other.ckt", "CKT");
  ASSERT_EQ(written.Exchange(kSchWrite), kSchOk);
  TComponentImplementation restored(impl.Handle);
  restored.Exchange(kSchRead);
  EXPECT_EQ(restored.DatafileLinkCount(), 2);
  EXPECT_EQ(restored.GetDatafileLink(1)->EntityName, "DX");
}

TEST_F(SchematicAccess, TextsAreCutToTheirBuffers) {
  TSchComponent component(diode_);
  component.Exchange(kSchRead);
  const std::string saved = component.LibraryReference;
  component.LibraryReference = std::string(3000, 'x');
  component.Exchange(kSchWrite);
  TSchComponent again(diode_);
  again.Exchange(kSchRead);
  // One place of the buffer is kept for the terminating zero, so one character less than its size
  // survives. The rest is dropped without an error, as ordinary fields do not use the long buffer.
  EXPECT_EQ(again.LibraryReference, std::string(kSchTextBufferSize - 1, 'x'));
  again.LibraryReference = saved;
  again.Exchange(kSchWrite);
}

TEST_F(SchematicAccess, ALibraryComponentHasItsOwnPinsThenEveryPinOfTheLibrary) {
  const TSchHandle library = fixture::openDocument("parts.schlib");
  TSchHandle first = 0, second = 0;
  // The first handle found fills first and any later one goes to second, which relies on handles
  // being nonzero and on the library having two components.
  ForEachDocumentObject(library, kSchKindComponent, [&](TSchHandle h) { (first ? second : first) = h; });
  TSchComponent current(first), other(second);
  current.Exchange(kSchRead);
  other.Exchange(kSchRead);
  std::vector<TSchHandle> pins;
  current.GetPinHandles(pins);
  // The component's own two pins come first, then all three of the library, so A and K appear
  // twice. Callers must expect such duplicates.
  EXPECT_EQ(pinDesignators(pins), (std::vector<std::string>{"A:1", "K:2", "A:1", "K:2", "C:3"}));
  pins.clear();
  other.GetPinHandles(pins);
  EXPECT_EQ(pinDesignators(pins), (std::vector<std::string>{"C:3"}));
}

TEST_F(SchematicAccess, ParametersCreatedByTheSystemJoinAContainer) {
  TComponentImplementation impl(fixture::implementation(diode_));
  impl.Exchange(kSchRead);
  const TSchHandle created = SchAPI_CreateObjectEx(kSchKindParameter);
  ASSERT_NE(created, 0);
  TSchParameter parameter(created);
  parameter.ParamName = "Temp";
  parameter.ParamValue = "27";
  parameter.ParamType = 3;
  // The fields live only in the wrapper until this write; FindParameter afterwards returns another
  // wrapper, which sees just what was stored.
  ASSERT_EQ(parameter.Exchange(kSchWrite), kSchOk);
  ASSERT_EQ(SchApiQuery_AddObjectToContainer(impl.ParameterContainer, created), kSchOk);
  auto found = impl.FindParameter("TEMP");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->ParamValue, "27");
  EXPECT_EQ(found->ParamType, 3);
  // The parameter leaves the container before it is destroyed, so the container never holds a dead
  // handle.
  EXPECT_EQ(SchApiQuery_DeleteObjectFromContainer(impl.ParameterContainer, created), kSchOk);
  SchAPI_DestroyObject(created);
  EXPECT_EQ(impl.FindParameter("TEMP"), nullptr);
}

TEST_F(SchematicAccess, WithoutTheLibraryEverythingReadsEmpty) {
  // Binding from null leaves no library functions, and every call below has to fall back to a
  // fixed result instead of crashing.
  BindSchematicFunctionsFrom(nullptr);
  TSchComponent component(diode_);
  EXPECT_EQ(component.Exchange(kSchRead), kSchFailed);
  EXPECT_EQ(component.GetDesignator(), "");
  component.ChildContainer = 5;  // even with a container, the walks yield nothing
  std::vector<std::unique_ptr<TSchParameter>> parameters;
  component.GetParameters(parameters);
  std::vector<TSchHandle> pins;
  component.GetPinHandles(pins);
  EXPECT_TRUE(parameters.empty());
  EXPECT_TRUE(pins.empty());
  EXPECT_EQ(SchAPI_GetObjectIdFromObjectHandle(diode_), kSchKindGeneric);
  TComponentImplementation impl(7);
  EXPECT_EQ(impl.Exchange(kSchRead), kSchFailed);
  EXPECT_EQ(SchAPI_DestroyIterator(3), 1);
  EXPECT_FALSE(SchAPI_ImportFromUser(diode_));
  halvane::InterfacePtr<halvane::IInterface> painter;
  SchAPI_CreatePainter(painter);
  EXPECT_FALSE(painter);
  // Starting from zeros, a sum of -4 shows that the call sets the edges even without a library, as
  // four values of -1 would.
  TInt left = 0, top = 0, right = 0, bottom = 0;
  component.GetBoundingRectangle(left, top, right, bottom);
  EXPECT_EQ(left + top + right + bottom, -4);
  BindSchematicFunctions();
  // The wrapper kept its handle throughout, so the same object reads again once the functions are
  // bound.
  EXPECT_EQ(component.Exchange(kSchRead), kSchOk);
}

TEST(SchematicLinks, AFailingLinkStopsTheReadingAndKeepsTheLinksBeforeIt) {
  void* library = halvane::platform::loadModule(FAILING_LINKS_LIBRARY);
  ASSERT_NE(library, nullptr) << halvane::platform::lastModuleError();
  BindSchematicFunctionsFrom(library);
  TComponentImplementation impl(1);
  // The read fails as a whole, yet the model name and the one link fetched before the failure stay
  // in the wrapper. Callers must therefore check the result and not take filled fields as success.
  EXPECT_EQ(impl.Exchange(kSchRead), kSchFailed);
  EXPECT_EQ(impl.ModelName, "LINKED");
  ASSERT_EQ(impl.DatafileLinkCount(), 1);
  EXPECT_EQ(impl.GetDatafileLink(0)->Location, "link0.mdl");
  EXPECT_EQ(impl.GetDatafileLink(0)->EntityName, "M0");
  EXPECT_STREQ(SchLongTextBuffer(), " ");
  // Binding moves back to the usual library before the unload; otherwise the bound functions would
  // point into a module that is gone.
  BindSchematicFunctions();
  halvane::platform::unloadModule(library);
}

}  // namespace
