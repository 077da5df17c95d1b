#pragma once
// The "Create" and "Cancel" buttons that end the wave dialogs, right-aligned in one row;
// neither is pressed by Enter, so Enter in a grid cell or an edit never creates a wave.

#include <QHBoxLayout>
#include <QPushButton>
#include <functional>

#include "platform/BoundaryGuard.h"

namespace korvel {

inline QHBoxLayout* CreateCancelRow(QWidget& dialog, std::function<void()> create, std::function<void()> cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  const auto add = [&](const char* caption, const char* name, std::function<void()> handler) {
    auto* button = new QPushButton(caption, &dialog);
    button->setObjectName(name);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, &dialog, [handler] { halvane::platform::guarded(handler); });
    row->addWidget(button);
  };
  add("Create", "CreateButton", std::move(create));
  add("Cancel", "CancelButton", std::move(cancel));
  return row;
}

}  // namespace korvel
