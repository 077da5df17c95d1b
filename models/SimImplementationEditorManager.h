#pragma once
// The plug-in-wide registry of model editor frames by kind and sub-kind, and the manager each
// implementation editor dialog builds from it, which creates a frame on its first use.

#include <QPointer>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Frame_SimImplEditor.h"

namespace drevan {

// Case-insensitive (ASCII) order of texts.
int CompareTextNoCase(std::string_view a, std::string_view b);

// Strings kept sorted without regard to case, duplicates accepted, each with an object.
template <class T>
class TSortedStringList {
 public:
  // Inserts in order; an equal string goes before the equal ones already present.
  int Add(std::string text, T object) {
    const int at = lowerBound(text);
    entries_.insert(entries_.begin() + at, Entry{std::move(text), std::move(object)});
    return at;
  }
  // The first entry equal to the text, or -1.
  int IndexOf(std::string_view text) const {
    const int at = lowerBound(text);
    return at < Count() && CompareTextNoCase(Strings(at), text) == 0 ? at : -1;
  }
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::string& Strings(int index) const { return entries_[static_cast<std::size_t>(index)].Text; }
  const T& Objects(int index) const { return entries_[static_cast<std::size_t>(index)].Object; }
  T& Objects(int index) { return entries_[static_cast<std::size_t>(index)].Object; }

 private:
  struct Entry {
    std::string Text;
    T Object;
  };
  int lowerBound(std::string_view text) const {
    int low = 0, high = Count();
    while (low < high) {
      const int middle = (low + high) / 2;
      if (CompareTextNoCase(Strings(middle), text) < 0)
        low = middle + 1;
      else
        high = middle;
    }
    return low;
  }
  std::vector<Entry> entries_;
};

// One registration.
struct TEditorKind {
  std::string Kind;
  std::string SubKind;
  TSimImplEditorClass FrameClass = nullptr;
  // The frame made for the open dialog; cleared when it goes.
  QPointer<TSimImplEditor> Frame;
  // Handed to the frame's constructor.
  std::string Tag;
};

// Called from the start-up of each frame unit. A pair registered twice is listed twice, and
// its first registration serves it.
void RegisterImplementationEditor(const std::string& kind, const std::string& subKind, TSimImplEditorClass frameClass,
                                  const std::string& tag = {});
// The registrations in their order of Kind + ":" + SubKind.
const TSortedStringList<std::unique_ptr<TEditorKind>>& ImplementationEditorRegistry();

class TSimImplementationEditorManager {
 public:
  using TSubKindList = TSortedStringList<TEditorKind*>;

  TSimImplementationEditorManager(QWidget* dialog, TImplementationData* implData);
  // Frees every frame it created; the registrations stay.
  ~TSimImplementationEditorManager();
  TSimImplementationEditorManager(const TSimImplementationEditorManager&) = delete;
  TSimImplementationEditorManager& operator=(const TSimImplementationEditorManager&) = delete;

  const TSortedStringList<std::unique_ptr<TSubKindList>>& GetKinds() const { return KindList; }
  // Null for a kind that is not registered.
  const TSubKindList* GetSubKinds(std::string_view kind) const;
  // The pair's frame, made on the first request; null when the pair is not registered.
  TSimImplEditor* GetEditor(std::string_view kind, std::string_view subKind);

  static std::string DefaultKind() { return "General"; }
  static std::string DefaultSubKind() { return "Generic Editor"; }

 private:
  TSortedStringList<std::unique_ptr<TSubKindList>> KindList;
  QWidget* Dialog;
  TImplementationData* ImplData;
};

}  // namespace drevan
