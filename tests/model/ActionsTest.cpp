/*
 * Drives the two player actions, clicking a cell and asking for a hint, against boards whose
 * solution is the fixed base square. BaseGame supplies that start state, the tests overwrite
 * Entries as needed, and the outcome is read back from Entries and from the cell the hint returns.
 * Where a hint has a choice, seeded generators keep the runs repeatable.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "Fixtures.h"
#include "model/Actions.h"
#include "model/Generator.h"

namespace zellaro {
namespace {

// The size has to be set before GenerateSolution, which receives nothing but the game. No random
// source is involved, so a given n yields the same solution on each call.
TGameState BaseGame(int n) {
  TGameState game;
  game.BoardSize = n;
  GenerateSolution(game);
  return game;
}

TEST(CycleCell, StepsThroughEveryDigitAndBackToEmpty) {
  TGameState game = BaseGame(4);
  std::vector<std::int32_t> seen;
  for (int click = 0; click < 5; ++click) {
    CycleCell(game, 2, 3);
    seen.push_back(game.Entries[2][3]);
  }
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3, 4, 0}));
  EXPECT_EQ(game.Entries[3][2], 0) << "the grid is indexed [x][y]";
}

TEST(CycleCell, IgnoresCellsOffTheBoard) {
  TGameState game = BaseGame(3);
  const TGameState before = game;
  // Covers zero, negative, one past the board (4 when n is 3) and far larger coordinates.
  // Comparing the whole grid also catches a write that lands outside the board.
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {4, 1}, {1, 4}, {-1, 2}, {11, 11}, {12, 3}}) {
    CycleCell(game, x, y);
  }
  EXPECT_EQ(game.Entries, before.Entries);
}

TEST(CycleCell, CellsFilledByAHintCycleToo) {
  TGameState game = BaseGame(3);
  // 3 is the highest digit on this board, so a single click must wrap to empty.
  game.Entries[1][1] = 3;  // the solution digit, as a hint would leave it
  CycleCell(game, 1, 1);
  EXPECT_EQ(game.Entries[1][1], 0);
}

struct HintCase {
  const char* name;
  std::vector<std::string> entries;  // over the 4 x 4 base square 1234/2143/3412/4321
  int changedCells;
  friend void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }
};

class GiveHint : public ::testing::TestWithParam<HintCase> {};

// Only the number of open or wrong cells decides whether a hint is given: oneEmpty leaves one and
// must stay untouched, while 4.22 in oneEmptyOneWrong leaves two, the gap and the final 2 where 1
// belongs.
TEST_P(GiveHint, FillsOneOpenOrWrongCellWhenAtLeastTwoRemain) {
  const HintCase& c = GetParam();
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    TGameState game = BaseGame(4);
    testing::FillFromRows(game.Entries, c.entries);
    const TGrid before = game.Entries;
    EngineRandom random(seed);
    // The qualifier is needed, since plain GiveHint names the fixture class here.
    const std::optional<TCell> filled = zellaro::GiveHint(game, random);

    int changed = 0;
    for (std::size_t x = 1; x <= 4; ++x) {
      for (std::size_t y = 1; y <= 4; ++y) {
        if (game.Entries[x][y] != before[x][y]) {
          ++changed;
          // An empty optional never equals a cell, so a change that goes unreported fails too.
          EXPECT_EQ(filled, (TCell{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}))
              << "the hint names the cell it filled";
          EXPECT_EQ(game.Entries[x][y], game.Solution[x][y]) << "a hint writes the solution digit";
        }
        if (before[x][y] == game.Solution[x][y]) {
          EXPECT_EQ(game.Entries[x][y], before[x][y]) << "a hint never changes a correct entry";
        }
      }
    }
    ASSERT_EQ(changed, c.changedCells) << "seed " << seed;
    EXPECT_EQ(filled.has_value(), changed == 1) << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, GiveHint,
                         ::testing::Values(HintCase{"allCorrect", {"1234", "2143", "3412", "4321"}, 0},
                                           HintCase{"oneEmpty", {"1234", "2143", "3412", "432."}, 0},
                                           HintCase{"oneWrong", {"1234", "2143", "3412", "4324"}, 0},
                                           HintCase{"twoEmpty", {"1234", "2143", "3.12", "432."}, 1},
                                           HintCase{"oneEmptyOneWrong", {"1234", "2143", "3412", "4.22"}, 1},
                                           HintCase{"allWrong", {"4444", "4444", "1111", "1111"}, 1},
                                           HintCase{"empty", {"....", "....", "....", "...."}, 1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(GiveHintChoice, EveryOpenOrWrongCellIsEquallyLikely) {
  std::map<std::pair<std::size_t, std::size_t>, int> counts;
  // One generator serves all the hints; reseeding inside the loop would repeat the same choice.
  EngineRandom random(77);
  const int hints = 8000;
  for (int i = 0; i < hints; ++i) {
    TGameState game = BaseGame(4);
    testing::FillFromRows(game.Entries, {"1.34", "2143", "34.2", "1321"});  // two open, one wrong
    zellaro::GiveHint(game, random);
    for (std::size_t x = 1; x <= 4; ++x) {
      for (std::size_t y = 1; y <= 4; ++y) {
        // The three listed cells start out different from the solution, so a match can only come
        // from this hint.
        if (game.Entries[x][y] == game.Solution[x][y] &&
            ((x == 2 && y == 1) || (x == 3 && y == 3) || (x == 1 && y == 4))) {
          ++counts[{x, y}];
        }
      }
    }
  }
  // A cell that was never chosen has no map entry, so the loop below would not notice it.
  ASSERT_EQ(counts.size(), 3U);
  for (const auto& [cell, count] : counts) {
    EXPECT_NEAR(count, hints / 3.0, 200) << cell.first << "," << cell.second;  // about 5 standard deviations
  }
}

}  // namespace
}  // namespace zellaro
