#include <gtest/gtest.h>

#include "tests/support/SurfacePixelCases.h"
#include "tests/support/TableCases.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QString>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "qt/surface/QtPaintArea.h"
#include "tests/view/Fixtures.h"
#include "view/BoardView.h"

namespace zellaro::qt {
namespace {

using view::testing::GameFromCatalogue;
using view::testing::kThreeLayout;
using view::testing::PlainGame;

constexpr int kAreaW = 598;
constexpr int kAreaH = 583;

QColor ToQColor(view::TColor color) {
  return {color.R, color.G, color.B};
}

// The board's colours and face, as view/Surface.h has them.
const QColor kWhite = ToQColor(view::clWhite);
const QColor kGray = ToQColor(view::clGray);
const QColor kBlack = ToQColor(view::clBlack);
const QColor kYellow = ToQColor(view::clYellow);
const QColor kNavy = ToQColor(view::clNavy);
const QString kFace = QString::fromUtf8(view::FontFace.data(), static_cast<qsizetype>(view::FontFace.size()));

QColor PixelAt(const QImage& image, int x, int y) {
  return image.pixelColor(x, y);
}

// A white image of a logical size at a device pixel ratio, for drawing on the surface alone.
class QtOffscreenImage final : public view::IOffscreenImage {
 public:
  QtOffscreenImage(int width, int height, qreal ratio)
      : image_(static_cast<int>(std::lround(width * ratio)), static_cast<int>(std::lround(height * ratio)),
               QImage::Format_RGB32) {
    image_.setDevicePixelRatio(ratio);
    image_.fill(kWhite);
  }

  [[nodiscard]] view::IDrawSurface& Canvas() override {
    if (!surface_) {
      surface_ = std::make_unique<QtDrawSurface>(image_);
    }
    return *surface_;
  }
  // Ends any drawing in progress and returns the picture.
  [[nodiscard]] const QImage& Finish() {
    surface_.reset();
    return image_;
  }

 private:
  QImage image_;
  std::unique_ptr<QtDrawSurface> surface_;
};

// Keeps the picture next to the test binary, so a failure can be looked at.
void SavePicture(const QImage& image, const char* name) {
  image.save(QString::fromUtf8(ZELLARO_PICTURE_DIR "/") + QString::fromUtf8(name) + QStringLiteral(".png"));
}

QImage Render(const TGameState& game, bool showCorrect, const char* name, qreal ratio = 1.0) {
  view::TBoardGeometry geometry;
  QImage image = RenderBoardImage(geometry, game, kAreaW, kAreaH, showCorrect, ratio);
  SavePicture(image, name);
  return image;
}

// The smallest rectangle holding every pixel of the colour, or none.
std::optional<QRect> BoundsOf(const QImage& image, const QColor& color) {
  std::optional<QRect> bounds;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == color) {
        bounds = bounds ? bounds->united(QRect(x, y, 1, 1)) : QRect(x, y, 1, 1);
      }
    }
  }
  return bounds;
}

// The text extent the renderer's surface gives for text at a point size.
QSize TextExtent(std::string_view text, int points) {
  QtOffscreenImage scratch(1, 1, 1.0);
  view::IDrawSurface& canvas = scratch.Canvas();
  canvas.SetFontFace(view::FontFace);
  canvas.SetFontSize(points);
  return {canvas.TextWidth(text), canvas.TextHeight(text)};
}

// ---- surface primitives on a small image ---------------------------------------------------------

using zellaro::testing::CaseName;
using zellaro::testing::PrintTo;

struct PrimitiveFixture {
  QtOffscreenImage image{80, 60, 1.0};
  view::IDrawSurface& canvas = image.Canvas();
};

using zellaro::testing::TPixelCase;

class RectangleOnePixelPen : public ::testing::TestWithParam<TPixelCase> {};

TEST_P(RectangleOnePixelPen, RightAndBottomAreExclusive) {
  PrimitiveFixture f;
  zellaro::testing::DrawOnePixelRectangle(f.canvas);
  const TPixelCase c = GetParam();
  EXPECT_EQ(PixelAt(f.image.Finish(), c.x, c.y), ToQColor(c.color)) << c.x << "," << c.y;
}

INSTANTIATE_TEST_SUITE_P(Pixels, RectangleOnePixelPen,
                         ::testing::ValuesIn(zellaro::testing::kOnePixelRectangle), CaseName{});

class WideLines : public ::testing::TestWithParam<TPixelCase> {};

TEST_P(WideLines, CoverThreePixelsAcrossAndOnePastEachEnd) {
  PrimitiveFixture f;
  zellaro::testing::DrawWideLines(f.canvas);
  const TPixelCase c = GetParam();
  EXPECT_EQ(PixelAt(f.image.Finish(), c.x, c.y), ToQColor(c.color)) << c.x << "," << c.y;
}

INSTANTIATE_TEST_SUITE_P(Pixels, WideLines, ::testing::ValuesIn(zellaro::testing::kWideLines), CaseName{});

TEST(Lines, OnePixelLineStopsBeforeItsEndPoint) {
  PrimitiveFixture f;
  f.canvas.SetPenColor(view::clBlack);
  f.canvas.Line(10, 5, 20, 5);
  const QImage& image = f.image.Finish();
  EXPECT_EQ(BoundsOf(image, kBlack), QRect(QPoint(10, 5), QPoint(19, 5)));
}

TEST(Rectangles, ThreePixelPenIsCentredOnTheOutlineAndClearBrushKeepsTheInside) {
  PrimitiveFixture f;
  f.canvas.SetPenColor(view::clNavy);
  f.canvas.SetPenWidth(3);
  f.canvas.SetBrushClear();
  f.canvas.SetBrushColor(view::clYellow);
  f.canvas.SetBrushClear();
  f.canvas.Rectangle(10, 10, 30, 40);
  const QImage& image = f.image.Finish();
  EXPECT_EQ(BoundsOf(image, kNavy), QRect(QPoint(9, 9), QPoint(30, 40)));
  EXPECT_EQ(PixelAt(image, 11, 20), kNavy);
  EXPECT_EQ(PixelAt(image, 12, 20), kWhite);
  EXPECT_EQ(PixelAt(image, 27, 20), kWhite);
  EXPECT_EQ(PixelAt(image, 28, 20), kNavy);
  EXPECT_EQ(BoundsOf(image, kYellow), std::nullopt);
}

TEST(Text, SolidBrushBoxIsExactlyTheTextExtentAndClearBrushHasNone) {
  for (const bool solid : {true, false}) {
    PrimitiveFixture f;
    f.canvas.SetFontFace(view::FontFace);
    f.canvas.SetFontSize(20);
    f.canvas.SetFontColor(view::clBlack);
    f.canvas.SetBrushColor(view::clYellow);
    if (!solid) {
      f.canvas.SetBrushClear();
    }
    const QSize extent(f.canvas.TextWidth("42"), f.canvas.TextHeight("42"));
    f.canvas.TextOut(7, 4, "42");
    const QImage& image = f.image.Finish();
    if (solid) {
      EXPECT_EQ(BoundsOf(image, kYellow), QRect(QPoint(7, 4), extent));
    } else {
      EXPECT_EQ(BoundsOf(image, kYellow), std::nullopt);
    }
    // Ink stays inside the box it was measured with.
    std::optional<QRect> ink;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel != kWhite && pixel != kYellow) {
          ink = ink ? ink->united(QRect(x, y, 1, 1)) : QRect(x, y, 1, 1);
        }
      }
    }
    ASSERT_TRUE(ink.has_value()) << "solid=" << solid;
    EXPECT_TRUE(QRect(QPoint(7, 4), extent).contains(*ink)) << "solid=" << solid;
  }
}

TEST(Text, PointsBecomePixelsAtNinetySixDpi) {
  for (const int points : {9, 31, 41, 83}) {
    QFont reference(kFace);
    reference.setPixelSize(qRound(points * 96.0 / 72.0));
    const QFontMetrics metrics(reference);
    EXPECT_EQ(TextExtent("8", points),
              QSize(metrics.horizontalAdvance(QStringLiteral("8")), metrics.height()))
        << points << " pt";
  }
}

struct LargeTextCase {
  const char* name;
  int points;
  qreal ratio;
  bool yellowBox;
};

class LargeText : public ::testing::TestWithParam<LargeTextCase> {};

// Big digits go through a cache of rendered text; the picture must match drawing them directly.
TEST_P(LargeText, LooksAsDrawnDirectlyAndAgainFromTheCache) {
  const LargeTextCase c = GetParam();
  const auto draw = [&] {
    QtOffscreenImage image(160, 140, c.ratio);
    view::IDrawSurface& canvas = image.Canvas();
    canvas.SetFontFace(view::FontFace);
    canvas.SetFontSize(c.points);
    canvas.SetPenColor(view::clGray);
    canvas.Rectangle(0, 0, 160, 140);
    c.yellowBox ? canvas.SetBrushColor(view::clYellow) : canvas.SetBrushClear();
    canvas.TextOut(11, 7, "47");
    return image.Finish();
  };
  const QImage first = draw();
  const QImage second = draw();

  QImage direct(first.size(), QImage::Format_RGB32);
  direct.setDevicePixelRatio(c.ratio);
  direct.fill(kWhite);
  {
    QPainter painter(&direct);
    painter.fillRect(QRect(0, 0, 160, 1), kGray);
    painter.fillRect(QRect(0, 139, 160, 1), kGray);
    painter.fillRect(QRect(0, 0, 1, 140), kGray);
    painter.fillRect(QRect(159, 0, 1, 140), kGray);
    QFont font(kFace);
    font.setPixelSize(qRound(c.points * 96.0 / 72.0));
    const QFontMetrics metrics(font);
    if (c.yellowBox) {
      painter.fillRect(QRect(11, 7, metrics.horizontalAdvance(QStringLiteral("47")), metrics.height()),
                       kYellow);
    }
    painter.setFont(font);
    painter.setPen(kBlack);
    painter.drawText(QPoint(11, 7 + metrics.ascent()), QStringLiteral("47"));
  }
  EXPECT_EQ(first, direct);
  EXPECT_EQ(second, direct);
}

INSTANTIATE_TEST_SUITE_P(Cases, LargeText,
                         ::testing::Values(LargeTextCase{"SmallAtRatio1", 31, 1.0, true},
                                           LargeTextCase{"LargeAtRatio1", 83, 1.0, true},
                                           LargeTextCase{"LargeAtRatio1Clear", 50, 1.0, false},
                                           LargeTextCase{"LargeAtRatio2", 41, 2.0, true},
                                           LargeTextCase{"LargeAtRatio2Clear", 31, 2.0, false}),
                         CaseName{});

// ---- the whole board at 598 x 583 ----------------------------------------------------------------

// n = 3 and n = 6 both give a 522-pixel board at (38, 25): frame outline pixels 37..561 x 24..548,
// three pixels wide.
bool InFrameBand(int x, int y) {
  const bool inOuter = x >= 36 && x <= 562 && y >= 23 && y <= 549;
  const bool inInner = x >= 39 && x <= 559 && y >= 26 && y <= 546;
  return inOuter && !inInner;
}

TEST(Board, FrameIsNavyExactlyOnItsBand) {
  TGameState game = GameFromCatalogue(kThreeLayout, 3);
  game.Entries[1][1] = 1;
  const QImage image = Render(game, false, "frame_n3");
  int misplaced = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      misplaced += (image.pixelColor(x, y) == kNavy) != InFrameBand(x, y) ? 1 : 0;
    }
  }
  EXPECT_EQ(misplaced, 0);
  EXPECT_EQ(PixelAt(image, 35, 300), kWhite);
  EXPECT_EQ(PixelAt(image, 563, 300), kWhite);
  EXPECT_EQ(PixelAt(image, 300, 22), kWhite);
  EXPECT_EQ(PixelAt(image, 300, 551), kWhite);
}

TEST(Board, WallsAreBlackAndCellLinesGrey) {
  const QImage image = Render(GameFromCatalogue(kThreeLayout, 3), false, "walls_n3");
  // Right wall of cell (1, 1) at x = 212, y = 25..199.
  for (const int x : {211, 212, 213}) {
    EXPECT_EQ(PixelAt(image, x, 120), kBlack) << x;
  }
  EXPECT_EQ(PixelAt(image, 210, 120), kWhite);
  EXPECT_EQ(PixelAt(image, 214, 120), kWhite);
  // Bottom wall of cell (3, 1) at y = 199, x = 386..560.
  EXPECT_EQ(PixelAt(image, 470, 198), kBlack);
  EXPECT_EQ(PixelAt(image, 470, 200), kBlack);
  // Between cells (2, 1) and (3, 1) there is no wall, only the grey line at x = 386.
  EXPECT_EQ(PixelAt(image, 386, 120), kGray);
  EXPECT_EQ(PixelAt(image, 385, 120), kWhite);
  EXPECT_EQ(PixelAt(image, 387, 120), kWhite);
}

TEST(Board, NoColourOtherThanGreyBlackWhiteAndNavy) {
  // Text antialiasing gives greys only; a tinted pixel would mean a blurred frame or a stray fill.
  TGameState game = GameFromCatalogue(kThreeLayout, 3);
  game.Entries[2][2] = 3;
  for (const qreal ratio : {1.0, 2.0}) {
    view::TBoardGeometry geometry;
    const QImage image = RenderBoardImage(geometry, game, kAreaW, kAreaH, false, ratio);
    int tinted = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor p = image.pixelColor(x, y);
        tinted += (p.red() != p.green() || p.green() != p.blue()) && p != kNavy ? 1 : 0;
      }
    }
    EXPECT_EQ(tinted, 0) << "ratio " << ratio;
  }
}

// n = 6: cell (2, 2) starts at (125, 112), the cells are 87 pixels, digits 41 points.
TEST(Board, CorrectDigitSitsOnAYellowBoxOfItsOwnExtentOnly) {
  TGameState game = PlainGame(6);
  game.Entries[2][2] = game.Solution[2][2];
  const QImage image = Render(game, true, "correct_highlighted_n6");
  const std::string digit = std::to_string(game.Solution[2][2]);
  const QSize extent = TextExtent(digit, 41);
  const QRect expected(125 + 43 - extent.width() / 2, 112 + 43 - extent.height() / 2, extent.width(),
                       extent.height());
  EXPECT_EQ(BoundsOf(image, kYellow), expected);
  EXPECT_EQ(PixelAt(image, expected.left(), expected.top()), kYellow);
  EXPECT_EQ(PixelAt(image, expected.right(), expected.bottom()), kYellow);
  EXPECT_LT(extent.width(), 86);
  EXPECT_LT(extent.height(), 86);
}

TEST(Board, WrongDigitHasNoYellow) {
  TGameState game = PlainGame(6);
  game.Entries[2][2] = game.Solution[2][2] % 6 + 1;
  const QImage image = Render(game, true, "wrong_highlighted_n6");
  EXPECT_EQ(BoundsOf(image, kYellow), std::nullopt);
  EXPECT_NE(BoundsOf(image, kBlack), std::nullopt);
}

QImage Cell(const QImage& board, int x, int y) {
  return board.copy(38 + (x - 1) * 87, 25 + (y - 1) * 87, 88, 88);
}

TEST(Board, WithoutHighlightCorrectAndWrongDigitsLookAlike) {
  // Column 1 of the cyclic square reads 1..6 downwards, so a 3 is right in row 3 and wrong in row 4.
  TGameState game = PlainGame(6);
  game.Entries[1][3] = 3;
  game.Entries[1][4] = 3;
  const QImage plain = Render(game, false, "digits_plain_n6");
  EXPECT_EQ(Cell(plain, 1, 3), Cell(plain, 1, 4));
  // With the highlight on, the wrong digit still looks as it did, the right one does not.
  const QImage highlighted = Render(game, true, "digits_highlighted_n6");
  EXPECT_EQ(Cell(highlighted, 1, 4), Cell(plain, 1, 4));
  EXPECT_NE(Cell(highlighted, 1, 3), Cell(plain, 1, 3));
}

TEST(Board, NoGameGivesAWhiteArea) {
  const QImage image = Render(TGameState{}, true, "no_game");
  EXPECT_EQ(image.size(), QSize(kAreaW, kAreaH));
  QImage white(image.size(), image.format());
  white.fill(kWhite);
  EXPECT_EQ(image, white);
}

TEST(Board, EmptyAreaGivesAnEmptyImageAndNoBoard) {
  view::TBoardGeometry geometry;
  const QImage image = RenderBoardImage(geometry, PlainGame(6), 0, 0, true, 1.0);
  EXPECT_TRUE(image.isNull());
  EXPECT_EQ(geometry.CellSize, 0);
}

TEST(PaintArea, CopiesTheImageUnscaledToTheTargetsTopLeft) {
  QImage target(700, 650, QImage::Format_RGB32);
  target.fill(Qt::red);
  {
    QPainter painter(&target);
    QtPaintArea area(painter, kAreaW, kAreaH);
    view::TBoardGeometry geometry;
    view::RenderBoard(geometry, PlainGame(6), area, false);
  }
  EXPECT_EQ(PixelAt(target, 0, 0), kWhite);
  EXPECT_EQ(PixelAt(target, kAreaW - 1, kAreaH - 1), kWhite);
  EXPECT_EQ(PixelAt(target, kAreaW, 10), QColor(Qt::red));
  EXPECT_EQ(PixelAt(target, 10, kAreaH), QColor(Qt::red));
  EXPECT_EQ(PixelAt(target, 37, 300), kNavy);
}

// The board draws with the caller's painter (a widget's, in the window), which must come back as
// it was given.
TEST(PaintArea, GivesThePainterBackAsItWas) {
  QImage target(kAreaW, kAreaH, QImage::Format_RGB32);
  QPainter painter(&target);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(Qt::green, 7));
  painter.setBrush(Qt::yellow);
  QFont font(QStringLiteral("DejaVu Serif"));
  font.setPixelSize(31);
  painter.setFont(font);
  {
    QtPaintArea area(painter, kAreaW, kAreaH);
    view::TBoardGeometry geometry;
    view::RenderBoard(geometry, PlainGame(6), area, true);
  }
  EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));
  EXPECT_EQ(painter.pen(), QPen(Qt::green, 7));
  EXPECT_EQ(painter.brush(), QBrush(Qt::yellow));
  EXPECT_EQ(painter.font(), font);
  painter.end();
  EXPECT_EQ(PixelAt(target, 37, 300), kNavy);
}

// ---- device pixel ratio 2 ------------------------------------------------------------------------

TEST(HighResolution, SameLayoutAtDoubledDeviceCoordinatesAndSharp) {
  TGameState game = PlainGame(6);
  game.Entries[3][3] = 2;
  const QImage image = Render(game, false, "frame_n6_dpr2", 2.0);
  ASSERT_EQ(image.size(), QSize(2 * kAreaW, 2 * kAreaH));
  EXPECT_EQ(image.deviceIndependentSize(), QSizeF(kAreaW, kAreaH));
  // Logical frame columns 36..38 become device columns 72..77, with pure white either side.
  const int row = 600;
  for (int x = 66; x <= 84; ++x) {
    const QColor expected = (x >= 72 && x <= 77) ? kNavy : kWhite;
    EXPECT_EQ(PixelAt(image, x, row), expected) << "device x " << x;
  }
  for (int x = 1116; x <= 1130; ++x) {
    const QColor expected = (x >= 1120 && x <= 1125) ? kNavy : kWhite;
    EXPECT_EQ(PixelAt(image, x, row), expected) << "device x " << x;
  }
  // The grey line between columns 1 and 2 (logical x = 125) is two device pixels wide.
  EXPECT_EQ(PixelAt(image, 249, row), kWhite);
  EXPECT_EQ(PixelAt(image, 250, row), kGray);
  EXPECT_EQ(PixelAt(image, 251, row), kGray);
  EXPECT_EQ(PixelAt(image, 252, row), kWhite);
}

}  // namespace
}  // namespace zellaro::qt

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The test's environment asks for the offscreen platform; this keeps a bare run working too.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
