#include "XPOutbar.h"

#include <QSplitterHandle>

namespace rt {

namespace {

// A handle that keeps the resizing behaviour and paints nothing.
class TXPSplitterHandle : public QSplitterHandle {
 public:
  using QSplitterHandle::QSplitterHandle;

 protected:
  void paintEvent(QPaintEvent*) override {}
};

}  // namespace

TXPSplitter::TXPSplitter(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent) {}

QSplitterHandle* TXPSplitter::createHandle() { return new TXPSplitterHandle(orientation(), this); }

}  // namespace rt
