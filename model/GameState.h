#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zellaro {

// A 12 x 12 grid; indices 1..BoardSize hold cells, index 0 is never a cell.
using TGrid = std::array<std::array<std::int32_t, 12>, 12>;

// Element (a, b) of a grid, a being the first index; both 0..11.
[[nodiscard]] constexpr std::int32_t& At(TGrid& grid, int a, int b) {
  return grid[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
}
[[nodiscard]] constexpr std::int32_t At(const TGrid& grid, int a, int b) {
  return grid[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
}

inline constexpr int kGridLimit = 12;
inline constexpr int kMinBoardSize = 3;
inline constexpr int kMaxBoardSize = 8;
inline constexpr int kMaxCages = 40;
inline constexpr int kMaxCageCells = 4;

// Operation codes stored in TCage::Op. The enum keeps every 32-bit value representable, so a code
// from a damaged layout stays a value nothing recognises rather than undefined behaviour.
enum class TOp : std::int32_t {
  opSingle = 0,
  opAdd2 = 1,
  opSub2 = 2,
  opMul2 = 3,
  opDiv2 = 4,
  opAdd3 = 5,
  opMul3 = 6,
  opAdd4 = 7,
  opMul4 = 8,
};
using enum TOp;

// How a clue is made of the cage's solution digits, in the cage's cell order.
enum class TClueRule : std::uint8_t { Digit, Sum, Difference, Product, Quotient };

struct TOpInfo {
  TOp Op = opSingle;
  int CageSize = 1;       // cells the clue reads
  std::string_view Sign;  // appended to the clue value
  TClueRule Rule = TClueRule::Digit;
};

// Every operation in code order; the clue text, the operation choice and the solver all read it.
inline constexpr std::array<TOpInfo, 9> kOps{{
    {opSingle, 1, "", TClueRule::Digit},
    {opAdd2, 2, "+", TClueRule::Sum},
    {opSub2, 2, "-", TClueRule::Difference},
    {opMul2, 2, "*", TClueRule::Product},
    {opDiv2, 2, ":", TClueRule::Quotient},
    {opAdd3, 3, "+", TClueRule::Sum},
    {opMul3, 3, "*", TClueRule::Product},
    {opAdd4, 4, "+", TClueRule::Sum},
    {opMul4, 4, "*", TClueRule::Product},
}};

// The table row of op; an unknown code reads like opSingle.
[[nodiscard]] constexpr const TOpInfo& OpInfo(TOp op) {
  const auto code = static_cast<std::int32_t>(op);
  return code >= 0 && code < static_cast<std::int32_t>(kOps.size()) ? kOps[static_cast<std::size_t>(code)]
                                                                    : kOps[0];
}

// The clue value a rule makes of digits d[0..]: a difference keeps its sign, a quotient truncates
// (and is 0 for a zero divisor, which no board holds).
[[nodiscard]] constexpr std::int32_t ApplyClueRule(TClueRule rule, std::span<const std::int32_t> d) {
  switch (rule) {
    case TClueRule::Sum: {
      std::int32_t sum = 0;
      for (const std::int32_t v : d) {
        sum += v;
      }
      return sum;
    }
    case TClueRule::Product: {
      std::int32_t product = 1;
      for (const std::int32_t v : d) {
        product *= v;
      }
      return product;
    }
    case TClueRule::Difference: return d[0] - d[1];
    case TClueRule::Quotient: return d[1] != 0 ? d[0] / d[1] : 0;
    case TClueRule::Digit: break;
  }
  return d[0];
}

// Sizes a game can have.
[[nodiscard]] constexpr bool IsBoardSize(int n) {
  return n >= kMinBoardSize && n <= kMaxBoardSize;
}

struct TCell {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TCell&, const TCell&) = default;
};

// A [x][y] grid's element for a cell.
[[nodiscard]] constexpr std::int32_t& At(TGrid& grid, TCell cell) {
  return At(grid, cell.X, cell.Y);
}
[[nodiscard]] constexpr std::int32_t At(const TGrid& grid, TCell cell) {
  return At(grid, cell.X, cell.Y);
}

// One cage: its first cell carries the clue; unused cells are (0, 0).
struct TCage {
  std::int32_t X1 = 0, Y1 = 0;
  TOp Op = opSingle;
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

// Whether the cell lies on the game's board; never while there is no game.
[[nodiscard]] constexpr bool IsOnBoard(const TGameState& game, TCell cell) {
  return IsBoardSize(game.BoardSize) && cell.X >= 1 && cell.X <= game.BoardSize && cell.Y >= 1 &&
         cell.Y <= game.BoardSize;
}

// The clue value of the cage, computed from the current solution (never stored).
[[nodiscard]] std::int32_t CageClueValue(const TGameState& game, const TCage& cage);

// The clue as shown: value in decimal followed by the operation sign ("7+", "-2-", "5").
[[nodiscard]] std::string CageClueText(const TGameState& game, const TCage& cage);

// Clears entries, walls and all cages; leaves Solution and BoardSize alone.
void ResetBoard(TGameState& game);

}  // namespace zellaro
