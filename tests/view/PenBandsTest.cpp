#include "view/PenBands.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "tests/support/TableCases.h"

namespace zellaro::view {
namespace {

using Pixels = std::set<std::pair<int, int>>;

void Add(Pixels& pixels, const TPixelBand& band, int& count) {
  for (int x = band.X0; x <= band.X1; ++x) {
    for (int y = band.Y0; y <= band.Y1; ++y) {
      pixels.emplace(x, y);
      ++count;
    }
  }
}

// Every surface fills the sides alone, or the inside and the sides, or the outer square and
// then the inside: all three must give the same picture, so the parts must tile it exactly.
TEST(RectangleBands, SidesTileTheOutlineAndWithTheInsideTheWholeSquare) {
  for (int width = 1; width <= 5; ++width) {
    for (int w = 1; w <= 9; ++w) {
      for (int h = 1; h <= 9; ++h) {
        SCOPED_TRACE("pen " + std::to_string(width) + ", " + std::to_string(w) + " x " + std::to_string(h));
        const std::optional<TRectangleBands> bands = RectangleBands(10, 20, 10 + w, 20 + h, width);
        ASSERT_TRUE(bands.has_value());
        const int before = (width - 1) / 2;
        const int after = width - 1 - before;
        EXPECT_EQ(bands->Outer, (TPixelBand{10 - before, 20 - before, 9 + w + after, 19 + h + after}));
        Pixels sides;
        int filled = 0;
        for (const TPixelBand& side : bands->Sides) {
          Add(sides, side, filled);
        }
        if (w > width && h > width) {
          EXPECT_EQ(filled, static_cast<int>(sides.size())) << "sides overlap";
        }
        Pixels outer;
        int outerCount = 0;
        Add(outer, bands->Outer, outerCount);
        Pixels whole = sides;
        int insideCount = 0;
        Add(whole, bands->Inside, insideCount);
        EXPECT_EQ(whole, outer);
        EXPECT_EQ(whole.size(), sides.size() + static_cast<std::size_t>(insideCount))
            << "the inside reaches under a side";
        // The outline pixel of each corner is always the pen's.
        for (const auto& corner :
             {std::pair{10, 20}, std::pair{9 + w, 20}, std::pair{10, 19 + h}, std::pair{9 + w, 19 + h}}) {
          EXPECT_TRUE(sides.contains(corner));
        }
      }
    }
  }
}

TEST(RectangleBands, NoneForAnEmptyRectangle) {
  EXPECT_FALSE(RectangleBands(5, 5, 5, 9, 1).has_value());
  EXPECT_FALSE(RectangleBands(5, 5, 9, 4, 3).has_value());
}

struct LineCase {
  std::string name;
  int x1, y1, x2, y2, width;
  std::optional<TPixelBand> band;
};

class LineBands : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineBands, CoverWhatThePenDraws) {
  const LineCase& c = GetParam();
  EXPECT_EQ(LineBand(c.x1, c.y1, c.x2, c.y2, c.width), c.band);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineBands,
    ::testing::Values(LineCase{"ThinDownStopsShortOfTheEnd", 4, 2, 4, 8, 1, TPixelBand{4, 2, 4, 7}},
                      LineCase{"ThinUpStopsShortOfTheEnd", 4, 8, 4, 2, 1, TPixelBand{4, 3, 4, 8}},
                      LineCase{"ThinRightStopsShortOfTheEnd", 2, 5, 6, 5, 1, TPixelBand{2, 5, 5, 5}},
                      LineCase{"ThinLeftStopsShortOfTheEnd", 6, 5, 2, 5, 1, TPixelBand{3, 5, 6, 5}},
                      LineCase{"ThinPointDrawsNothing", 3, 3, 3, 3, 1, std::nullopt},
                      LineCase{"OddWidthCoversTheEndsAndHalfItsWidthPast", 10, 0, 10, 6, 3,
                               TPixelBand{9, -1, 11, 7}},
                      LineCase{"EvenWidthPutsTheExtraPixelAfter", 0, 10, 6, 10, 2, TPixelBand{0, 10, 7, 11}},
                      LineCase{"WidePointIsTheSquareOfThePen", 5, 5, 5, 5, 3, TPixelBand{4, 4, 6, 6}},
                      LineCase{"SlantedGivesItsBoundingBand", 0, 0, 4, 2, 1, TPixelBand{0, 0, 4, 2}}),
    zellaro::testing::CaseName{});

}  // namespace
}  // namespace zellaro::view
