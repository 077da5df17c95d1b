// The base frame's widget helpers and the standard frame that builds a device frame's rows,
// their layout, loading, storing and number checks from a table.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

#include "models/Frame_SimImplEditor.h"
#include "platform/Modal.h"

using namespace drevan;
using halvane::platform::ScopedScriptedResponder;

namespace {

// Two edits (the second one's check runs on entry and tests the first), a combo box, a row
// with no check box, and a second column.
TStandardFrameForm sampleForm() {
  TParameterRow plain = EditRow("Note", 0, "n", false, TValueCheck::None);
  plain.HasCheckBox = false;
  TParameterRow shared = EditRow("Value", 2, "", false, TValueCheck::OnEntry);
  shared.CheckedRow = "Length";
  TParameterRow second = EditRow("Width", 1, "", false, TValueCheck::None);
  second.Column = 2;
  return {{EditRow("Length", 1, "1u", true), shared, ComboRow("Mode", 3, {"", "ON", "OFF"}), plain, second}, true};
}

class SampleFrame : public TStandardImplEditor<TSimImplEditor> {
 public:
  SampleFrame(TImplementationData* data, TStandardFrameForm form)
      : TStandardImplEditor(nullptr, "", data, std::move(form)) {}
  std::string GetNetlistTemplate() override { return DesignatorAndPins(); }
  using TSimImplEditor::CheckNumericEdit;
  using TSimImplEditor::LayoutParameterRow;
  using TSimImplEditor::StoreParameter;
};

class StandardFrame : public testing::Test {
 protected:
  void SetUp() override {
    add("Mode", "OFF", false);
    add("Note", "kept", true);
    add("Stale", "x", false);
    frame_ = std::make_unique<SampleFrame>(&data_, sampleForm());
    frame_->initialise();
    frame_->OnError = [this] { ++errors_; };
  }
  void add(const std::string& name, const std::string& value, bool component) {
    data_.Parameters.AddValue(name, value);
    data_.Parameters.Find(name)->IsComponentParameter = component;
  }
  const TParameterData& parameter(const std::string& name) { return *frame_->Parameters().Find(name); }
  static void focus(QWidget* w, QEvent::Type type, Qt::FocusReason reason = Qt::TabFocusReason) {
    QFocusEvent event(type, reason);
    QApplication::sendEvent(w, &event);
  }

  TImplementationData data_{0, 0};
  std::unique_ptr<SampleFrame> frame_;
  int errors_ = 0;
};

TEST_F(StandardFrame, EnsuresLoadsAndStoresTheRowsParameters) {
  EXPECT_EQ(frame_->Parameters().Find("Stale"), nullptr);
  EXPECT_TRUE(frame_->ParametersModified());
  EXPECT_EQ(parameter("Length").Value, "1u");
  EXPECT_TRUE(parameter("Length").IsComponentParameter);
  const TStandardParameterRows& rows = frame_->Rows();
  frame_->LoadControls();
  EXPECT_EQ(rows.Edit("Length")->text(), "1u");
  EXPECT_TRUE(rows.CheckBox("length")->isChecked());
  EXPECT_EQ(rows.ComboBox("Mode")->currentIndex(), 2);
  EXPECT_FALSE(rows.CheckBox("Mode")->isChecked());
  EXPECT_EQ(rows.CheckBox("Note"), nullptr);
  EXPECT_EQ(rows.Edit("Note")->text(), "kept");
  EXPECT_EQ(frame_->findChild<QLineEdit*>("Length"), rows.Edit("Length"));

  rows.Edit("Length")->setText("2u");
  rows.CheckBox("Length")->setChecked(false);
  rows.ComboBox("Mode")->setCurrentIndex(1);
  rows.Edit("Note")->setText("changed");
  frame_->StoreControls();
  EXPECT_EQ(parameter("Length").Value, "2u");
  EXPECT_FALSE(parameter("Length").IsComponentParameter);
  EXPECT_EQ(parameter("Mode").Value, "ON");
  // A row without a check box leaves its parameter's place as it was.
  EXPECT_EQ(parameter("Note").Value, "changed");
  EXPECT_TRUE(parameter("Note").IsComponentParameter);

  // Loading replaces what the controls hold; a value that is no item selects none.
  frame_->StoreParameter("Mode", "maybe", false);
  rows.Edit("Length")->setText("typed");
  frame_->LoadControls();
  EXPECT_EQ(rows.ComboBox("Mode")->currentIndex(), -1);
  EXPECT_EQ(rows.Edit("Length")->text(), "2u");
}

TEST_F(StandardFrame, ChecksNumbersAsTheFocusMoves) {
  ScopedScriptedResponder responder;
  const TStandardParameterRows& rows = frame_->Rows();
  rows.Edit("Length")->setText("1 k");
  focus(rows.Edit("Length"), QEvent::FocusOut);
  ASSERT_EQ(responder->shown().size(), 1u);
  EXPECT_EQ(responder->shown()[0].text, "1 k is not a valid value!");
  EXPECT_EQ(errors_, 1);
  // The window's activation coming back after the error box is no move of the user's.
  focus(rows.Edit("Length"), QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  // Entering Value runs the check of the Length edit; leaving Value runs none.
  focus(rows.Edit("Value"), QEvent::FocusOut);
  EXPECT_EQ(responder->shown().size(), 1u);
  focus(rows.Edit("Value"), QEvent::FocusIn);
  EXPECT_EQ(responder->shown().size(), 2u);
  // The text stays as typed.
  EXPECT_EQ(rows.Edit("Length")->text(), "1 k");
  rows.Edit("Length")->setText("10k");
  EXPECT_TRUE(frame_->CheckNumericEdit(rows.Edit("Length")));
  EXPECT_EQ(errors_, 2);
}

TEST_F(StandardFrame, LaysRowsOutUnderOneHeadingPerColumn) {
  frame_->LayoutControls();
  const TStandardParameterRows& rows = frame_->Rows();
  QLabel* header1 = rows.Header(1);
  QLabel* header2 = rows.Header(2);
  ASSERT_TRUE(header1 && header2);
  EXPECT_EQ(header1->text(), "Component parameter");
  EXPECT_EQ(header1->y(), (20 - header1->height()) / 2);
  EXPECT_EQ(rows.Edit("Width")->geometry(), QRect(508, 20, 130, rows.Edit("Width")->height()));
  EXPECT_EQ(rows.Label("Width")->pos(), QPoint(408, 24));
  EXPECT_EQ(header2->x(), 648);
  EXPECT_EQ(rows.CheckBox("Width")->x(), 638 + header2->width() / 2);
  EXPECT_EQ(rows.CheckBox("Width")->text(), "");
  EXPECT_EQ(rows.ComboBox("Mode")->pos(), QPoint(120, 70));
  EXPECT_EQ(rows.Label("Mode")->pos(), QPoint(20, 74));

  // Without a heading each box has its own caption.
  QLabel label;
  QLineEdit edit;
  QCheckBox box;
  SampleFrame::LayoutParameterRow("Value", &label, &edit, &box, nullptr, 2, 1);
  EXPECT_EQ(label.text(), "Value");
  EXPECT_EQ(box.pos(), QPoint(260, 45));
  EXPECT_EQ(box.text(), "Component parameter");
  SampleFrame::LayoutParameterRow("Value", &label, nullptr, &box, nullptr, 3, 1);
  EXPECT_EQ(box.pos(), QPoint(260, 45));
}

}  // namespace
