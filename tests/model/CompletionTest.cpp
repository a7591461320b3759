/*
 * Checks that a board counts as solved when its entries form a full Latin square of the board
 * size, whether or not they equal the generated solution. The boards are written as rows of
 * digits, with a dot for an empty cell, and loaded into Entries before IsSolved is asked.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "model/Completion.h"
#include "model/Generator.h"

namespace zellaro {
namespace {

struct BoardCase {
  const char* name;
  std::vector<std::string> entries;  // 4 x 4, over the base square 1234/2143/3412/4321
  bool solved;
  friend void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.name; }
};

class IsSolvedBoards : public ::testing::TestWithParam<BoardCase> {};

TEST_P(IsSolvedBoards, AcceptsExactlyTheFilledLatinSquares) {
  TGameState game;
  game.BoardSize = 4;
  // With a solution present, rowsExchanged and otherLatinSquare would fail if IsSolved merely
  // compared Entries with it.
  GenerateSolution(game);
  testing::FillFromRows(game.Entries, GetParam().entries);
  EXPECT_EQ(IsSolved(game), GetParam().solved);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, IsSolvedBoards,
    ::testing::Values(BoardCase{"empty", {"....", "....", "....", "...."}, false},
                      BoardCase{"theSolution", {"1234", "2143", "3412", "4321"}, true},
                      BoardCase{"rowsExchanged", {"2143", "1234", "3412", "4321"}, true},
                      BoardCase{"otherLatinSquare", {"1234", "3412", "4123", "2341"}, true},
                      BoardCase{"oneCellEmpty", {"1234", "2143", "3412", "432."}, false},
                      BoardCase{"digitTwiceInARow", {"1134", "2243", "3412", "4321"}, false},
                      BoardCase{"rowsFineColumnsNot", {"1234", "1234", "1234", "1234"}, false},
                      BoardCase{"columnsFineRowsNot", {"1111", "2222", "3333", "4444"}, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(IsSolved, LooksOnlyAtTheBoardSize) {
  TGameState game;
  game.BoardSize = 3;
  // The 7s lie in column 4 and row 4, outside a 3 x 3 board, and must not matter. No solution is
  // generated, so the entries alone decide.
  testing::FillFromRows(game.Entries, {"1237", "2317", "3127", "7777"});
  EXPECT_TRUE(IsSolved(game));
}

TEST(IsSolved, EveryBoardSizeUpToEight) {
  for (int n = kMinBoardSize; n <= kMaxBoardSize; ++n) {
    TGameState game;
    game.BoardSize = n;
    GenerateSolution(game);
    game.Entries = game.Solution;
    EXPECT_TRUE(IsSolved(game)) << n;
    // A single empty cell must be enough to undo the solved state at each size.
    game.Entries[1][1] = 0;
    EXPECT_FALSE(IsSolved(game)) << n;
  }
}

TEST(IsSolved, NoGameYetIsNotSolved) {
  EXPECT_FALSE(IsSolved(TGameState{}));
}

}  // namespace
}  // namespace zellaro
