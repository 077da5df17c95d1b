// The controls as a person sees them: rendered offscreen with real fonts, checked by pixel
// statistics, and saved as pictures under the build folder's test-artifacts/.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QImage>

#include "framework/controls/XPEdits2.h"
#include "framework/controls/XPTabs2.h"

namespace {

struct PixelCounts {
  int total = 0;
  int face = 0;   // the button-face background
  int white = 0;  // the active tab
  int black = 0;  // frames and captions
};

PixelCounts Count(const QImage& image, int row = -1) {
  PixelCounts n;
  for (int y = 0; y < image.height(); ++y) {
    if (row >= 0 && y != row) continue;
    for (int x = 0; x < image.width(); ++x) {
      QRgb p = image.pixel(x, y) & 0xFFFFFF;
      ++n.total;
      n.face += p == 0xECE9D8;
      n.white += p == 0xFFFFFF;
      n.black += p == 0x000000;
    }
  }
  return n;
}

void Save(const QImage& image, const char* name) {
  QDir().mkpath(HALVANE_TEST_ARTIFACTS);
  image.save(QString(HALVANE_TEST_ARTIFACTS) + "/" + name, "PNG");
}

// The data window's style: dark captions, grey inactive ones, the active tab open to the page.
void StyleLikeTheDataWindow(rt::TXPTabSet& tabs) {
  tabs.Colors().SetActiveTextColor(rt::clWindowText);
  tabs.Colors().SetInactiveTextColor(rt::clGrayText);
  tabs.SetOptions(rt::DefaultTabSetOptions | rt::TabSetOption(rt::tsoOpenActiveTab));
}

}  // namespace

TEST(ControlsScreenshot, TabSetRendersAsTabsOnAFace) {
  QWidget window;
  window.resize(470, 90);
  window.setAutoFillBackground(true);
  window.setPalette(QPalette(QColor(255, 255, 255)));
  auto* pages = new rt::TXPTabSet(&window);
  StyleLikeTheDataWindow(*pages);
  pages->SetTabs({"Netlist Template", "Netlist Preview", "Model File"});
  pages->SetTabIndex(1);
  pages->setGeometry(10, 10, 380, 21);

  auto* charts = new rt::TXPTabSet(&window);
  StyleLikeTheDataWindow(*charts);
  charts->SetTabs({"Chart 1", "Chart 2", "Chart 3", "Chart 4", "Chart 5", "Chart 6"});
  charts->setGeometry(10, 50, 200, 21);
  charts->SetTabIndex(0);
  charts->ScrollBy(1);

  auto* across = new rt::TXPUpDown(&window);
  across->move(410, 10);
  auto* upright = new rt::TXPUpDown(&window);
  upright->SetKind(rt::udkVertical);
  upright->move(418, 40);
  upright->MouseMove(4, 4);  // the pointer over its up button
  window.show();

  EXPECT_GT(pages->height(), 12);
  EXPECT_LT(pages->height(), 30);
  EXPECT_TRUE(charts->ArrowsVisible());
  EXPECT_FALSE(pages->ArrowsVisible()) << pages->width();

  QImage tabImage = pages->grab().toImage();
  Save(tabImage, "tabset.png");
  Save(window.grab().toImage(), "controls.png");

  PixelCounts all = Count(tabImage);
  EXPECT_GT(all.face, all.total * 2 / 5);  // mostly the face colour
  EXPECT_GT(all.white, 150);               // the active tab's fill
  EXPECT_GT(all.black, 150);               // outlines and captions
  // The base line runs across the top, opened where the active tab meets the page.
  PixelCounts baseLine = Count(tabImage, 0);
  EXPECT_GT(baseLine.black, 150);
  EXPECT_GT(baseLine.white, 40);
  EXPECT_EQ(baseLine.black + baseLine.white, baseLine.total);
}

namespace {

template <class Match>
int CountPixels(const QImage& image, Match match) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += match(QColor(image.pixel(x, y)));
  return n;
}

int CountColour(const QImage& image, QRgb colour) {
  return CountPixels(image, [&](const QColor& c) { return (c.rgb() & 0xFFFFFF) == colour; });
}

}  // namespace

TEST(ControlsScreenshot, EditsShowFrameTextSelectionAndArrows) {
  QWidget window;
  window.resize(300, 110);
  window.setAutoFillBackground(true);
  window.setPalette(QPalette(QColor(236, 233, 216)));

  auto* framed = new rt::TCustomXPEdit(&window);
  framed->SetTransparent(false);
  framed->setGeometry(10, 10, 180, framed->height());
  framed->SetText("Netlist Template");
  framed->MoveCaretTo(8);
  framed->KeyDown(Qt::Key_End, Qt::ShiftModifier);  // "Template" selected
  QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
  QCoreApplication::sendEvent(framed, &focus);

  auto* tinted = new QWidget(&window);
  tinted->setAutoFillBackground(true);
  tinted->setPalette(QPalette(QColor(255, 230, 150)));
  tinted->setGeometry(10, 40, 180, 30);
  auto* seeThrough = new rt::TCustomXPEdit(tinted);
  seeThrough->setGeometry(0, 5, 180, seeThrough->height());
  seeThrough->SetText("a transparent edit with a long text that scrolls");

  auto* spin = new rt::TXPSpinEdit(&window);
  spin->SetTransparent(false);
  spin->setGeometry(10, 80, 70, spin->height());
  spin->SetValue(42);
  window.show();

  QImage image = window.grab().toImage();
  Save(image, "edits.png");
  EXPECT_GT(CountColour(image, 0x7F9DB9), 300);  // the flat frames
  EXPECT_GT(CountColour(image, 0x316AC5), 100);  // the focused selection
  // The parent's tint shows through the transparent edit around its text.
  QImage inside = image.copy(10, 45, 180, seeThrough->height());
  EXPECT_GT(CountColour(inside, 0xFFE696), inside.width() * inside.height() / 2);
  // The text in dark blue (anti-aliased against the tint).
  EXPECT_GT(CountPixels(inside, [](const QColor& c) { return c.blue() > c.red() + 40 && c.red() < 140; }), 150);
}
