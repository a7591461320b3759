#include "model/Generator.h"

#include <array>

namespace zellaro {

namespace {

// Depth-first construction of the base square in a work grid G[x][y]; indices 0..n+1 fit a TGrid
// for every board size.
class BaseSquareBuilder {
 public:
  BaseSquareBuilder(TGameState& game, int n) : game_(game), n_(n) {}

  void Build() {
    Searching = true;
    for (int i = 1; i <= n_; ++i) {
      at(i, 1) = i;
      at(1, i) = i;
    }
    FillCell(2, 2);
  }

 private:
  std::int32_t& at(int i, int j) { return At(G, i, j); }

  // Fills column i from row j down, then the next columns. The candidate loop deliberately runs
  // on after the square is found; the calls it makes return at once.
  void FillCell(int i, int j) {
    if (!Searching) {
      return;
    }
    std::array<bool, kGridLimit> used{};
    for (int k = 1; k < i; ++k) {
      used[static_cast<std::size_t>(at(k, j))] = true;
    }
    for (int k = 1; k < j; ++k) {
      used[static_cast<std::size_t>(at(i, k))] = true;
    }
    for (int v = 1; v <= n_; ++v) {
      if (used[static_cast<std::size_t>(v)]) {
        continue;
      }
      at(i, j) = v;
      if (j < n_) {
        FillCell(i, j + 1);
      } else if (i < n_) {
        FillCell(i + 1, 2);
      } else {
        CopyToSolution();
        Searching = false;
      }
    }
  }

  void CopyToSolution() {
    for (int a = 1; a <= n_; ++a) {
      for (int b = 1; b <= n_; ++b) {
        At(game_.Solution, a, b) = at(a, b);
      }
    }
  }

  TGameState& game_;
  int n_;
  TGrid G{};
  bool Searching = true;
};

}  // namespace

void GenerateSolution(TGameState& game) {
  const int n = game.BoardSize;
  if (!IsBoardSize(n)) {
    return;
  }
  BaseSquareBuilder(game, n).Build();
}

void ShuffleSolution(TGameState& game, RandomSource& random) {
  const int n = game.BoardSize;
  if (!IsBoardSize(n)) {
    return;
  }
  auto& s = game.Solution;
  const auto draw = [&] { return static_cast<std::size_t>(random.Random(n)) + 1; };
  for (int pass = 0; pass < 20; ++pass) {
    for (int swap = 0; swap < 10; ++swap) {
      const std::size_t a = draw();
      const std::size_t b = draw();
      for (std::size_t y = 1; y <= static_cast<std::size_t>(n); ++y) {
        std::swap(s[a][y], s[b][y]);
      }
    }
    for (int swap = 0; swap < 10; ++swap) {
      const std::size_t a = draw();
      const std::size_t b = draw();
      for (std::size_t x = 1; x <= static_cast<std::size_t>(n); ++x) {
        std::swap(s[x][a], s[x][b]);
      }
    }
  }
}

}  // namespace zellaro
