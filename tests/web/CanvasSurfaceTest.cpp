#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/SurfacePixelCases.h"
#include "tests/support/TableCases.h"
#include "tests/view/Fixtures.h"
#include "view/BoardView.h"
#include "web/surface/CanvasPaintArea.h"

// In tests/web/surface-library.js.
extern "C" {
// Copies the test page's canvas into out as RGBA, width * height * 4 bytes.
void zellaro_read_canvas(std::uint8_t* out, int width, int height);
int zellaro_canvas_width();
int zellaro_canvas_height();
}

namespace zellaro::view {
inline void PrintTo(const TColor& color, std::ostream* os) {
  *os << int{color.R} << "," << int{color.G} << "," << int{color.B};
}
}  // namespace zellaro::view

namespace zellaro::web {
namespace {

using view::TColor;
using zellaro::testing::TPixelCase;

// The canvas as it is on the page now, in device pixels.
struct TPicture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Rgba;

  static TPicture Read() {
    TPicture picture{zellaro_canvas_width(), zellaro_canvas_height(), {}};
    picture.Rgba.resize(static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height) *
                        4);
    zellaro_read_canvas(picture.Rgba.data(), picture.Width, picture.Height);
    return picture;
  }
  [[nodiscard]] TColor At(int x, int y) const {
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4;
    return {Rgba[i], Rgba[i + 1], Rgba[i + 2]};
  }
};

// Draws on a fresh image of the area and shows it, as the board does.
template <class TDraw>
TPicture DrawAndShow(int width, int height, double ratio, TDraw&& draw) {
  TCanvasPaintArea area(width, height, ratio);
  auto image = area.CreateImage(width, height);
  draw(image->Canvas());
  area.CopyToArea(*image);
  return TPicture::Read();
}

// Every device pixel that logical pixel (x, y) covers at the ratio has the colour.
::testing::AssertionResult LogicalPixelIs(const TPicture& picture, int x, int y, double ratio, TColor color) {
  for (int dy = ToDevice(y, ratio); dy < ToDevice(y + 1, ratio); ++dy) {
    for (int dx = ToDevice(x, ratio); dx < ToDevice(x + 1, ratio); ++dx) {
      if (!(picture.At(dx, dy) == color)) {
        const TColor seen = picture.At(dx, dy);
        return ::testing::AssertionFailure() << "device pixel " << dx << "," << dy << " is " << int{seen.R}
                                             << "," << int{seen.G} << "," << int{seen.B};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

constexpr std::array kRatios{1.0, 1.5, 2.0, 3.0};

using TRatioCase = std::tuple<TPixelCase, double>;

struct RatioCaseName {
  std::string operator()(const ::testing::TestParamInfo<TRatioCase>& info) const {
    const double ratio = std::get<1>(info.param);
    return std::string(std::get<0>(info.param).name) + "At" + std::to_string(static_cast<int>(ratio * 10));
  }
};

// The same pixel rules as the Qt and GDI surfaces, at every ratio: a logical pixel becomes a
// block of device pixels, all of one colour, so shapes are exact and sharp.
class RectangleOnePixelPen : public ::testing::TestWithParam<TRatioCase> {};

TEST_P(RectangleOnePixelPen, RightAndBottomAreExclusive) {
  const auto& [c, ratio] = GetParam();
  const TPicture picture = DrawAndShow(80, 60, ratio, zellaro::testing::DrawOnePixelRectangle);
  EXPECT_TRUE(LogicalPixelIs(picture, c.x, c.y, ratio, c.color));
}

INSTANTIATE_TEST_SUITE_P(Pixels, RectangleOnePixelPen,
                         ::testing::Combine(::testing::ValuesIn(zellaro::testing::kOnePixelRectangle),
                                            ::testing::ValuesIn(kRatios)),
                         RatioCaseName{});

class WideLines : public ::testing::TestWithParam<TRatioCase> {};

TEST_P(WideLines, CoverThreePixelsAcrossAndOnePastEachEnd) {
  const auto& [c, ratio] = GetParam();
  const TPicture picture = DrawAndShow(80, 60, ratio, zellaro::testing::DrawWideLines);
  EXPECT_TRUE(LogicalPixelIs(picture, c.x, c.y, ratio, c.color));
}

INSTANTIATE_TEST_SUITE_P(Pixels, WideLines,
                         ::testing::Combine(::testing::ValuesIn(zellaro::testing::kWideLines),
                                            ::testing::ValuesIn(kRatios)),
                         RatioCaseName{});

// A canvas context scaled by a fractional ratio would blend edges into colours of their own.
TEST(Shapes, UseOnlyTheirOwnColoursAtEveryRatio) {
  for (const double ratio : kRatios) {
    const TPicture picture = DrawAndShow(80, 60, ratio, [](view::IDrawSurface& canvas) {
      zellaro::testing::DrawOnePixelRectangle(canvas);
      zellaro::testing::DrawWideLines(canvas);
    });
    int blended = 0;
    for (int y = 0; y < picture.Height; ++y) {
      for (int x = 0; x < picture.Width; ++x) {
        const TColor p = picture.At(x, y);
        blended +=
            p == view::clWhite || p == view::clGray || p == view::clYellow || p == view::clBlack ? 0 : 1;
      }
    }
    EXPECT_EQ(blended, 0) << "ratio " << ratio;
  }
}

TEST(Drawing, ReachesTheCanvasOnlyWhenCopied) {
  TCanvasPaintArea area(80, 60, 1.0);
  auto first = area.CreateImage(80, 60);
  first->Canvas().SetPenColor(view::clNavy);
  first->Canvas().SetBrushColor(view::clNavy);
  first->Canvas().Rectangle(0, 0, 40, 60);
  area.CopyToArea(*first);
  auto second = area.CreateImage(80, 60);
  second->Canvas().SetPenColor(view::clBlack);
  second->Canvas().SetBrushColor(view::clBlack);
  second->Canvas().Rectangle(40, 0, 80, 60);
  const TPicture before = TPicture::Read();
  EXPECT_EQ(before.At(10, 30), view::clNavy);
  EXPECT_EQ(before.At(60, 30), view::clWhite);
  area.CopyToArea(*second);
  const TPicture after = TPicture::Read();
  EXPECT_EQ(after.At(10, 30), view::clWhite) << "each image starts white";
  EXPECT_EQ(after.At(60, 30), view::clBlack);
}

// An image the canvas did not make, which it must leave alone.
class TForeignImage final : public view::IOffscreenImage {
 public:
  [[nodiscard]] view::IDrawSurface& Canvas() override { return surface_.Canvas(); }

 private:
  TCanvasImage surface_{10, 10, 1.0, SharedTextMetrics()};
};

TEST(Drawing, ShowsOnlyTheImagesItMade) {
  TCanvasPaintArea area(80, 60, 1.0);
  auto own = area.CreateImage(80, 60);
  own->Canvas().SetPenColor(view::clNavy);
  own->Canvas().SetBrushColor(view::clNavy);
  own->Canvas().Rectangle(0, 0, 80, 60);
  area.CopyToArea(*own);
  TForeignImage foreign;
  area.CopyToArea(foreign);
  EXPECT_EQ(TPicture::Read().At(40, 30), view::clNavy) << "a foreign image is not shown";
  EXPECT_EQ(TCanvasImage::Of(foreign), nullptr);
  auto later = area.CreateImage(80, 60);
  own.reset();
  EXPECT_EQ(TCanvasImage::Of(*later), later.get()) << "another image's end leaves this one the canvas's own";
}

// Inclusive bounds of the pixels that match.
struct TBounds {
  int Left, Top, Right, Bottom;
  friend bool operator==(const TBounds&, const TBounds&) = default;
  friend std::ostream& operator<<(std::ostream& os, const TBounds& b) {
    return os << "(" << b.Left << "," << b.Top << ")-(" << b.Right << "," << b.Bottom << ")";
  }
};

template <class TMatch>
std::optional<TBounds> BoundsWhere(const TPicture& picture, TMatch&& matches) {
  std::optional<TBounds> bounds;
  for (int y = 0; y < picture.Height; ++y) {
    for (int x = 0; x < picture.Width; ++x) {
      if (matches(picture.At(x, y))) {
        bounds = bounds ? TBounds{std::min(bounds->Left, x), std::min(bounds->Top, y),
                                  std::max(bounds->Right, x), std::max(bounds->Bottom, y)}
                        : TBounds{x, y, x, y};
      }
    }
  }
  return bounds;
}

TEST(Text, SolidBrushBoxIsExactlyTheTextExtentAndClearBrushHasNone) {
  for (const bool solid : {true, false}) {
    int width = 0;
    int height = 0;
    const TPicture picture = DrawAndShow(80, 60, 1.0, [&](view::IDrawSurface& canvas) {
      canvas.SetFontFace(view::FontFace);
      canvas.SetFontSize(20);
      canvas.SetBrushColor(view::clYellow);
      if (!solid) {
        canvas.SetBrushClear();
      }
      width = canvas.TextWidth("42");
      height = canvas.TextHeight("42");
      canvas.TextOut(7, 4, "42");
    });
    const TBounds box{7, 4, 7 + width - 1, 4 + height - 1};
    const auto yellow = BoundsWhere(picture, [](TColor p) { return p == view::clYellow; });
    if (solid) {
      EXPECT_EQ(yellow, box);
    } else {
      EXPECT_EQ(yellow, std::nullopt);
    }
    // Ink, glyph edges included, stays inside the box it was measured with.
    const auto ink =
        BoundsWhere(picture, [](TColor p) { return !(p == view::clWhite) && !(p == view::clYellow); });
    ASSERT_TRUE(ink.has_value()) << "solid=" << solid;
    EXPECT_GE(ink->Left, box.Left);
    EXPECT_GE(ink->Top, box.Top);
    EXPECT_LE(ink->Right, box.Right);
    EXPECT_LE(ink->Bottom, box.Bottom);
  }
}

// The metrics are cached; a cache that ignored the size would hand the clues the digits' widths.
TEST(Text, MeasuresEachSizeOnItsOwn) {
  TCanvasPaintArea area(80, 60, 1.0);
  auto image = area.CreateImage(80, 60);
  view::IDrawSurface& canvas = image->Canvas();
  canvas.SetFontFace(view::FontFace);
  canvas.SetFontSize(9);
  const int smallWidth = canvas.TextWidth("3136*");
  const int smallHeight = canvas.TextHeight("3136*");
  canvas.SetFontSize(41);
  EXPECT_GT(canvas.TextWidth("3136*"), 3 * smallWidth);
  EXPECT_GT(canvas.TextHeight("3136*"), 3 * smallHeight);
  canvas.SetFontSize(9);
  EXPECT_EQ(canvas.TextWidth("3136*"), smallWidth);
  EXPECT_LT(canvas.TextWidth("3"), smallWidth);
}

// n = 3 gives a 522-pixel board at (38, 25): frame outline pixels 37..561 x 24..548, three wide.
bool InFrameBand(int x, int y) {
  const bool inOuter = x >= 36 && x <= 562 && y >= 23 && y <= 549;
  const bool inInner = x >= 39 && x <= 559 && y >= 26 && y <= 546;
  return inOuter && !inInner;
}

// The logical pixel a device pixel belongs to.
std::vector<int> LogicalOf(int deviceSize, int logicalSize, double ratio) {
  std::vector<int> logical(static_cast<std::size_t>(deviceSize), -1);
  for (int v = 0; v < logicalSize; ++v) {
    for (int d = ToDevice(v, ratio); d < ToDevice(v + 1, ratio) && d < deviceSize; ++d) {
      logical[static_cast<std::size_t>(d)] = v;
    }
  }
  return logical;
}

class Board : public ::testing::TestWithParam<double> {};

TEST_P(Board, FrameIsNavyExactlyOnItsBand) {
  const double ratio = GetParam();
  TGameState game = view::testing::GameFromCatalogue(view::testing::kThreeLayout, 3);
  game.Entries[1][1] = 1;
  view::TBoardGeometry geometry;
  TCanvasPaintArea area(598, 583, ratio);
  view::RenderBoard(geometry, game, area, false);
  const TPicture picture = TPicture::Read();
  ASSERT_EQ(picture.Width, ToDevice(598, ratio));
  const std::vector<int> lx = LogicalOf(picture.Width, 598, ratio);
  const std::vector<int> ly = LogicalOf(picture.Height, 583, ratio);
  int misplaced = 0;
  for (int y = 0; y < picture.Height; ++y) {
    for (int x = 0; x < picture.Width; ++x) {
      const bool navy = picture.At(x, y) == view::clNavy;
      misplaced +=
          navy != InFrameBand(lx[static_cast<std::size_t>(x)], ly[static_cast<std::size_t>(y)]) ? 1 : 0;
    }
  }
  EXPECT_EQ(misplaced, 0);
}

INSTANTIATE_TEST_SUITE_P(Ratios, Board, ::testing::ValuesIn(kRatios),
                         [](const ::testing::TestParamInfo<double>& ratio) {
                           return "At" + std::to_string(static_cast<int>(ratio.param * 10));
                         });

}  // namespace
}  // namespace zellaro::web
