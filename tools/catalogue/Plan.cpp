#include "tools/catalogue/Plan.h"

#include <array>

namespace zellaro::catalogue {

namespace {

std::size_t Slot(int n) {
  return static_cast<std::size_t>(n - kShapes.front().Size);
}

// `Count` cages, singles or four-cell cages taken from size From and given to size To.
struct TMove {
  enum class TWhat { Cages, Singles, Fours } What;
  int Count, From, To;
};

int& Part(TSizeTarget& target, TMove::TWhat what) {
  switch (what) {
    case TMove::TWhat::Cages: return target.Cages;
    case TMove::TWhat::Singles: return target.Singles;
    case TMove::TWhat::Fours: return target.Fours;
  }
  return target.Cages;
}

// The two- and three-cell counts follow from each size's cells, so moves that keep the overall
// numbers of cages, singles and four-cell cages keep the overall mix.
TPlan Moved(TPlan plan, const std::vector<TMove>& moves) {
  for (const TMove& move : moves) {
    Part(plan[Slot(move.From)], move.What) -= move.Count;
    Part(plan[Slot(move.To)], move.What) += move.Count;
  }
  return plan;
}

// Singles taken from the sizes 5..8 (`from[0]` from 5 and so on), the first six given to 3 x 3,
// the rest to 4 x 4: at most two per free layout there, the most they hold at no cost.
TSplit SinglesToSmall(const std::array<int, 4>& from) {
  constexpr int kToThree = 6;
  std::vector<TMove> moves;
  std::string name = "singles";
  int given = 0;
  for (std::size_t i = 0; i < from.size(); ++i) {
    const int n = 5 + static_cast<int>(i);
    name += Concat({i == 0 ? " " : ", ", std::to_string(from[i]), " of ", std::to_string(n)});
    for (int k = 0; k < from[i]; ++k, ++given) {
      moves.push_back({TMove::TWhat::Singles, 1, n, given < kToThree ? 3 : 4});
    }
  }
  return {Concat({name, " -> 3, 4"}), Moved(kStartPlan, moves)};
}

}  // namespace

std::vector<TSplit> SplitCandidates() {
  using enum TMove::TWhat;
  // Singles cost the larger boards most (each takes the place of two-cell cages that break
  // aligned pairs), while 3 x 3 and 4 x 4 layouts hold two each at no cost; four-cell cages and
  // further cages help every size that gets them.
  std::vector<TSplit> splits{
      {"even (start plan)", kStartPlan},
      {"6 singles 7 -> 3", Moved(kStartPlan, {{Singles, 6, 7, 3}})},
      {"6 singles 8 -> 3", Moved(kStartPlan, {{Singles, 6, 8, 3}})},
      {"8 singles 7 -> 4", Moved(kStartPlan, {{Singles, 8, 7, 4}})},
      SinglesToSmall({4, 3, 4, 3}),
      SinglesToSmall({4, 3, 3, 4}),
      SinglesToSmall({3, 3, 3, 5}),
      {"6 four-cell cages 3 -> 7", Moved(kStartPlan, {{Fours, 6, 3, 7}})},
      {"10 cages, 8 singles 7 -> 4", Moved(kStartPlan, {{Cages, 10, 7, 4}, {Singles, 8, 7, 4}})},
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
