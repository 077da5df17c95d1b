// libtessaly.so: the stand-in component-library module. Its library manager finds SPICE
// model files: a model of kind "MDL" is a ".model NAME" line, one of kind "CKT" a ".subckt
// NAME" line, looked for in the named file or in the model files (".mdl", ".ckt", ".lib")
// of the search folders: those of the designs open in the host (the focused one first), those
// of HALVANE_MODEL_PATH (separated by ":") and the current one.

#include <QString>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "boundary/LibraryManager.h"
#include "boundary/Workspace.h"
#include "platform/BoundaryGuard.h"
#include "platform/Modules.h"
#include "platform/Text.h"

namespace {
using drevan::ILibraryManager;
using halvane::Guid;
using halvane::HResult;
namespace fs = std::filesystem;
namespace text = halvane::text;

constexpr HResult kInvalidArgument = static_cast<HResult>(0x80070057u);

// The folders of the projects open in the host's workspace, the focused one first: a model
// location written relative to a design ("models/bjt.mdl") lies beside that design.
std::vector<fs::path> designFolders() {
  std::vector<fs::path> folders;
  const auto getWorkspace = reinterpret_cast<boundary::TGetWorkspace>(
      halvane::platform::moduleSymbol(halvane::platform::findLoadedModule("Marrowick.dll"), "GetWorkspace"));
  drevan::IWorkspace* found = nullptr;
  if (!getWorkspace || getWorkspace(&found) != halvane::kOk || !found) return folders;
  const auto workspace = halvane::InterfacePtr<drevan::IWorkspace>::adopt(found);
  const auto add = [&folders](drevan::IProject* given) {
    const auto project = halvane::InterfacePtr<drevan::IProject>::adopt(given);
    const char16_t* path = nullptr;
    if (!project || project->GetFullPath(&path) != halvane::kOk || !path) return;
    const fs::path folder = fs::path(QString::fromStdU16String(path).toStdString()).parent_path();
    if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  };
  drevan::IProject* project = nullptr;
  if (workspace->GetFocusedProject(&project) == halvane::kOk) add(project);
  std::int32_t count = 0;
  if (workspace->GetProjectCount(&count) != halvane::kOk) return folders;
  for (std::int32_t i = 0; i < count; ++i)
    if (project = nullptr; workspace->GetProject(i, &project) == halvane::kOk) add(project);
  return folders;
}

std::vector<fs::path> searchFolders() {
  std::vector<fs::path> folders = designFolders();
  if (const char* list = std::getenv("HALVANE_MODEL_PATH")) {
    std::stringstream items(list);
    for (std::string item; std::getline(items, item, ':');)
      if (!item.empty()) folders.emplace_back(item);
  }
  folders.push_back(fs::current_path());
  return folders;
}

// Whether the file defines the model: a ".model NAME" or ".subckt NAME" line (ASCII case
// ignored); the directive "CKT" asks for a subcircuit, anything else for a model.
bool defines(const fs::path& file, const std::string& model, const std::string& kind) {
  const std::string directive = text::equalsNoCase(kind, "CKT") ? ".subckt" : ".model";
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::stringstream words{std::string(text::trim(line))};
    std::string first, name;
    words >> first >> name;
    if (text::equalsNoCase(first, directive) && text::equalsNoCase(name, model)) return true;
  }
  return false;
}

bool isModelFile(const fs::path& file) {
  const std::string ext = file.extension().string();
  return text::equalsNoCase(ext, ".mdl") || text::equalsNoCase(ext, ".ckt") || text::equalsNoCase(ext, ".lib");
}

class LibraryManager final : public halvane::InterfacedObjectNoRef, public ILibraryManager {
 public:
  HResult FindModelForComponent(const char* modelName, const char*, const char*, const char* sourceLibrary,
                                const char** modelFilePath, const char** foundIn) override {
    // A component's model lies beside its source library, or in a search folder.
    std::vector<fs::path> folders;
    if (sourceLibrary && *sourceLibrary)
      folders.push_back(fs::path(text::replaceBackslashes(sourceLibrary)).parent_path());
    for (auto& f : searchFolders()) folders.push_back(f);
    for (const char* kind : {"MDL", "CKT"})
      if (find(folders, {}, modelName, kind)) return answer(modelFilePath, foundIn);
    return answerNone(modelFilePath, foundIn);
  }

  HResult FindModelInFile(const char* modelName, const char* modelKind, const char* fileName,
                          const char** modelFilePath, const char** foundIn) override {
    if (find(searchFolders(), fileName ? text::replaceBackslashes(fileName) : "", modelName,
             modelKind ? modelKind : ""))
      return answer(modelFilePath, foundIn);
    return answerNone(modelFilePath, foundIn);
  }

 protected:
  void* findInterface(const Guid& iid) override {
    if (iid == ILibraryManager::IID) return static_cast<ILibraryManager*>(this);
    return InterfacedObjectNoRef::findInterface(iid);
  }

 private:
  bool find(const std::vector<fs::path>& folders, const std::string& fileName, const char* model,
            const std::string& kind) {
    if (!model || !*model) return false;
    std::vector<fs::path> candidates;
    std::error_code ec;
    if (!fileName.empty() && fs::path(fileName).is_absolute()) candidates.emplace_back(fileName);
    for (const auto& folder : folders) {
      if (!fileName.empty())
        candidates.push_back(folder / fileName);
      else
        for (const auto& entry : fs::directory_iterator(folder, ec))
          if (entry.is_regular_file() && isModelFile(entry.path())) candidates.push_back(entry.path());
    }
    for (const auto& file : candidates)
      if (fs::is_regular_file(file, ec) && defines(file, model, kind)) {
        path_ = fs::absolute(file).lexically_normal().string();
        return true;
      }
    return false;
  }

  HResult answer(const char** modelFilePath, const char** foundIn) const {
    if (!modelFilePath || !foundIn) return kInvalidArgument;
    *modelFilePath = path_.c_str();
    *foundIn = path_.c_str();
    return halvane::kOk;
  }

  static HResult answerNone(const char** modelFilePath, const char** foundIn) {
    if (!modelFilePath || !foundIn) return kInvalidArgument;
    *modelFilePath = nullptr;
    *foundIn = nullptr;
    return halvane::kOk;
  }

  std::string path_;
};

// The manager lives as long as the library: references to it count nothing.
LibraryManager& manager() {
  static LibraryManager m;
  return m;
}
}  // namespace

LIBRARY_MANAGER_ENTRY_POINTS(BOUNDARY_EXPORT)

extern "C" HResult LibApi_GetLibraryManager(ILibraryManager** out) {
  if (!out) return kInvalidArgument;
  *out = nullptr;
  return halvane::platform::guarded(
      [out] {
        *out = &manager();
        (*out)->AddRef();
        return halvane::kOk;
      },
      static_cast<HResult>(0x8000FFFFu));
}
