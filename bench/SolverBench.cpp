#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/Catalogue.h"
#include "model/NewGame.h"
#include "model/Random.h"
#include "model/Solver.h"

namespace zellaro {
namespace {

constexpr int kGamesPerSize = 200;
constexpr int kBuiltLayoutsPerSize = 4;

// True when the catalogue has size n with every one of its m layouts.
bool HasFullSize(const TLayoutLines& lines, int n) {
  const auto header = FindLine(lines, SizeHeader(n));
  if (!header || *header + 1 >= lines.size()) {
    return false;
  }
  const int m = std::atoi(lines[*header + 1].c_str());
  for (int k = 1; k <= m; ++k) {
    if (!FindLine(lines, LayoutHeader(n, k))) {
      return false;
    }
  }
  return m > 0;
}

struct Offset {
  int Dx;
  int Dy;
};

// Shapes whose first cell is their topmost, leftmost one; a mix close to real layouts, mostly
// dominoes with some trominoes and squares.
const std::vector<std::vector<Offset>> kShapes = {
    {{0, 0}, {1, 0}}, {{0, 0}, {0, 1}},         {{0, 0}, {1, 0}, {0, 1}}, {{0, 0}, {0, 1}, {0, 2}},
    {{0, 0}, {1, 0}}, {{0, 0}, {0, 1}, {1, 1}}, {{0, 0}, {0, 1}},         {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
};

// A deterministic partition of the n x n board into cages, written as catalogue lines of
// layout k: each free cell, in reading order, starts the next shape of the cycle that fits.
std::vector<std::string> BuiltLayout(int n, int k) {
  TGrid cage{};  // [y][x], 0 = free
  std::vector<std::string> cageLines;
  std::size_t next = static_cast<std::size_t>(k);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (At(cage, y, x) != 0) {
        continue;
      }
      const int id = static_cast<int>(cageLines.size()) + 1;
      std::vector<Offset> chosen = {{0, 0}};
      for (std::size_t tries = 0; tries < kShapes.size(); ++tries) {
        const auto& shape = kShapes[(next + tries) % kShapes.size()];
        bool fits = true;
        for (const Offset o : shape) {
          const int cx = x + o.Dx;
          const int cy = y + o.Dy;
          fits = fits && cx < n && cy < n && At(cage, cy, cx) == 0;
        }
        if (fits) {
          chosen = shape;
          next += tries + 1;
          break;
        }
      }
      std::string line;
      for (const Offset o : chosen) {
        const int cx = x + o.Dx;
        const int cy = y + o.Dy;
        At(cage, cy, cx) = id;
        line += std::to_string(cx + 1) + std::to_string(cy + 1);
      }
      cageLines.push_back(line);
    }
  }
  std::vector<std::string> lines = {LayoutHeader(n, k)};
  for (int y = 0; y < n; ++y) {
    std::string walls;
    for (int x = 0; x + 1 < n; ++x) {
      walls += At(cage, y, x) != At(cage, y, x + 1) ? std::to_string(x + 1) : "";
    }
    lines.push_back(walls.empty() ? "0" : walls);
  }
  for (int x = 0; x < n; ++x) {
    std::string walls;
    for (int y = 0; y + 1 < n; ++y) {
      walls += At(cage, y, x) != At(cage, y + 1, x) ? std::to_string(y + 1) : "";
    }
    lines.push_back(walls.empty() ? "0" : walls);
  }
  lines.insert(lines.end(), cageLines.begin(), cageLines.end());
  return lines;
}

TLayoutLines BuiltCatalogue(int n) {
  TLayoutLines lines = {SizeHeader(n), std::to_string(kBuiltLayoutsPerSize)};
  for (int k = 1; k <= kBuiltLayoutsPerSize; ++k) {
    const auto layout = BuiltLayout(n, k);
    lines.insert(lines.end(), layout.begin(), layout.end());
  }
  lines.push_back("[");
  return lines;
}

struct GameSet {
  std::vector<TGameState> Games;
  bool FromCatalogue = false;
};

// `count` games of size n from NewGame, on the built-in catalogue when it holds that size in full.
GameSet MakeGames(int n, int count) {
  const TLayoutLines catalogue = LoadCatalogue();
  GameSet set;
  set.FromCatalogue = HasFullSize(catalogue, n);
  const TLayoutLines lines = set.FromCatalogue ? catalogue : BuiltCatalogue(n);
  EngineRandom random(1000U + static_cast<std::uint64_t>(n));
  set.Games.resize(static_cast<std::size_t>(count));
  for (TGameState& game : set.Games) {
    NewGame(game, lines, random, n);
  }
  return set;
}

void Solve(benchmark::State& state, const std::vector<TGameState>& games) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CountSolutions(games[i], 2));
    i = (i + 1) % games.size();
  }
  state.SetItemsProcessed(state.iterations());
}

// What the timed games were: how many, the share with one solution, and cages of each size per
// game. Every benchmark reports the same counters, as the CSV output needs.
void DescribeGames(benchmark::State& state, const GameSet& set) {
  const auto games = static_cast<double>(set.Games.size());
  int unique = 0;
  std::array<int, kMaxCageCells + 1> cagesBySize{};
  for (const TGameState& game : set.Games) {
    unique += CountSolutions(game, 2) == 1 ? 1 : 0;
    for (int c = 1; c <= game.CageCount; ++c) {
      ++cagesBySize[static_cast<std::size_t>(game.Cages[static_cast<std::size_t>(c)].CellCount())];
    }
  }
  state.counters["games"] = games;
  state.counters["unique"] = unique / games;
  for (std::size_t size = 1; size <= kMaxCageCells; ++size) {
    state.counters[Concat({"cages", std::to_string(size)})] = cagesBySize[size] / games;
  }
  state.SetLabel(set.FromCatalogue ? "catalogue layouts" : "built layouts");
}

// Games as NewGame deals them, most of them ambiguous, where the count stops at the second
// solution.
void BM_CountSolutionsUpToTwo(benchmark::State& state) {
  const GameSet set = MakeGames(static_cast<int>(state.range(0)), kGamesPerSize);
  Solve(state, set.Games);
  DescribeGames(state, set);
}

// Only unique games, where the search must run to the end to rule out a second solution.
void BM_CountSolutionsUniqueOnly(benchmark::State& state) {
  GameSet set = MakeGames(static_cast<int>(state.range(0)), 10 * kGamesPerSize);
  std::erase_if(set.Games, [](const TGameState& game) { return CountSolutions(game, 2) != 1; });
  if (set.Games.empty()) {
    state.SkipWithError("no unique game among those dealt");
    return;
  }
  Solve(state, set.Games);
  DescribeGames(state, set);
}

BENCHMARK(BM_CountSolutionsUpToTwo)->DenseRange(3, 8);
BENCHMARK(BM_CountSolutionsUniqueOnly)->DenseRange(3, 8);

}  // namespace
}  // namespace zellaro
