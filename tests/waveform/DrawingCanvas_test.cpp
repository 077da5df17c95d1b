/*
 * Drives the drawing layer that turns mils into device pixels and compares what arrives at a
 * recording canvas: the operations, their points, and the pen and brush in force at each call. The
 * fixture attaches the canvas before each test, and the scale starts at 1, so mils and pixels are
 * equal until a test sets another scale. Recorded calls pile up, so loops over cases clear them
 * before each drawing. The last test leaves the canvas out altogether.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/RecordingCanvas.h"
#include "waveform/DrawingCanvas.h"

using namespace korvel;
using halvane::platform::CanvasOp;
using halvane::platform::PenStyle;
using halvane::platform::Point;
using halvane::platform::RecordingCanvas;

namespace {

// Recorded text metrics: 8 points at 96 pixels per inch are 11 pixels high, 5 per character.
class Drawing : public ::testing::Test {
 protected:
  // Declared before the drawing object, which is given its address, and so destroyed after it.
  RecordingCanvas canvas;
  TDrawingCanvas drawing;

  void SetUp() override { drawing.SetCanvas(&canvas); }

  // The end points of the latest recorded line, start first, so back() is where the line was drawn
  // to. Empty when no line was recorded.
  std::vector<Point> LastLine() const {
    const auto lines = canvas.callsOf(CanvasOp::Line);
    return lines.empty() ? std::vector<Point>{} : lines.back().points;
  }
};

struct ScaleCase {
  double scale;
  std::int32_t x, y;
  Point device;
};

TEST_F(Drawing, MilsAreScaledAndRoundedHalfToEven) {
  // With a scale of 0.5 the last case gives -1.5 and 3.5, which go to the even neighbours -2 and
  // 4.
  const ScaleCase cases[] = {
      {1.0, 250, 40, {250, 40}},
      {0.096, 1000, 500, {96, 48}},
      {0.5, 3, 5, {2, 2}},  // 1.5 and 2.5 both go to 2
      {0.5, -3, 7, {-2, 4}},
  };
  for (const ScaleCase& c : cases) {
    canvas.clear();
    drawing.SetScaleX(c.scale);
    drawing.SetScaleY(c.scale);
    drawing.MoveTo(0, 0);
    drawing.LineTo(c.x, c.y);
    EXPECT_EQ(LastLine().back(), c.device) << c.scale << " " << c.x << "," << c.y;
  }
}

// A refused scale leaves the previous one in force: 0.096 for X and the initial 1 for Y. Text
// widths are divided by the X scale, so a zero must not get in.
TEST_F(Drawing, ScaleThatIsNotPositiveIsRefused) {
  drawing.SetScaleX(0.096);
  drawing.SetScaleX(0);
  drawing.SetScaleY(-1);
  EXPECT_EQ(drawing.GetScaleX(), 0.096);
  EXPECT_EQ(drawing.GetScaleY(), 1.0);
  EXPECT_EQ(drawing.TextWidth("abc"), 156);  // 15 pixels / 0.096
}

struct BoundCase {
  const char* what;
  halvane::platform::Rect clip;
  Point from, to, drawnTo;
};

// The bound lies one clip width to the right of the clip: 200 for a clip from 0 to 100, 500 for
// one from 300 to 400. A line crossing it is shortened along its own slope: from (100, 0) to (400,
// 300) it meets x = 200 at y = 100. A vertical line has no slope, so only its x is moved. Ends to
// the left are not cut. In the far case, products such as 200 * INT_MAX do not fit in 32 bits.
TEST_F(Drawing, LineEndsBeyondTheRightBoundAreCutOnTheLine) {
  const BoundCase cases[] = {
      {"inside the bound", {0, 0, 100, 100}, {0, 0}, {150, 30}, {150, 30}},
      {"beyond the bound", {0, 0, 100, 100}, {100, 0}, {400, 300}, {200, 100}},
      {"vertical beyond", {0, 0, 100, 100}, {500, 0}, {500, 50}, {200, 50}},
      // A plot narrower than its left margin: one clip width beyond the clip, not twice it.
      {"offset clip", {300, 0, 400, 100}, {300, 10}, {700, 50}, {500, 30}},
      {"left of the clip", {300, 0, 400, 100}, {300, 10}, {-900, 10}, {-900, 10}},
      {"far away", {0, 0, 100, 100}, {0, 0}, {INT_MAX, INT_MAX}, {200, 200}},
  };
  for (const BoundCase& c : cases) {
    canvas.clear();
    canvas.setClipRect(c.clip);
    drawing.MoveTo(c.from.x, c.from.y);
    drawing.LineTo(c.to.x, c.to.y);
    EXPECT_EQ(LastLine().back(), c.drawnTo) << c.what;
  }
}

TEST_F(Drawing, StyledLinesAndFramesGoBackToSolid) {
  drawing.DrawStyledLine(10, 20, 30, 20, PenStyle::Dot);
  drawing.DrawFrame({0, 0, 40, 30}, PenStyle::Dash);
  const auto lines = canvas.callsOf(CanvasOp::Line);
  // One styled line and the four sides of the frame.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].state.pen.style, PenStyle::Dot);
  EXPECT_EQ(lines[0].points, (std::vector<Point>{{10, 20}, {30, 20}}));
  // The sides run clockwise from the top left corner, and each entry is the end of one side, so
  // the last one closes the frame.
  const std::vector<Point> corners{{40, 0}, {40, 30}, {0, 30}, {0, 0}};
  for (std::size_t i = 0; i < corners.size(); ++i) {
    EXPECT_EQ(lines[i + 1].state.pen.style, PenStyle::Dash);
    EXPECT_EQ(lines[i + 1].points.back(), corners[i]);
  }
  EXPECT_TRUE(canvas.callsOf(CanvasOp::Rectangle).empty());  // a frame is not filled
  EXPECT_EQ(canvas.pen().style, PenStyle::Solid);
}

// The remainder of the kind by eight picks the shape and the quotient picks the filling: 0 to 7
// use the current brush, 8 to 15 the pen colour, 16 to 23 the brush again. Most outlines reach 42
// mils from the centre, hence 58 and 142 around 100. The seventh entry is empty because that shape
// is an ellipse.
TEST_F(Drawing, MarkersHaveEightShapesFilledOnOddEights) {
  const std::vector<std::vector<Point>> outlines{
      {{58, 58}, {58, 132}, {132, 132}, {132, 58}},  // the square sits off centre
      {{58, 142}, {100, 58}, {142, 142}},
      {{58, 100}, {100, 58}, {142, 100}, {100, 142}},
      {{58, 80}, {58, 120}, {142, 120}, {142, 80}},
      {{58, 58}, {100, 142}, {142, 58}},
      {{80, 58}, {120, 58}, {120, 142}, {80, 142}},
      {},
      {{68, 70}, {68, 100}, {90, 100}, {90, 152}, {120, 152}, {120, 100}, {142, 100}, {142, 70}},
  };
  canvas.setPenColor(0x0000FF);
  canvas.setBrushColor(0xE8FFFF);
  for (std::int32_t kind = 0; kind < 24; ++kind) {
    canvas.clear();
    drawing.DrawMarker(100, 100, kind);
    const bool filled = kind / 8 == 1;
    const auto& calls = canvas.calls();
    ASSERT_EQ(calls.size(), 1u) << kind;
    if (kind % 8 == 6) {
      EXPECT_EQ(calls[0].op, CanvasOp::Ellipse);
      EXPECT_EQ(calls[0].rect, (halvane::platform::Rect{58, 58, 142, 142}));
    } else {
      EXPECT_EQ(calls[0].op, CanvasOp::Polygon);
      EXPECT_EQ(calls[0].points, outlines[kind % 8]) << kind;
    }
    EXPECT_EQ(calls[0].state.brush.color, filled ? 0x0000FFu : 0xE8FFFFu) << kind;
    // The pen colour is only borrowed for the filling; the caller's brush is back afterwards.
    EXPECT_EQ(canvas.brush().color, 0xE8FFFFu);
  }
  // A negative kind is no symbol at all.
  canvas.clear();
  // -8 % 8 is 0, so the remainder alone would take -8 for a square.
  for (std::int32_t kind : {-1, -7, -8, -9}) drawing.DrawMarker(100, 100, kind);
  EXPECT_TRUE(canvas.calls().empty());
}

TEST_F(Drawing, MarkerVerticesAreRoundedOneByOne) {
  drawing.SetScaleX(0.096);
  drawing.SetScaleY(0.096);
  // 958 * 0.096 is 91.97 and 1042 * 0.096 is 100.03, which round to 92 and 100.
  drawing.DrawMarker(1000, 1000, 1);
  // (958, 1042), (1000, 958), (1042, 1042) mils.
  EXPECT_EQ(canvas.calls().back().points, (std::vector<Point>{{92, 100}, {96, 92}, {100, 100}}));
}

// Shared by both truncation tests; the maximum is a width in mils, equal to pixels here.
struct TruncateCase {
  const char* text;
  std::int32_t maximum;
  const char* truncated;
};

TEST_F(Drawing, TruncateTextKeepsWhatFitsBesideTheEllipsis) {
  const TruncateCase cases[] = {
      {"Voltage", 0, "Voltage"},   // 0 means no limit
      {"Voltage", 35, "Voltage"},  // exactly fits
      {"Voltage", 34, "Vol..."},   // 15 for "..." leaves room for three
      {"Voltage", 20, "V..."},
      {"Voltage", 14, ""},                                              // not even the ellipsis fits: emptied
      {"ab", 5, ""},                                                    // shorter than the first cut of three
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6", 24, "\xC3\xA4..."},  // characters, not bytes
  };
  for (const TruncateCase& c : cases) {
    // TruncateText changes its argument, so every case works on a copy.
    std::string text = c.text;
    drawing.TruncateText(text, c.maximum);
    EXPECT_EQ(text, c.truncated) << c.text << " " << c.maximum;
  }
}

// Unlike TruncateText, which empties a text when the 15 wide ellipsis has no room, this writes the
// ellipsis even into a width of 10.
TEST_F(Drawing, TextOutTruncatedWritesTheEllipsisEvenAlone) {
  const TruncateCase cases[] = {
      {"Voltage", 35, "Voltage"},
      {"Voltage", 34, "Vol..."},
      {"Voltage", 10, "..."},
  };
  for (const TruncateCase& c : cases) {
    canvas.clear();
    drawing.TextOutTruncated(c.text, 100, 200, c.maximum);
    const auto texts = canvas.callsOf(CanvasOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, c.truncated);
    EXPECT_EQ(texts[0].points[0], (Point{100, 200}));
  }
}

TEST(DrawingWithoutCanvas, DoesNothingAndMeasuresZero) {
  TDrawingCanvas drawing;
  drawing.MoveTo(1, 1);
  drawing.LineTo(5, 5);
  drawing.DrawMarker(0, 0, 3);
  EXPECT_EQ(drawing.TextWidth("abc"), 0);
  std::string text = "abc";
  // Nothing can be measured without a canvas, so the text stays whole even for a width of 1.
  drawing.TruncateText(text, 1);
  EXPECT_EQ(text, "abc");
}

}  // namespace
