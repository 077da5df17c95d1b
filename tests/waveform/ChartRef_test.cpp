// The self-clearing reference: copies and reassignments are references of their own, any of
// them may go first, and freeing or forgetting the item clears all that are left.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "waveform/ChartRef.h"

using korvel::TChartItem;
using korvel::TChartRef;

namespace {

struct TItem : TChartItem {
  int Value = 7;
};

}  // namespace

TEST(ChartRef, EveryCopyIsClearedWithTheItemWhicheverOfThemWentBefore) {
  auto item = std::make_unique<TItem>();
  auto other = std::make_unique<TItem>();
  TChartRef<TItem> first = item.get();
  std::optional<TChartRef<TItem>> middle = first;  // copied: a second entry in the item's list
  TChartRef<TItem> last;
  last = *middle;
  EXPECT_EQ(last->Value, 7);
  middle.reset();  // leaves from between the others
  TChartRef<TItem> moved = item.get();
  moved = other.get();  // retargeted: no longer cleared with the first item
  item.reset();
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(last, nullptr);
  EXPECT_EQ(moved, other.get());

  first = other.get();
  other->ForgetReferences();  // the item lives on, out of every holder's reach
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(moved, nullptr);
  first = other.get();
  moved = first;
  other.reset();
  EXPECT_FALSE(first);
  EXPECT_FALSE(moved);
}
