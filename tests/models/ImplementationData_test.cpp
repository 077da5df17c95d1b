// The model link of a component as the implementation editor loads and saves it, through the
// stand-in schematic library, and the model files found for it through a library manager.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "SchematicFixture.h"
#include "framework/RT_API.h"
#include "host/SchematicDocument.h"
#include "host/pellor/Pellor.h"
#include "models/ImplementationData.h"
#include "models/New_SchProcs.h"
#include "platform/Modules.h"
#include "platform/Text.h"

using namespace drevan;
namespace fs = std::filesystem;

namespace {

// Answers both questions from a table of models by name and records what was asked.
class FakeLibraryManager final : public TModelFileFinder {
 public:
  // Keys must be in upper case, because lookUp converts the name it is given before it searches.
  std::map<std::string, TModelFileLocation> models;
  // Each entry starts with "component" or "file", which tells the two questions apart, followed by
  // the arguments in order.
  std::vector<std::string> questions;

  std::optional<TModelFileLocation> FindModelForComponent(const std::string& name, const std::string& type,
                                                          const std::string& reference,
                                                          const std::string& library) override {
    // Recorded before the search, so a question that finds nothing is in the list too.
    questions.push_back("component " + name + "|" + type + "|" + reference + "|" + library);
    return lookUp(name);
  }
  std::optional<TModelFileLocation> FindModelInFile(const std::string& name, const std::string& kind,
                                                    const std::string& fileName) override {
    questions.push_back("file " + name + "|" + kind + "|" + fileName);
    return lookUp(name);
  }

 private:
  std::optional<TModelFileLocation> lookUp(const std::string& name) const {
    const auto it = models.find(halvane::text::asciiUpper(name));
    return it == models.end() ? std::nullopt : std::optional(it->second);
  }
};

std::string modelPath(const std::string& file) { return fixture::dataPath("models/" + file); }

class WithLibraryManager : public testing::Test {
 protected:
  void SetUp() override {
    // The first path is the file to read, the second the place where the model was found. They
    // differ for a model out of a library and are the same for LOWAMP, which lies in a plain file.
    manager_.models["OPAMP"] = {modelPath("opamp.ckt"), "/libraries/Amplifiers.IntLib"};
    manager_.models["LOWAMP"] = {modelPath("opamp.ckt"), modelPath("opamp.ckt")};
    manager_.models["D1N4148"] = {modelPath("diodes.mdl"), "/libraries/Semiconductors.IntLib"};
    // The next two entries fail at different stages: this file does not exist, while the one for
    // NOTINFILE exists but does not define the model.
    manager_.models["MISSINGFILE"] = {modelPath("absent.mdl"), "/libraries/Absent.IntLib"};
    manager_.models["NOTINFILE"] = {modelPath("diodes.mdl"), "/libraries/Semiconductors.IntLib"};
    SetModelFileFinder(&manager_);
  }
  // The finder is a member of this fixture, so the pointer to it has to be cleared before the
  // fixture goes.
  void TearDown() override { SetModelFileFinder(nullptr); }
  FakeLibraryManager manager_;
};

// A private copy of the links schematic, open in the schematic library for one test.
class ModelLink : public WithLibraryManager {
 protected:
  void SetUp() override {
    WithLibraryManager::SetUp();
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    folder_ = fs::temp_directory_path() / ("impl-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    fs::copy_file(fixture::dataPath("links.sch"), folder_ / "links.sch", fs::copy_options::overwrite_existing);
    open(folder_ / "links.sch");
  }
  void TearDown() override {
    // The document is closed before its folder is removed, and the base class comes last, in the
    // reverse order of SetUp.
    Pellor_CloseDocument(document_);
    fs::remove_all(folder_);
    WithLibraryManager::TearDown();
  }
  // The handle goes into a member because ASSERT needs a function that returns nothing.
  void open(const fs::path& path) {
    document_ = fixture::openDocument(path.string());
    ASSERT_NE(document_, 0);
  }
  // Saves the document into another file, closes it and opens that file instead.
  void saveAndReopen() {
    const fs::path saved = folder_ / "saved.sch";
    // Saving under another name means that what is read back comes from the new file and not from
    // the copy made in SetUp.
    ASSERT_NE(Pellor_SaveDocument(document_, saved.c_str()), 0);
    Pellor_CloseDocument(document_);
    open(saved);
  }
  // Uses EXPECT because it returns a value. The result keeps handles into the open document, so it
  // must not be used after saveAndReopen.
  std::unique_ptr<TImplementationData> load(const std::string& designator) {
    const TSchHandle component = fixture::component(document_, designator);
    EXPECT_NE(component, 0);
    auto data = std::make_unique<TImplementationData>(fixture::implementation(component), component);
    data->Load();
    return data;
  }

  fs::path folder_;
  TSchHandle document_ = 0;
};

// Each parameter as name=value, with "*" after component parameters.
std::vector<std::string> describe(const TParameterDataList& parameters) {
  std::vector<std::string> out;
  for (int i = 0; i < parameters.Count(); ++i) {
    const TParameterData& p = *parameters.Items(i);
    out.push_back(p.Name + "=" + p.Value + (p.IsComponentParameter ? "*" : ""));
  }
  return out;
}

using Strings = std::vector<std::string>;

// Kind, sub-kind, prefix, template, description, model name, location and port map.
Strings linkTexts(const TImplementationData& data) {
  // The order is fixed, so the position of a difference tells which field is wrong.
  return {data.Kind,        data.SubKind,   data.SpicePrefix,   data.Netlist,
          data.Description, data.ModelName, data.ModelLocation, data.PortMap};
}

// The parameters of a schematic container as name=value.
Strings containerParameters(TSchHandle container) {
  Strings out;
  ForEachGroupObject(container, false, [&](TSchHandle h) {
    TSchParameter p(h);
    // The object knows just its handle until it is read; without this the name and value would not
    // be those of the schematic.
    p.Exchange(kSchRead);
    out.push_back(p.ParamName + "=" + p.ParamValue);
  });
  return out;
}

TEST_F(ModelLink, LoadsKindTemplatePrefixPortMapAndParameters) {
  auto data = load("Q1");
  EXPECT_EQ(linkTexts(*data), (Strings{"Transistor", "BJT", "Q", "@DESIGNATOR %1 %2 %3 @MODEL ?AREA|@AREA|",
                                       "NPN transistor", "Q2N2222", "bjt.mdl", "(1:1),(2:2),(3:3)"}));
  // The two flags are independent: a library model can be available without being used.
  EXPECT_TRUE(data->LibraryModelAvailable);
  EXPECT_FALSE(data->UseLibraryModel);
  EXPECT_EQ(data->Designator, "Q1");
  EXPECT_EQ(data->PartCount, 1);
  EXPECT_EQ(data->LibraryReference, "NPN");
  EXPECT_EQ(data->GetSourceLibraryName(), "Simulation Transistors.SchLib");
  // The four special parameters are split off; the component's "Value" hides the model's.
  EXPECT_EQ(describe(data->Parameters), (Strings{"Value=BC547*", "Area=2*", "Note=keep me*", "BF=200", "Temp=27"}));
  // The copy has the same order, values and flags, so an editor can change it and leave the loaded
  // list alone.
  EXPECT_EQ(describe(*data->CopyParameters()), describe(data->Parameters));
  EXPECT_FALSE(data->HostDocument);
  EXPECT_FALSE(data->IsLibraryDocument);
  // Loading does not look for a model file; that takes a call of SetModelFile.
  EXPECT_EQ(data->ModelFile, nullptr);
}

TEST_F(ModelLink, GathersThePinsOfEachPart) {
  auto data = load("U1");
  EXPECT_EQ(data->PartCount, 2);
  EXPECT_EQ(data->ModelLocation, "");
  EXPECT_EQ(data->Kind, "");
  ASSERT_EQ(data->GetPins().Count(), 4);
  Strings designators;
  // Four pins in all, although the parts have three and two: pin 4 belongs to both and is counted
  // once.
  data->GetPins().GetPinDesignators(1, designators);
  EXPECT_EQ(designators, (Strings{"1", "2", "4"}));
  std::vector<TSchPinList::TPinCaption> captions;
  data->GetPins().GetPinCaptions(2, captions);
  ASSERT_EQ(captions.size(), 2u);
  // A caption is the designator with the pin name in brackets.
  EXPECT_EQ(captions[0].Caption, "3 (IN2)");
  EXPECT_EQ(captions[1].Caption, "4 (V+)");
  // The caption points to the pin in the list itself, not to a copy; an index past the end gives
  // null.
  EXPECT_EQ(captions[1].Pin, data->GetPins().Items(3));
  EXPECT_EQ(data->GetPins().Items(4), nullptr);
}

TEST_F(ModelLink, WritesTheEditedLinkBackAndReadsItFromTheSavedFile) {
  {
    auto data = load("Q1");
    auto edited = data->CopyParameters();
    edited->Find("Area")->IsComponentParameter = false;  // becomes a model parameter
    edited->Find("Area")->Value = "3";
    edited->Find("BF")->IsComponentParameter = true;  // becomes a component parameter
    edited->Find("BF")->Value = "250";
    // The list to write is the complete new state: Temp and Note are left out, and both are gone
    // after reading back.
    TParameterDataList written;
    for (int i = 0; i < edited->Count(); ++i)
      if (edited->Items(i)->Name != "Temp" && edited->Items(i)->Name != "Note")
        written.Add(std::make_unique<TParameterData>(*edited->Items(i)));
    // IS stays a model parameter and Tag is marked for the component, so that new parameters are
    // tried on both sides.
    written.AddValue("IS", "1e-14");
    written.AddValue("Tag", "x");
    written.Find("Tag")->IsComponentParameter = true;
    data->SetKind("Transistor");
    data->SetSubKind("MOSFET");
    data->SetSpicePrefix("M");
    data->SetNetlist("@DESIGNATOR %1 %2 %3 %3 @MODEL");
    data->SetDescription("N-channel");
    data->SetModelName("OPAMP");
    data->SetModelLocation("opamp.ckt");
    data->SetPortMap("(1:2),(2:1),(3:3)");
    data->SetUseLibraryModel(true);
    data->SetModelFile("OPAMP", "opamp.ckt", false, false);
    data->SetParametersToWrite(&written);
    data->Save();
  }
  // The data went out of scope before this, as the document its handles belong to is closed here.
  saveAndReopen();
  auto again = load("Q1");
  EXPECT_EQ(linkTexts(*again), (Strings{"Transistor", "MOSFET", "M", "@DESIGNATOR %1 %2 %3 %3 @MODEL", "N-channel",
                                        "OPAMP", "opamp.ckt", "(1:2),(2:1),(3:3)"}));
  EXPECT_TRUE(again->UseLibraryModel);
  // The component's parameters come first and the model's after them, so BF has moved forward and
  // Area back.
  EXPECT_EQ(describe(again->Parameters), (Strings{"Value=BC547*", "BF=250*", "Tag=x*", "Area=3", "IS=1e-14"}));
  // The one link is the model file's, a subcircuit found in the file.
  TComponentImplementation implementation(again->ImplementationHandle);
  implementation.Exchange(kSchRead);
  ASSERT_EQ(implementation.DatafileLinkCount(), 1);
  EXPECT_EQ(implementation.GetDatafileLink(0)->EntityName, "OPAMP");
  EXPECT_EQ(implementation.GetDatafileLink(0)->Kind, "CKT");
  // The container of the link holds the special parameters, then the model's own. BF and Tag are
  // missing because they belong to the component now.
  EXPECT_EQ(containerParameters(implementation.ParameterContainer),
            (Strings{"Kind=Transistor", "SubKind=MOSFET", "Spice Prefix=M", "Netlist=@DESIGNATOR %1 %2 %3 %3 @MODEL",
                     "Area=3", "IS=1e-14"}));
}

TEST_F(ModelLink, AParameterChangingSidesKeepsItsObjectAndTakesTypeAndReadOnlyState) {
  auto data = load("Q1");
  TComponentImplementation implementation(data->ImplementationHandle);
  implementation.Exchange(kSchRead);
  // Taken before saving, to compare with the object found at the component afterwards.
  const std::string uniqueId = implementation.FindParameter("BF")->UniqueId;
  auto written = data->CopyParameters();
  TParameterData& bf = *written->Find("BF");
  // Changing this flag moves the parameter from the model to the component; the type and the
  // read-only state must travel with it.
  bf.IsComponentParameter = true;
  bf.ParamType = ptFloat;
  bf.ReadOnlyState = 2;
  data->SetParametersToWrite(written.get());
  data->Save();

  // The lookup sees the change without reading the implementation again.
  EXPECT_EQ(implementation.FindParameter("BF"), nullptr);
  TSchComponent component(data->ComponentHandle);
  component.Exchange(kSchRead);
  std::vector<std::unique_ptr<TSchParameter>> own;
  component.GetParameters(own);
  const auto moved = std::find_if(own.begin(), own.end(), [](const auto& p) { return p->ParamName == "BF"; });
  ASSERT_NE(moved, own.end());
  // The same id shows that the object itself was moved; deleting it and making another with the
  // same name would give a different one.
  EXPECT_EQ((*moved)->UniqueId, uniqueId);
  EXPECT_EQ((*moved)->ParamType, ptFloat);
  EXPECT_EQ((*moved)->ReadOnlyState, 2);
}

TEST_F(ModelLink, SavingWithoutParametersOrModelFileKeepsParametersAndTheLinkAndRestoresSpecials) {
  auto data = load("Q1");
  // The user deletes the template parameter in the schematic while the editor is open.
  TComponentImplementation implementation(data->ImplementationHandle);
  implementation.Exchange(kSchRead);
  // The handle is fetched first, since the parameter can no longer be looked up once it has left
  // the container. It is then taken out of the container before it is destroyed, so that the
  // container never lists a dead object.
  const TSchHandle netlist = implementation.FindParameter("Netlist")->Handle;
  ASSERT_EQ(SchApiQuery_DeleteObjectFromContainer(implementation.ParameterContainer, netlist), kSchOk);
  SchAPI_DestroyObject(netlist);
  // No list to write was set, which must mean that the parameters stay, not that all are removed.
  // The template is made anew from the value loaded earlier.
  data->Save();

  auto again = load("Q1");
  EXPECT_EQ(again->Netlist, data->Netlist);
  EXPECT_EQ(again->ModelLocation, "bjt.mdl");
  EXPECT_EQ(describe(again->Parameters), describe(data->Parameters));
  // No model file was looked for: the stored link is kept as it was.
  implementation.Exchange(kSchRead);
  ASSERT_EQ(implementation.DatafileLinkCount(), 1);
  EXPECT_EQ(implementation.GetDatafileLink(0)->EntityName, "Q2N2222");
  EXPECT_EQ(implementation.GetDatafileLink(0)->Kind, "MDL");
}

TEST(ImplementationDataWithoutSchematic, ReadsEmptyAndWritesNothing) {
  // Zero stands for no implementation and no component; loading and saving must then do nothing
  // and still be allowed.
  TImplementationData data(0, 0);
  data.Load();
  EXPECT_EQ(data.Parameters.Count(), 0);
  EXPECT_EQ(data.GetPins().Count(), 0);
  EXPECT_EQ(data.Designator, "");
  EXPECT_EQ(data.Kind, "");
  // A null list becomes an empty one, so later code needs no check for null.
  data.SetParametersToWrite(nullptr);
  ASSERT_NE(data.ParametersToWrite, nullptr);
  EXPECT_EQ(data.ParametersToWrite->Count(), 0);
  data.Save();
}

TEST(ImplementationDataInTheHost, RemembersTheCurrentDocumentAndWhetherItIsALibrary) {
  halvane::host::SchematicModule module;
  for (const auto& [file, library] : {std::pair{"parts.schlib", true}, std::pair{"parts.sch", false}}) {
    fixture::openDocument(file);
    auto document = module.CreateDocument("SCH", fixture::dataPath(file).c_str());
    fixture::CurrentDocumentHost host(document.get());
    rt::IClient* const saved = std::exchange(rt::Client, &host);
    {
      // The inner block ends the data, and with it the reference to the document, before the
      // document is destroyed.
      TImplementationData data(0, 0);
      EXPECT_EQ(data.HostDocument.get(), document.get()) << file;
      EXPECT_EQ(data.IsLibraryDocument, library) << file;
    }
    rt::Client = saved;
    module.DestroyDocument(document.get());
  }
}

// ---- Model files ------------------------------------------------------------------------------

TEST_F(WithLibraryManager, ASubcircuitGivesItsPortsAndParameterEntries) {
  TModelFile file("opamp.ckt", "opamp", "SIM", false, "OPAMP", "Amplifiers.SchLib", "CKT");
  // The fourth argument is false, so the question is about the file and gives the kind; the
  // component and its library are not mentioned.
  EXPECT_EQ(manager_.questions, Strings{"file opamp|CKT|opamp.ckt"});
  EXPECT_EQ(file.ModelFilePath, modelPath("opamp.ckt"));
  EXPECT_EQ(file.FoundIn, "/libraries/Amplifiers.IntLib");
  // Just the last part of the path in FoundIn.
  EXPECT_EQ(file.FoundInFileName, "Amplifiers.IntLib");
  EXPECT_EQ(file.ModelName, "opamp");
  ASSERT_TRUE(file.Lines);
  EXPECT_EQ(file.Lines->front(), "* A behavioural amplifier with two parameters.");
  EXPECT_TRUE(file.IsSubcircuit);
  ASSERT_EQ(file.PortCount(), 3);
  EXPECT_EQ(*file.PortNames, (Strings{"1", "2", "3"}));
  // There are three ports, so index 3 is one past the end, which gives an empty text.
  EXPECT_EQ(file.GetPortName(3), "");
  // The second entry stands on a continuation line.
  EXPECT_EQ(*file.ParamEntries, (Strings{"GAIN=1", "FC=1k"}));
  EXPECT_EQ(file.GetParamName(0), "GAIN");
  EXPECT_EQ(file.GetParamName(1), "FC");
  EXPECT_EQ(file.GetParamName(2), "");
  // The name is the part before "=" and is compared ignoring case. "1k" is not found because it is
  // the value of FC.
  EXPECT_TRUE(file.HasParam("fc"));
  EXPECT_FALSE(file.HasParam("1k"));
}

TEST_F(WithLibraryManager, TheParametersKeywordIsFoundInAnyCase) {
  TModelFile file("", "lowamp", "SIM", false, "", "", "CKT");
  EXPECT_EQ(*file.PortNames, (Strings{"in", "out"}));
  EXPECT_EQ(*file.ParamEntries, Strings{"g=2"});
}

TEST_F(WithLibraryManager, ALibraryModelIsAskedForByComponent) {
  TModelFile file("ignored.mdl", "D1N4148", "SIM", true, "DIODE", "Semiconductors.SchLib", "MDL");
  // With the library chosen, the file name is not part of the question, and the component's
  // reference and library take its place.
  EXPECT_EQ(manager_.questions, Strings{"component D1N4148|SIM|DIODE|Semiconductors.SchLib"});
  ASSERT_TRUE(file.Lines);
  EXPECT_EQ(file.Lines->size(), 3u);
  EXPECT_FALSE(file.IsSubcircuit);
  EXPECT_EQ(file.ParamCount(), 0);
}

TEST_F(WithLibraryManager, ModelsNotFoundGiveNoLinesPortsOrEntries) {
  struct Case {
    const char* model;
    bool linesRead;
  };
  // The first is not found at all, the second has a location but no file there, and the third has
  // a file without the definition. Lines are present in the last case alone, so having lines does
  // not mean the model was found.
  for (const Case& c : {Case{"UNKNOWN", false}, Case{"MISSINGFILE", false}, Case{"NOTINFILE", true}}) {
    TModelFile file("", c.model, "SIM", false, "", "", "MDL");
    EXPECT_EQ(file.Lines.has_value(), c.linesRead) << c.model;
    EXPECT_FALSE(file.IsSubcircuit) << c.model;
    EXPECT_EQ(file.PortCount(), 0) << c.model;
    EXPECT_EQ(file.ParamCount(), 0) << c.model;
    EXPECT_EQ(file.GetPortName(0), "") << c.model;
  }
  TModelFile missing("", "MISSINGFILE", "SIM", false, "", "", "MDL");
  // The place found is reported even if the file cannot be read, while the model name stays empty.
  EXPECT_EQ(missing.FoundIn, "/libraries/Absent.IntLib");
  EXPECT_EQ(missing.ModelName, "");
}

TEST(ModelFileThroughTheHost, NothingUntilTheLibraryManagerIsLoadedThenTheModelsOfItsFolders) {
  // An earlier test in the same process may have loaded the module already, so the state without
  // it is checked only when it still holds.
  if (!halvane::platform::findLoadedModule("Tessaly.dll")) {
    TModelFile none("opamp.ckt", "OPAMP", "SIM", false, "", "", "CKT");
    EXPECT_FALSE(none.Lines);
    EXPECT_EQ(none.ModelFilePath, "");
  }
  ASSERT_TRUE(halvane::platform::loadModule(TESSALY_LIBRARY)) << halvane::platform::lastModuleError();
  // Must be set before the model files are constructed, as the search happens there. It is removed
  // before the results are checked, and no ASSERT stands in between, so the setting cannot leak
  // into other tests.
  setenv("HALVANE_MODEL_PATH", fixture::dataPath("models").c_str(), 1);
  TModelFile inFile("opamp.ckt", "OPAMP", "SIM", false, "", "", "CKT");
  TModelFile anyFile("", "D1N4148", "SIM", false, "", "", "MDL");
  // The name exists in the folder, but as another kind, so it must not be found.
  TModelFile wrongKind("", "D1N4148", "SIM", false, "", "", "CKT");
  unsetenv("HALVANE_MODEL_PATH");
  // The expected path is normalised because paths are compared by their parts as written.
  EXPECT_EQ(fs::path(inFile.ModelFilePath), fs::path(modelPath("opamp.ckt")).lexically_normal());
  EXPECT_EQ(inFile.FoundInFileName, "opamp.ckt");
  EXPECT_TRUE(inFile.IsSubcircuit);
  EXPECT_EQ(inFile.PortCount(), 3);
  ASSERT_TRUE(anyFile.Lines);
  EXPECT_EQ(anyFile.FoundInFileName, "diodes.mdl");
  EXPECT_FALSE(wrongKind.Lines);
}

TEST_F(ModelLink, TheModelFileIsReplacedOnlyForAnotherNameOrFile) {
  auto data = load("U1");
  data->SetModelFile("LOWAMP", "opamp.ckt", true, false);
  TModelFile* first = data->ModelFile.get();
  ASSERT_NE(first, nullptr);
  data->SetModelFile("LOWAMP", "opamp.ckt", true, false);
  // The same name and file keep the object, so pointers to it stay valid, and the finder was asked
  // once, not twice.
  EXPECT_EQ(data->ModelFile.get(), first);
  EXPECT_EQ(manager_.questions.size(), 1u);
  // The last argument chooses the library, so the question is put by component and uses the
  // reference and library of U1.
  data->SetModelFile("OPAMP", "opamp.ckt", true, true);
  EXPECT_EQ(manager_.questions.back(), "component OPAMP|SIM|OPAMP|Simulation Amplifiers.SchLib");
  data->SetModelFile("OPAMP", "other.ckt", false, false);
  // The name is unchanged, so the other file alone was enough for a new search.
  EXPECT_EQ(manager_.questions.back(), "file OPAMP|MDL|other.ckt");
}

}  // namespace
