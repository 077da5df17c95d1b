// Natural-order comparison of names and its stable sort.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/AlphaSorter.h"

using rt::CompareNatural;

TEST(CompareNatural, OrdersByTheRulesOfNamesWithNumbers) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  const Case cases[] = {
      {"Item2", "Item10", -1},  // numbers by value
      {"Item10", "Item2", 1},
      {"r1", "R2", 0},    // the first chunks differ only by case
      {"abc", "ABC", 0},  // no digits: whole text, case folded
      {"abc", "abd", -1},
      {"abc", "a1", 1},                 // digits on one side only: plain comparison
      {"N123456789", "N923456789", 0},  // only the last eight digits count
      {"R01", "R1", 0},                 // leading zeros do not matter
      {"R 1", "R1", 0},                 // nor blanks
      {"Ab1x", "aB1y", 0},              // stops at the first differing chunk, equal by case
      {"a1b", "a1c", -1},
      {"V(out)2", "V(out)2", 0},
      {"x9", "x", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareNatural(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(CompareNatural(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
  }
}

TEST(CompareNatural, SortingIsStableForNamesThatCompareEqual) {
  std::vector<std::string> names{"R10", "R2", "R1", "R 2", "R02"};
  rt::StableSortNatural(names.begin(), names.end(), [](const std::string& s) { return s; });
  EXPECT_EQ(names, (std::vector<std::string>{"R1", "R2", "R 2", "R02", "R10"}));
  rt::StableSortNatural(
      names.begin(), names.end(), [](const std::string& s) { return s; }, true);
  EXPECT_EQ(names, (std::vector<std::string>{"R10", "R2", "R 2", "R02", "R1"}));
}
