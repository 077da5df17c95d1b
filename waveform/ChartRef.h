#pragma once
// References into a chart's plotted waves and plots that become null when what they point to
// is freed, so that no holder has to be told which of its pointers to forget.

namespace korvel {

class TChartRefLink;

// A plotted wave or a plot: what a TChartRef may point to. It keeps the list of references to
// itself and clears them when it is freed, or earlier when it leaves its chart for good.
class TChartItem {
 public:
  TChartItem(const TChartItem&) = delete;
  TChartItem& operator=(const TChartItem&) = delete;

  // Every reference to this item becomes null.
  void ForgetReferences();

 protected:
  TChartItem() = default;
  ~TChartItem() { ForgetReferences(); }

 private:
  friend class TChartRefLink;
  TChartRefLink* FirstRef = nullptr;
};

// The untyped part of a reference: its item and its place in that item's list.
class TChartRefLink {
 protected:
  TChartRefLink() = default;
  explicit TChartRefLink(TChartItem* item) { Attach(item); }
  TChartRefLink(const TChartRefLink& other) { Attach(other.Item); }
  TChartRefLink& operator=(const TChartRefLink& other) {
    Retarget(other.Item);
    return *this;
  }
  ~TChartRefLink() { Detach(); }

  void Retarget(TChartItem* item) {
    if (item == Item) return;
    Detach();
    Attach(item);
  }

  TChartItem* Item = nullptr;

 private:
  friend class TChartItem;

  void Attach(TChartItem* item) {
    Item = item;
    if (!item) return;
    Next = item->FirstRef;
    if (Next) Next->Prev = this;
    item->FirstRef = this;
  }
  void Detach() {
    if (!Item) return;
    (Prev ? Prev->Next : Item->FirstRef) = Next;
    if (Next) Next->Prev = Prev;
    Item = nullptr;
    Prev = Next = nullptr;
  }

  TChartRefLink* Prev = nullptr;
  TChartRefLink* Next = nullptr;
};

inline void TChartItem::ForgetReferences() {
  while (FirstRef) FirstRef->Detach();
}

// A pointer to a plotted wave or a plot that reads as null once the item is freed. It is used
// like the raw pointer it replaces; a copy is a reference of its own.
template <class T>
class TChartRef : private TChartRefLink {
 public:
  TChartRef() = default;
  // Implicit both ways, so that fields keep reading and taking raw pointers.
  TChartRef(T* item) : TChartRefLink(item) {}
  TChartRef& operator=(T* item) {
    Retarget(item);
    return *this;
  }

  T* get() const { return static_cast<T*>(Item); }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }
};

}  // namespace korvel
