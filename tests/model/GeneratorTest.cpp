#include <gtest/gtest.h>

#include "Fixtures.h"
#include "model/Generator.h"

namespace zellaro {
namespace {

struct BaseSquareCase {
  int n;
  std::vector<std::string> rows;
  friend void PrintTo(const BaseSquareCase& c, std::ostream* os) { *os << "n" << c.n; }
};

class BaseSquare : public ::testing::TestWithParam<BaseSquareCase> {};

TEST_P(BaseSquare, IsTheFixedSquareOfItsOrder) {
  const auto& [n, rows] = GetParam();
  TGameState game;
  game.BoardSize = n;
  GenerateSolution(game);
  EXPECT_EQ(testing::RowsOf(game.Solution, n), rows);
}

INSTANTIATE_TEST_SUITE_P(
    AllSizes, BaseSquare,
    ::testing::Values(BaseSquareCase{3, {"123", "231", "312"}},
                      BaseSquareCase{4, {"1234", "2143", "3412", "4321"}},
                      BaseSquareCase{5, {"12345", "21453", "34521", "45132", "53214"}},
                      BaseSquareCase{6, {"123456", "214365", "345612", "436521", "561234", "652143"}},
                      BaseSquareCase{
                          7, {"1234567", "2145376", "3416725", "4327651", "5671234", "6752143", "7563412"}},
                      BaseSquareCase{8,
                                     {"12345678", "21436587", "34127856", "43218765", "56781234", "65872143",
                                      "78563412", "87654321"}}),
    [](const auto& testInfo) {
      return Concat({"n", std::to_string(testInfo.param.n)});
    });

class Shuffle : public ::testing::TestWithParam<int> {};

TEST_P(Shuffle, KeepsTheLatinPropertyAndTheRestOfTheGrid) {
  const int n = GetParam();
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    TGameState game;
    for (auto& column : game.Solution) {
      column.fill(99);  // stale values beyond n must survive untouched
    }
    game.BoardSize = n;
    GenerateSolution(game);
    testing::RecordingRandom random(seed);
    ShuffleSolution(game, random);

    ASSERT_TRUE(testing::IsLatinSquare(game.Solution, n)) << "seed " << seed;
    ASSERT_EQ(random.ranges, std::vector<std::int32_t>(800, n));
    for (std::size_t a = 0; a < 12; ++a) {
      for (std::size_t b = 0; b < 12; ++b) {
        const bool inside =
            a >= 1 && b >= 1 && a <= static_cast<std::size_t>(n) && b <= static_cast<std::size_t>(n);
        if (!inside) {
          ASSERT_EQ(game.Solution[a][b], 99) << a << "," << b;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllSizes, Shuffle, ::testing::Range(3, 9));

TEST(Shuffle, SwapsWholeColumnsThenRowsDrawingAThenB) {
  TGameState game;
  game.BoardSize = 3;
  GenerateSolution(game);
  // First draw pair swaps columns 1 and 3; every later draw is 0, swapping column or row 1 with itself.
  testing::ScriptedRandom random({0, 2});
  ShuffleSolution(game, random);
  EXPECT_EQ(testing::RowsOf(game.Solution, 3), (std::vector<std::string>{"321", "132", "213"}));

  TGameState rows;
  rows.BoardSize = 3;
  GenerateSolution(rows);
  std::deque<std::int32_t> draws(20, 0);  // ten column swaps of column 1 with itself
  draws.push_back(0);
  draws.push_back(1);  // then rows 1 and 2
  testing::ScriptedRandom rowRandom(draws);
  ShuffleSolution(rows, rowRandom);
  EXPECT_EQ(testing::RowsOf(rows.Solution, 3), (std::vector<std::string>{"231", "123", "312"}));
}

TEST(Shuffle, DrawingTheSameIndexTwiceChangesNothing) {
  TGameState game;
  game.BoardSize = 5;
  GenerateSolution(game);
  const TGrid before = game.Solution;
  testing::ScriptedRandom random({}, 3);
  ShuffleSolution(game, random);
  EXPECT_EQ(game.Solution, before);
}

}  // namespace
}  // namespace zellaro
