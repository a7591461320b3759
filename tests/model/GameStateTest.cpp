#include <gtest/gtest.h>

#include "Fixtures.h"
#include "model/GameState.h"

namespace zellaro {
namespace {

struct ClueCase {
  const char* name;
  std::vector<std::string> solutionRows;  // 4 x 4 fixture
  TCage cage;
  std::int32_t value;
  std::string text;
  friend void PrintTo(const ClueCase& c, std::ostream* os) { *os << c.name; }
};

class CageClue : public ::testing::TestWithParam<ClueCase> {};

TEST_P(CageClue, ValueAndTextFollowTheCellOrder) {
  const ClueCase& c = GetParam();
  TGameState game;
  game.BoardSize = 4;
  testing::FillFromRows(game.Solution, c.solutionRows);
  EXPECT_EQ(CageClueValue(game, c.cage), c.value);
  EXPECT_EQ(CageClueText(game, c.cage), c.text);
}

const std::vector<std::string> kSquare = {"1234", "2143", "3412", "4321"};

INSTANTIATE_TEST_SUITE_P(
    Operations, CageClue,
    ::testing::Values(
        ClueCase{"single", kSquare, {.X1 = 4, .Y1 = 1, .Op = opSingle}, 4, "4"},
        ClueCase{"sum", kSquare, {.X1 = 3, .Y1 = 1, .Op = opAdd2, .X2 = 4, .Y2 = 1}, 7, "7+"},
        ClueCase{
            "differenceNegative", kSquare, {.X1 = 1, .Y1 = 1, .Op = opSub2, .X2 = 1, .Y2 = 4}, -3, "-3-"},
        ClueCase{"differencePositive", kSquare, {.X1 = 4, .Y1 = 1, .Op = opSub2, .X2 = 4, .Y2 = 2}, 1, "1-"},
        ClueCase{"product", kSquare, {.X1 = 3, .Y1 = 1, .Op = opMul2, .X2 = 4, .Y2 = 1}, 12, "12*"},
        ClueCase{"quotient", kSquare, {.X1 = 1, .Y1 = 4, .Op = opDiv2, .X2 = 3, .Y2 = 4}, 2, "2:"},
        ClueCase{"quotientThree",
                 {"3114", "1...", "....", "...."},
                 {.X1 = 1, .Y1 = 1, .Op = opDiv2, .X2 = 2, .Y2 = 1},
                 3,
                 "3:"},
        ClueCase{"sumOfThree",
                 kSquare,
                 {.X1 = 1, .Y1 = 1, .Op = opAdd3, .X2 = 2, .Y2 = 1, .X3 = 1, .Y3 = 2},
                 5,
                 "5+"},
        ClueCase{"productOfThree",
                 kSquare,
                 {.X1 = 2, .Y1 = 1, .Op = opMul3, .X2 = 3, .Y2 = 1, .X3 = 3, .Y3 = 2},
                 24,
                 "24*"},
        ClueCase{"sumOfFour",
                 kSquare,
                 {.X1 = 3, .Y1 = 3, .Op = opAdd4, .X2 = 4, .Y2 = 3, .X3 = 3, .Y3 = 4, .X4 = 4, .Y4 = 4},
                 6,
                 "6+"},
        ClueCase{"productOfFour",
                 kSquare,
                 {.X1 = 1, .Y1 = 1, .Op = opMul4, .X2 = 2, .Y2 = 1, .X3 = 1, .Y3 = 2, .X4 = 2, .Y4 = 2},
                 4,
                 "4*"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(CageClueText, SingleCellShowsTheDigitAlone) {
  TGameState game;
  game.BoardSize = 6;
  game.Solution[2][3] = 5;
  EXPECT_EQ(CageClueText(game, {.X1 = 2, .Y1 = 3, .Op = opSingle}), "5");
}

TEST(TCage, CellCountStopsAtTheFirstUnusedCell) {
  EXPECT_EQ((TCage{.X1 = 1, .Y1 = 1}).CellCount(), 1);
  EXPECT_EQ((TCage{.X1 = 1, .Y1 = 1, .X2 = 1, .Y2 = 2}).CellCount(), 2);
  EXPECT_EQ((TCage{.X1 = 1, .Y1 = 1, .X2 = 1, .Y2 = 2, .X3 = 2, .Y3 = 2, .X4 = 3, .Y4 = 2}).CellCount(), 4);
  EXPECT_EQ(TCage{}.CellCount(), 0);
}

TEST(ResetBoard, ClearsTheBoardButKeepsSolutionAndSize) {
  TGameState game;
  game.BoardSize = 4;
  testing::FillFromRows(game.Solution, kSquare);
  testing::FillFromRows(game.Entries, {"1234", "2..3"});
  game.RightWalls[2][3] = 1;
  game.BottomWalls[3][1] = 1;
  game.Cages[40] = {.X1 = 1, .Y1 = 1, .Op = opMul2, .X2 = 2, .Y2 = 1};
  game.CageCount = 40;
  const TGrid solution = game.Solution;

  ResetBoard(game);

  EXPECT_EQ(game.BoardSize, 4);
  EXPECT_EQ(game.Solution, solution);
  EXPECT_EQ(game.Entries, TGrid{});
  EXPECT_EQ(game.RightWalls, TGrid{});
  EXPECT_EQ(game.BottomWalls, TGrid{});
  EXPECT_EQ(game.Cages[40], TCage{});
  EXPECT_EQ(game.CageCount, 0);
}

}  // namespace
}  // namespace zellaro
