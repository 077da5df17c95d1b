// The controls as a person sees them: rendered offscreen with real fonts, checked by pixel
// statistics, and saved as pictures under the build folder's test-artifacts/.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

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
