#pragma once

#include <array>
#include <cstddef>

#include "model/GameState.h"

namespace zellaro::testing {

// True when grid[1..n][1..n] holds 1..n exactly once in every row and every column. Written
// apart from the game's own completion check, so tests can use it as an independent oracle.
inline bool IsLatinSquare(const TGrid& grid, int n) {
  if (n < 1 || n >= kGridLimit) {
    return false;
  }
  const auto size = static_cast<std::size_t>(n);
  for (std::size_t a = 1; a <= size; ++a) {
    std::array<bool, kGridLimit> inRow{};
    std::array<bool, kGridLimit> inColumn{};
    for (std::size_t b = 1; b <= size; ++b) {
      const std::int32_t row = grid[b][a];
      const std::int32_t column = grid[a][b];
      if (row < 1 || row > n || column < 1 || column > n) {
        return false;
      }
      const auto r = static_cast<std::size_t>(row);
      const auto c = static_cast<std::size_t>(column);
      if (inRow[r] || inColumn[c]) {
        return false;
      }
      inRow[r] = true;
      inColumn[c] = true;
    }
  }
  return true;
}

}  // namespace zellaro::testing
