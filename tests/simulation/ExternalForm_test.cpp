/*
 * Checks the panel that hosts a form supplied through an interface. The panel takes over the
 * caption at once, embeds the form's widget only when it is shown, keeps it at its own size, and
 * lets it go when the form is replaced or the panel is destroyed.
 */
#include "simulation/ExternalForm.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "framework/RT_ServerImplementation.h"

using drevan::TExternalFormComponent;

namespace {

// The handle is an untyped pointer, so this cast holds only for forms whose handle is the QWidget
// itself.
QWidget* formOf(rt::IExternalForm* form) { return static_cast<QWidget*>(form->GetHandle()); }

// The returned pointer keeps the form alive independently of the panel, so its parent can still be
// checked after the panel has let go.
rt::InterfacePtr<rt::IExternalForm> labelForm(const char* caption) {
  auto* label = new QLabel("preview");
  label->setWindowTitle(caption);
  label->setFocusPolicy(Qt::StrongFocus);
  return rt::InterfacePtr<rt::IExternalForm>(new rt::TExternalForm(label));
}

TEST(ExternalFormComponent, EmbedsTheFormWhenShownAndFollowsItsBounds) {
  QWidget owner;
  auto* panel = new TExternalFormComponent(&owner);
  auto form = labelForm("Part preview");
  panel->SetExternalForm(form.get());
  EXPECT_EQ(panel->Caption(), "Part preview");
  EXPECT_EQ(formOf(form.get())->parentWidget(), nullptr);  // not before the panel shows
  // Before the panel has a window it is no parent: a form told to embed stays hidden.
  EXPECT_EQ(static_cast<rt::IExternalFormHolder*>(panel)->GetParentWindow(), nullptr);
  form->ParentWindowCreated();
  EXPECT_EQ(formOf(form.get())->parentWidget(), nullptr);
  EXPECT_FALSE(formOf(form.get())->isVisible());

  owner.show();
  panel->show();
  EXPECT_EQ(static_cast<rt::IExternalFormHolder*>(panel)->GetParentWindow(), panel);
  EXPECT_EQ(formOf(form.get())->parentWidget(), panel);
  EXPECT_TRUE(formOf(form.get())->isVisible());
  panel->setGeometry(30, 40, 200, 120);
  // A child's geometry is relative to its parent, so the form sits at 0, 0 and takes over only the
  // 200 by 120 size.
  EXPECT_EQ(formOf(form.get())->geometry(), QRect(0, 0, 200, 120));
}

TEST(ExternalFormComponent, ReplacingOrDestroyingDetachesTheForm) {
  QWidget owner;
  owner.show();
  auto* panel = new TExternalFormComponent(&owner);
  auto first = labelForm("first");
  auto second = labelForm("second");
  panel->SetExternalForm(first.get());
  panel->show();
  panel->SetExternalForm(first.get());  // the same form: nothing happens
  EXPECT_EQ(formOf(first.get())->parentWidget(), panel);

  panel->SetExternalForm(second.get());
  EXPECT_EQ(formOf(first.get())->parentWidget(), nullptr);
  panel->show();
  EXPECT_EQ(formOf(second.get())->parentWidget(), panel);

  int changes = 0;
  panel->OnChange = [&](TExternalFormComponent* sender) { changes += sender == panel; };
  panel->Changed();
  EXPECT_EQ(changes, 1);

  // A Qt widget deletes its children, so the panel has to detach the form's widget first, or the
  // form would be left with a dangling handle. The delete also takes the panel off owner's list of
  // children.
  delete panel;
  EXPECT_EQ(formOf(second.get())->parentWidget(), nullptr);
  EXPECT_FALSE(formOf(second.get())->isVisible());
}

}  // namespace
