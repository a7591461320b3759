#include "tools/catalogue/Score.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/catalogue/Fixtures.h"
#include "tests/support/TableCases.h"

namespace zellaro::catalogue {
namespace {

// Every two rows and two columns of the board, counted directly: the four cells survive an
// exchange when one cage holds all four, or the top pair and the bottom pair (or the left pair
// and the right pair) each lie in one cage of their own.
double BruteForceSurvivors(const TLayout& layout) {
  const TGrid owner = OwnerGrid(layout);
  const auto at = [&](int x, int y) { return At(owner, x, y); };
  const auto blind = [&](int cage) {
    return layout.Cages[static_cast<std::size_t>(cage - 1)].size() == 2 ? 0.625 : 1.0;
  };
  const int n = layout.Size;
  double total = 0;
  for (int x1 = 1; x1 <= n; ++x1) {
    for (int x2 = x1 + 1; x2 <= n; ++x2) {
      for (int y1 = 1; y1 <= n; ++y1) {
        for (int y2 = y1 + 1; y2 <= n; ++y2) {
          const int tl = at(x1, y1), tr = at(x2, y1), bl = at(x1, y2), br = at(x2, y2);
          if (tl == tr && tr == bl && bl == br) {
            total += 1;
          } else if (tl == tr && bl == br) {
            total += blind(tl) * blind(bl);
          } else if (tl == bl && tr == br) {
            total += blind(tl) * blind(tr);
          }
        }
      }
    }
  }
  return total;
}

struct TScoreCase {
  std::string name;
  std::vector<std::string> rows;
};

class AlignedPairsTest : public ::testing::TestWithParam<TScoreCase> {};

TEST_P(AlignedPairsTest, MatchesBruteForceCount) {
  const TLayout layout = testing::LayoutFromRows(GetParam().rows);
  EXPECT_DOUBLE_EQ(AlignedPairs(layout), BruteForceSurvivors(layout));
}

INSTANTIATE_TEST_SUITE_P(HandMade, AlignedPairsTest,
                         ::testing::Values(
                             // Stacked dominoes: six row pairs per column pair.
                             TScoreCase{"StackedDominoes", {"AABB", "CCDD", "EEFF", "GGHH"}},
                             // Dominoes alternating in direction never line up.
                             TScoreCase{"Brickwork", {"AABC", "DEBC", "DEFF", "GGHH"}},
                             // A 2 x 2 cage, a straight three-cell cage above a domino, an L and a single.
                             TScoreCase{"SquareAndTromino", {"AAAB", "CCDB", "EEDD", "EEFG"}},
                             // Three straight three-cell cages stacked: three column pairs of each two rows.
                             TScoreCase{"StackedTrominoes", {"AAA", "BBB", "CCC"}},
                             // Cages that each hold two cells of both a row and a column pair.
                             TScoreCase{"TeesAndEls", {"AAABB", "CADBE", "CDDDE", "CFFGE", "HHFGG"}},
                             TScoreCase{"Mixed6",
                                        {"AABCCD", "EFBGHD", "EFIGHJ", "KKILLJ", "MNOPPQ", "MNOORQ"}}),
                         zellaro::testing::CaseName{});

TEST(AlignedPairsTest, HandCountOfStackedDominoes) {
  // Two columns pairs, C(4, 2) row pairs each, both cages of every pair blind with 5/8.
  const TLayout layout = testing::LayoutFromRows({"AABB", "CCDD", "EEFF", "GGHH"});
  EXPECT_DOUBLE_EQ(AlignedPairs(layout), 12 * 0.625 * 0.625);
}

struct TDensityCase {
  std::string name;
  int n;
  double density;
};

class IntercalateDensityTest : public ::testing::TestWithParam<TDensityCase> {};

// The base squares of orders 4 and 8 are group tables of (Z2)^k, where any two rows and columns
// meet in an intercalate with chance 1 / (n - 1); the cyclic square of order 3 has none.
TEST_P(IntercalateDensityTest, ChanceThatTwoRowsAndColumnsFormOne) {
  EXPECT_NEAR(IntercalateDensity(GetParam().n), GetParam().density, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Orders, IntercalateDensityTest,
                         ::testing::Values(TDensityCase{"Order3", 3, 0.0}, TDensityCase{"Order4", 4, 1.0 / 3},
                                           TDensityCase{"Order8", 8, 1.0 / 7}),
                         zellaro::testing::CaseName{});

}  // namespace
}  // namespace zellaro::catalogue
