// libmarrowick.so: the stand-in workspace library. A project is a list of schematics; compiling
// it gives each schematic's pins at their connecting ends, and nets joined by their labels
// across the project's documents ("#n" nets are unnamed and local to their document).

#include "Marrowick.h"

#include <QString>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "host/schematic/SchematicFile.h"
#include "platform/BoundaryGuard.h"
#include "platform/Text.h"

namespace {
using namespace drevan;
using halvane::Guid;
using halvane::HResult;
using halvane::InterfacePtr;
namespace fs = std::filesystem;
namespace schematic = halvane::schematic;

// The value of Windows' E_INVALIDARG, answered here for a missing out pointer and for most indexes
// out of range.
constexpr HResult kInvalidArgument = static_cast<HResult>(0x80070057u);

// Hands out an interface pointer with a reference added for the caller, who has to release it. A
// null object is a valid answer: the caller gets null and kOk.
template <class I, class T>
HResult give(T* object, I** out) {
  if (!out) return kInvalidArgument;
  *out = object;
  if (object) object->AddRef();
  return halvane::kOk;
}

// Lends the string's own characters without copying. The pointer holds only while the object that
// owns the string lives and the string is unchanged, and the caller must not free it.
HResult giveText(const std::string& value, const char** out) {
  if (!out) return kInvalidArgument;
  *out = value.c_str();
  return halvane::kOk;
}

template <class T>
HResult giveValue(T value, T* out) {
  if (!out) return kInvalidArgument;
  *out = value;
  return halvane::kOk;
}

// A net keeps its pins as pairs of texts, part first and pin second, not as references to
// CompiledPin. The pins hold the net, so a reference back would form a cycle that is never
// released.
class Net final : public halvane::InterfacedObject, public IWorkspaceNet {
 public:
  Net(std::string label, std::int32_t number) : label_(std::move(label)), number_(number) {}
  void addPin(const std::string& part, const std::string& pin) { pins_.push_back({part, pin}); }

  // A labelled net has its label as the one member of its first list.
  HResult GetMemberCount(std::int32_t list, std::int32_t* count) override {
    // A net labelled "VCC" answers 1 for list 0 and 0 for other lists; an unnamed net has an empty
    // label and answers 0 throughout.
    return giveValue<std::int32_t>(list == 0 && !label_.empty() ? 1 : 0, count);
  }
  HResult GetMemberName(std::int32_t list, std::int32_t index, const char** name) override {
    if (list != 0 || index != 0 || label_.empty()) return kInvalidArgument;
    return giveText(label_, name);
  }
  HResult GetPinCount(std::int32_t* count) override {
    return giveValue(static_cast<std::int32_t>(pins_.size()), count);
  }
  HResult GetPinPartDesignator(std::int32_t index, const char** designator) override {
    if (index < 0 || static_cast<std::size_t>(index) >= pins_.size()) return kInvalidArgument;
    return giveText(pins_[static_cast<std::size_t>(index)].first, designator);
  }
  HResult GetPinDesignator(std::int32_t index, const char** designator) override {
    if (index < 0 || static_cast<std::size_t>(index) >= pins_.size()) return kInvalidArgument;
    // Takes the same index as GetPinPartDesignator, so the two calls together name one pin, such
    // as part "U1" and pin "4".
    return giveText(pins_[static_cast<std::size_t>(index)].second, designator);
  }
  HResult GetNumber(std::int32_t* number) override { return giveValue(number_, number); }

 protected:
  void* findInterface(const Guid& iid) override {
    // The cast to the interface has to come before the conversion to void*: the interface is a
    // second base class, and its address can differ from that of the object.
    return iid == IWorkspaceNet::IID ? static_cast<IWorkspaceNet*>(this) : InterfacedObject::findInterface(iid);
  }

 private:
  std::string label_;
  std::int32_t number_;
  std::vector<std::pair<std::string, std::string>> pins_;
};

// Copies the texts and numbers it needs, because the schematic it is built from is a local of the
// compile loop and is gone afterwards.
class CompiledPin final : public halvane::InterfacedObject, public IWorkspacePin {
 public:
  CompiledPin(const schematic::Component& component, const schematic::Pin& pin, Net* net)
      : name_(pin.name), designator_(pin.designator), net_(net) {
    // The connecting end: the location moved by the length in the pin's direction.
    x_ = pin.x + (pin.orientation == 0 ? pin.length : pin.orientation == 2 ? -pin.length : 0);
    // Orientations 0 to 3 point to +x, +y, -x and -y. A pin at (100, 200) with length 30 and
    // orientation 3 ends at (100, 170); another orientation value leaves the end at the location.
    y_ = pin.y + (pin.orientation == 1 ? pin.length : pin.orientation == 3 ? -pin.length : 0);
    // Only a pin without a net gets this text: pin "4" of "U1" becomes "NCU1_4". For a connected
    // pin it stays empty and GetNet gives the net.
    if (!net) netText_ = "NC" + component.designator + "_" + pin.designator;
  }

  HResult GetName(const char** name) override { return giveText(name_, name); }
  HResult GetDesignator(const char** designator) override { return giveText(designator_, designator); }
  HResult GetLocation(std::int32_t* x, std::int32_t* y) override {
    // Both pointers are checked before either is written, so a failed call changes nothing.
    if (!x || !y) return kInvalidArgument;
    *x = x_;
    *y = y_;
    return halvane::kOk;
  }
  // The stand-in compiles no flattened design.
  HResult GetFlattenedNetName(const char** name) override { return giveValue<const char*>(nullptr, name); }
  // An unconnected pin answers kOk with a null net, which the caller has to test for.
  HResult GetNet(IWorkspaceNet** net) override { return give<IWorkspaceNet>(net_.get(), net); }
  HResult GetNetText(const char** text) override { return giveText(netText_, text); }

 protected:
  void* findInterface(const Guid& iid) override {
    return iid == IWorkspacePin::IID ? static_cast<IWorkspacePin*>(this) : InterfacedObject::findInterface(iid);
  }

 private:
  std::string name_, designator_, netText_;
  std::int32_t x_ = 0, y_ = 0;
  InterfacePtr<Net> net_;
};

class CompiledDocument final : public halvane::InterfacedObject, public IWorkspaceDocument {
 public:
  explicit CompiledDocument(std::string fileName) : fileName_(std::move(fileName)) {}
  void addPin(InterfacePtr<CompiledPin> pin) { pins_.push_back(std::move(pin)); }

  HResult GetFileName(const char** fileName) override { return giveText(fileName_, fileName); }
  HResult GetPinCount(std::int32_t* count) override {
    return giveValue(static_cast<std::int32_t>(pins_.size()), count);
  }
  HResult GetPin(std::int32_t index, IWorkspacePin** pin) override {
    if (index < 0 || static_cast<std::size_t>(index) >= pins_.size()) return kInvalidArgument;
    return give<IWorkspacePin>(pins_[static_cast<std::size_t>(index)].get(), pin);
  }

 protected:
  void* findInterface(const Guid& iid) override {
    return iid == IWorkspaceDocument::IID ? static_cast<IWorkspaceDocument*>(this)
                                          : InterfacedObject::findInterface(iid);
  }

 private:
  std::string fileName_;
  std::vector<InterfacePtr<CompiledPin>> pins_;
};

// The wide form of the path is made once and kept, so that the pointer GetFullPath lends stays
// valid as long as the project.
class Project final : public halvane::InterfacedObject, public IProject {
 public:
  explicit Project(std::string path)
      : path_(std::move(path)), widePath_(QString::fromStdString(path_).toStdU16String()) {}
  const std::string& path() const { return path_; }
  const std::u16string& resultFile() const { return resultFile_; }

  // Compiles the schematics; a schematic that cannot be read is left out.
  void compile(const std::vector<std::string>& schematics) {
    // Compiling again starts from nothing. Documents and pins that a caller still holds references
    // to live on, but describe the earlier compile.
    documents_.clear();
    // This map is needed only while compiling; afterwards the references in the pins keep the nets
    // alive.
    std::map<std::string, InterfacePtr<Net>> nets;
    // Numbers run on across the documents, starting at 1, in the order in which the nets are first
    // met.
    std::int32_t number = 0;
    for (std::size_t d = 0; d < schematics.size(); ++d) {
      schematic::Schematic s;
      std::string error;
      // The error text is dropped. The index d still advances, so the keys of unnamed nets stay
      // distinct between documents.
      if (!schematic::loadSchematic(schematics[d], s, error)) continue;
      auto document = InterfacePtr<CompiledDocument>(new CompiledDocument(schematics[d]));
      for (const auto& component : s.components)
        for (const auto& pin : component.pins) {
          Net* net = nullptr;
          if (pin.net != "-" && !pin.net.empty()) {
            const bool unnamed = pin.net[0] == '#';
            // In the second schematic (d = 1) the net "#3" gets the key "1#3", while "VCC" gets
            // "label:VCC" in every schematic and so joins them. The prefix keeps a label that
            // reads "1#3" apart from the unnamed net.
            const std::string key = unnamed ? std::to_string(d) + pin.net : "label:" + pin.net;
            auto& slot = nets[key];
            // Only the first pin of a net creates it and uses up a number; later pins find the
            // slot filled.
            if (!slot) slot = InterfacePtr<Net>(new Net(unnamed ? std::string() : pin.net, ++number));
            net = slot.get();
            net->addPin(component.designator, pin.designator);
          }
          document->addPin(InterfacePtr<CompiledPin>(new CompiledPin(component, pin, net)));
        }
      documents_.push_back(document);
    }
  }

  HResult GetCompiledDocument(IWorkspaceDocument** document) override {
    // Both template arguments are spelled out because a plain nullptr gives the compiler no type
    // to deduce T from. The caller gets null and kOk.
    return give<IWorkspaceDocument, IWorkspaceDocument>(nullptr, document);
  }
  // The schematics are the first list; the stand-in has no second.
  HResult GetDocumentCount(std::int32_t list, std::int32_t* count) override {
    return giveValue<std::int32_t>(
        list == kWorkspaceLogicalDocuments ? static_cast<std::int32_t>(documents_.size()) : 0, count);
  }
  HResult GetDocument(std::int32_t list, std::int32_t index, IWorkspaceDocument** document) override {
    if (list != kWorkspaceLogicalDocuments || index < 0 || static_cast<std::size_t>(index) >= documents_.size())
      return kInvalidArgument;
    return give<IWorkspaceDocument>(documents_[static_cast<std::size_t>(index)].get(), document);
  }
  HResult SetResultFile(const char16_t* path) override {
    // A null path clears the result file; otherwise the text is copied, so the caller may free its
    // own.
    resultFile_ = path ? path : u"";
    return halvane::kOk;
  }
  HResult GetFullPath(const char16_t** path) override { return giveValue(widePath_.c_str(), path); }

 protected:
  void* findInterface(const Guid& iid) override {
    return iid == IProject::IID ? static_cast<IProject*>(this) : InterfacedObject::findInterface(iid);
  }

 private:
  std::string path_;
  std::u16string widePath_, resultFile_;
  std::vector<InterfacePtr<CompiledDocument>> documents_;
};

// The single workspace of the process. The list owns the projects, and focused_ merely points at
// one of them, so it has to be reset before that project leaves the list.
class Workspace final : public halvane::InterfacedObjectNoRef, public IWorkspace {
 public:
  static Workspace& instance() {
    static Workspace w;
    return w;
  }

  // Compares the paths as plain text, so callers pass them through normalPath first.
  Project* find(const std::string& path) {
    for (const auto& p : projects_)
      if (p->path() == path) return p.get();
    return nullptr;
  }
  Project& open(const std::string& path) {
    Project* project = find(path);
    if (!project) {
      projects_.push_back(InterfacePtr<Project>(new Project(path)));
      project = projects_.back().get();
    }
    // Opening a project that is already open also moves the focus to it.
    focused_ = project;
    return *project;
  }
  void close(const std::string& path) {
    // Must come before the erase, which may free the project whose path is read here.
    if (focused_ && focused_->path() == path) focused_ = nullptr;
    std::erase_if(projects_, [&](const auto& p) { return p->path() == path; });
    // With A, B and C opened in that order and C focused, closing C focuses B. Closing an
    // unfocused project leaves the focus alone.
    if (!focused_ && !projects_.empty()) focused_ = projects_.back().get();
  }

  HResult GetProject(std::int32_t index, IProject** project) override {
    // Unlike the other lists, an index out of range is no error here: it answers kOk with a null
    // project.
    if (index < 0 || static_cast<std::size_t>(index) >= projects_.size())
      return give<IProject, IProject>(nullptr, project);
    return give<IProject>(projects_[static_cast<std::size_t>(index)].get(), project);
  }
  HResult GetProjectCount(std::int32_t* count) override {
    return giveValue(static_cast<std::int32_t>(projects_.size()), count);
  }
  HResult GetFocusedProject(IProject** project) override { return give<IProject>(focused_, project); }
  HResult PrepareNetlistSave() override { return halvane::kOk; }

 protected:
  void* findInterface(const Guid& iid) override {
    return iid == IWorkspace::IID ? static_cast<IWorkspace*>(this) : InterfacedObjectNoRef::findInterface(iid);
  }

 private:
  std::vector<InterfacePtr<Project>> projects_;
  Project* focused_ = nullptr;
};

// Gives one spelling per path for comparing: in the folder /w, "sub/../a.prj" becomes "/w/a.prj".
// The work is on the text, so the file need not exist and symbolic links are not resolved.
std::string normalPath(const std::string& path) {
  std::error_code ec;
  const auto absolute = fs::absolute(halvane::text::replaceBackslashes(path), ec);
  return ec ? path : absolute.lexically_normal().string();
}

// The schematics a project file lists, or the file itself when it is a schematic.
bool projectDocuments(const std::string& path, std::vector<std::string>& documents) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  // Skips blank lines before the header. In an empty file the line stays blank, so the file is
  // taken for a schematic and not for a project.
  while (std::getline(in, line) && std::string(halvane::text::trim(line)).empty()) {
  }
  if (std::string(halvane::text::trim(line)) != "PROJECT 1.0") {
    documents.push_back(path);
    return true;
  }
  while (std::getline(in, line)) {
    const std::string entry(halvane::text::trim(line));
    // The prefix with its space is 9 characters long, hence substr(9). In /w/p.prj the line
    // "document a.sch" gives "/w/a.sch", an absolute file name replaces the folder, and lines
    // without the prefix are ignored.
    if (entry.rfind("document ", 0) == 0)
      documents.push_back(
          normalPath((fs::path(path).parent_path() / std::string(halvane::text::trim(entry.substr(9)))).string()));
  }
  return true;
}

}  // namespace

MARROWICK_EXPORT std::int32_t Marrowick_OpenProject(const char* fileName) {
  return halvane::platform::guarded(
      [fileName]() -> std::int32_t {
        if (!fileName) return 0;
        const std::string path = normalPath(fileName);
        std::vector<std::string> documents;
        if (!projectDocuments(path, documents)) return 0;
        // The list is read before this step, so a file that cannot be opened neither adds a
        // project nor moves the focus.
        Workspace::instance().open(path).compile(documents);
        return 1;
      },
      0);
}

MARROWICK_EXPORT void Marrowick_CloseProject(const char* fileName) {
  halvane::platform::guarded([fileName] {
    // Normalised as in opening, so the project is found under another spelling of its path too.
    if (fileName) Workspace::instance().close(normalPath(fileName));
  });
}

MARROWICK_EXPORT HResult GetWorkspace(IWorkspace** workspace) {
  // No reference is added, unlike in give: the workspace is a static object and is not counted.
  if (!workspace) return kInvalidArgument;
  *workspace = &Workspace::instance();
  return halvane::kOk;
}
