// The canvas layer: GDI-like lines, XOR, text placement, clip and mapping, surfaces.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <array>
#include <cstdint>

#include "platform/CanvasTargets.h"
#include "platform/CanvasWidget.h"
#include "platform/RecordingCanvas.h"

namespace hp = halvane::platform;

namespace {

const hp::Color kWhite = hp::rgb(255, 255, 255);

// Counts exact matches only, so a pixel blended by smoothing would be missed. The comparison binds
// tighter than +=, adding 1 or 0 for each pixel.
int countPixels(const hp::Bitmap& b, hp::Color c) {
  int n = 0;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) n += b.pixel(x, y) == c;
  return n;
}

hp::Pen xorPen(hp::Color c, int width = 1) { return {c, width, hp::PenStyle::Solid, hp::PenMode::Xor}; }

}  // namespace

TEST(PainterCanvas, XorTwiceRestoresTheImageExactly) {
  hp::Bitmap bitmap(64, 48, hp::rgb(18, 52, 86));
  {
    hp::Canvas& c = bitmap.canvas();
    c.setBrush({hp::rgb(200, 10, 90), hp::BrushStyle::Solid});
    c.fillRect({5, 5, 40, 30});
  }
  // The deep copy keeps the reference image apart from the pixels that the passes draw on.
  QImage before = bitmap.image().copy();
  // Both passes set the same pens and brushes and start from the same point, so they touch the
  // same pixels with the same colours. Every XOR of the first pass is then undone by its twin in
  // the second, even where shapes overlap. This holds only if the fills and the wide pen obey the
  // XOR mode as well as the thin outlines.
  for (int pass = 0; pass < 2; ++pass) {
    hp::Canvas& c = bitmap.canvas();
    c.setPen(xorPen(hp::rgb(85, 170, 51)));
    c.setBrush({hp::rgb(1, 2, 3), hp::BrushStyle::Solid});
    c.moveTo(0, 0);
    c.lineTo(63, 20);
    c.lineTo(10, 47);
    const hp::Point poly[] = {{3, 3}, {30, 8}, {12, 40}};
    c.polygon(poly);
    c.rectangle({20, 10, 50, 30});
    c.ellipse({30, 20, 60, 45});
    c.setPen(xorPen(hp::rgb(255, 0, 0), 3));
    c.polyline(poly);
  }
  EXPECT_TRUE(bitmap.image() == before);
}

TEST(PainterCanvas, LinesLeaveOutTheEndPixelSoXorJointsHaveNoHoles) {
  hp::Bitmap bitmap(20, 20);
  hp::Canvas& c = bitmap.canvas();
  c.setPen(xorPen(hp::rgb(255, 255, 0)));  // white XOR yellow = blue
  c.moveTo(2, 2);
  c.lineTo(10, 2);
  c.lineTo(10, 8);
  c.lineTo(3, 15);
  const hp::Color blue = hp::rgb(0, 0, 255);
  // The first line covers x 2 to 9, the second y 2 to 7, and the diagonal takes 7 steps, 21 pixels
  // in all. Were the end pixels drawn too, each joint would be hit twice and turn white again.
  EXPECT_EQ(countPixels(bitmap, blue), 8 + 6 + 7);
  EXPECT_EQ(bitmap.pixel(10, 2), blue);  // joints drawn once
  EXPECT_EQ(bitmap.pixel(10, 8), blue);
  EXPECT_EQ(bitmap.pixel(3, 15), kWhite);  // the last end pixel is left out
  EXPECT_EQ(countPixels(bitmap, kWhite), 400 - 21);
}

TEST(PainterCanvas, PenStylesFollowTheCosmeticDashPatterns) {
  struct Case {
    hp::PenStyle style;
    int pixels;  // of a 48-pixel line
  };
  const Case cases[] = {{hp::PenStyle::Solid, 48},      {hp::PenStyle::Dash, 36},       {hp::PenStyle::Dot, 24},
                        {hp::PenStyle::DashDot, 24},    {hp::PenStyle::DashDotDot, 30}, {hp::PenStyle::Clear, 0},
                        {hp::PenStyle::InsideFrame, 48}};
  // The two lines cover x 0 to 47, 30 pixels and then 18, because the end pixel at 48 is left out.
  // Dash thus inks three quarters of them, Dot and DashDot half, and DashDotDot five eighths.
  for (const Case& k : cases) {
    hp::Bitmap bitmap(60, 3);
    hp::Canvas& c = bitmap.canvas();
    c.setPen({hp::rgb(0, 0, 0), 1, k.style, hp::PenMode::Copy});
    c.moveTo(0, 1);
    c.lineTo(30, 1);  // the pattern carries on into the next line
    c.lineTo(48, 1);
    EXPECT_EQ(countPixels(bitmap, hp::rgb(0, 0, 0)), k.pixels) << static_cast<int>(k.style);
  }
}

// Walking only the steps inside the bounds gives the pixels (and their places along the line)
// of the whole walk that lie inside: lines of every octant, starting and ending outside.
TEST(LinePixels, AWalkInsideTheBoundsGivesThePixelsOfTheWholeWalk) {
  using Pixel = std::array<std::int64_t, 3>;
  // The right and bottom edges lie outside, so x runs from 10 to 39 and y from 5 to 29.
  const hp::Rect bounds{10, 5, 40, 30};
  const hp::Rect everything{-1000, -1000, 1000, 1000};
  const std::pair<hp::Point, hp::Point> lines[] = {
      {{0, 0}, {50, 37}}, {{50, 37}, {0, 0}},   {{-20, 17}, {90, 3}},  {{25, -40}, {12, 70}},   {{39, 29}, {10, 5}},
      {{12, 6}, {12, 6}}, {{0, 10}, {100, 10}}, {{20, 100}, {20, -5}}, {{-7, -300}, {60, 200}}, {{41, 0}, {41, 40}},
  };
  // The walk over everything is filtered by hand and serves as the reference for the clipped one.
  // Index and returned length count along the whole line, not just its visible part. The line at x
  // = 41 misses the bounds entirely: both lists stay empty, yet the lengths must still agree. The
  // line from {12, 6} to itself covers zero length.
  for (const auto& [from, to] : lines) {
    std::vector<Pixel> whole, clipped;
    const std::int64_t length = hp::forEachLinePixel(from, to, everything, [&](std::int64_t i, int x, int y) {
      if (bounds.contains({x, y})) whole.push_back({i, x, y});
    });
    EXPECT_EQ(hp::forEachLinePixel(from, to, bounds,
                                   [&](std::int64_t i, int x, int y) {
                                     clipped.push_back({i, x, y});
                                   }),
              length);
    EXPECT_EQ(clipped, whole) << from.x << "," << from.y << " to " << to.x << "," << to.y;
  }
}

// A wave zoomed far in puts its line ends near the ends of the integer range: the line still
// crosses the surface where the true line does.
TEST(PainterCanvas, LinesFromTheEndsOfTheIntegerRangeCrossTheSurfaceOnTheirTrueLine) {
  hp::Bitmap bitmap(100, 40);
  hp::Canvas& c = bitmap.canvas();
  c.setPen({hp::rgb(0, 0, 0), 1, hp::PenStyle::Solid, hp::PenMode::Copy});
  // The horizontal distance is 2^32 - 1, which no 32-bit integer holds, and stepping through all
  // of it would take over four billion steps. The surface lies at the middle of that span, so the
  // height there is (10 + 20) / 2 = 15 across all 100 columns.
  c.moveTo(INT32_MIN, 10);
  c.lineTo(INT32_MAX, 20);  // through y = 15 in the middle
  c.moveTo(70, INT32_MIN);
  c.lineTo(70, INT32_MAX);
  // The row has 100 pixels and the column 40; they share the one at (70, 15), which counts once.
  EXPECT_EQ(countPixels(bitmap, hp::rgb(0, 0, 0)), 100 + 40 - 1);
  for (int x = 0; x < 100; ++x) EXPECT_EQ(bitmap.pixel(x, 15), hp::rgb(0, 0, 0)) << x;
  for (int y = 0; y < 40; ++y) EXPECT_EQ(bitmap.pixel(70, y), hp::rgb(0, 0, 0)) << y;
}

TEST(PainterCanvas, RotatedTextReadsUpwardFromItsPoint) {
  hp::Bitmap bitmap(200, 200);
  hp::Canvas& c = bitmap.canvas();
  hp::Font f;
  f.height = 14;
  // The angle is in tenths of a degree, so 900 is a quarter turn anticlockwise.
  f.orientation = 900;
  c.setFont(f);
  c.setBackgroundMode(hp::BackgroundMode::Transparent);
  hp::Size extent = c.textExtent("Voltage");
  c.textOut(50, 150, "Voltage");
  int inside = 0, outside = 0, minY = 200;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      if (bitmap.pixel(x, y) == kWhite) continue;
      // The extent is measured along the text, so on the page its sides change places: the cell is
      // cy wide to the right of x = 50 and cx tall upward from y = 150. The transparent background
      // leaves just the glyphs to be tested, since an opaque one would colour the cell as well.
      bool in = x >= 50 && x <= 50 + extent.cy && y <= 150 && y >= 150 - extent.cx;
      (in ? inside : outside)++;
      minY = std::min(minY, y);
    }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
  EXPECT_LT(minY, 150 - extent.cx / 2);  // it runs up the page, not across
}

TEST(PainterCanvas, OpaqueTextFillsItsCellWithTheBrushColour) {
  hp::Bitmap bitmap(100, 30);
  hp::Canvas& c = bitmap.canvas();
  c.setBrush({hp::rgb(0, 255, 0), hp::BrushStyle::Solid});
  hp::Size extent = c.textExtent("ab");
  c.textOut(10, 5, "ab");
  EXPECT_EQ(bitmap.pixel(10, 5), hp::rgb(0, 255, 0));
  // The filled cell ends before its right edge, so the pixel at 10 + cx is the first one
  // untouched.
  EXPECT_EQ(bitmap.pixel(10 + extent.cx, 5), kWhite);
  c.setBackgroundMode(hp::BackgroundMode::Transparent);
  c.textOut(50, 5, "ab");
  EXPECT_EQ(bitmap.pixel(50, 5), kWhite);
}

TEST(PainterCanvas, ClipIsInDevicePixelsAndClipBoxInLogicalUnits) {
  hp::Bitmap bitmap(100, 100);
  hp::Canvas& c = bitmap.canvas();
  // The window of 1000 by 1000 units lands on 100 by 50 pixels, while the clip rectangles set next
  // are in pixels and are not scaled.
  c.setMapping({{0, 0}, {1000, 1000}, {0, 0}, {100, 50}});  // anisotropic: x/10, y/20
  c.setClipRegion({{{0, 0, 10, 10}, {30, 0, 40, 5}}});
  // The box round both clip rectangles is 40 by 10 pixels; times 10 across and 20 down that makes
  // 400 by 200 units.
  EXPECT_EQ(c.clipBox(), (hp::Rect{0, 0, 400, 200}));
  c.setBrush({hp::rgb(0, 0, 0), hp::BrushStyle::Solid});
  c.fillRect({0, 0, 1000, 1000});
  // The fill covers the whole surface, but only the two clip rectangles let it through: 10 x 10
  // and 10 x 5 pixels. The rest of the box round them stays white.
  EXPECT_EQ(countPixels(bitmap, hp::rgb(0, 0, 0)), 100 + 50);
  // The saved state has to hold the clip and the mapping together: both are cleared below, and the
  // old box comes back only if both are restored.
  c.save();
  c.clearClip();
  c.clearMapping();
  EXPECT_EQ(c.clipBox(), (hp::Rect{0, 0, 100, 100}));
  c.restore();
  EXPECT_EQ(c.clipBox(), (hp::Rect{0, 0, 400, 200}));
}

TEST(PainterCanvas, MappingScalesShapesButCosmeticLinesStayOnePixel) {
  hp::Bitmap bitmap(100, 100);
  hp::Canvas& c = bitmap.canvas();
  // The last two pairs are the place and the size in pixels, so a point maps to (10 + x / 10, 20 +
  // y / 20). The fill's corner at (500, 500) lands on (60, 45), which gives 50 x 25 pixels.
  c.setMapping({{0, 0}, {1000, 1000}, {10, 20}, {100, 50}});
  c.setBrush({hp::rgb(0, 0, 255), hp::BrushStyle::Solid});
  c.fillRect({0, 0, 500, 500});
  EXPECT_EQ(countPixels(bitmap, hp::rgb(0, 0, 255)), 50 * 25);
  EXPECT_EQ(bitmap.pixel(10, 20), hp::rgb(0, 0, 255));
  c.setPen({hp::rgb(255, 0, 0), 1, hp::PenStyle::Solid, hp::PenMode::Copy});
  // The line falls on y = 20 + 800 / 20 = 60, below the blue square, and runs from x = 10 up to
  // but not including 90. A count of 80 means it is one pixel thick; a scaled pen would not give
  // that.
  c.moveTo(0, 800);
  c.lineTo(800, 800);
  EXPECT_EQ(countPixels(bitmap, hp::rgb(255, 0, 0)), 80);
}

TEST(PainterCanvas, CopyRectWithinAndBetweenSurfaces) {
  hp::Bitmap source(10, 10, hp::rgb(255, 0, 0));
  source.canvas().setPixel(0, 0, hp::rgb(0, 0, 255));
  hp::Bitmap target(30, 30);
  hp::Canvas& t = target.canvas();
  ASSERT_TRUE(t.copyRect({5, 5, 15, 15}, source.canvas(), {0, 0, 10, 10}));
  EXPECT_EQ(target.pixel(5, 5), hp::rgb(0, 0, 255));
  // The square has 100 pixels, less the one blue corner.
  EXPECT_EQ(countPixels(target, hp::rgb(255, 0, 0)), 99);
  // An overlapping copy within one surface reads the pixels as they were.
  ASSERT_TRUE(t.copyRect({10, 10, 20, 20}, t, {5, 5, 15, 15}));
  EXPECT_EQ(target.pixel(10, 10), hp::rgb(0, 0, 255));
  EXPECT_EQ(target.pixel(5, 5), hp::rgb(0, 0, 255));
  // A recording canvas as the source is refused: copyRect answers false.
  hp::RecordingCanvas recording;
  EXPECT_FALSE(t.copyRect({0, 0, 5, 5}, recording, {0, 0, 5, 5}));
}

TEST(PainterCanvas, WordWrappedLayoutBreaksAtBlanks) {
  hp::RecordingCanvas c;  // 8 points: characters 5 wide, lines 11 high
  // At 5 per character, "alpha beta" takes 50 of the 56, and adding " gamma" would need 80, so the
  // line breaks there. The second line takes 55. Centring puts them at (56 - 50) / 2 = 3 and,
  // rounded down, (56 - 55) / 2 = 0.
  hp::Rect r{0, 0, 56, 100};
  c.drawText(r, "alpha beta gamma delta", hp::TextFlags::WordBreak | hp::TextFlags::Center);
  auto texts = c.callsOf(hp::CanvasOp::TextOut);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "alpha beta");
  EXPECT_EQ(texts[0].points[0], (hp::Point{3, 0}));
  EXPECT_EQ(texts[1].text, "gamma delta");
  EXPECT_EQ(texts[1].points[0], (hp::Point{0, 11}));
  EXPECT_TRUE(texts[0].state.clipped);  // clipped to the rectangle
  hp::Rect calc{0, 0, 56, 0};
  // CalcRect draws nothing, so the number of text calls stays at 2. It shrinks the rectangle to
  // the widest line, 55, and sets its height to two lines of 11.
  EXPECT_EQ(c.drawText(calc, "alpha beta gamma delta", hp::TextFlags::WordBreak | hp::TextFlags::CalcRect), 22);
  EXPECT_EQ(calc, (hp::Rect{0, 0, 55, 22}));
  EXPECT_EQ(c.callsOf(hp::CanvasOp::TextOut).size(), 2u);
  // Four characters fit in 20 and "alpha" needs 25. It is not split, and "be" goes to a second
  // line, hence 22.
  hp::Rect narrow{0, 0, 20, 0};  // a word wider than the rectangle keeps a line of its own
  EXPECT_EQ(c.drawText(narrow, "alpha be", hp::TextFlags::WordBreak | hp::TextFlags::CalcRect), 22);
}

TEST(RecordingCanvas, RecordsCallsWithTheirStateAndFixedMetrics) {
  hp::RecordingCanvas c({200, 100});
  hp::Font f;
  f.bold = true;
  c.setFont(f);
  // The width counts characters, not bytes: four letters at 6 each in bold make 24, although the
  // umlaut takes two bytes in UTF-8.
  EXPECT_EQ(c.textExtent("Wäve"), (hp::Size{24, 11}));
  f.height = 20;
  f.bold = false;
  c.setFont(f);
  // Empty text has no width but still has the height of a line.
  EXPECT_EQ(c.textExtent(""), (hp::Size{0, 20}));
  c.setPen({hp::rgb(1, 2, 3), 2, hp::PenStyle::Dot, hp::PenMode::Xor});
  c.setClipRect({0, 0, 50, 50});
  c.moveTo(1, 1);
  c.lineTo(5, 9);
  c.textOut(3, 4, "x");
  // Setting the font, pen or clip and moving the pen record no calls of their own. They show up in
  // the state stored with the line and the text that follow.
  ASSERT_EQ(c.calls().size(), 2u);
  const hp::RecordedCall& line = c.calls()[0];
  EXPECT_EQ(line.op, hp::CanvasOp::Line);
  EXPECT_EQ(line.points, (std::vector<hp::Point>{{1, 1}, {5, 9}}));
  EXPECT_EQ(line.state.pen.mode, hp::PenMode::Xor);
  EXPECT_EQ(line.state.clip.rects[0], (hp::Rect{0, 0, 50, 50}));
  EXPECT_EQ(c.calls()[1].state.font.height, 20);
  EXPECT_EQ(c.penPos(), (hp::Point{5, 9}));
}

TEST(CanvasTargets, SvgMetafileAndPrinterPageTakeTheSameDrawing) {
  auto draw = [](hp::Canvas& c) {
    c.setBrush({hp::rgb(0, 128, 0), hp::BrushStyle::Solid});
    c.rectangle({10, 10, 90, 40});
    c.textOut(12, 12, "Chart");
  };
  hp::SvgMetafile svg(100, 50);
  draw(svg.canvas());
  EXPECT_EQ(svg.canvas().pixelsPerInch(), (hp::Size{96, 96}));
  // The document is taken after the drawing, as finish() returns what has been drawn so far.
  QByteArray doc = svg.finish();
  EXPECT_TRUE(doc.contains("<svg"));
  EXPECT_TRUE(doc.contains("Chart"));

  QTemporaryDir dir;
  QString pdf = dir.filePath("page.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  {
    // The page lives in its own block so that it is gone before the size of the PDF is read.
    hp::PrinterPage page(printer);
    EXPECT_GE(page.canvas().pixelsPerInch().cx, 300);
    draw(page.canvas());
  }
  EXPECT_GT(QFile(pdf).size(), 100);
}

namespace {

class SquareWidget : public hp::CanvasWidget {
 public:
  int paints = 0;

 protected:
  void paintCanvas(hp::Canvas& c) override {
    ++paints;
    c.setBrush({hp::rgb(255, 0, 0), hp::BrushStyle::Solid});
    c.fillRect({0, 0, width(), height()});
  }
};

}  // namespace

// The first grab paints the widget once. The blue pixel then goes straight to the widget's
// surface, and the second grab shows it with the count still at 1, so the surface was reused. Only
// invalidate() makes the next grab call paintCanvas again, which fills the whole area and wipes
// the pixel out.
TEST(CanvasWidget, DrawingOutsidePaintEventsShowsWithoutARepaint) {
  SquareWidget w;
  w.resize(20, 10);
  QImage shown = w.grab().toImage();
  EXPECT_EQ(shown.pixel(5, 5), qRgb(255, 0, 0));
  EXPECT_EQ(w.paints, 1);
  hp::Canvas& c = w.surfaceCanvas();
  c.setPixel(5, 5, hp::rgb(0, 0, 255));
  shown = w.grab().toImage();
  EXPECT_EQ(shown.pixel(5, 5), qRgb(0, 0, 255));
  EXPECT_EQ(w.paints, 1);
  w.invalidate();
  shown = w.grab().toImage();
  EXPECT_EQ(shown.pixel(5, 5), qRgb(255, 0, 0));
  EXPECT_EQ(w.paints, 2);
}
