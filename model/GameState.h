#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zellaro {

// A 12 x 12 grid; indices 1..BoardSize hold cells, index 0 is never a cell.
using TGrid = std::array<std::array<std::int32_t, 12>, 12>;

inline constexpr int kGridLimit = 12;
inline constexpr int kMinBoardSize = 3;
inline constexpr int kMaxBoardSize = 8;
inline constexpr int kMaxCages = 40;
inline constexpr int kMaxCageCells = 4;

// Operation codes stored in TCage::Op. Kept as plain integers because the cage record is nine
// 32-bit integers and an unknown code must stay representable.
inline constexpr std::int32_t opSingle = 0;
inline constexpr std::int32_t opAdd2 = 1;
inline constexpr std::int32_t opSub2 = 2;
inline constexpr std::int32_t opMul2 = 3;
inline constexpr std::int32_t opDiv2 = 4;
inline constexpr std::int32_t opAdd3 = 5;
inline constexpr std::int32_t opMul3 = 6;
inline constexpr std::int32_t opAdd4 = 7;
inline constexpr std::int32_t opMul4 = 8;

struct TCell {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TCell&, const TCell&) = default;
};

// One cage: its first cell carries the clue; unused cells are (0, 0).
struct TCage {
  std::int32_t X1 = 0, Y1 = 0;
  std::int32_t Op = opSingle;
  std::int32_t X2 = 0, Y2 = 0;
  std::int32_t X3 = 0, Y3 = 0;
  std::int32_t X4 = 0, Y4 = 0;

  // Cell k (1..4) of the cage; (0, 0) where the cage is smaller.
  [[nodiscard]] TCell Cell(int k) const;
  // Number of cells in use (leading non-zero cells), 0..4.
  [[nodiscard]] int CellCount() const;
  friend bool operator==(const TCage&, const TCage&) = default;
};

// Everything of one game. The wall grids are indexed in opposite orders on purpose: in each,
// the first index is the catalogue line that filled it (row lines for RightWalls, column lines
// for BottomWalls).
struct TGameState {
  std::int32_t BoardSize = 0;                // n, 3..8; 0 before the first game
  TGrid Solution{};                          // [x][y]
  TGrid Entries{};                           // [x][y], 0 = empty
  TGrid RightWalls{};                        // [y][x]: wall on the right edge of cell (x, y)
  TGrid BottomWalls{};                       // [x][y]: wall on the bottom edge of cell (x, y)
  std::array<TCage, kMaxCages + 1> Cages{};  // 1..40 in catalogue order; slot 0 is unused
  std::int32_t CageCount = 0;                // 0..40
};

// The clue value of the cage, computed from the current solution (never stored).
[[nodiscard]] std::int32_t CageClueValue(const TGameState& game, const TCage& cage);

// The clue as shown: value in decimal followed by the operation sign ("7+", "-2-", "5").
[[nodiscard]] std::string CageClueText(const TGameState& game, const TCage& cage);

// Clears entries, walls and all cages; leaves Solution and BoardSize alone.
void ResetBoard(TGameState& game);

}  // namespace zellaro
