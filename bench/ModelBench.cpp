// Costs of the model operations a player triggers: a new game per board size, the completion
// check after every paint, a hint near the end of a game and a single click.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/Actions.h"
#include "model/Catalogue.h"
#include "model/Completion.h"
#include "model/GameState.h"
#include "model/NewGame.h"
#include "model/Random.h"

namespace {

using zellaro::TGameState;

constexpr std::uint64_t kSeed = 20240611;

TGameState BuiltGame(const zellaro::TLayoutLines& lines, int n) {
  TGameState game;
  zellaro::EngineRandom random(kSeed);
  zellaro::NewGame(game, lines, random, n);
  return game;
}

void FillWithSolution(TGameState& game) {
  for (int x = 1; x <= game.BoardSize; ++x) {
    for (int y = 1; y <= game.BoardSize; ++y) {
      zellaro::At(game.Entries, x, y) = zellaro::At(game.Solution, x, y);
    }
  }
}

void BM_NewGame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const zellaro::TLayoutLines lines = zellaro::LoadCatalogue();
  TGameState game;
  zellaro::EngineRandom random(kSeed);
  std::int64_t withCages = 0;
  for (auto _ : state) {
    zellaro::NewGame(game, lines, random, n);
    benchmark::DoNotOptimize(game);
    withCages += game.CageCount > 0 ? 1 : 0;
  }
  // A game whose layout number is missing from the catalogue still builds the solution but
  // reads no cages, which is cheaper: say how many games were complete.
  const std::int64_t percent = state.iterations() > 0 ? 100 * withCages / state.iterations() : 0;
  if (percent < 100) {
    state.SetLabel(zellaro::Concat({"layout found in ", std::to_string(percent), "% of games"}));
  }
}
BENCHMARK(BM_NewGame)->DenseRange(zellaro::kMinBoardSize, zellaro::kMaxBoardSize);

// The worst case of the check: a full, correct board makes it visit every row and column.
void BM_IsSolvedFullBoard(benchmark::State& state) {
  TGameState game = BuiltGame(zellaro::LoadCatalogue(), static_cast<int>(state.range(0)));
  FillWithSolution(game);
  if (!zellaro::IsSolved(game)) {
    state.SkipWithError("a board equal to the solution must count as solved");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(zellaro::IsSolved(game));
  }
}
BENCHMARK(BM_IsSolvedFullBoard)->Arg(zellaro::kMinBoardSize)->Arg(zellaro::kMaxBoardSize);

// Two open cells: the hint has to reject almost every random position before it finds one.
// Both cells are emptied again after each hint, which costs two stores.
void BM_GiveHintTwoOpen(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TGameState game = BuiltGame(zellaro::LoadCatalogue(), n);
  FillWithSolution(game);
  auto& first = game.Entries[1][1];
  auto& last = zellaro::At(game.Entries, n, n);
  zellaro::EngineRandom random(kSeed);
  for (auto _ : state) {
    first = 0;
    last = 0;
    zellaro::GiveHint(game, random);
    benchmark::DoNotOptimize(game.Entries);
  }
  if (first == 0 && last == 0) {
    state.SkipWithError("the hint filled neither open cell");
  }
}
BENCHMARK(BM_GiveHintTwoOpen)->Arg(zellaro::kMinBoardSize)->Arg(zellaro::kMaxBoardSize);

void BM_CycleCell(benchmark::State& state) {
  TGameState game = BuiltGame(zellaro::LoadCatalogue(), zellaro::kMaxBoardSize);
  int cell = 0;
  for (auto _ : state) {
    const int x = cell % zellaro::kMaxBoardSize + 1;
    const int y = cell / zellaro::kMaxBoardSize % zellaro::kMaxBoardSize + 1;
    zellaro::CycleCell(game, x, y);
    benchmark::DoNotOptimize(game.Entries);
    ++cell;
  }
}
BENCHMARK(BM_CycleCell);

}  // namespace
