#include "tools/catalogue/Exact.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/catalogue/Fixtures.h"
#include "tests/support/TableCases.h"
#include "tools/catalogue/Quality.h"

namespace zellaro::catalogue {
namespace {

struct TExactCase {
  std::string name;
  std::vector<std::string> rows;
};

// Building the tables takes a moment, so every case of a board size shares one.
const TExact& ExactFor(int order) {
  static const TExact three(3);
  static const TExact four(4);
  return order == 3 ? three : four;
}

class ExactShareTest : public ::testing::TestWithParam<TExactCase> {};

// The exact figure must agree with real games dealt by the program's own new-game code, within
// four standard errors of the sampled share.
TEST_P(ExactShareTest, AgreesWithRealGames) {
  const TLayout layout = testing::LayoutFromRows(GetParam().rows);
  const TExact& exact = ExactFor(layout.Size);
  constexpr int kGames = 6000;
  const double share = exact.Share(layout);
  const double sampled = UniqueShare(layout, kGames, 4711);
  const double tolerance = 4 * std::sqrt(std::max(share * (1 - share), 0.01) / kGames);
  EXPECT_NEAR(share, sampled, tolerance);
}

INSTANTIATE_TEST_SUITE_P(SmallBoards, ExactShareTest,
                         ::testing::Values(
                             // Eight dominoes, stacked: the aligned pairs leave few games unique.
                             TExactCase{"StackedDominoes", {"AABB", "CCDD", "EEFF", "GGHH"}},
                             TExactCase{"Brickwork", {"AABC", "DEBC", "DEFF", "GGHH"}},
                             // The 4 x 4 worked example: never unique.
                             TExactCase{"WorkedExample4", {"AABB", "CCBB", "CDDF", "EEFF"}},
                             TExactCase{"Pinwheel", {"ABBC", "ADEC", "FDEG", "FHHG"}},
                             TExactCase{"WithSingle", {"ABBC", "DDEC", "FGEC", "FGHH"}},
                             TExactCase{"ThreeByThree", {"AAB", "CDB", "CDD"}},
                             TExactCase{"ThreeByThreeSquare", {"AAB", "AAB", "CCD"}}),
                         zellaro::testing::CaseName{});

TEST(ExactShareTest, RejectsLayoutsThatDoNotTileItsBoard) {
  const TExact& exact = ExactFor(4);
  EXPECT_EQ(exact.Share(testing::LayoutFromRows({"AAB", "CDB", "CDD"})), 0.0);
  TLayout gap = testing::LayoutFromRows({"AABB", "CCDD", "EEFF", "GGHH"});
  gap.Cages.pop_back();
  EXPECT_EQ(exact.Share(gap), 0.0);
}

}  // namespace
}  // namespace zellaro::catalogue
