#pragma once
// The XP splitter: a splitter whose bar is never drawn, so the parent shows through it.

#include <QSplitter>

namespace rt {

class TXPSplitter : public QSplitter {
 public:
  explicit TXPSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);

 protected:
  QSplitterHandle* createHandle() override;
};

}  // namespace rt
