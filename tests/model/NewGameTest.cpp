#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Fixtures.h"
#include "model/NewGame.h"

namespace zellaro {
namespace {

using testing::Lines;

// One game state that new games are dealt into, as in the program.
struct Dealer {
  TGameState game;

  void Start(const TLayoutLines& lines, RandomSource& random, int n) { NewGame(game, lines, random, n); }
};

// Invariants that must hold after any new game, whatever the catalogue.
void ExpectConsistent(const TGameState& game, int n) {
  ASSERT_EQ(game.BoardSize, n);
  EXPECT_TRUE(testing::IsLatinSquare(game.Solution, n));
  EXPECT_EQ(game.Entries, TGrid{});
  ASSERT_GE(game.CageCount, 0);
  ASSERT_LE(game.CageCount, kMaxCages);
  for (int c = 1; c <= kMaxCages; ++c) {
    const TCage& cage = game.Cages[static_cast<std::size_t>(c)];
    if (c > game.CageCount) {
      EXPECT_EQ(cage, TCage{});
      continue;
    }
    EXPECT_GE(cage.Op, opSingle);
    EXPECT_LE(cage.Op, opMul4);
    EXPECT_GE(cage.CellCount(), 1);
    for (int k = 1; k <= kMaxCageCells; ++k) {
      const TCell cell = cage.Cell(k);
      if (k <= cage.CellCount()) {
        EXPECT_TRUE(cell.X >= 1 && cell.X <= n && cell.Y >= 1 && cell.Y <= n)
            << "cage " << c << " cell " << k;
      } else {
        EXPECT_EQ(cell, TCell{});
      }
    }
  }
}

TEST(NewGame, ReadsWallsAndCagesOfTheLayout) {
  Dealer s;
  EngineRandom random(7);
  s.Start(testing::ExampleThreeCatalogue(), random, 3);

  ExpectConsistent(s.game, 3);
  ASSERT_EQ(s.game.CageCount, 4);
  const std::vector<TCage> cells = {{.X1 = 1, .Y1 = 1, .X2 = 1, .Y2 = 2},
                                    {.X1 = 1, .Y1 = 3, .X2 = 2, .Y2 = 3},
                                    {.X1 = 2, .Y1 = 1, .X2 = 3, .Y2 = 1},
                                    {.X1 = 2, .Y1 = 2, .X2 = 3, .Y2 = 2, .X3 = 3, .Y3 = 3}};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    TCage read = s.game.Cages[i + 1];
    read.Op = opSingle;
    EXPECT_EQ(read, cells[i]) << "cage " << i + 1;
  }
  TGrid right{};
  right[1][1] = right[2][1] = right[3][2] = 1;  // [row][column]
  TGrid bottom{};
  bottom[1][2] = bottom[2][1] = bottom[2][2] = bottom[3][1] = 1;  // [column][row]
  EXPECT_EQ(s.game.RightWalls, right);
  EXPECT_EQ(s.game.BottomWalls, bottom);
}

TEST(NewGame, AWallLineOfZeroMarksNothingOnTheBoard) {
  Dealer s;
  EngineRandom random(3);
  s.Start(Lines({"#3", "1", "[3-1", "0", "0", "0", "0", "0", "0", "11", "21", "31", "12", "22", "32", "13",
                 "23", "33", "["}),
          random, 3);
  ExpectConsistent(s.game, 3);
  EXPECT_EQ(s.game.CageCount, 9);
  for (std::size_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(s.game.RightWalls[i][0], 1);
    for (std::size_t x = 1; x < 12; ++x) {
      EXPECT_EQ(s.game.RightWalls[i][x], 0);
      EXPECT_EQ(s.game.BottomWalls[i][x], 0);
    }
  }
}

TEST(NewGame, DrawsSwapsThenLayoutThenOneOperationPerCageOfSeveralCells) {
  Dealer s;
  testing::RecordingRandom random(11);
  s.Start(testing::ExampleThreeCatalogue(), random, 3);

  ASSERT_EQ(random.ranges.size(), 800U + 1U + 4U);
  EXPECT_EQ(std::vector<std::int32_t>(random.ranges.begin(), random.ranges.begin() + 800),
            std::vector<std::int32_t>(800, 3));
  EXPECT_EQ(random.ranges[800], 1);  // one layout of size 3
  for (std::size_t c = 1; c <= 3; ++c) {
    const TCage& cage = s.game.Cages[c];
    const bool divisible = At(s.game.Solution, cage.Cell(1)) % At(s.game.Solution, cage.Cell(2)) == 0;
    EXPECT_EQ(random.ranges[800 + c], divisible ? 4 : 3) << "cage " << c;
  }
  EXPECT_EQ(random.ranges[804], 2);  // the three-cell cage
}

TEST(NewGame, OperationsFitTheSolutionAndTheCageSize) {
  const TLayoutLines lines = LoadCatalogue();
  std::map<TOp, int> seen;
  for (int n = kMinBoardSize; n <= kMaxBoardSize; ++n) {
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      Dealer s;
      EngineRandom random(seed * 31 + static_cast<std::uint64_t>(n));
      s.Start(lines, random, n);
      for (std::size_t c = 1; c <= static_cast<std::size_t>(s.game.CageCount); ++c) {
        const TCage& cage = s.game.Cages[c];
        ++seen[cage.Op];
        const auto& sol = s.game.Solution;
        switch (cage.CellCount()) {
          case 1: EXPECT_EQ(cage.Op, opSingle); break;
          case 2:
            EXPECT_TRUE(cage.Op >= opAdd2 && cage.Op <= opDiv2) << static_cast<int>(cage.Op);
            if (cage.Op == opDiv2) {
              EXPECT_EQ(At(sol, cage.Cell(1)) % At(sol, cage.Cell(2)), 0);
            }
            break;
          case 3: EXPECT_TRUE(cage.Op == opAdd3 || cage.Op == opMul3) << static_cast<int>(cage.Op); break;
          case 4: EXPECT_TRUE(cage.Op == opAdd4 || cage.Op == opMul4) << static_cast<int>(cage.Op); break;
          default: ADD_FAILURE() << "cage without cells";
        }
      }
    }
  }
  for (const TOp op : {opAdd2, opSub2, opMul2, opDiv2, opAdd3, opMul3}) {
    EXPECT_GT(seen[op], 0) << "operation " << static_cast<int>(op) << " never chosen";
  }
}

TEST(ChooseOp, NeverDividesWhenTheFirstDigitIsNoMultipleOfTheSecond) {
  TGameState game;
  game.BoardSize = 4;
  testing::FillFromRows(game.Solution, {"3412"});
  const TCage cage{.X1 = 1, .Y1 = 1, .X2 = 2, .Y2 = 1};  // 3 and 4
  for (std::int32_t draw = 0; draw < 4; ++draw) {
    testing::ScriptedRandom random({draw});
    EXPECT_NE(ChooseOp(game, cage, 4, random), opDiv2);
  }
  const TCage even{.X1 = 2, .Y1 = 1, .X2 = 4, .Y2 = 1};  // 4 and 2
  testing::ScriptedRandom last({3});
  EXPECT_EQ(ChooseOp(game, even, 4, last), opDiv2);
}

TEST(LoadLayout, ChoosesEveryLayoutOfTheSizeEvenly) {
  // Seven layouts of size 3, stored out of order like the shipped ones.
  TLayoutLines lines = {"#3", "7"};
  for (const int k : {7, 6, 1, 2, 3, 4, 5}) {
    lines.push_back(Concat({"[3-", std::to_string(k)}));
    for (const char* line : {"0", "0", "0", "0", "0", "0", "11", "21", "31", "12", "22", "32", "13", "23"}) {
      lines.emplace_back(line);
    }
    lines.push_back(std::to_string(k % 3 + 1) + "3");  // marks the layout in its last cage
  }
  lines.emplace_back("[");

  EngineRandom random(2024);
  std::map<int, int> counts;
  const int games = 7000;
  for (int i = 0; i < games; ++i) {
    TGameState game;
    game.BoardSize = 3;
    ++counts[LoadLayout(game, lines, random)];
    ASSERT_EQ(game.CageCount, 9);
  }
  ASSERT_EQ(counts.size(), 7U);
  for (const auto& [k, count] : counts) {
    EXPECT_GE(k, 1);
    EXPECT_LE(k, 7);
    EXPECT_NEAR(count, games / 7.0, 150) << "layout " << k;  // about 4.5 standard deviations
  }
}

TEST(FindLine, MatchesWholeLinesOnly) {
  const TLayoutLines lines = Lines({"[4-10", "[4-1", "[4-11"});
  EXPECT_EQ(FindLine(lines, "[4-1"), 1U);
  EXPECT_EQ(FindLine(lines, "[4-11"), 2U);
  EXPECT_EQ(FindLine(lines, "[4-"), std::nullopt);
}

TEST(NewGame, ClearsTheEntriesAlsoForTheSameSize) {
  Dealer s;
  EngineRandom random(5);
  s.Start(testing::ExampleThreeCatalogue(), random, 3);
  testing::FillFromRows(s.game.Entries, {"123", "231", "312"});
  s.Start(testing::ExampleThreeCatalogue(), random, 3);
  EXPECT_EQ(s.game.Entries, TGrid{});
}

struct DamagedCase {
  const char* name;
  TLayoutLines lines;
  friend void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }
};

class DamagedCatalogue : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedCatalogue, StaysInsideTheListAndKeepsTheGameConsistent) {
  for (int n = kMinBoardSize; n <= kMaxBoardSize; ++n) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
      Dealer s;
      EngineRandom random(seed);
      s.Start(GetParam().lines, random, n);
      ExpectConsistent(s.game, n);
    }
  }
}

TLayoutLines ManyCages() {
  TLayoutLines lines = {"#3", "1", "[3-1", "0", "0", "0", "0", "0", "0"};
  lines.insert(lines.end(), 50, "11");
  lines.emplace_back("[");
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Garbled, DamagedCatalogue,
    ::testing::Values(
        DamagedCase{"empty", {}}, DamagedCase{"headerOnly", Lines({"#3"})},
        DamagedCase{"countWithoutLayouts", Lines({"#3", "7"})},
        DamagedCase{"countNotANumber", Lines({"#3", "x7", "[3-1", "["})},
        DamagedCase{"countHuge", Lines({"#3", "99999999999", "[3-1"})},
        DamagedCase{"countNegative", Lines({"#3", "-4", "[3-1"})},
        DamagedCase{"truncatedInWalls", Lines({"#3", "1", "[3-1", "1", "1"})},
        DamagedCase{"truncatedInCages", Lines({"#3", "1", "[3-1", "1", "1", "2", "2", "12", "1", "1112"})},
        DamagedCase{"oddCageLine", Lines({"#3", "1", "[3-1", "0", "0", "0", "0", "0", "0", "112", "["})},
        DamagedCase{"cageOffTheBoard", Lines({"#3", "1", "[3-1", "0", "0", "0", "0", "0", "0", "1191", "["})},
        DamagedCase{"cageWithSigns", Lines({"#3", "1", "[3-1", "0", "0", "0", "0", "0", "0", "#1", "["})},
        DamagedCase{"cageTooLong",
                    Lines({"#3", "1", "[3-1", "0", "0", "0", "0", "0", "0", "1121311222", "["})},
        DamagedCase{"wallsWithLetters",
                    Lines({"#3", "1", "[3-1", "a9", "-", "#", "[[", "99", "0", "11", "["})},
        DamagedCase{"moreThanFortyCages", ManyCages()}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(NewGame, EveryShippedSizeGetsCagesCoveringTheBoard) {
  const TLayoutLines lines = LoadCatalogue();
  for (int n = kMinBoardSize; n <= kMaxBoardSize; ++n) {
    if (!FindLine(lines, SizeHeader(n))) {
      GTEST_SKIP() << "catalogue has no size " << n;
    }
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      Dealer s;
      EngineRandom random(seed);
      s.Start(lines, random, n);
      ExpectConsistent(s.game, n);
      std::set<std::pair<int, int>> covered;
      for (std::size_t c = 1; c <= static_cast<std::size_t>(s.game.CageCount); ++c) {
        for (int k = 1; k <= s.game.Cages[c].CellCount(); ++k) {
          const TCell cell = s.game.Cages[c].Cell(k);
          EXPECT_TRUE(covered.insert({cell.X, cell.Y}).second) << "cell covered twice";
        }
      }
      EXPECT_EQ(covered.size(), static_cast<std::size_t>(n * n)) << "size " << n << " seed " << seed;
    }
  }
}

}  // namespace
}  // namespace zellaro
