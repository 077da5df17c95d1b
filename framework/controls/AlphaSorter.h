#pragma once
// Natural-order comparison of names (2 before 10) and the stable sort that goes with it.

#include <algorithm>
#include <string>
#include <string_view>

namespace rt {

// -1, 0 or 1. Embedded numbers compare by value (their last eight digits) when both texts hold
// digits; letters compare without regard to ASCII case. Not a strict ordering.
int CompareNatural(std::string_view a, std::string_view b);

// Sorts by CompareNatural of key(item). Stable, and safe although the comparison is not a
// consistent ordering (a plain sort may read past the range with such a comparison).
template <class It, class Key>
void StableSortNatural(It first, It last, Key key, bool descending = false) {
  std::stable_sort(first, last, [&](const auto& x, const auto& y) {
    int c = CompareNatural(key(x), key(y));
    return descending ? c > 0 : c < 0;
  });
}

}  // namespace rt
