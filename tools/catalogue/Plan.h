#pragma once

#include <cstdint>

#include "tools/catalogue/Shape.h"

namespace zellaro::catalogue {

struct TPlanOptions {
  int Tilings = 8;  // random tilings per sampled mix
  int Games = 100;  // games per tiling
  std::uint64_t Seed = 1;
  int Threads = 1;
};

// The split of cages, singles and four-cell cages between the sizes used before any estimate:
// 3 x 3 boards stay unique with four cages even when one holds four cells, so they take as many
// four-cell cages and as few singles as their four cages allow.
inline constexpr TPlan kStartPlan{{
    {28, 6, 6},
    {86, 12, 1},
    {110, 4, 8},
    {184, 14, 12},
    {218, 23, 9},
    {140, 12, 8},
}};

// Chooses how the catalogue's cages, singles and four-cell cages are split between the sizes:
// samples the unique share of random tilings over a grid of layout mixes per size, fits a
// logistic model in cages, singles and four-cell cages per layout, then moves single units
// between the sizes 4..8 from kStartPlan while the smallest predicted share / aim rises. The
// 3 x 3 plan stays as it is. Deterministic for given options, whatever the thread count.
[[nodiscard]] TPlan ChoosePlan(const TPlanOptions& options);

}  // namespace zellaro::catalogue
