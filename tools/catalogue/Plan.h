#pragma once

#include <string>
#include <vector>

#include "tools/catalogue/Shape.h"

namespace zellaro::catalogue {

// The split of cages, singles and four-cell cages between the sizes that the catalogue uses
// unless data shows a better one: 3 x 3 boards stay unique with four cages even when one holds
// four cells, so they take as many four-cell cages and as few singles as their four cages
// allow; the rest is spread evenly.
inline constexpr TPlan kStartPlan{{
    {28, 6, 6},
    {86, 12, 1},
    {110, 4, 8},
    {184, 14, 12},
    {218, 23, 9},
    {140, 12, 8},
}};

// One split the quality report compares with kStartPlan.
struct TSplit {
  std::string Name;  // what moves from where to where, e.g. "6 singles 8 -> 3"
  TPlan Plan;
};

// kStartPlan first, then moves of singles, four-cell cages and cages between sizes that keep the
// overall mix, the cage ranges and an even split possible. Moves are built from the totals they
// shift, so each keeps the catalogue's overall mix.
[[nodiscard]] std::vector<TSplit> SplitCandidates();

// The candidate called `name`, or none.
[[nodiscard]] std::optional<TPlan> SplitNamed(const std::string& name);

}  // namespace zellaro::catalogue
