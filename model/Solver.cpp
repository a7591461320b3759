#include "model/Solver.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace zellaro {

namespace {

using Mask = std::uint32_t;  // bit d set = digit d

constexpr int kMaxOrder = kMaxBoardSize;
constexpr std::size_t kMaxCells = static_cast<std::size_t>(kMaxOrder) * static_cast<std::size_t>(kMaxOrder);

constexpr Mask Bit(int digit) {
  return Mask{1} << digit;
}

using Digits = std::array<int, kMaxCageCells>;

// Digits are 1..n here, so the divisor is never 0; a quotient must also divide evenly.
bool KeepsClue(TOp op, const Digits& d, std::int32_t clue) {
  const TOpInfo& info = OpInfo(op);
  if (info.Rule == TClueRule::Quotient && d[0] % d[1] != 0) {
    return false;
  }
  return ApplyClueRule(info.Rule, std::span(d).first(static_cast<std::size_t>(info.CageSize))) == clue;
}

// A cage as the search sees it: board cell indices and every digit tuple that keeps its clue
// and the row/column rule among its own cells.
struct SearchCage {
  int size = 0;
  std::array<std::size_t, kMaxCageCells> cells{};
  std::vector<std::array<std::uint8_t, kMaxCageCells>> tuples;
};

class Search {
 public:
  Search(int n, int limit) : n_(n), limit_(limit), cellCount_(static_cast<std::size_t>(n * n)) {
    for (std::size_t c = 0; c < cellCount_; ++c) {
      row_[c] = c / static_cast<std::size_t>(n) + 1;
      col_[c] = c % static_cast<std::size_t>(n) + 1;
    }
  }

  // Reads the cages of the game; false when one of them can never be kept.
  bool AddCages(const TGameState& game) {
    const int cageCount = game.CageCount < 0 ? 0 : (game.CageCount > kMaxCages ? kMaxCages : game.CageCount);
    for (int i = 1; i <= cageCount; ++i) {
      const TCage& cage = game.Cages[static_cast<std::size_t>(i)];
      SearchCage searchCage;
      searchCage.size = cage.CellCount();
      if (searchCage.size < OpInfo(cage.Op).CageSize) {
        return false;
      }
      for (int k = 0; k < searchCage.size; ++k) {
        const TCell cell = cage.Cell(k + 1);
        if (cell.X < 1 || cell.X > n_ || cell.Y < 1 || cell.Y > n_) {
          return false;
        }
        searchCage.cells[static_cast<std::size_t>(k)] =
            static_cast<std::size_t>(cell.Y - 1) * static_cast<std::size_t>(n_) +
            static_cast<std::size_t>(cell.X - 1);
      }
      ListTuples(searchCage, cage.Op, CageClueValue(game, cage));
      cages_.push_back(std::move(searchCage));
    }
    return true;
  }

  int Run() {
    Visit();
    return count_;
  }

 private:
  // Every tuple of digits 1..n over the cage's cells, kept when it fits the clue and the cells
  // sharing a row or column differ (a cell listed twice must hold one digit).
  void ListTuples(SearchCage& cage, TOp op, std::int32_t clue) const {
    const auto size = static_cast<std::size_t>(cage.size);
    Digits d{};
    d.fill(1);
    while (true) {
      bool fits = KeepsClue(op, d, clue);
      for (std::size_t a = 0; fits && a < size; ++a) {
        for (std::size_t b = a + 1; fits && b < size; ++b) {
          const std::size_t ca = cage.cells[a];
          const std::size_t cb = cage.cells[b];
          if (ca == cb) {
            fits = d[a] == d[b];
          } else if (row_[ca] == row_[cb] || col_[ca] == col_[cb]) {
            fits = d[a] != d[b];
          }
        }
      }
      if (fits) {
        std::array<std::uint8_t, kMaxCageCells> tuple{};
        for (std::size_t k = 0; k < size; ++k) {
          tuple[k] = static_cast<std::uint8_t>(d[k]);
        }
        cage.tuples.push_back(tuple);
      }
      std::size_t k = 0;
      while (k < size && d[k] == n_) {
        d[k] = 1;
        ++k;
      }
      if (k == size) {
        return;
      }
      ++d[k];
    }
  }

  void Place(std::size_t cell, int digit) {
    value_[cell] = digit;
    rowUsed_[row_[cell]] |= Bit(digit);
    colUsed_[col_[cell]] |= Bit(digit);
    ++filled_;
  }

  void Lift(std::size_t cell) {
    const int digit = value_[cell];
    value_[cell] = 0;
    rowUsed_[row_[cell]] &= ~Bit(digit);
    colUsed_[col_[cell]] &= ~Bit(digit);
    --filled_;
  }

  // Candidates of every empty cell from its row, column and cages; false when some cell has
  // none or some cage has no tuple left.
  bool Narrow(std::array<Mask, kMaxCells>& candidates) const {
    const Mask all = (Bit(n_ + 1) - 1) & ~Mask{1};
    for (std::size_t c = 0; c < cellCount_; ++c) {
      candidates[c] = value_[c] != 0 ? 0 : all & ~(rowUsed_[row_[c]] | colUsed_[col_[c]]);
    }
    for (const SearchCage& cage : cages_) {
      const auto size = static_cast<std::size_t>(cage.size);
      bool open = false;
      for (std::size_t k = 0; k < size; ++k) {
        open = open || value_[cage.cells[k]] == 0;
      }
      if (!open) {
        continue;  // every placement came from a tuple that still fitted, so it is kept
      }
      std::array<Mask, kMaxCageCells> seen{};
      for (const auto& tuple : cage.tuples) {
        bool fits = true;
        for (std::size_t k = 0; fits && k < size; ++k) {
          const std::size_t cell = cage.cells[k];
          const int v = value_[cell];
          fits = v != 0 ? v == tuple[k] : (candidates[cell] & Bit(tuple[k])) != 0;
        }
        if (fits) {
          for (std::size_t k = 0; k < size; ++k) {
            seen[k] |= Bit(tuple[k]);
          }
        }
      }
      for (std::size_t k = 0; k < size; ++k) {
        const std::size_t cell = cage.cells[k];
        if (value_[cell] == 0) {
          candidates[cell] &= seen[k];
          if (candidates[cell] == 0) {
            return false;
          }
        }
      }
    }
    return true;
  }

  // Where digit d can still go in one row or column: the cells to try, at most n.
  struct Line {
    std::array<std::size_t, kMaxOrder> cells{};
    int count = 0;
  };

  // The line (row or column) and missing digit with the fewest places; count 0 means a dead end.
  Line FewestPlaces(const std::array<Mask, kMaxCells>& candidates, int& digit) const {
    Line best;
    best.count = n_ + 1;
    const auto n = static_cast<std::size_t>(n_);
    for (int byColumn = 0; byColumn < 2; ++byColumn) {
      for (std::size_t line = 0; line < n; ++line) {
        const Mask used = byColumn != 0 ? colUsed_[line + 1] : rowUsed_[line + 1];
        for (int d = 1; d <= n_; ++d) {
          if ((used & Bit(d)) != 0) {
            continue;
          }
          Line places;
          for (std::size_t i = 0; i < n; ++i) {
            const std::size_t cell = byColumn != 0 ? i * n + line : line * n + i;
            if ((candidates[cell] & Bit(d)) != 0) {
              places.cells[static_cast<std::size_t>(places.count++)] = cell;
            }
          }
          if (places.count < best.count) {
            best = places;
            digit = d;
            if (best.count == 0) {
              return best;
            }
          }
        }
      }
    }
    return best;
  }

  // Branches on whichever is narrower: the digits of the tightest cell, or the places of the
  // tightest missing digit in a row or column. Both are exhaustive, so no square is missed.
  void Visit() {
    if (filled_ == static_cast<int>(cellCount_)) {
      ++count_;
      return;
    }
    std::array<Mask, kMaxCells> candidates;
    if (!Narrow(candidates)) {
      return;
    }
    std::size_t bestCell = 0;
    int bestCellCount = n_ + 1;
    for (std::size_t c = 0; c < cellCount_; ++c) {
      if (value_[c] == 0) {
        const int count = std::popcount(candidates[c]);
        if (count < bestCellCount) {
          bestCellCount = count;
          bestCell = c;
        }
      }
    }
    int digit = 0;
    const Line line = FewestPlaces(candidates, digit);
    if (line.count == 0) {
      return;
    }
    if (bestCellCount <= line.count) {
      for (int d = 1; d <= n_ && count_ < limit_; ++d) {
        if ((candidates[bestCell] & Bit(d)) != 0) {
          Place(bestCell, d);
          Visit();
          Lift(bestCell);
        }
      }
      return;
    }
    for (int i = 0; i < line.count && count_ < limit_; ++i) {
      const std::size_t cell = line.cells[static_cast<std::size_t>(i)];
      Place(cell, digit);
      Visit();
      Lift(cell);
    }
  }

  int n_;
  int limit_;
  std::size_t cellCount_;
  int count_ = 0;
  int filled_ = 0;
  std::vector<SearchCage> cages_;
  std::array<std::size_t, kMaxCells> row_{};  // 1..n
  std::array<std::size_t, kMaxCells> col_{};  // 1..n
  std::array<int, kMaxCells> value_{};        // 0 = empty
  std::array<Mask, kMaxOrder + 1> rowUsed_{};
  std::array<Mask, kMaxOrder + 1> colUsed_{};
};

}  // namespace

int CountSolutions(const TGameState& game, int limit) {
  const int n = game.BoardSize;
  if (limit < 1 || !IsBoardSize(n)) {
    return 0;
  }
  Search search(n, limit);
  if (!search.AddCages(game)) {
    return 0;
  }
  return search.Run();
}

}  // namespace zellaro
