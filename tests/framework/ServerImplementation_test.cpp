/*
 * Tests the base classes for server modules, documents and views with small subclasses and a fake
 * client. A module creates documents by kind and keeps them until DestroyDocument, a document
 * creates its views, and a view can lend its form to a holder's window. Much of the checking
 * concerns lifetimes: what a view reports once its document is gone, and what happens to a module
 * whose initialisation fails.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeClient.h"
#include "framework/RT_API.h"
#include "framework/RT_ServerImplementation.h"
#include "platform/Modules.h"

using halvane::InterfacePtr;

namespace {

class TestDocument : public rt::TServerDocument {
 public:
  using TServerDocument::TServerDocument;

 protected:
  // The order of the calls fixes the indexes the tests use: view 0 is the panel, marked by the 1,
  // and view 1 is the main view.
  void CreateViews() override {
    AddView(new rt::TServerDocumentView(1, new QLabel("panel"), this, "TestPanel"));
    AddView(new rt::TServerDocumentView(0, new QLabel("main"), this, "TestMain"));
  }
};

class TestModule : public rt::TServerModule {
 public:
  explicit TestModule(rt::IClient* client) : TServerModule(client, "Test") {}

 protected:
  InterfacePtr<rt::IServerDocument> CreateServerDocument(const std::string& kind,
                                                         const std::string& fileName) override {
    // An empty pointer refuses the kind, and the module then lists no document for it.
    if (kind != "TESTDOC") return {};
    return rt::CreateServerDocument<TestDocument>(this, kind, fileName);
  }
};

class Holder final : public halvane::InterfacedObject, public rt::IExternalFormHolder {
 public:
  QWidget parent;
  rt::WindowHandle GetParentWindow() override { return &parent; }

 protected:
  void* findInterface(const halvane::Guid& iid) override {
    // The cast comes before the conversion to void*, because with two base classes the interface
    // part may lie at another address than the object. Other identifiers go to the base class.
    return iid == rt::IExternalFormHolder::IID ? static_cast<rt::IExternalFormHolder*>(this)
                                               : InterfacedObject::findInterface(iid);
  }
};

struct ModuleFixture : testing::Test {
  // Declared before the module so that it is destroyed after it; the module was given a pointer to
  // this client.
  FakeClient client;
  InterfacePtr<rt::IServerModule> module =
      InterfacePtr<rt::IServerModule>::adopt(rt::CreateServerModule<TestModule>(&client));
  // Destroys the documents while module and client both still exist. It takes index 0 each time,
  // as the rest move up, and relies on DestroyDocument lowering the count.
  ~ModuleFixture() override {
    while (module->GetDocumentCount() > 0) module->DestroyDocument(module->GetDocument(0).get());
  }
};

}  // namespace

TEST_F(ModuleFixture, ModuleSetsTheGlobalsAndServesOnlyItsKinds) {
  EXPECT_EQ(rt::Client, &client);
  EXPECT_EQ(rt::ServerModule, module.get());
  EXPECT_STREQ(module->GetModuleName(), "Test");
  EXPECT_NE(module->GetCommandLauncher(), nullptr);
  EXPECT_FALSE(module->CreateDocument("OTHER", "a.x"));
  EXPECT_EQ(module->GetDocumentCount(), 0);
  auto document = module->CreateDocument("TESTDOC", "a.x");
  ASSERT_TRUE(document);
  EXPECT_EQ(module->GetDocumentCount(), 1);
  EXPECT_EQ(module->GetDocument(0), document);
  // An index equal to the count yields an empty pointer.
  EXPECT_FALSE(module->GetDocument(1));
  EXPECT_EQ(module->GetModuleHandle(), halvane::platform::mainProgram());  // linked into this test program
}

TEST_F(ModuleFixture, ViewsExistAfterConstructionAndAreFoundByNameIgnoringCase) {
  auto document = module->CreateDocument("TESTDOC", "a.x");
  ASSERT_EQ(document->GetViewCount(), 2);
  EXPECT_EQ(document->GetView(0)->GetIsPanel(), 1);
  EXPECT_STREQ(document->GetView(1)->GetKind(), "TESTDOC");
  EXPECT_EQ(document->GetViewByName("testmain"), document->GetView(1));
  EXPECT_FALSE(document->GetViewByName("none"));
  EXPECT_EQ(document->GetView(1)->GetOwnerDocument(), document);
}

// A caller may keep a view after the document's last reference went: the view then has no
// owner, rather than one that was freed.
TEST_F(ModuleFixture, AViewThatOutlivesItsDocumentHasNoOwner) {
  auto document = module->CreateDocument("TESTDOC", "a.x");
  InterfacePtr<rt::IServerDocumentView> view = document->GetView(0);
  // Ends the module's hold on the document; the reset below drops the test's own reference, so
  // only the view is left.
  module->DestroyDocument(document.get());
  document.reset();
  // The kind comes from the document and turns empty with it, while the view name belongs to the
  // view and stays.
  EXPECT_STREQ(view->GetKind(), "");
  EXPECT_FALSE(view->GetOwnerDocument());
  EXPECT_STREQ(view->GetViewName(), "TestPanel");
}

// Only the first rename is announced, with the old name. Neither the step to the "$$$" name nor
// the step away from it is, so saving through a temporary file stays silent.
TEST_F(ModuleFixture, RenamesAreAnnouncedExceptTemporarySaves) {
  auto document = module->CreateDocument("TESTDOC", "first.sdf");
  EXPECT_STREQ(document->SetFileName("second.sdf"), "first.sdf");
  document->SetFileName("second.$$$");
  document->SetFileName("third.sdf");
  EXPECT_EQ(client.notifications, (std::vector<std::pair<int, std::string>>{{4, "first.sdf"}}));
  EXPECT_STREQ(document->GetFileName(), "third.sdf");
}

TEST_F(ModuleFixture, ModifiedKeepsItsValueWhileItsTruthStays) {
  auto document = module->CreateDocument("TESTDOC", "a.x");
  auto* base = static_cast<TestDocument*>(document.get());
  document->SetModified(-1);
  document->SetModified(1);
  // -1 and 1 are both true, so the second call leaves the stored number alone.
  EXPECT_EQ(base->ModifiedValue(), -1);
  document->SetModified(0);
  EXPECT_FALSE(document->GetModified());
}

TEST_F(ModuleFixture, HolderEmbedsAndDetachesTheForm) {
  auto document = module->CreateDocument("TESTDOC", "a.x");
  auto view = document->GetView(1);
  InterfacePtr<Holder> holder(new Holder);
  view->SetHolder(holder.get());
  view->ParentWindowCreated();
  auto* form = static_cast<QWidget*>(view->GetHandle());
  EXPECT_EQ(form->parentWidget(), &holder->parent);
  // A Qt parent deletes its children, so the form has to leave the holder's widget before that
  // widget is destroyed. It must also be hidden, since a visible widget without a parent is a
  // window of its own.
  view->SetHolder(nullptr);
  EXPECT_EQ(form->parentWidget(), nullptr);
  EXPECT_FALSE(form->isVisible());
}

TEST(ServerModuleCreation, AModuleWhoseSecondStepThrowsIsFreed) {
  // The flag lives outside the object, so it can still be read after the destructor has set it.
  struct FailingModule : TestModule {
    explicit FailingModule(rt::IClient* client, bool* freed) : TestModule(client), freed_(freed) {}
    ~FailingModule() override { *freed_ = true; }
    // Throws after the constructors have finished, when the language no longer cleans up by
    // itself; CreateServerModule has to free the module and pass the exception on.
    void Initialize() override { throw std::runtime_error("no settings"); }
    bool* freed_;
  };
  FakeClient client;
  bool freed = false;
  EXPECT_THROW(rt::CreateServerModule<FailingModule>(&client, &freed), std::runtime_error);
  EXPECT_TRUE(freed);
}
