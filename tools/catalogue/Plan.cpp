#include "tools/catalogue/Plan.h"

namespace zellaro::catalogue {

namespace {

std::size_t Slot(int n) {
  return static_cast<std::size_t>(n - kShapes.front().Size);
}

// Moves `count` cages, `singles` singles and `fours` four-cell cages from size `from` to size `to`.
// The two- and three-cell counts follow from each size's cells, and a move that keeps the
// overall numbers of cages, singles and four-cell cages keeps them too.
TPlan Moved(TPlan plan, int from, int to, int cages, int singles, int fours) {
  plan[Slot(from)].Cages -= cages;
  plan[Slot(to)].Cages += cages;
  plan[Slot(from)].Singles -= singles;
  plan[Slot(to)].Singles += singles;
  plan[Slot(from)].Fours -= fours;
  plan[Slot(to)].Fours += fours;
  return plan;
}

}  // namespace

std::vector<TSplit> SplitCandidates() {
  std::vector<TSplit> splits{
      {"even (start plan)", kStartPlan},
      {"6 singles 8 -> 3", Moved(kStartPlan, 8, 3, 0, 6, 0)},
      {"6 singles 7 -> 3", Moved(kStartPlan, 7, 3, 0, 6, 0)},
      {"6 four-cell cages 3 -> 8", Moved(kStartPlan, 3, 8, 0, 0, 6)},
      {"6 four-cell cages 3 -> 7", Moved(kStartPlan, 3, 7, 0, 0, 6)},
      {"10 cages, 8 singles 7 -> 4", Moved(kStartPlan, 7, 4, 10, 8, 0)},
      {"10 cages, 8 singles 6 -> 4", Moved(kStartPlan, 6, 4, 10, 8, 0)},
  };
  std::erase_if(splits, [](const TSplit& split) { return PlanMixes(split.Plan).empty(); });
  return splits;
}

std::optional<TPlan> SplitNamed(const std::string& name) {
  for (const TSplit& split : SplitCandidates()) {
    if (split.Name == name) {
      return split.Plan;
    }
  }
  return std::nullopt;
}

}  // namespace zellaro::catalogue
