#include "ExternalForm.h"

#include <QEvent>

namespace drevan {

TExternalFormComponent::TExternalFormComponent(QWidget* owner) : QWidget(owner) { setFocusPolicy(Qt::TabFocus); }

TExternalFormComponent::~TExternalFormComponent() {
  if (!form_) return;
  form_->Hide();
  release();
}

void TExternalFormComponent::release() {
  // A form given up must not keep this panel as its holder: the panel may go first.
  form_->ParentWindowDestroyed();
  form_->SetHolder(nullptr);
  form_.reset();
}

void* TExternalFormComponent::findInterface(const halvane::Guid& iid) {
  if (iid == rt::IExternalFormHolder::IID) return static_cast<rt::IExternalFormHolder*>(this);
  return InterfacedObjectNoRef::findInterface(iid);
}

void TExternalFormComponent::SetExternalForm(rt::IExternalForm* form) {
  if (form == form_.get()) return;
  if (form_) release();
  form_ = form;
  embedded_ = false;
  if (!form_) return;
  caption_ = form_->GetCaption() ? form_->GetCaption() : "";
  // The form is embedded when the owner shows the panel next.
  hide();
  form_->SetHolder(this);
}

rt::WindowHandle TExternalFormComponent::GetParentWindow() {
  return testAttribute(Qt::WA_WState_Created) ? static_cast<QWidget*>(this) : nullptr;
}

void TExternalFormComponent::Changed() {
  if (form_) form_->SetFocus();
  if (OnChange) OnChange(this);
}

void TExternalFormComponent::placeForm() {
  // The form lies inside the panel: it takes the panel's size at the panel's own origin.
  if (form_) form_->SetBounds(0, 0, width(), height());
}

void TExternalFormComponent::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!form_ || embedded_) return;
  embedded_ = true;
  form_->ParentWindowCreated();
  placeForm();
}

void TExternalFormComponent::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeForm();
}

void TExternalFormComponent::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (isEnabled()) Changed();
}

void TExternalFormComponent::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Changed();
}

}  // namespace drevan
