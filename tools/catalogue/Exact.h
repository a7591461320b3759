#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/catalogue/Layout.h"

namespace zellaro::catalogue {

// Unique shares of layouts of a small board (n = 3 or 4) computed exactly: over every solution
// the shuffle deals (the row and column rearrangements of the base square, all equally likely;
// 144 of them for n = 4) and every draw of the cage operations, with the probabilities the
// new-game code uses.
class TExact {
 public:
  explicit TExact(int order);

  [[nodiscard]] int Order() const { return order_; }

  // Exact share of games on `layout` with exactly one solution; 0 for a layout of another size
  // or one that does not tile the board.
  [[nodiscard]] double Share(const TLayout& layout) const;

  // One tiling of the board: its cages as indices into the table of connected cell sets.
  struct TTiling {
    std::array<std::uint16_t, 16> Cages{};
    int Count = 0;
    double Share = 0;
  };

  // Every tiling of the board into minCages..maxCages cages of one to four connected cells,
  // with its exact share, in a fixed order whatever the thread count.
  [[nodiscard]] std::vector<TTiling> AllTilings(int minCages, int maxCages, int threads) const;

  // The tiling as a layout (cages in their written form), numbered k.
  [[nodiscard]] TLayout ToLayout(const TTiling& tiling, int k) const;

  // Cage-size counts of a tiling.
  [[nodiscard]] TMix MixOf(const TTiling& tiling) const;

 private:
  static constexpr int kMaxSquares = 576;  // Latin squares of order 4
  static constexpr std::size_t kWords = (kMaxSquares + 63) / 64;
  using TSet = std::array<std::uint64_t, kWords>;
  using TSquare = std::array<std::uint8_t, 16>;

  struct TOp {
    TSet Keeps{};  // squares that give this clue the value it has on the dealt solution
    double Chance = 0;
  };
  struct TEntry {  // one cage on one dealt solution
    std::array<TOp, 4> Ops{};
    int OpCount = 0;
    TSet AnyOp{};
  };

  [[nodiscard]] double ShareOfCages(const std::uint16_t* cages, int count) const;
  [[nodiscard]] double UniqueChance(const std::uint16_t* cages, int count, std::size_t dealt) const;
  [[nodiscard]] const TEntry& Entry(std::size_t dealt, std::size_t cage) const;

  int order_;
  int area_;
  std::vector<TSquare> squares_;
  std::vector<std::size_t> dealt_;                  // indices of the squares the shuffle deals
  std::vector<std::vector<int>> cells_;             // connected cell sets, cells in reading order
  std::vector<std::int16_t> byMask_;                // cell set (bit mask) -> index, -1 if none
  std::vector<std::vector<std::uint16_t>> starts_;  // cell -> sets whose first cell it is
  std::vector<TEntry> entries_;                     // [dealt][cell set]
};

}  // namespace zellaro::catalogue
