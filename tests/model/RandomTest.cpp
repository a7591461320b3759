#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "model/Catalogue.h"
#include "model/NewGame.h"
#include "model/Random.h"
#include "tests/support/TableCases.h"

namespace zellaro {
namespace {

// One seed must deal the same game on Linux, Windows and in the browser, whose standard
// libraries reduce a random number to a range each in their own way. These values were drawn
// once; every build of the suite must draw them again.
TEST(EngineRandom, DrawsTheSameNumbersWithEveryStandardLibrary) {
  EngineRandom random(20261221);
  std::vector<std::int32_t> draws;
  for (const std::int32_t k : {6, 8, 3, 1000, 2147483647, 2, 7, 400}) {
    draws.push_back(random.Random(k));
  }
  EXPECT_EQ(draws, (std::vector<std::int32_t>{4, 7, 2, 536, 1177710992, 0, 2, 1}));
}

TEST(EngineRandom, DealsTheSameFirstBoardWithEveryStandardLibrary) {
  EngineRandom random(12345);
  TGameState game;
  NewGame(game, LoadCatalogue(), random, 6);
  std::vector<std::string> rows;
  for (int y = 1; y <= game.BoardSize; ++y) {
    std::string row;
    for (int x = 1; x <= game.BoardSize; ++x) {
      row += std::to_string(At(game.Solution, x, y));
    }
    rows.push_back(row);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"534612", "156234", "421365", "312456", "643521", "265143"}));
  std::string clues;
  for (int c = 1; c <= game.CageCount; ++c) {
    clues += CageClueText(game, game.Cages[static_cast<std::size_t>(c)]) + " ";
  }
  EXPECT_EQ(clues, "6+ 2- 18* -1- 180* 1 12+ 8* -2- 6 8+ 7+ 9+ 12+ 30* 1 ");
}

struct TRangeCase {
  const char* name;
  std::int32_t k;
};

class EngineRange : public ::testing::TestWithParam<TRangeCase> {};

// Small ranges must reach every value; the largest ones exercise the rejection of the few
// draws that would favour low results.
TEST_P(EngineRange, StaysInRangeAndReachesSmallRangesWhole) {
  const std::int32_t k = GetParam().k;
  EngineRandom random(99);
  std::set<std::int32_t> seen;
  for (int i = 0; i < 4000; ++i) {
    const std::int32_t v = random.Random(k);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, k < 1 ? 1 : k);
    seen.insert(v);
  }
  if (k <= 64) {
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(k < 1 ? 1 : k));
  } else {
    EXPECT_GT(seen.size(), 3000U);
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, EngineRange,
                         ::testing::Values(TRangeCase{"Zero", 0}, TRangeCase{"One", 1}, TRangeCase{"Two", 2},
                                           TRangeCase{"Three", 3}, TRangeCase{"Eight", 8},
                                           TRangeCase{"SixtyFour", 64}, TRangeCase{"Large", 1717986918},
                                           TRangeCase{"Largest", 2147483647}),
                         zellaro::testing::CaseName{});

// k = 2^32 / 2.5: a 32-bit draw taken modulo k would land on the lower half of the range three
// times for every two on the upper half, a share of 0.6.
TEST(EngineRandom, HalvesOfALargeRangeAreEquallyLikely) {
  constexpr std::int32_t k = 1717986918;
  EngineRandom random(5);
  int low = 0;
  constexpr int kDraws = 30000;
  for (int i = 0; i < kDraws; ++i) {
    low += random.Random(k) < k / 2 ? 1 : 0;
  }
  // Unbiased, the share is 1/2 within about seven standard deviations of 0.003.
  EXPECT_NEAR(static_cast<double>(low) / kDraws, 0.5, 0.02);
}

}  // namespace
}  // namespace zellaro
