#pragma once

#include <array>
#include <compare>
#include <optional>
#include <string>
#include <vector>

#include "tools/catalogue/Layout.h"

namespace zellaro::catalogue {

// What the shipped catalogue must look like, per board size.
struct TSizeShape {
  int Size;
  int Layouts;
  int MinCages;
  int MaxCages;
};

inline constexpr std::array<TSizeShape, 6> kShapes{{
    {3, 7, 4, 5},
    {4, 11, 6, 9},
    {5, 11, 10, 11},
    {6, 12, 13, 18},
    {7, 10, 19, 24},
    {8, 5, 25, 28},
}};

// Cages of 1, 2, 3 and 4 cells over the whole catalogue.
inline constexpr TMix kTotalMix{0, 71, 444, 207, 44};

// The two worked examples, kept line for line.
[[nodiscard]] TLayout FixedExample(int n);

// The number of the worked example of size n, or 0 when that size has none.
[[nodiscard]] int FixedNumber(int n);

// The order in which the layouts of size n are written.
[[nodiscard]] std::vector<int> StoredOrder(int n, int layouts);

// Cages, singles and four-cell cages of one size (worked examples included); the two- and
// three-cell counts follow from the cell count.
struct TSizeTarget {
  int Cages;
  int Singles;
  int Fours;
  auto operator<=>(const TSizeTarget&) const = default;
};
using TPlan = std::array<TSizeTarget, kShapes.size()>;

// Mix of a layout of `cells` cells with c cages, s singles and f four-cell cages; none when the
// two- or three-cell count would be negative.
[[nodiscard]] std::optional<TMix> MixFor(int cells, int c, int s, int f);

// A cage-size mix for every layout, indexed [size - 3][number - 1], that meets the per-size cage
// ranges and the per-size targets, spreading cages, singles and four-cell cages evenly over the
// layouts of a size; empty when some size has no such split.
[[nodiscard]] std::vector<std::vector<TMix>> PlanMixes(const TPlan& targets);

// Faults of the layouts against the shape: cage counts out of range or a wrong overall mix.
[[nodiscard]] std::vector<std::string> CheckShape(const std::vector<std::vector<TLayout>>& layoutsBySize);

}  // namespace zellaro::catalogue
