/*
 * Checks that pin:port texts survive parsing and writing back, and how pairs are looked up,
 * changed, added and salvaged from malformed text.
 */
#include <gtest/gtest.h>

#include "models/PortMapping.h"

using drevan::TPortMapping;

TEST(PortMapping, RoundTripsItsText) {
  for (const char* text : {"(1:1),(2:2)", "(A:K),(K:A)", "", "( 1 : 2 )", "(1:NC),(2:0),(3:3)"}) {
    EXPECT_EQ(TPortMapping(text).GetMapText(), text) << text;
  }
}

TEST(PortMapping, LooksUpPortsByPinIgnoringCase) {
  // All seven pairs are kept, though A and a clash: a lookup takes the first match, so (a:9) is
  // never reached. NC, 0, 2x and a missing pin all give -1 as a number, while +2 reads as 2.
  TPortMapping map("(A:K),(k:A),(a:9),(3:NC),(4:0),(5:+2),(6:2x)");
  EXPECT_EQ(map.MapPins.size(), 7u);
  EXPECT_EQ(map.GetPort("a"), "K");
  EXPECT_EQ(map.GetPort("K"), "A");
  EXPECT_EQ(map.GetPort("Z"), "");
  EXPECT_EQ(map.GetPortNumber("3"), -1);
  EXPECT_EQ(map.GetPortNumber("4"), -1);
  EXPECT_EQ(map.GetPortNumber("5"), 2);
  EXPECT_EQ(map.GetPortNumber("6"), -1);
  EXPECT_EQ(map.GetPortNumber("Z"), -1);
  map.SetPort("A", "7");
  EXPECT_EQ(map.GetPortNumber("a"), 7);
  // Unlike SetOrAddPort, this leaves the map as it was when the pin has no pair.
  map.SetPort("Q", "1");
  EXPECT_EQ(map.GetMapText(), "(A:7),(k:A),(a:9),(3:NC),(4:0),(5:+2),(6:2x)");
}

TEST(PortMapping, SetOrAddPortGivesAPinWithoutAPairOneAtTheEnd) {
  TPortMapping map("(1:1),(2:2)");
  map.SetOrAddPort("2", "NC");
  map.SetOrAddPort("3", "1");
  EXPECT_EQ(map.GetMapText(), "(1:1),(2:NC),(3:1)");
  EXPECT_EQ(map.GetPortNumber("3"), 1);
}

TEST(PortMapping, MalformedTextEndsAndKeepsWhatItCouldRead) {
  // A pair runs from an opening bracket to the next closing one and splits at its first colon:
  // "(((:::)))" gives pin "((" and port "::".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1:2", ""},
      {"a:b(c)", ""},
      {"(1:2),3:4", "(1:2)"},
      {"(1:2", ""},
      {"):(", ""},
      {"(1:2)(3:4)", "(1:2),(3:4)"},
      {"x(1:2),(3:4)", "(1:2),(3:4)"},
      {"::::", ""},
      {"(((:::)))", "(((:::)"},
  };
  for (const auto& [textValue, expected] : cases)
    EXPECT_EQ(TPortMapping(textValue).GetMapText(), expected) << textValue;
}
