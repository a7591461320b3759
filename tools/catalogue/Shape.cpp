/*
 * Decides how many cages of each size every layout gets, and checks a finished catalogue against
 * the same table of board sizes. Planning goes size by size: a worked example, where the size has
 * one, is first taken out of the target, a dynamic program divides the rest, and the example's mix
 * is put back at the end. A size that cannot be divided empties the whole plan, so callers never
 * see a partial one. The check works only from the layouts it is given and the constants, counting
 * their cages afresh.
 */
#include "tools/catalogue/Shape.h"

#include <algorithm>
#include <limits>

namespace zellaro::catalogue {

namespace {

// Each line is one cage with two digits a cell, so "1323" gives the cells 1,3 and 2,3. The digits
// are kept as written, counting from 1.
TLayout FromCageLines(int n, int k, const std::vector<std::string>& cageLines) {
  TLayout layout;
  layout.Size = n;
  layout.Number = k;
  layout.Fixed = true;
  for (const std::string& line : cageLines) {
    TCageCells cage;
    for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
      cage.push_back(TCell{line[i] - '0', line[i + 1] - '0'});
    }
    layout.Cages.push_back(cage);
  }
  return layout;
}

// Splits (cages, singles, fours) over `layouts` layouts of size n, as evenly as the mixes allow.
std::vector<TMix> SplitEvenly(const TSizeShape& shape, int layouts, int cages, int singles, int fours) {
  const int cells = shape.Size * shape.Size;
  const int span = shape.MaxCages - shape.MinCages;
  // Only the cages above the minimum are shared out, which keeps the state table small: 10 layouts
  // of at least 19 cages with 215 in all leave 25.
  const int extra = cages - layouts * shape.MinCages;
  if (layouts <= 0 || extra < 0 || singles < 0 || fours < 0) {
    return {};
  }
  // Room for twice the even share of singles and four-cell cages in one layout.
  const int perLayout = std::max(4, 2 * ((std::max(singles, fours) + layouts - 1) / layouts));
  struct TChoice {
    int C, S, F;
  };
  std::vector<TChoice> choices;
  for (int c = shape.MinCages; c <= shape.MaxCages; ++c) {
    for (int s = 0; s <= perLayout; ++s) {
      for (int f = 0; f <= perLayout; ++f) {
        if (MixFor(cells, c, s, f)) {
          choices.push_back({c, s, f});
        }
      }
    }
  }
  // Flattens the three running totals into one index. With 3 singles and 2 fours to place, (1, 2,
  // 1) becomes (1 * 4 + 2) * 3 + 1 = 19.
  const auto key = [&](int e, int s, int f) {
    return (Idx(e) * Idx(singles + 1) + Idx(s)) * Idx(fours + 1) + Idx(f);
  };
  const std::size_t states = Idx(extra + 1) * Idx(singles + 1) * Idx(fours + 1);
  constexpr long kNone = std::numeric_limits<long>::max();
  // cost[i][state] is the least cost at which i layouts use exactly the totals of that state.
  // States still at kNone are skipped below, as adding a step to that value could overflow.
  std::vector<std::vector<long>> cost(Idx(layouts + 1), std::vector<long>(states, kNone));
  std::vector<std::vector<int>> pick(Idx(layouts + 1), std::vector<int>(states, -1));
  cost[0][key(0, 0, 0)] = 0;
  const auto square = [](long v) { return v * v; };
  // Cage counts first stay as even as the total allows; then the layouts with a cage fewer get
  // fewer singles and more four-cell cages, which evens out their unique shares (on 7 x 7, a
  // cage is worth about three singles less and seven four-cell cages more, as the annealed
  // scores show).
  constexpr long kCageWeight = 1'000'000;
  const auto Strength = [](long c, long s, long f) { return 20 * c - 6 * s + 3 * f; };
  for (int i = 0; i < layouts; ++i) {
    for (int e = 0; e <= extra; ++e) {
      for (int s = 0; s <= singles; ++s) {
        for (int f = 0; f <= fours; ++f) {
          const long here = cost[Idx(i)][key(e, s, f)];
          if (here == kNone) {
            continue;
          }
          for (std::size_t j = 0; j < choices.size(); ++j) {
            const TChoice& ch = choices[j];
            const int e2 = e + ch.C - shape.MinCages;
            const int s2 = s + ch.S;
            const int f2 = f + ch.F;
            if (e2 > extra || s2 > singles || f2 > fours || e2 - e > span) {
              continue;
            }
            // Multiplying by the number of layouts compares each one with the average without
            // fractions: for 215 cages over 10 layouts, 21 and 22 both cost 25 and 23 costs 225,
            // before the weight.
            const long step = kCageWeight * square(layouts * ch.C - cages) +
                              square(layouts * Strength(ch.C, ch.S, ch.F) - Strength(cages, singles, fours)) +
                              square(layouts * ch.S - singles) + square(layouts * ch.F - fours);
            long& next = cost[Idx(i + 1)][key(e2, s2, f2)];
            // Strictly less, so the first of several equal choices stays and the plan is
            // repeatable.
            if (here + step < next) {
              next = here + step;
              pick[Idx(i + 1)][key(e2, s2, f2)] = static_cast<int>(j);
            }
          }
        }
      }
    }
  }
  std::vector<TMix> mixes;
  int e = extra, s = singles, f = fours;
  for (int i = layouts; i > 0; --i) {
    // Walks back from the full totals; -1 means no combination of choices adds up to them exactly.
    const int j = pick[Idx(i)][key(e, s, f)];
    if (j < 0) {
      return {};
    }
    const TChoice& ch = choices[Idx(j)];
    mixes.push_back(*MixFor(cells, ch.C, ch.S, ch.F));
    e -= ch.C - shape.MinCages;
    s -= ch.S;
    f -= ch.F;
  }
  return mixes;
}

}  // namespace

// Any n other than 3 gives the 4 x 4 board, so ask FixedNumber first, as PlanMixes does.
TLayout FixedExample(int n) {
  if (n == 3) {
    return FromCageLines(3, 7, {"1112", "1323", "2131", "223233"});
  }
  return FromCageLines(4, 11, {"1121", "121322", "1424", "2333", "31413242", "434434"});
}

int FixedNumber(int n) {
  return n == 3 ? 7 : n == 4 ? 11 : 0;
}

// For 7 layouts of size 3 this gives 7, 6, 1, 2, 3, 4, 5; for 11 of size 4 it counts down from 11
// to 3, then 1, 2.
std::vector<int> StoredOrder(int n, int layouts) {
  std::vector<int> order;
  if (n == 3) {
    order.push_back(layouts);
    order.push_back(layouts - 1);
    for (int k = 1; k <= layouts - 2; ++k) {
      order.push_back(k);
    }
  } else if (n == 4) {
    for (int k = layouts; k >= 3; --k) {
      order.push_back(k);
    }
    order.push_back(1);
    order.push_back(2);
  } else {
    for (int k = 1; k <= layouts; ++k) {
      order.push_back(k);
    }
  }
  return order;
}

std::optional<TMix> MixFor(int cells, int c, int s, int f) {
  // Follows from the cage and cell sums. For 16 cells, 6 cages, no singles and one four: 16 + 0 -
  // 2 - 12 = 2 threes, then 6 - 0 - 1 - 2 = 3 twos.
  const int threes = cells + s - 2 * f - 2 * c;
  const int twos = c - s - f - threes;
  if (threes < 0 || twos < 0 || s < 0 || f < 0) {
    return std::nullopt;
  }
  return TMix{0, s, twos, threes, f};
}

std::vector<std::vector<TMix>> PlanMixes(const TPlan& targets) {
  std::vector<std::vector<TMix>> plan;
  for (std::size_t i = 0; i < kShapes.size(); ++i) {
    const TSizeShape& shape = kShapes[i];
    TSizeTarget target = targets[i];
    int free = shape.Layouts;
    std::optional<TMix> fixedMix;
    if (FixedNumber(shape.Size) != 0) {
      fixedMix = MixOf(FixedExample(shape.Size));
      target.Cages -= (*fixedMix)[1] + (*fixedMix)[2] + (*fixedMix)[3] + (*fixedMix)[4];
      target.Singles -= (*fixedMix)[1];
      target.Fours -= (*fixedMix)[4];
      --free;
    }
    std::vector<TMix> mixes = SplitEvenly(shape, free, target.Cages, target.Singles, target.Fours);
    if (mixes.empty()) {
      return {};
    }
    if (fixedMix) {
      // The examples' numbers, 7 and 11, equal the layout counts of their sizes, so the last place
      // is [number - 1]. Changing either count in kShapes breaks this match.
      mixes.push_back(*fixedMix);
    }
    plan.push_back(mixes);
  }
  return plan;
}

std::vector<std::string> CheckShape(const std::vector<std::vector<TLayout>>& layoutsBySize) {
  std::vector<std::string> faults;
  TMix total{};
  // Returns at once, since the loop below indexes one entry for each shape.
  if (layoutsBySize.size() != kShapes.size()) {
    return {Concat({"expected ", std::to_string(kShapes.size()), " sizes"})};
  }
  for (std::size_t i = 0; i < kShapes.size(); ++i) {
    const TSizeShape& shape = kShapes[i];
    if (static_cast<int>(layoutsBySize[i].size()) != shape.Layouts) {
      faults.push_back(Concat({"size ", std::to_string(shape.Size), ": wrong number of layouts"}));
    }
    for (const TLayout& layout : layoutsBySize[i]) {
      const int cages = static_cast<int>(layout.Cages.size());
      if (cages < shape.MinCages || cages > shape.MaxCages) {
        faults.push_back(Concat({"[", std::to_string(shape.Size), "-", std::to_string(layout.Number),
                                 "]: cage count out of range"}));
      }
      const TMix mix = MixOf(layout);
      for (std::size_t s = 1; s < mix.size(); ++s) {
        total[s] += mix[s];
      }
    }
  }
  if (total != kTotalMix) {
    faults.emplace_back("overall cage-size mix differs");
  }
  return faults;
}

}  // namespace zellaro::catalogue
