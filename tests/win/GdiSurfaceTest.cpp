#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <ostream>
#include <string>

#include "tests/support/SurfacePixelCases.h"
#include "tests/support/TableCases.h"
#include "tests/view/Fixtures.h"
#include "view/BoardView.h"
#include "win/surface/GdiPaintArea.h"

namespace zellaro::view {
// Colours print as r,g,b in failure messages.
inline void PrintTo(const TColor& color, std::ostream* os) {
  *os << int{color.R} << "," << int{color.G} << "," << int{color.B};
}
}  // namespace zellaro::view

namespace zellaro::win {
namespace {

using view::testing::GameFromCatalogue;
using view::testing::kThreeLayout;
using view::testing::PlainGame;
using zellaro::testing::CaseName;
using zellaro::testing::PrintTo;

constexpr int kAreaW = 598;
constexpr int kAreaH = 583;
constexpr int kDpi100 = 96;

// Inclusive bounds of a set of pixels.
struct TBounds {
  int Left, Top, Right, Bottom;
  friend bool operator==(const TBounds&, const TBounds&) = default;
  friend std::ostream& operator<<(std::ostream& os, const TBounds& b) {
    return os << "(" << b.Left << "," << b.Top << ")-(" << b.Right << "," << b.Bottom << ")";
  }
};

template <class TPredicate>
std::optional<TBounds> BoundsWhere(const GdiOffscreenImage& image, TPredicate&& matches) {
  std::optional<TBounds> bounds;
  for (int y = 0; y < image.DeviceHeight(); ++y) {
    for (int x = 0; x < image.DeviceWidth(); ++x) {
      if (matches(image.Pixel(x, y))) {
        bounds = bounds ? TBounds{std::min(bounds->Left, x), std::min(bounds->Top, y),
                                  std::max(bounds->Right, x), std::max(bounds->Bottom, y)}
                        : TBounds{x, y, x, y};
      }
    }
  }
  return bounds;
}

std::optional<TBounds> BoundsOf(const GdiOffscreenImage& image, view::TColor color) {
  return BoundsWhere(image, [color](view::TColor pixel) { return pixel == color; });
}

// The board as the window shows it: drawn through a paint area onto a target DC of the area's
// device size, then read back from the target.
struct TBoardPicture {
  GdiOffscreenImage Target;
  TBoardPicture(const TGameState& game, bool showCorrect, int dpi, int width = kAreaW, int height = kAreaH)
      : Target(width, height, dpi) {
    view::TBoardGeometry geometry;
    GdiPaintArea area(Target.Dc(), width, height, dpi);
    view::RenderBoard(geometry, game, area, showCorrect);
    Target.Finish();
  }
  [[nodiscard]] view::TColor At(int x, int y) const { return Target.Pixel(x, y); }
};

SIZE TextExtent(std::string_view text, int points, int dpi = kDpi100) {
  GdiOffscreenImage scratch(1, 1, dpi);
  view::IDrawSurface& canvas = scratch.Canvas();
  canvas.SetFontFace(view::FontFace);
  canvas.SetFontSize(points);
  return {canvas.TextWidth(text), canvas.TextHeight(text)};
}

// ---- surface primitives on a small image ---------------------------------------------------------

struct PrimitiveFixture {
  GdiOffscreenImage image{80, 60, kDpi100};
  view::IDrawSurface& canvas = image.Canvas();
};

using zellaro::testing::TPixelCase;

class RectangleOnePixelPen : public ::testing::TestWithParam<TPixelCase> {};

TEST_P(RectangleOnePixelPen, RightAndBottomAreExclusive) {
  PrimitiveFixture f;
  zellaro::testing::DrawOnePixelRectangle(f.canvas);
  f.image.Finish();
  const TPixelCase c = GetParam();
  EXPECT_EQ(f.image.Pixel(c.x, c.y), c.color) << c.x << "," << c.y;
}

INSTANTIATE_TEST_SUITE_P(Pixels, RectangleOnePixelPen,
                         ::testing::ValuesIn(zellaro::testing::kOnePixelRectangle), CaseName{});

class WideLines : public ::testing::TestWithParam<TPixelCase> {};

TEST_P(WideLines, CoverThreePixelsAcrossAndOnePastEachEnd) {
  PrimitiveFixture f;
  zellaro::testing::DrawWideLines(f.canvas);
  f.image.Finish();
  const TPixelCase c = GetParam();
  EXPECT_EQ(f.image.Pixel(c.x, c.y), c.color) << c.x << "," << c.y;
}

INSTANTIATE_TEST_SUITE_P(Pixels, WideLines, ::testing::ValuesIn(zellaro::testing::kWideLines), CaseName{});

TEST(Lines, OnePixelLinesStopBeforeTheirEndPointInEitherDirection) {
  PrimitiveFixture f;
  f.canvas.SetPenColor(view::clBlack);
  f.canvas.Line(10, 5, 20, 5);
  f.canvas.SetPenColor(view::clGray);
  f.canvas.Line(30, 40, 30, 20);
  f.image.Finish();
  EXPECT_EQ(BoundsOf(f.image, view::clBlack), (TBounds{10, 5, 19, 5}));
  EXPECT_EQ(BoundsOf(f.image, view::clGray), (TBounds{30, 21, 30, 40}));
}

TEST(Rectangles, ThreePixelPenIsCentredOnTheOutlineAndClearBrushKeepsTheInside) {
  PrimitiveFixture f;
  f.canvas.SetPenColor(view::clNavy);
  f.canvas.SetPenWidth(3);
  f.canvas.SetBrushColor(view::clYellow);
  f.canvas.SetBrushClear();
  f.canvas.Rectangle(10, 10, 30, 40);
  f.image.Finish();
  EXPECT_EQ(BoundsOf(f.image, view::clNavy), (TBounds{9, 9, 30, 40}));
  EXPECT_EQ(f.image.Pixel(11, 20), view::clNavy);
  EXPECT_EQ(f.image.Pixel(12, 20), view::clWhite);
  EXPECT_EQ(f.image.Pixel(27, 20), view::clWhite);
  EXPECT_EQ(f.image.Pixel(28, 20), view::clNavy);
  EXPECT_EQ(BoundsOf(f.image, view::clYellow), std::nullopt);
}

TEST(Rectangles, ThreePixelPenWithSolidBrushFillsOnlyInsideThePen) {
  PrimitiveFixture f;
  f.canvas.SetPenColor(view::clNavy);
  f.canvas.SetPenWidth(3);
  f.canvas.SetBrushColor(view::clYellow);
  f.canvas.Rectangle(10, 10, 30, 40);
  f.image.Finish();
  EXPECT_EQ(BoundsOf(f.image, view::clNavy), (TBounds{9, 9, 30, 40}));
  EXPECT_EQ(BoundsOf(f.image, view::clYellow), (TBounds{12, 12, 27, 37}));
}

class TextBox : public ::testing::TestWithParam<bool> {};

TEST_P(TextBox, SolidBrushBoxIsExactlyTheTextExtentAndClearBrushHasNone) {
  const bool solid = GetParam();
  PrimitiveFixture f;
  f.canvas.SetFontFace(view::FontFace);
  f.canvas.SetFontSize(20);
  f.canvas.SetFontColor(view::clBlack);
  f.canvas.SetBrushColor(view::clYellow);
  if (!solid) {
    f.canvas.SetBrushClear();
  }
  const int width = f.canvas.TextWidth("42");
  const int height = f.canvas.TextHeight("42");
  f.canvas.TextOut(7, 4, "42");
  f.image.Finish();
  const TBounds box{7, 4, 7 + width - 1, 4 + height - 1};
  EXPECT_EQ(BoundsOf(f.image, view::clYellow), solid ? std::optional(box) : std::nullopt);
  // Ink stays inside the box it was measured with.
  const auto ink =
      BoundsWhere(f.image, [](view::TColor p) { return p != view::clWhite && p != view::clYellow; });
  ASSERT_TRUE(ink.has_value());
  EXPECT_GE(ink->Left, box.Left);
  EXPECT_GE(ink->Top, box.Top);
  EXPECT_LE(ink->Right, box.Right);
  EXPECT_LE(ink->Bottom, box.Bottom);
}

INSTANTIATE_TEST_SUITE_P(Brush, TextBox, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& row) {
                           return row.param ? "Solid" : "Clear";
                         });

TEST(Text, UmlautsComeOutAsOneGlyphEach) {
  // "ä" measured as two Latin-1 characters would be wider than one "a"-sized letter.
  EXPECT_LT(TextExtent("\xC3\xA4", 20).cx, 2 * TextExtent("a", 20).cx);
  EXPECT_EQ(TextExtent("gel\xC3\xB6st", 20).cx, TextExtent("gel\xC3\xB6", 20).cx + TextExtent("st", 20).cx);
}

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
  At(game.Entries, 1, 1) = 1;
  const TBoardPicture picture(game, false, kDpi100);
  int misplaced = 0;
  for (int y = 0; y < kAreaH; ++y) {
    for (int x = 0; x < kAreaW; ++x) {
      misplaced += (picture.At(x, y) == view::clNavy) != InFrameBand(x, y) ? 1 : 0;
    }
  }
  EXPECT_EQ(misplaced, 0);
}

TEST(Board, WallsAreBlackAndCellLinesGrey) {
  const TBoardPicture picture(GameFromCatalogue(kThreeLayout, 3), false, kDpi100);
  // Right wall of cell (1, 1) at x = 212, y = 25..199.
  for (const int x : {211, 212, 213}) {
    EXPECT_EQ(picture.At(x, 120), view::clBlack) << x;
  }
  EXPECT_EQ(picture.At(210, 120), view::clWhite);
  EXPECT_EQ(picture.At(214, 120), view::clWhite);
  // Bottom wall of cell (3, 1) at y = 199, x = 386..560.
  EXPECT_EQ(picture.At(470, 198), view::clBlack);
  EXPECT_EQ(picture.At(470, 200), view::clBlack);
  // Between cells (2, 1) and (3, 1) there is no wall, only the grey line at x = 386.
  EXPECT_EQ(picture.At(386, 120), view::clGray);
  EXPECT_EQ(picture.At(385, 120), view::clWhite);
  EXPECT_EQ(picture.At(387, 120), view::clWhite);
}

class BoardColours : public ::testing::TestWithParam<int> {};

// Text antialiasing gives greys only; a tinted pixel would mean ClearType fringes, a blurred
// frame or a stray fill.
TEST_P(BoardColours, NoColourOtherThanGreyBlackWhiteAndNavy) {
  TGameState game = GameFromCatalogue(kThreeLayout, 3);
  At(game.Entries, 2, 2) = 3;
  const int dpi = GetParam();
  const TBoardPicture picture(game, false, dpi);
  const auto tinted = BoundsWhere(
      picture.Target, [](view::TColor p) { return (p.R != p.G || p.G != p.B) && p != view::clNavy; });
  EXPECT_EQ(tinted, std::nullopt) << "dpi " << dpi;
}

INSTANTIATE_TEST_SUITE_P(Dpi, BoardColours, ::testing::Values(96, 144, 192),
                         [](const ::testing::TestParamInfo<int>& row) {
                           return "Dpi" + std::to_string(row.param);
                         });

// n = 6: cell (2, 2) starts at (125, 112), the cells are 87 pixels, digits 41 points.
TEST(Board, CorrectDigitSitsOnAYellowBoxOfItsOwnExtentOnly) {
  TGameState game = PlainGame(6);
  At(game.Entries, 2, 2) = At(game.Solution, 2, 2);
  const TBoardPicture picture(game, true, kDpi100);
  const SIZE extent = TextExtent(std::to_string(At(game.Solution, 2, 2)), 41);
  const int left = 125 + 43 - static_cast<int>(extent.cx) / 2;
  const int top = 112 + 43 - static_cast<int>(extent.cy) / 2;
  EXPECT_EQ(
      BoundsOf(picture.Target, view::clYellow),
      (TBounds{left, top, left + static_cast<int>(extent.cx) - 1, top + static_cast<int>(extent.cy) - 1}));
  EXPECT_EQ(picture.At(left, top), view::clYellow);
  EXPECT_LT(extent.cx, 86);
  EXPECT_LT(extent.cy, 86);
}

TEST(Board, WrongDigitHasNoYellow) {
  TGameState game = PlainGame(6);
  At(game.Entries, 2, 2) = At(game.Solution, 2, 2) % 6 + 1;
  const TBoardPicture picture(game, true, kDpi100);
  EXPECT_EQ(BoundsOf(picture.Target, view::clYellow), std::nullopt);
  EXPECT_NE(BoundsOf(picture.Target, view::clBlack), std::nullopt);
}

bool SameCell(const TBoardPicture& a, int ax, int ay, const TBoardPicture& b, int bx, int by) {
  for (int dy = 0; dy < 88; ++dy) {
    for (int dx = 0; dx < 88; ++dx) {
      if (a.At(38 + (ax - 1) * 87 + dx, 25 + (ay - 1) * 87 + dy) !=
          b.At(38 + (bx - 1) * 87 + dx, 25 + (by - 1) * 87 + dy)) {
        return false;
      }
    }
  }
  return true;
}

TEST(Board, WithoutHighlightCorrectAndWrongDigitsLookAlike) {
  // Column 1 of the cyclic square reads 1..6 downwards, so a 3 is right in row 3 and wrong in row 4.
  TGameState game = PlainGame(6);
  At(game.Entries, 1, 3) = 3;
  At(game.Entries, 1, 4) = 3;
  const TBoardPicture plain(game, false, kDpi100);
  EXPECT_TRUE(SameCell(plain, 1, 3, plain, 1, 4));
  const TBoardPicture highlighted(game, true, kDpi100);
  EXPECT_TRUE(SameCell(highlighted, 1, 4, plain, 1, 4));
  EXPECT_FALSE(SameCell(highlighted, 1, 3, plain, 1, 3));
}

TEST(Board, NoGameGivesAWhiteArea) {
  const TBoardPicture picture(TGameState{}, true, kDpi100);
  EXPECT_EQ(BoundsWhere(picture.Target, [](view::TColor p) { return p != view::clWhite; }), std::nullopt);
}

TEST(PaintArea, CopiesTheImageUnscaledToTheTargetsTopLeft) {
  GdiOffscreenImage target(700, 650, kDpi100);
  {
    view::IDrawSurface& canvas = target.Canvas();
    canvas.SetPenColor({255, 0, 0});
    canvas.SetBrushColor({255, 0, 0});
    canvas.Rectangle(0, 0, 700, 650);
  }
  target.Finish();
  view::TBoardGeometry geometry;
  GdiPaintArea area(target.Dc(), kAreaW, kAreaH, kDpi100);
  view::RenderBoard(geometry, PlainGame(6), area, false);
  target.Finish();
  const view::TColor red{255, 0, 0};
  EXPECT_EQ(target.Pixel(0, 0), view::clWhite);
  EXPECT_EQ(target.Pixel(kAreaW - 1, kAreaH - 1), view::clWhite);
  EXPECT_EQ(target.Pixel(kAreaW, 10), red);
  EXPECT_EQ(target.Pixel(10, kAreaH), red);
  EXPECT_EQ(target.Pixel(37, 300), view::clNavy);
}

TEST(OffscreenImage, EveryNewImageStartsWhiteAlsoWhenItReusesTheLastOnesMemory) {
  for (int round = 0; round < 2; ++round) {
    GdiOffscreenImage image(kAreaW, kAreaH, kDpi100);
    image.Finish();
    EXPECT_EQ(BoundsWhere(image, [](view::TColor p) { return p != view::clWhite; }), std::nullopt) << round;
    view::IDrawSurface& canvas = image.Canvas();
    canvas.SetPenColor(view::clNavy);
    canvas.SetBrushColor(view::clYellow);
    canvas.Rectangle(0, 0, kAreaW, kAreaH);
  }
}

// ---- high resolution -----------------------------------------------------------------------------

struct DpiCase {
  const char* name;
  int dpi;
};

class HighResolution : public ::testing::TestWithParam<DpiCase> {};

// Scaled as a whole: the frame's three logical columns 36..38 become one solid band of device
// pixels with pure white on both sides, at the scaled place, so nothing is stretched or blurred.
TEST_P(HighResolution, FrameIsOneSharpBandAtTheScaledPlace) {
  const int dpi = GetParam().dpi;
  TGameState game = PlainGame(6);
  At(game.Entries, 3, 3) = 2;
  const TBoardPicture picture(game, false, dpi);
  ASSERT_EQ(picture.Target.DeviceWidth(), MulDiv(kAreaW, dpi, 96));
  const int row = MulDiv(300, dpi, 96);
  const int first = MulDiv(36, dpi, 96);
  const int last = MulDiv(39, dpi, 96) - 1;
  EXPECT_GE(last - first + 1, 3 * dpi / 96);
  for (int x = first - 6; x <= last + 6; ++x) {
    EXPECT_EQ(picture.At(x, row), (x >= first && x <= last) ? view::clNavy : view::clWhite)
        << "device x " << x;
  }
  // Text is set in a font of the device resolution, so its extent in 96-dpi pixels stays what
  // the layout was made for.
  EXPECT_NEAR(TextExtent("2", 41, dpi).cy, TextExtent("2", 41).cy, 1);
  EXPECT_NEAR(TextExtent("12+", 9, dpi).cx, TextExtent("12+", 9).cx, 1);
}

INSTANTIATE_TEST_SUITE_P(Scales, HighResolution,
                         ::testing::Values(DpiCase{"Percent150", 144}, DpiCase{"Percent200", 192}),
                         CaseName{});

}  // namespace
}  // namespace zellaro::win
