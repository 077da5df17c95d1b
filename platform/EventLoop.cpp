#include "EventLoop.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

// Qt on Linux runs its event loop on the GLib main context (Debian's Qt is built with it);
// GLib answers whether any source, Qt's posted events included, has work waiting.
extern "C" int g_main_context_pending(void* context);

namespace halvane::platform {
namespace {
bool usesGlibDispatcher() {
  auto* dispatcher = QAbstractEventDispatcher::instance();
  return dispatcher && dispatcher->inherits("QEventDispatcherGlib");
}
}  // namespace

bool eventsPending() {
  if (!QCoreApplication::instance()) return false;
  if (usesGlibDispatcher()) return g_main_context_pending(nullptr) != 0;
  return true;  // no way to ask: pumping when nothing waits is harmless
}

namespace {
std::function<void()>& pumpHook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

void setPumpHook(std::function<void()> hook) { pumpHook() = std::move(hook); }

void processPendingEvents() {
  // A copy: the hook may replace itself while it runs.
  if (auto hook = pumpHook()) hook();
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void postWakeUp(WindowHandle window) {
  QObject* target = window ? static_cast<QObject*>(window) : QCoreApplication::instance();
  if (target) QCoreApplication::postEvent(target, new QEvent(QEvent::User));
}

void beep() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

}  // namespace halvane::platform
