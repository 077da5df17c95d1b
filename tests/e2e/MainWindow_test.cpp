// The whole main window as a user sees it (tabs, docked panels, status bar), rendered by the
// headless host's "window-png" line and judged by its pixels.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "HostRun.h"
#include "ViewerHostTest.h"

using testing::HasSubstr;
using testing::Not;

namespace {

// A run of image rows across which the side panel paints one section caption: its teal band.
struct CaptionBand {
  // A run of rows becomes one value here. A band on which no white text was found keeps textRight
  // at -1, so textRight - textLeft is -1 and fails a minimum text width.
  int top = 0, bottom = 0;           // rows, inclusive
  int left = 0, right = 0;           // columns of the band, inclusive
  int textLeft = 0, textRight = -1;  // the caption's white text within it
};

// Compared exactly, opaque alpha included, so a blended edge pixel does not count as teal.
constexpr QRgb kCaptionTeal = 0xFF008080;

// Walks the image from top to bottom and joins neighbouring teal rows into one band, so the bands
// come out in screen order. A null image has height 0 and gives an empty list, which is why
// callers expecting bands check isNull first.
std::vector<CaptionBand> captionBands(const QImage& image) {
  std::vector<CaptionBand> bands;
  bool inBand = false;
  for (int y = 0; y < image.height(); ++y) {
    int left = -1, right = -1;
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == kCaptionTeal) {
        if (left < 0) left = x;
        right = x;
      }
    // The span runs between the outermost teal pixels, so white letters in between do not break
    // it. Teal from column 10 to 110 differs by 100 and is still refused; 10 to 111 passes.
    const bool band = left >= 0 && right - left > 100;
    // The columns come from the band's first row alone; later rows move only the bottom and the
    // text range.
    if (band && !inBand) bands.push_back({y, y, left, right});
    if (band) {
      CaptionBand& b = bands.back();
      b.bottom = y;
      for (int x = left; x <= right; ++x)
        if (qGray(image.pixel(x, y)) > 200) {
          // The first bright pixel must set textLeft itself, because min against its initial 0
          // would keep it at 0. Teal has a grey value of 84 and white 255, so 200 parts them.
          if (b.textRight < 0) b.textLeft = x;
          b.textLeft = std::min(b.textLeft, x);
          b.textRight = std::max(b.textRight, x);
        }
    }
    // A row without a band ends the current one, so the next teal row starts a new entry.
    inBand = band;
  }
  return bands;
}

class MainWindow : public ViewerHostTest {
 protected:
  MainWindow() : ViewerHostTest("main-window") {}
  QImage picture(const std::string& name) const { return QImage(QString::fromStdString(folder_ + "/" + name)); }
};

}  // namespace

TEST_F(MainWindow, ShowsOneReadableSidePanelThatFollowsTheCurrentDocument) {
  const std::string first = document("first.sdf"), second = document("second.sdf");
  const HostRun run =
      host({"open " + first, "window-png " + folder_ + "/first.png", "open " + second,
            "window-png " + folder_ + "/second.png", "open " + std::string(EXAMPLES_DIR) + "/rc_filter.sch",
            "window-png " + folder_ + "/schematic.png", "close", "window-png " + folder_ + "/back.png",
            "png " + folder_ + "/view.png"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, Not(HasSubstr("propagateSizeHints"))) << "the offscreen platform's warnings are filtered";

  for (const char* shot : {"first.png", "second.png", "back.png"}) {
    const QImage image = picture(shot);
    ASSERT_FALSE(image.isNull()) << shot;
    const std::vector<CaptionBand> bands = captionBands(image);
    ASSERT_EQ(bands.size(), 3u) << shot << ": the three captions of one panel, however many documents are open";
    for (const CaptionBand& band : bands) {
      EXPECT_GE(band.right - band.left + 1, 216 - 2) << shot << ": the panel opens at its form's width";
      EXPECT_LT(band.right, image.width() - 1) << shot << ": the band is not cut by the window's edge";
      EXPECT_GE(band.bottom - band.top + 1, 14) << shot << ": a band as high as its text";
      EXPECT_GE(band.textRight - band.textLeft, 50) << shot << ": white caption text on the band";
      EXPECT_LT(band.textRight, band.right - 4) << shot << ": the caption ends inside its band";
    }
  }
  EXPECT_TRUE(captionBands(picture("schematic.png")).empty()) << "a schematic has no viewer panel";
  // The whole window holds more than the document's own view.
  EXPECT_GT(picture("first.png").width(), picture("view.png").width() + 200);
}

TEST_F(MainWindow, HeadlessClosesAndEndsWithoutAskingAboutModifiedDocuments) {
  const std::string state = "ChartActiveCellIndex: 1\n";
  // One document is closed by a script line and the other is still open when the script ends, so
  // both ways out are covered.
  const HostRun run = host({"open " + document("closed.sdf", state), "Korvel:AddYAxis", "close",
                            "open " + document("left.sdf", state), "Korvel:AddYAxis"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.err, Not(HasSubstr("Save changes")));
}
