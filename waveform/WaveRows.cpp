#include "WaveRows.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace korvel {
namespace {

constexpr std::uint32_t kMagnitudeBits = 0x7fffffffu, kInfinityBits = 0x7f800000u, kQuietBit = 0x00400000u;
// The largest single NarrowToSingle keeps: the one nearest its limit, or the one below that.
constexpr double kHuge = 3.4e38;
constexpr std::uint32_t kHugeSingleBits = std::bit_cast<std::uint32_t>(static_cast<float>(kHuge));
constexpr std::uint32_t kHugeBits = kHugeSingleBits - (static_cast<double>(static_cast<float>(kHuge)) > kHuge);

// Four singles side by side: two rows of X and Y. Written with these, the loops over a
// block's rows run in vector steps whatever the compiler's optimisation level; comparisons
// of lanes give masks of all ones or zeros.
using TLanes = float __attribute__((vector_size(16)));
using TLaneBits = std::uint32_t __attribute__((vector_size(16)));
using TLaneMask = std::int32_t __attribute__((vector_size(16)));

TLanes LoadLanes(const float* values) {
  TLanes lanes;
  std::memcpy(&lanes, values, sizeof lanes);
  return lanes;
}

// Whether NarrowToSingle gives back the same bits: not -0, not the smallest subnormal, not
// beyond the largest single it saturates to, and no signalling NaN (converting quiets it).
// For one single's bits or for lanes of them.
template <class Bits>
auto NarrowsToItself(Bits bits) {
  const Bits magnitude = bits & kMagnitudeBits;
  return (bits == 0) | ((magnitude >= 2) & (magnitude <= kHugeBits)) |
         ((magnitude > kInfinityBits) & ((magnitude & kQuietBit) != 0));
}

// The bits NarrowToSingle makes of a single's: tiny magnitudes become +0, those beyond its
// limit (infinities included) the largest single it keeps; a NaN keeps its bits.
template <class Bits>
Bits NarrowedBits(Bits bits) {
  const Bits magnitude = bits & kMagnitudeBits;
  const Bits narrowed = magnitude < 2 ? Bits{} : bits;
  return (magnitude > kHugeBits) & (magnitude <= kInfinityBits) ? (bits & ~kMagnitudeBits) | kHugeSingleBits : narrowed;
}

}  // namespace

void NarrowSingles(std::span<float> values) {
  std::size_t i = 0;
  for (; i + 4 <= values.size(); i += 4) {
    const TLaneBits narrowed = NarrowedBits(std::bit_cast<TLaneBits>(LoadLanes(&values[i])));
    std::memcpy(&values[i], &narrowed, sizeof narrowed);
  }
  for (; i < values.size(); ++i)
    values[i] = std::bit_cast<float>(NarrowedBits(std::bit_cast<std::uint32_t>(values[i])));
}

// ---- TRowSummary ---------------------------------------------------------------------------

TRowSummary::TBlockFacts TRowSummary::SummariseBlock(const float* rows, std::int32_t stride, std::int32_t xCol,
                                                     std::int32_t yCol, std::int32_t count) {
  if (stride == 2 && xCol == 0 && yCol == 1) return SummariseRealRows(rows, count);
  TBlockFacts facts;
  bool disordered = false, inexact = false, unnumbered = false;
  for (std::int32_t k = 0; k < count; ++k) {
    const float x = rows[k * stride + xCol], y = rows[k * stride + yCol];
    facts.X.Add(x);
    facts.Y.Add(y);
    unnumbered |= x != x;
    inexact |= !NarrowsToItself(std::bit_cast<std::uint32_t>(x)) | !NarrowsToItself(std::bit_cast<std::uint32_t>(y));
  }
  for (std::int32_t k = 1; k < count; ++k) disordered |= rows[k * stride + xCol] < rows[(k - 1) * stride + xCol];
  facts.Ordered = !disordered && !unnumbered;
  facts.Exact = !inexact && !unnumbered;
  return facts;
}

TRowSummary::TBlockFacts TRowSummary::SummariseRealRows(const float* rows, std::int32_t count) {
  // X in the even lanes, Y in the odd ones; no number ever enters a lane's extremes.
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const TLaneMask xLanes = {-1, 0, -1, 0};
  TLanes low = {kInf, kInf, kInf, kInf}, high = -low;
  TLaneMask inexact = {}, unnumbered = {}, falls = {};
  const auto take = [&](TLanes v) {
    low = v < low ? v : low;
    high = v > high ? v : high;
    inexact |= ~NarrowsToItself(std::bit_cast<TLaneBits>(v));
    unnumbered |= (v != v) & xLanes;
  };
  std::int32_t k = 0;
  for (; k + 2 <= count; k += 2) take(LoadLanes(rows + 2 * k));
  if (k < count) take(TLanes{rows[2 * k], rows[2 * k + 1], rows[2 * k], rows[2 * k + 1]});
  // Rows k and k + 1 against the rows before them.
  for (k = 1; k + 2 <= count; k += 2) falls |= (LoadLanes(rows + 2 * k) < LoadLanes(rows + 2 * (k - 1))) & xLanes;
  if (k < count) falls[0] |= rows[2 * k] < rows[2 * (k - 1)];
  TBlockFacts facts;
  for (std::int32_t lane = 0; lane < 4; ++lane) {
    (lane % 2 == 0 ? facts.X : facts.Y).Add(TValueRange{low[lane], high[lane]});
    facts.Ordered &= !falls[lane] & !unnumbered[lane];
    facts.Exact &= !inexact[lane] & !unnumbered[lane];
  }
  return facts;
}

void TRowSummary::Extend(const TPointRows& rows, std::int32_t xCol, std::int32_t yCol) {
  if (xCol != xCol_ || yCol != yCol_) {
    levels_.clear();
    firstUnsortedEntry_ = firstInexactEntry_ = kNone;
    xCol_ = xCol;
    yCol_ = yCol;
  }
  if (levels_.empty()) levels_.emplace_back();
  const std::int32_t columns = rows.Columns();
  for (std::int32_t first = Summarised(); first + kRowsPerEntry <= rows.Count(); first += kRowsPerEntry) {
    // A level-0 block lies inside one block of the store, so its rows follow each other.
    const float* row = rows[first];
    const TBlockFacts facts = SummariseBlock(row, columns, xCol, yCol, kRowsPerEntry);
    const TEntry entry{facts.X, facts.Y};
    const bool sorted = facts.Ordered && (first == 0 || !(row[xCol] < rows[first - 1][xCol]));
    const auto index = static_cast<std::int32_t>(levels_[0].size());
    if (!sorted) firstUnsortedEntry_ = std::min(firstUnsortedEntry_, index);
    if (!facts.Exact) firstInexactEntry_ = std::min(firstInexactEntry_, index);
    levels_[0].push_back(entry);
    // A completed group of entries completes one entry of the level above.
    for (std::size_t level = 0; levels_[level].size() % kFanOut == 0; ++level) {
      if (level + 1 == levels_.size()) levels_.emplace_back();
      TEntry above;
      for (auto e = levels_[level].end() - kFanOut; e != levels_[level].end(); ++e) {
        above.X.Add(e->X);
        above.Y.Add(e->Y);
      }
      levels_[level + 1].push_back(above);
    }
  }
}

void TRowSummary::Truncate(std::int32_t row) {
  if (levels_.empty()) return;
  const std::int32_t kept = row / kRowsPerEntry;
  if (kept >= static_cast<std::int32_t>(levels_[0].size())) return;
  for (std::size_t level = 0; level < levels_.size(); ++level)
    levels_[level].resize(
        std::min<std::size_t>(levels_[level].size(), static_cast<std::size_t>(kept / (Span(level) / kRowsPerEntry))));
  if (firstUnsortedEntry_ >= kept) firstUnsortedEntry_ = kNone;
  if (firstInexactEntry_ >= kept) firstInexactEntry_ = kNone;
}

// Calls fold(row) for each row of [first, end) outside the summarised blocks and
// fold(entry) for the largest summarised blocks covering the rest, in order.
template <class Fold>
void TRowSummary::Walk(const TPointRows& rows, std::int32_t first, std::int32_t end, const Fold& fold) const {
  const std::int32_t summarised = std::min(Summarised(), end);
  std::int32_t i = first;
  while (i < end) {
    if (i % kRowsPerEntry != 0 || i + kRowsPerEntry > summarised) {
      if (!fold(rows[i], i, 1)) return;
      ++i;
      continue;
    }
    std::size_t level = 0;
    while (level + 1 < levels_.size() && i % Span(level + 1) == 0 && i + Span(level + 1) <= summarised &&
           static_cast<std::size_t>(i / Span(level + 1)) < levels_[level + 1].size())
      ++level;
    const auto span = static_cast<std::int32_t>(Span(level));
    if (!fold(&levels_[level][static_cast<std::size_t>(i / span)], i, span)) return;
    i += span;
  }
}

TValueRange TRowSummary::RangeOf(const TPointRows& rows, std::int32_t first, std::int32_t end, bool ofY) const {
  TValueRange range;
  const std::int32_t col = ofY ? yCol_ : xCol_;
  Walk(rows, first, end, [&](const auto* item, std::int32_t, std::int32_t) {
    if constexpr (std::is_same_v<decltype(item), const float*>)
      range.Add(item[col]);
    else
      range.Add(ofY ? item->Y : item->X);
    return true;
  });
  return range;
}

TRowSummary::TExtremeRows TRowSummary::ScannedExtremes(const TPointRows& rows, std::int32_t first,
                                                       std::int32_t end) const {
  const std::int32_t stride = rows.Columns();
  TExtremeRows at{first, first};
  float low = rows[first][yCol_], high = low;
  for (std::int32_t i = first; i < end;) {
    const std::int32_t together = rows.RowsTogether(i, end);
    const float* y = rows[i] + yCol_;
    // Written without branches: noisy data would mispredict them.
    for (std::int32_t k = 0; k < together; ++k, y += stride) {
      const bool lower = *y<low, higher = *y> high;
      at.Low = lower ? i + k : at.Low;
      low = lower ? *y : low;
      at.High = higher ? i + k : at.High;
      high = higher ? *y : high;
    }
    i += together;
  }
  return at;
}

TRowSummary::TExtremeRows TRowSummary::FirstExtremes(const TPointRows& rows, std::int32_t first,
                                                     std::int32_t end) const {
  if (end - first <= kScannedRows) return ScannedExtremes(rows, first, end);
  // Where each extreme was first met: a row, or a block whose first such row is found after.
  struct TMet {
    float Value;
    std::int32_t Start;
    std::int64_t Span = 1;
  };
  const std::int32_t yCol = yCol_;
  TMet low{rows[first][yCol], first}, high = low;
  Walk(rows, first + 1, end, [&](const auto* item, std::int32_t at, std::int32_t span) {
    float least, greatest;
    if constexpr (std::is_same_v<decltype(item), const float*>)
      least = greatest = item[yCol];
    else
      least = item->Y.Min, greatest = item->Y.Max;
    if (least < low.Value) low = {least, at, span};
    if (greatest > high.Value) high = {greatest, at, span};
    return true;
  });
  return {FirstRowEqual(rows, low.Start, low.Span, low.Value, false),
          FirstRowEqual(rows, high.Start, high.Span, high.Value, true)};
}

std::int32_t TRowSummary::FirstRowEqual(const TPointRows& rows, std::int32_t start, std::int64_t span, float value,
                                        bool maximum) const {
  if (span == 1) return start;
  // The first child holding the value, down to the rows.
  for (std::int64_t childSpan = span / kFanOut; childSpan >= kRowsPerEntry; childSpan /= kFanOut) {
    const auto level = LevelOf(childSpan);
    for (std::int32_t c = 0; c < kFanOut; ++c) {
      const TEntry& child = levels_[level][static_cast<std::size_t>((start + c * childSpan) / childSpan)];
      if ((maximum ? child.Y.Max : child.Y.Min) == value) {
        start += static_cast<std::int32_t>(c * childSpan);
        break;
      }
    }
  }
  // A level-0 block lies inside one block of the store, so its rows follow each other.
  const float* y = rows[start] + yCol_;
  for (std::int32_t k = 0; k < kRowsPerEntry; ++k, y += rows.Columns())
    if (*y == value) return start + k;
  return start;  // not reached: the block's extreme is one of its rows
}

TValueRange TRowSummary::YRangeWithin(const TPointRows& rows, std::int32_t first, std::int32_t end, float low,
                                      float high) const {
  TValueRange range;
  const std::int32_t yCol = yCol_;
  // A block wholly inside counts whole, one wholly outside not at all, any other by its parts.
  const auto add = [&](const auto& self, std::size_t level, std::size_t index) -> void {
    const TValueRange& y = levels_[level][index].Y;
    if (y.Empty() || y.Max < low || y.Min > high) return;
    if (low <= y.Min && y.Max <= high) return range.Add(y);
    if (level == 0) {
      for (std::int32_t r = static_cast<std::int32_t>(index) * kRowsPerEntry, k = 0; k < kRowsPerEntry; ++k)
        if (const float v = rows[r + k][yCol]; low <= v && v <= high) range.Add(v);
      return;
    }
    for (std::size_t c = 0; c < kFanOut; ++c) self(self, level - 1, index * kFanOut + c);
  };
  Walk(rows, first, end, [&](const auto* item, std::int32_t at, std::int32_t span) {
    if constexpr (std::is_same_v<decltype(item), const float*>) {
      if (low <= item[yCol] && item[yCol] <= high) range.Add(item[yCol]);
    } else {
      const auto level = LevelOf(span);
      add(add, level, static_cast<std::size_t>(at / span));
    }
    return true;
  });
  return range;
}

std::int32_t TRowSummary::FirstRowWithY(const TPointRows& rows, std::int32_t first, std::int32_t end,
                                        float value) const {
  const std::int32_t yCol = yCol_;
  // The first row of a block that may hold the value, or -1.
  const auto find = [&](const auto& self, std::size_t level, std::size_t index) -> std::int32_t {
    const TValueRange& y = levels_[level][index].Y;
    if (!(y.Min <= value && value <= y.Max)) return -1;
    if (level == 0) {
      for (std::int32_t r = static_cast<std::int32_t>(index) * kRowsPerEntry, k = 0; k < kRowsPerEntry; ++k)
        if (rows[r + k][yCol] == value) return r + k;
      return -1;
    }
    for (std::size_t c = 0; c < kFanOut; ++c)
      if (const std::int32_t r = self(self, level - 1, index * kFanOut + c); r >= 0) return r;
    return -1;
  };
  std::int32_t found = end;
  Walk(rows, first, end, [&](const auto* item, std::int32_t at, std::int32_t span) {
    std::int32_t r = -1;
    if constexpr (std::is_same_v<decltype(item), const float*>) {
      r = item[yCol] == value ? at : -1;
    } else {
      const auto level = LevelOf(span);
      r = find(find, level, static_cast<std::size_t>(at / span));
    }
    if (r >= 0) found = r;
    return r < 0;
  });
  return found;
}

// The rows after the summarised blocks lie inside one block of the store.
TRowSummary::TBlockFacts TRowSummary::TailFacts(const TPointRows& rows) const {
  const std::int32_t first = Summarised(), count = rows.Count() - first;
  if (count == 0) return {};
  return SummariseBlock(rows[first], rows.Columns(), xCol_, yCol_, count);
}

bool TRowSummary::XSorted(const TPointRows& rows) const {
  const std::int32_t first = Summarised();
  const bool joined = first == 0 || first == rows.Count() || !(rows[first][xCol_] < rows[first - 1][xCol_]);
  return firstUnsortedEntry_ == kNone && joined && TailFacts(rows).Ordered;
}

bool TRowSummary::CopiesExactly(const TPointRows& rows) const {
  return firstInexactEntry_ == kNone && TailFacts(rows).Exact;
}

// ---- TPointRows ----------------------------------------------------------------------------

TPointRows::TPointRows() : store_(std::make_shared<TStore>()) {}

void TPointRows::Clear(std::int32_t columns) {
  if (store_.use_count() > 1) {
    store_ = std::make_shared<TStore>();
  } else {
    store_->Blocks.clear();
    store_->Blocks.shrink_to_fit();
    store_->Count = 0;
    store_->Summary = TRowSummary();
  }
  store_->Columns = columns;
}

void TPointRows::Unshare() {
  if (store_.use_count() <= 1) return;
  auto own = std::make_shared<TStore>();
  const TStore& shared = *store_;
  own->Columns = shared.Columns;
  own->Count = shared.Count;
  own->Summary = shared.Summary;
  own->Blocks.reserve(shared.Blocks.size());
  const std::size_t floats = static_cast<std::size_t>(TStore::kRowsPerBlock) * shared.Columns;
  for (const auto& block : shared.Blocks) {
    own->Blocks.push_back(std::make_unique_for_overwrite<float[]>(floats));
    std::memcpy(own->Blocks.back().get(), block.get(), floats * sizeof(float));
  }
  store_ = std::move(own);
}

}  // namespace korvel
