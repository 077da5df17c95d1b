#pragma once
// The point rows of a wave, shared between waves that show the same rows until either
// changes them, with min/max summaries of their X and Y that make a redraw or an extent cost
// in proportion to the pixels rather than the points.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace korvel {

class TPointRows;

// Each single as NarrowToSingle leaves it, in place, a NaN keeping its bits (a signalling one
// is not quieted): what a row holds of a single read from a file, for a whole run of them in
// vector steps.
void NarrowSingles(std::span<float> values);

// The least and greatest of some stored values, values that are no number passed over; a
// range of no value has Min > Max.
struct TValueRange {
  float Min = std::numeric_limits<float>::infinity();
  float Max = -std::numeric_limits<float>::infinity();

  bool Empty() const { return !(Min <= Max); }
  void Add(float v) {
    Min = v < Min ? v : Min;
    Max = v > Max ? v : Max;
  }
  void Add(const TValueRange& r) {
    Min = r.Min < Min ? r.Min : Min;
    Max = r.Max > Max ? r.Max : Max;
  }
};

// Levels of per-block minimum and maximum of one layout's X and Y columns. Level 0 holds a
// range per kRowsPerEntry rows, each level above one per kFanOut entries of the level below.
// Only complete blocks are summarised; the rows after them are read as they are. The
// summary follows appended rows when it is next asked, and a changed row drops the blocks
// from its own on.
class TRowSummary {
 public:
  static constexpr std::int32_t kShift = 6;
  static constexpr std::int32_t kRowsPerEntry = 1 << kShift;
  static constexpr std::int32_t kFanOut = 1 << kShift;

  // Brings the summary up to the rows' complete blocks.
  void Extend(const TPointRows& rows, std::int32_t xCol, std::int32_t yCol);
  // Forgets what it knew of the rows from `row` on.
  void Truncate(std::int32_t row);

  TValueRange YRange(const TPointRows& rows, std::int32_t first, std::int32_t end) const {
    return RangeOf(rows, first, end, true);
  }
  TValueRange XRange(const TPointRows& rows, std::int32_t first, std::int32_t end) const {
    return RangeOf(rows, first, end, false);
  }
  // The first rows of [first, end) holding its least and its greatest Y, compared as a scan
  // from the first row would: when that row's Y is no number it stands for both.
  struct TExtremeRows {
    std::int32_t Low = 0, High = 0;
  };
  TExtremeRows FirstExtremes(const TPointRows& rows, std::int32_t first, std::int32_t end) const;
  // The least and greatest Y of [first, end) among those in [low, high], and the first row
  // of [first, end) whose Y equals `value` (`end` when none does).
  TValueRange YRangeWithin(const TPointRows& rows, std::int32_t first, std::int32_t end, float low, float high) const;
  std::int32_t FirstRowWithY(const TPointRows& rows, std::int32_t first, std::int32_t end, float value) const;
  // The first row of [first, end) whose X passes `passes`, a test that stays passed as X
  // grows; `end` when none does. X must be sorted.
  template <class Passes>
  std::int32_t FirstRowWhereX(const TPointRows& rows, std::int32_t first, std::int32_t end, const Passes& passes) const;
  // Whether every X is a number and none is below the one before it.
  bool XSorted(const TPointRows& rows) const;
  // Whether every X is a number and every X and Y comes through NarrowToSingle bit for bit:
  // a copy of the rows point by point would hold the same bits.
  bool CopiesExactly(const TPointRows& rows) const;

 private:
  struct TEntry {
    TValueRange X, Y;
  };
  static constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::max();
  // Ranges up to this many rows are read row by row rather than through the blocks.
  static constexpr std::int32_t kScannedRows = 4 * kRowsPerEntry;
  // The level whose entries cover `span` rows.
  static std::size_t LevelOf(std::int64_t span) {
    return static_cast<std::size_t>(std::countr_zero(static_cast<std::uint64_t>(span)) / kShift - 1);
  }
  static constexpr std::int64_t Span(std::size_t level) { return std::int64_t{kRowsPerEntry} << (kShift * level); }
  std::int32_t Summarised() const {
    return levels_.empty() ? 0 : static_cast<std::int32_t>(levels_[0].size()) * kRowsPerEntry;
  }
  TValueRange RangeOf(const TPointRows& rows, std::int32_t first, std::int32_t end, bool ofY) const;
  // What some rows lying one after another `stride` floats apart contribute.
  struct TBlockFacts {
    TValueRange X, Y;
    bool Ordered = true;  // every X a number, none below the one before
    bool Exact = true;    // every value comes through NarrowToSingle unchanged
  };
  static TBlockFacts SummariseBlock(const float* rows, std::int32_t stride, std::int32_t xCol, std::int32_t yCol,
                                    std::int32_t count);
  // The same for rows of X and Y alone, in vector steps.
  static TBlockFacts SummariseRealRows(const float* rows, std::int32_t count);
  TBlockFacts TailFacts(const TPointRows& rows) const;
  // The first row of the `span` rows from `start` whose Y equals `value`, an extreme of theirs.
  std::int32_t FirstRowEqual(const TPointRows& rows, std::int32_t start, std::int64_t span, float value,
                             bool maximum) const;
  // The first row of [first, end) whose X passes `passes`, `end` when none does; X sorted.
  template <class Passes>
  std::int32_t FirstPassingRow(const TPointRows& rows, std::int32_t first, std::int32_t end,
                               const Passes& passes) const;
  // FirstExtremes by reading every row, the quicker way for a few of them.
  TExtremeRows ScannedExtremes(const TPointRows& rows, std::int32_t first, std::int32_t end) const;
  template <class Fold>
  void Walk(const TPointRows& rows, std::int32_t first, std::int32_t end, const Fold& fold) const;

  std::int32_t xCol_ = -1, yCol_ = -1;
  std::vector<std::vector<TEntry>> levels_;
  std::int32_t firstUnsortedEntry_ = kNone;  // the first level-0 block whose X fall, or fall from the block before
  std::int32_t firstInexactEntry_ = kNone;   // the first level-0 block holding a value a copy would change
};

// The rows of one wave: rows of Columns() floats, kept in large blocks so that a wave of N
// points costs its floats and no allocation per point. Rows shared with another wave are
// copied before either changes them.
class TPointRows {
 public:
  static constexpr std::int32_t kMaxColumns = 5;

  TPointRows();
  TPointRows(const TPointRows&) = delete;
  TPointRows& operator=(const TPointRows&) = delete;

  std::int32_t Count() const { return store_->Count; }
  std::int32_t Columns() const { return store_->Columns; }
  const float* operator[](std::int32_t i) const { return store_->Row(i); }
  // A row to change: shared rows are copied first, and the summaries forget the row.
  float* operator[](std::int32_t i) {
    Unshare();
    store_->Summary.Truncate(i);
    return store_->Row(i);
  }
  const float* Last() const { return Count() ? (*this)[Count() - 1] : nullptr; }
  // How many of the rows [i, end) lie together in memory from row i on.
  std::int32_t RowsTogether(std::int32_t i, std::int32_t end) const {
    return std::min(end - i, TStore::kRowsPerBlock - TStore::Slot(i));
  }

  // Room for one more row at the end; the caller fills its columns.
  float* Append() {
    if (store_.use_count() > 1) Unshare();
    return store_->Append();
  }
  // Room for n more rows lying together in memory, or null when they would cross the end of
  // a block (then Append them one by one).
  float* AppendContiguous(std::int32_t n) {
    TStore& store = *store_;
    if (n <= 0 || TStore::Slot(store.Count) + n > TStore::kRowsPerBlock) return nullptr;
    float* rows = Append();
    store_->Count += n - 1;
    return rows;
  }
  // Room for up to n more rows lying together in memory: as many as the present block of the
  // store still holds (at least one when n > 0). DropLast gives back those left unfilled.
  std::span<float> AppendRun(std::int32_t n) {
    if (n <= 0) return {};
    float* rows = Append();
    const std::int32_t run = std::min(n, TStore::kRowsPerBlock - TStore::Slot(store_->Count - 1));
    store_->Count += run - 1;
    return {rows, static_cast<std::size_t>(run) * static_cast<std::size_t>(Columns())};
  }
  // Forgets the last n rows appended.
  void DropLast(std::int32_t n) {
    Unshare();
    store_->Count -= std::clamp(n, 0, store_->Count);
    store_->Summary.Truncate(store_->Count);
  }
  // Frees every row; a new column count applies to rows appended afterwards.
  void Clear(std::int32_t columns);
  void Clear() { Clear(Columns()); }
  // Bytes held for rows, allocated or not yet filled.
  std::size_t BytesHeld() const {
    return store_->Blocks.size() * TStore::kRowsPerBlock * static_cast<std::size_t>(Columns()) * sizeof(float);
  }

  void Swap(TPointRows& other) noexcept { store_.swap(other.store_); }
  // Holds the same rows as `other` from now on, without copying them.
  void ShareRowsOf(const TPointRows& other) { store_ = other.store_; }
  bool SharesRowsWith(const TPointRows& other) const { return store_ == other.store_; }
  // The summaries of the X and Y columns, brought up to the present rows.
  const TRowSummary& Summary(std::int32_t xCol, std::int32_t yCol) const {
    store_->Summary.Extend(*this, xCol, yCol);
    return store_->Summary;
  }

 private:
  struct TStore {
    // A block of real rows (64 KB) stays below the size from which the C library maps each
    // allocation on its own: a document of millions of rows then costs no mapping per block,
    // which made reading one markedly slower in the kernel.
    static constexpr std::int32_t kBlockShift = 13;
    static constexpr std::int32_t kRowsPerBlock = 1 << kBlockShift;
    static std::int32_t Block(std::int32_t i) { return i >> kBlockShift; }
    static std::int32_t Slot(std::int32_t i) { return i & (kRowsPerBlock - 1); }

    float* Row(std::int32_t i) const { return Blocks[Block(i)].get() + Slot(i) * Columns; }
    float* Append() {
      if (Slot(Count) == 0 && static_cast<std::size_t>(Block(Count)) == Blocks.size())
        Blocks.push_back(std::make_unique_for_overwrite<float[]>(static_cast<std::size_t>(kRowsPerBlock) * Columns));
      return Row(Count++);
    }

    std::vector<std::unique_ptr<float[]>> Blocks;
    std::int32_t Count = 0;
    std::int32_t Columns = 2;
    TRowSummary Summary;
  };

  // Gives these rows a store of their own when another wave shares it.
  void Unshare();

  std::shared_ptr<TStore> store_;
};

template <class Passes>
std::int32_t TRowSummary::FirstPassingRow(const TPointRows& rows, std::int32_t first, std::int32_t end,
                                          const Passes& passes) const {
  while (first < end) {
    const std::int32_t middle = first + (end - first) / 2;
    if (passes(rows[middle][xCol_]))
      end = middle;
    else
      first = middle + 1;
  }
  return first;
}

template <class Passes>
std::int32_t TRowSummary::FirstRowWhereX(const TPointRows& rows, std::int32_t first, std::int32_t end,
                                         const Passes& passes) const {
  // The rows up to a block's start, then a galloping search over the blocks' greatest X (the
  // blocks' entries lie together, unlike the rows they stand for), then the rows of the block
  // found; rows are searched by halves, since their X are sorted too.
  const std::int32_t blocks = std::min(Summarised(), end) / kRowsPerEntry;
  if (first >= end) return end;
  const std::int32_t head =
      first / kRowsPerEntry < blocks ? std::min(end, (first + kRowsPerEntry - 1) / kRowsPerEntry * kRowsPerEntry) : end;
  if (head > first && passes(rows[head - 1][xCol_])) return FirstPassingRow(rows, first, head, passes);
  if (head >= end) return end;
  const std::vector<TEntry>& entries = levels_[0];
  std::int32_t failed = head / kRowsPerEntry - 1, passed = blocks;
  for (std::int32_t step = 1, probe = failed + 1; probe < blocks; step *= 2, probe = failed + step) {
    if (passes(entries[static_cast<std::size_t>(probe)].X.Max)) {
      passed = probe;
      break;
    }
    failed = probe;
  }
  while (passed - failed > 1) {
    const std::int32_t middle = failed + (passed - failed) / 2;
    (passes(entries[static_cast<std::size_t>(middle)].X.Max) ? passed : failed) = middle;
  }
  const std::int32_t start = passed * kRowsPerEntry;
  return FirstPassingRow(rows, start, passed < blocks ? std::min(end, start + kRowsPerEntry) : end, passes);
}

}  // namespace korvel
