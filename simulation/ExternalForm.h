#pragma once
// The holder side of the external-form protocol: a panel that embeds a form another module
// provides, keeping it in step with the panel's window, bounds and focus.

#include <QWidget>
#include <functional>
#include <string>

#include "framework/RT_ClientServerInterface.h"

namespace drevan {

// Owned and freed by its parent widget; references through IExternalFormHolder count nothing.
class TExternalFormComponent : public QWidget, public halvane::InterfacedObjectNoRef, public rt::IExternalFormHolder {
 public:
  explicit TExternalFormComponent(QWidget* owner = nullptr);
  ~TExternalFormComponent() override;

  virtual void SetExternalForm(rt::IExternalForm* form);
  // Focuses the held form and tells the owner.
  virtual void Changed();
  // None until the panel is first shown: a form embedded before that would stay hidden.
  rt::WindowHandle GetParentWindow() override;

  rt::IExternalForm* ExternalForm() const { return form_.get(); }
  const std::string& Caption() const { return caption_; }
  std::function<void(TExternalFormComponent*)> OnChange;

 protected:
  void* findInterface(const halvane::Guid& iid) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void placeForm();
  void release();

  rt::InterfacePtr<rt::IExternalForm> form_;
  std::string caption_;
  // Whether the held form has been embedded since it was given: the panel's window is
  // "made anew" for each new form, on the next show.
  bool embedded_ = false;
};

}  // namespace drevan
