// The registry of editor frames by kind and sub-kind and the per-dialog manager that makes
// each frame on first use and frees it with itself.

#include <gtest/gtest.h>

#include <QWidget>

#include "models/SimImplementationEditorManager.h"

using namespace drevan;
using Strings = std::vector<std::string>;

namespace {

// Counts its instances, and remembers what it was made with.
class CountedFrame : public TSimImplEditor {
 public:
  CountedFrame(QWidget* owner, const std::string& tag, TImplementationData* data) : TSimImplEditor(owner, tag, data) {
    ++alive;
  }
  ~CountedFrame() override { --alive; }
  bool ValidateControls() override { return true; }
  std::string GetNetlistTemplate() override { return "@DESIGNATOR"; }
  // One count for this class and those derived from it. It lasts from test to test, and the tests
  // expect absolute numbers, so each has to leave it at 0.
  static inline int alive = 0;
};
// Adds nothing; it exists so that a dynamic_cast can tell which registration made a frame.
class OtherFrame : public CountedFrame {
 public:
  using CountedFrame::CountedFrame;
};

// Registered out of order, as the frame units start up in no particular one.
void registerTestFrames() {
  // The registry lasts as long as the program, while SetUp runs for each test. The static makes
  // the registrations happen once; otherwise each further test would add the pairs again and the
  // expected lists would grow.
  static const bool registered = [] {
    RegisterImplementationEditor("Voltage Source", "Pulse", CreateImplEditor<OtherFrame>, "Voltage");
    RegisterImplementationEditor("General", "Resistor", CreateImplEditor<CountedFrame>);
    RegisterImplementationEditor("Switch", "Voltage-Controlled", CreateImplEditor<CountedFrame>);
    RegisterImplementationEditor("General", "capacitor", CreateImplEditor<CountedFrame>);
    RegisterImplementationEditor("Current Source", "Pulse", CreateImplEditor<OtherFrame>, "Current");
    RegisterImplementationEditor("General", "Generic Editor", CreateImplEditor<CountedFrame>);
    RegisterImplementationEditor("Initial Condition", "Set Initial Condition", CreateImplEditor<CountedFrame>,
                                 "Set Initial Condition");
    RegisterImplementationEditor("General", "Capacitor(Semiconductor)", CreateImplEditor<CountedFrame>);
    RegisterImplementationEditor("General", "Resistor", CreateImplEditor<OtherFrame>);  // a second time
    return true;
  }();
  static_cast<void>(registered);
}

// Serves the registry and the manager's lists alike, as it needs just Count and Strings.
template <class List>
Strings stringsOf(const List& list) {
  Strings out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.Strings(i));
  return out;
}

class EditorRegistry : public testing::Test {
 protected:
  void SetUp() override { registerTestFrames(); }
  QWidget dialog_;
  TImplementationData data_{0, 0};
};

TEST_F(EditorRegistry, KindsAndSubKindsComeOutInOrderIgnoringCase) {
  // An entry's text is kind and sub-kind joined by a colon. The pair registered first was a
  // voltage source, so the order comes from sorting.
  EXPECT_EQ(stringsOf(ImplementationEditorRegistry()).front(), "Current Source:Pulse");
  TSimImplementationEditorManager manager(&dialog_, &data_);
  // A kind is listed once, however many sub-kinds were registered under it.
  EXPECT_EQ(stringsOf(manager.GetKinds()),
            (Strings{"Current Source", "General", "Initial Condition", "Switch", "Voltage Source"}));
  ASSERT_NE(manager.GetSubKinds("GENERAL"), nullptr);
  // Case does not count in the order, and the shorter "capacitor" precedes the longer name it
  // begins. The pair registered twice is listed twice.
  EXPECT_EQ(stringsOf(*manager.GetSubKinds("general")),
            (Strings{"capacitor", "Capacitor(Semiconductor)", "Generic Editor", "Resistor", "Resistor"}));
  // An unknown kind gives null, not an empty list, so callers have to check before they use it.
  EXPECT_EQ(manager.GetSubKinds("Transistor"), nullptr);
  EXPECT_EQ(TSimImplementationEditorManager::DefaultKind(), "General");
  EXPECT_EQ(TSimImplementationEditorManager::DefaultSubKind(), "Generic Editor");
}

TEST_F(EditorRegistry, FramesAreMadeOnFirstRequestWithTheirTagAndFreedWithTheManager) {
  {
    // Lives in a block of its own, so that the count can be checked right after its destruction.
    TSimImplementationEditorManager manager(&dialog_, &data_);
    // A request that matches no registration gives null and makes no frame, whether the sub-kind
    // or the kind is unknown.
    EXPECT_EQ(manager.GetEditor("General", "Diode"), nullptr);
    EXPECT_EQ(manager.GetEditor("Transistor", "BJT"), nullptr);
    EXPECT_EQ(CountedFrame::alive, 0);
    TSimImplEditor* resistor = manager.GetEditor("general", "RESISTOR");
    ASSERT_NE(resistor, nullptr);
    EXPECT_EQ(manager.GetEditor("General", "Resistor"), resistor);
    EXPECT_EQ(dynamic_cast<OtherFrame*>(resistor), nullptr) << "the first registration serves the pair";
    EXPECT_EQ(resistor->Owner(), &dialog_);
    // One class serves two registrations, each with its own frame and tag.
    TSimImplEditor* voltage = manager.GetEditor("Voltage Source", "Pulse");
    TSimImplEditor* current = manager.GetEditor("Current Source", "Pulse");
    ASSERT_NE(voltage, current);
    EXPECT_EQ(voltage->GetEditorTag(), "Voltage");
    EXPECT_EQ(current->GetEditorTag(), "Current");
    EXPECT_NE(dynamic_cast<OtherFrame*>(current), nullptr);
    // Four requests succeeded, but the two for the resistor share a frame, which leaves three.
    EXPECT_EQ(CountedFrame::alive, 3);
  }
  EXPECT_EQ(CountedFrame::alive, 0);
  // The entries outlive the manager and hold the frame pointers, so each must be empty again;
  // otherwise the next dialog would be handed a frame that is gone.
  for (int i = 0; i < ImplementationEditorRegistry().Count(); ++i)
    EXPECT_FALSE(ImplementationEditorRegistry().Objects(i)->Frame);
  // The next dialog gets frames of its own.
  TSimImplementationEditorManager next(&dialog_, &data_);
  EXPECT_NE(next.GetEditor("General", "Resistor"), nullptr);
  EXPECT_EQ(CountedFrame::alive, 1);
}

TEST_F(EditorRegistry, AFrameTheDialogFreedFirstIsNotFreedAgain) {
  // On the heap, because it has to die while the manager is still alive.
  auto* dialog = new QWidget;
  TSimImplementationEditorManager manager(dialog, &data_);
  TSimImplEditor* frame = manager.GetEditor("Switch", "Voltage-Controlled");
  ASSERT_NE(frame, nullptr);
  // Makes the frame a Qt child of the dialog, so that deleting the dialog deletes the frame
  // without the manager taking part.
  frame->setParent(dialog);
  delete dialog;
  EXPECT_EQ(CountedFrame::alive, 0);
  // Asked again, the pair gets a new frame.
  EXPECT_NE(manager.GetEditor("Switch", "Voltage-Controlled"), nullptr);
}

}  // namespace
