/*
 * Collects editor frame registrations in one sorted registry and regroups them for each dialog as
 * kinds with their sub-kinds. The manager owns the two-level list, but its entries point into the
 * registry, so the registry must outlive it. The created frame is kept in the registry entry
 * itself; the destructor therefore empties it, and the next dialog's manager makes a new one.
 */
#include "SimImplementationEditorManager.h"

#include "platform/Text.h"

namespace drevan {

namespace {

using TRegistry = TSortedStringList<std::unique_ptr<TEditorKind>>;

// Lives until the plug-in unloads; made on the first registration, whatever the start-up
// order of the frame units.
TRegistry& registry() {
  static TRegistry entries;
  return entries;
}

}  // namespace

int CompareTextNoCase(std::string_view a, std::string_view b) {
  const std::string la = halvane::text::asciiLower(a), lb = halvane::text::asciiLower(b);
  return la < lb ? -1 : (la == lb ? 0 : 1);
}

void RegisterImplementationEditor(const std::string& kind, const std::string& subKind, TSimImplEditorClass frameClass,
                                  const std::string& tag) {
  auto entry = std::make_unique<TEditorKind>();
  entry->Kind = kind;
  entry->SubKind = subKind;
  entry->FrameClass = frameClass;
  entry->Tag = tag;
  registry().Add(kind + ":" + subKind, std::move(entry));
}

const TRegistry& ImplementationEditorRegistry() { return registry(); }

// ---- TSimImplementationEditorManager ----------------------------------------------------------

TSimImplementationEditorManager::TSimImplementationEditorManager(QWidget* dialog, TImplementationData* implData)
    : Dialog(dialog), ImplData(implData) {
  TRegistry& entries = registry();
  for (int i = 0; i < entries.Count(); ++i) {
    TEditorKind* entry = entries.Objects(i).get();
    // The lookup ignores case, so "General" and "GENERAL" share one sub-kind list under the
    // spelling met first.
    int kind = KindList.IndexOf(entry->Kind);
    if (kind < 0) kind = KindList.Add(entry->Kind, std::make_unique<TSubKindList>());
    // Add puts an equal text before those present, in the registry and again here. The two
    // reversals cancel out, so the earliest registration of a pair comes first and is the one
    // GetEditor finds.
    KindList.Objects(kind)->Add(entry->SubKind, entry);
  }
}

TSimImplementationEditorManager::~TSimImplementationEditorManager() {
  for (int k = 0; k < KindList.Count(); ++k) {
    TSubKindList& subKinds = *KindList.Objects(k);
    for (int s = 0; s < subKinds.Count(); ++s) {
      TEditorKind* entry = subKinds.Objects(s);
      // The QPointer is already null if the frame was destroyed earlier, and deleting null does
      // nothing.
      delete entry->Frame.data();
      entry->Frame = nullptr;
    }
  }
}

const TSimImplementationEditorManager::TSubKindList* TSimImplementationEditorManager::GetSubKinds(
    std::string_view kind) const {
  const int index = KindList.IndexOf(kind);
  return index < 0 ? nullptr : KindList.Objects(index).get();
}

TSimImplEditor* TSimImplementationEditorManager::GetEditor(std::string_view kind, std::string_view subKind) {
  const TSubKindList* subKinds = GetSubKinds(kind);
  const int index = subKinds ? subKinds->IndexOf(subKind) : -1;
  if (index < 0) return nullptr;
  TEditorKind* entry = subKinds->Objects(index);
  // The entry holds only a QPointer, so after release the frame is freed by the destructor above
  // or by a Qt parent.
  if (!entry->Frame && entry->FrameClass) entry->Frame = entry->FrameClass(Dialog, entry->Tag, ImplData).release();
  return entry->Frame.data();
}

}  // namespace drevan
