#include "model/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "model/Catalogue.h"
#include "model/NewGame.h"
#include "model/Random.h"

namespace zellaro {
namespace {

std::size_t Index(int i) {
  return static_cast<std::size_t>(i);
}

int Digit(char c) {
  return c - '0';
}

// A cage for a hand-made game: operation and its cells as catalogue pairs ("1121").
struct HandCage {
  TOp Op;
  std::string Cells;
};

// A game from its solution, written as rows of digits top to bottom, and its cages.
TGameState MakeGame(const std::vector<std::string>& rows, const std::vector<HandCage>& cages) {
  TGameState game;
  game.BoardSize = static_cast<std::int32_t>(rows.size());
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      game.Solution[x + 1][y + 1] = Digit(rows[y][x]);
    }
  }
  for (const HandCage& wanted : cages) {
    TCage& cage = game.Cages[Index(++game.CageCount)];
    std::array<std::int32_t*, 8> fields = {&cage.X1, &cage.Y1, &cage.X2, &cage.Y2,
                                           &cage.X3, &cage.Y3, &cage.X4, &cage.Y4};
    for (std::size_t i = 0; i < wanted.Cells.size(); ++i) {
      *fields[i] = Digit(wanted.Cells[i]);
    }
    cage.Op = wanted.Op;
  }
  return game;
}

// Calls visit once for every Latin square of order trial.BoardSize, written into trial.Solution.
void ForEachLatinSquare(TGameState& trial, const std::function<void()>& visit) {
  const int n = trial.BoardSize;
  std::vector<unsigned> rowUsed(Index(n + 1)), colUsed(Index(n + 1));
  std::function<void(int)> fill = [&](int cell) {
    if (cell == n * n) {
      visit();
      return;
    }
    const int x = cell % n + 1;
    const int y = cell / n + 1;
    for (int d = 1; d <= n; ++d) {
      const unsigned bit = 1U << d;
      if ((rowUsed[Index(y)] & bit) != 0 || (colUsed[Index(x)] & bit) != 0) {
        continue;
      }
      rowUsed[Index(y)] |= bit;
      colUsed[Index(x)] |= bit;
      zellaro::At(trial.Solution, x, y) = d;
      fill(cell + 1);
      rowUsed[Index(y)] &= ~bit;
      colUsed[Index(x)] &= ~bit;
    }
  };
  fill(0);
}

// Counts by trying every Latin square: it keeps the game when each cage gives the game's clue
// and every quotient divides exactly.
int ReferenceCount(const TGameState& game) {
  TGameState trial = game;
  std::vector<std::int32_t> clues;
  for (int i = 1; i <= game.CageCount; ++i) {
    clues.push_back(CageClueValue(game, game.Cages[Index(i)]));
  }
  int count = 0;
  ForEachLatinSquare(trial, [&] {
    for (int i = 1; i <= game.CageCount; ++i) {
      const TCage& cage = trial.Cages[Index(i)];
      if (CageClueValue(trial, cage) != clues[Index(i - 1)]) {
        return;
      }
      if (cage.Op == opDiv2 && At(trial.Solution, cage.Cell(1)) % At(trial.Solution, cage.Cell(2)) != 0) {
        return;
      }
    }
    ++count;
  });
  return count;
}

// The same count by plain backtracking in reading order, which checks a cage once its last cell
// is filled; fast enough for order 6. Every cell must lie in a cage.
int BacktrackingReferenceCount(const TGameState& game) {
  const int n = game.BoardSize;
  TGameState trial = game;
  std::vector<std::vector<int>> closing(Index(n * n));
  std::vector<std::int32_t> clues(Index(game.CageCount + 1));
  for (int i = 1; i <= game.CageCount; ++i) {
    const TCage& cage = game.Cages[Index(i)];
    clues[Index(i)] = CageClueValue(game, cage);
    int last = 0;
    for (int k = 1; k <= cage.CellCount(); ++k) {
      last = std::max(last, (cage.Cell(k).Y - 1) * n + cage.Cell(k).X - 1);
    }
    closing[Index(last)].push_back(i);
  }
  const auto kept = [&](int i) {
    const TCage& cage = trial.Cages[Index(i)];
    return CageClueValue(trial, cage) == clues[Index(i)] &&
           (cage.Op != opDiv2 || At(trial.Solution, cage.Cell(1)) % At(trial.Solution, cage.Cell(2)) == 0);
  };
  int count = 0;
  std::function<void(int)> fill = [&](int cell) {
    if (cell == n * n) {
      ++count;
      return;
    }
    const int x = cell % n + 1;
    const int y = cell / n + 1;
    for (int d = 1; d <= n; ++d) {
      bool free = true;
      for (int i = 1; i < x; ++i) {
        free = free && zellaro::At(trial.Solution, i, y) != d;
      }
      for (int j = 1; j < y; ++j) {
        free = free && zellaro::At(trial.Solution, x, j) != d;
      }
      if (!free) {
        continue;
      }
      zellaro::At(trial.Solution, x, y) = d;
      if (std::all_of(closing[Index(cell)].begin(), closing[Index(cell)].end(), kept)) {
        fill(cell + 1);
      }
    }
  };
  fill(0);
  return count;
}

TEST(SolverReference, EnumeratesEveryLatinSquare) {
  const std::map<int, int> known = {{1, 1}, {2, 2}, {3, 12}, {4, 576}, {5, 161280}};
  for (const auto& [n, squares] : known) {
    TGameState trial;
    trial.BoardSize = n;
    int count = 0;
    ForEachLatinSquare(trial, [&] { ++count; });
    EXPECT_EQ(count, squares) << "order " << n;
  }
}

struct HandCase {
  const char* Name;
  std::vector<std::string> Rows;
  std::vector<HandCage> Cages;
  int Limit;
  int Expected;
};

void PrintTo(const HandCase& c, std::ostream* os) {
  *os << c.Name;
}

class SolverHandMade : public testing::TestWithParam<HandCase> {};

TEST_P(SolverHandMade, CountsSolutions) {
  const HandCase& c = GetParam();
  EXPECT_EQ(CountSolutions(MakeGame(c.Rows, c.Cages), c.Limit), c.Expected);
}

const std::vector<std::string> kOrder3 = {"123", "231", "312"};
const std::vector<std::string> kOrder4 = {"1234", "2143", "3412", "4321"};
// Row 1 starts 4 2 and 2 3, for the quotient and difference cases.
const std::vector<std::string> kOrder5Div = {"42135", "24513", "13452", "35241", "51324"};
const std::vector<std::string> kOrder5Sub = {"23451", "34512", "45123", "51234", "12345"};

// Counts that follow from symmetry: every ordered pair of distinct digits in two cells sharing a
// line appears in the same number of Latin squares, 576 / 12 = 48 for order 4 and
// 161280 / 20 = 8064 for order 5. An order-3 square's second row is its first shifted by one,
// so a 2 x 2 corner sums to 6 plus one of the first row's first two digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SolverHandMade,
    testing::Values(
        HandCase{"AllSingles",
                 kOrder3,
                 {{opSingle, "11"},
                  {opSingle, "21"},
                  {opSingle, "31"},
                  {opSingle, "12"},
                  {opSingle, "22"},
                  {opSingle, "32"},
                  {opSingle, "13"},
                  {opSingle, "23"},
                  {opSingle, "33"}},
                 5,
                 1},
        HandCase{"NoCagesOrder3", kOrder3, {}, 100, 12}, HandCase{"NoCagesOrder4", kOrder4, {}, 1000, 576},
        HandCase{"NoCagesStopsAtLimit", kOrder4, {}, 2, 2}, HandCase{"NoCagesLimitOne", kOrder4, {}, 1, 1},
        HandCase{
            "FirstRowFixedTwoWays",
            kOrder3,
            {{opSingle, "11"}, {opSingle, "21"}, {opSingle, "31"}, {opAdd3, "122232"}, {opAdd3, "132333"}},
            10,
            2},
        HandCase{
            "FirstRowFixedLimitOne",
            kOrder3,
            {{opSingle, "11"}, {opSingle, "21"}, {opSingle, "31"}, {opAdd3, "122232"}, {opAdd3, "132333"}},
            1,
            1},
        HandCase{"DifferenceKeepsItsSign",
                 kOrder3,
                 {{opSub2, "1121"}, {opSingle, "31"}, {opAdd3, "122232"}, {opAdd3, "132333"}},
                 10,
                 2},
        HandCase{"CornerSumRepeatsDigit", kOrder3, {{opAdd4, "11211222"}}, 100, 4},
        HandCase{"CornerProductRepeatsDigit", kOrder3, {{opMul4, "11211222"}}, 100, 4},
        HandCase{"QuotientOrder4", kOrder4, {{opDiv2, "2111"}}, 1000, 96},
        HandCase{"NegativeDifferenceOrder4", kOrder4, {{opSub2, "1121"}}, 1000, 144},
        HandCase{"ProductOrder4", kOrder4, {{opMul2, "1112"}}, 1000, 96},
        HandCase{"QuotientIsExactOrder5", kOrder5Div, {{opDiv2, "1121"}}, 100000, 2 * 8064},
        HandCase{"DifferenceOrder5", kOrder5Sub, {{opSub2, "1121"}}, 100000, 4 * 8064},
        HandCase{"CellInTwoCages", kOrder3, {{opSingle, "11"}, {opAdd2, "1121"}}, 10, 2},
        HandCase{
            "UnknownOperationReadsFirstCellLikeItsClue", kOrder3, {{static_cast<TOp>(9), "1121"}}, 100, 4},
        HandCase{"CageOffTheBoard", kOrder3, {{opSingle, "41"}}, 10, 0},
        HandCase{"CageShorterThanItsOperation", kOrder3, {{opAdd3, "1121"}}, 10, 0},
        HandCase{"LimitZero", kOrder3, {}, 0, 0}),
    [](const testing::TestParamInfo<HandCase>& param) { return std::string(param.param.Name); });

TEST(Solver, BoardSizeOutsideGridCountsNothing) {
  TGameState game;
  EXPECT_EQ(CountSolutions(game, 2), 0);
  game.BoardSize = kGridLimit;
  EXPECT_EQ(CountSolutions(game, 2), 0);
}

// A layout drawn as rows of letters, one letter per cage, turned into catalogue lines (without
// the header). Cages come in order of first appearance and list their cells row by row, so the
// first cell is the topmost, leftmost one.
std::vector<std::string> LayoutBody(const std::vector<std::string>& picture) {
  const std::size_t n = picture.size();
  std::vector<std::string> body;
  for (std::size_t y = 0; y < n; ++y) {
    std::string line;
    for (std::size_t x = 0; x + 1 < n; ++x) {
      if (picture[y][x] != picture[y][x + 1]) {
        line += std::to_string(x + 1);
      }
    }
    body.push_back(line.empty() ? "0" : line);
  }
  for (std::size_t x = 0; x < n; ++x) {
    std::string line;
    for (std::size_t y = 0; y + 1 < n; ++y) {
      if (picture[y][x] != picture[y + 1][x]) {
        line += std::to_string(y + 1);
      }
    }
    body.push_back(line.empty() ? "0" : line);
  }
  std::vector<char> order;
  std::map<char, std::string> cells;
  for (std::size_t y = 0; y < n; ++y) {
    for (std::size_t x = 0; x < n; ++x) {
      const char letter = picture[y][x];
      if (!cells.contains(letter)) {
        order.push_back(letter);
      }
      cells[letter] += std::to_string(x + 1) + std::to_string(y + 1);
    }
  }
  for (const char letter : order) {
    body.push_back(cells[letter]);
  }
  return body;
}

// A catalogue holding only size n, its layouts numbered 1..m in the order given.
TLayoutLines CatalogueOf(int n, const std::vector<std::vector<std::string>>& bodies) {
  TLayoutLines lines = {SizeHeader(n), std::to_string(bodies.size())};
  for (std::size_t k = 0; k < bodies.size(); ++k) {
    lines.push_back(LayoutHeader(n, static_cast<int>(k) + 1));
    lines.insert(lines.end(), bodies[k].begin(), bodies[k].end());
  }
  lines.push_back("[");
  return lines;
}

const std::vector<std::string> kWorked3 = {"1", "1", "2", "2", "12", "1", "1112", "1323", "2131", "223233"};
const std::vector<std::string> kWorked4 = {"2", "2",    "13",     "2",    "13",   "123",      "23",
                                           "2", "1121", "121322", "1424", "2333", "31413242", "434434"};

using Layouts = std::vector<std::vector<std::string>>;

const Layouts kLayouts3 = {kWorked3, LayoutBody({"AAB", "CCB", "DDD"}), LayoutBody({"AAB", "AAB", "CDD"}),
                           LayoutBody({"ABC", "ABC", "DDE"})};
const Layouts kLayouts4 = {kWorked4, LayoutBody({"AABB", "CDDE", "CDFE", "GGFF"}),
                           LayoutBody({"ABBC", "ADDC", "EEFF", "GHHF"}),
                           LayoutBody({"AAAA", "BCCD", "BEED", "FFGG"})};
const Layouts kLayouts5 = {LayoutBody({"AABBC", "DEEFC", "DGHFI", "JGHKI", "JLLKK"}),
                           LayoutBody({"AABCC", "DABEE", "DFFGH", "IIJGH", "KKJLL"})};
const Layouts kLayouts6 = {LayoutBody({"AABCCD", "EFBGHD", "EFIGHJ", "KLIMMJ", "KLNNOP", "QQROOP"}),
                           LayoutBody({"ABBCDD", "AEECFD", "GGHHFI", "JKKLLI", "JMNNOO", "PMQQRO"})};

struct RandomCase {
  int N;
  Layouts Bodies;
  int Games;
  bool MixesUniqueAndAmbiguous;
  int (*Reference)(const TGameState&);
};

void PrintTo(const RandomCase& c, std::ostream* os) {
  *os << "order " << c.N << ", " << c.Games << " games";
}

class SolverAgreesWithReference : public testing::TestWithParam<RandomCase> {};

TEST_P(SolverAgreesWithReference, OnRandomGames) {
  const RandomCase& c = GetParam();
  const TLayoutLines lines = CatalogueOf(c.N, c.Bodies);
  EngineRandom random(20261220U + static_cast<std::uint64_t>(c.N));
  std::map<int, int> seenCounts;
  for (int i = 0; i < c.Games; ++i) {
    TGameState game;
    NewGame(game, lines, random, c.N);
    ASSERT_GT(game.CageCount, 0);
    const int expected = c.Reference(game);
    ASSERT_GE(expected, 1) << "the game's own solution must count";
    ++seenCounts[std::min(expected, 2)];
    EXPECT_EQ(CountSolutions(game, 1000000), expected) << "game " << i;
    EXPECT_EQ(CountSolutions(game, 2), std::min(expected, 2)) << "game " << i;
  }
  // The limit only bites on ambiguous games, so the sample must hold both kinds.
  if (c.MixesUniqueAndAmbiguous) {
    EXPECT_GT(seenCounts[1], 0);
    EXPECT_GT(seenCounts[2], 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SolverAgreesWithReference,
    testing::Values(RandomCase{3, kLayouts3, 300, true, ReferenceCount},
                    RandomCase{4, kLayouts4, 300, true, ReferenceCount},
                    RandomCase{5, kLayouts5, 6, false, ReferenceCount},
                    RandomCase{5, kLayouts5, 300, true, BacktrackingReferenceCount},
                    RandomCase{6, kLayouts6, 300, true, BacktrackingReferenceCount}),
    [](const testing::TestParamInfo<RandomCase>& param) {
      return Concat({"Order", std::to_string(param.param.N), "Games", std::to_string(param.param.Games)});
    });

}  // namespace
}  // namespace zellaro
