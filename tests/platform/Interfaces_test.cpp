/*
 * Checks interface ids, queries from one interface to another, and the lifetime of the objects
 * behind them. Both serves two interfaces with one reference count and records its end in
 * destroyed, while Uncounted ignores counting and can live on the stack.
 */
#include "platform/Interfaces.h"

#include <gtest/gtest.h>

using namespace halvane;

namespace {
struct IFirst : virtual IInterface {
  static constexpr Guid IID = makeGuid("{4C11EF71-6297-4E2B-90D1-7F5F1A9E2ADE}");
  virtual int first() = 0;
};
struct ISecond : virtual IInterface {
  static constexpr Guid IID = makeGuid("{8452C443-703F-4881-B7AC-C33550794AA6}");
  virtual int second() = 0;
};

int destroyed = 0;

class Both : public InterfacedObject, public IFirst, public ISecond {
 public:
  ~Both() override { ++destroyed; }
  int first() override { return 1; }
  int second() override { return 2; }

 protected:
  // The cast to the exact interface matters: the caller gets an untyped pointer, and the IFirst
  // and ISecond parts lie at different addresses within the object. Other ids go on to the base
  // class.
  void* findInterface(const Guid& iid) override {
    if (iid == IFirst::IID) return static_cast<IFirst*>(this);
    if (iid == ISecond::IID) return static_cast<ISecond*>(this);
    return InterfacedObject::findInterface(iid);
  }
};

class Uncounted : public InterfacedObjectNoRef, public IFirst {
 public:
  int first() override { return 3; }
};
}  // namespace

TEST(Interfaces, GuidTextParsesToItsBytes) {
  constexpr Guid g = makeGuid("{4C11EF71-6297-4E2B-90D1-7F5F1A9E2ADE}");
  EXPECT_EQ(g.bytes[0], 0x4C);
  EXPECT_EQ(g.bytes[15], 0xDE);
  EXPECT_FALSE(g == makeGuid("{4C11EF71-6297-4E2B-90D1-7F5F1A9E2ADF}"));
}

TEST(Interfaces, OneCountServesEveryInterfaceOfAnObject) {
  destroyed = 0;
  {
    InterfacePtr<IFirst> first(new Both);
    auto second = first.query<ISecond>();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->second(), 2);
    // first and second hold one reference each, so this makes 3. Without the Release that follows,
    // the object would outlive the block and destroyed would stay 0.
    EXPECT_EQ(first->AddRef(), 3);
    first->Release();
    EXPECT_FALSE(first.query<IFirst>().query<ISecond>().get() == nullptr);
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(Interfaces, UnknownInterfacesAreRefusedAndUncountedObjectsSurviveReleases) {
  Uncounted object;
  InterfacePtr<IFirst> p(&object);
  EXPECT_FALSE(p.query<ISecond>());
  // These releases outnumber any references taken; a counted object would be deleted here, which
  // is not allowed for one on the stack.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p->Release(), 0);
  EXPECT_EQ(p->first(), 3);
}
