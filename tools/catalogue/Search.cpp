#include "tools/catalogue/Search.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <set>

#include "tools/catalogue/Quality.h"
#include "tools/catalogue/Shape.h"

namespace zellaro::catalogue {

namespace {

std::size_t Idx(int i) {
  return static_cast<std::size_t>(i);
}

int Pick(RandomSource& random, std::size_t count) {
  return random.Random(static_cast<std::int32_t>(count));
}

// Cage indices (0-based) that share an edge with cage `index`.
std::vector<std::size_t> Neighbours(const TLayout& layout, std::size_t index) {
  const TGrid owner = OwnerGrid(layout);
  std::set<std::size_t> found;
  const int n = layout.Size;
  for (const TCell& c : layout.Cages[index]) {
    for (const TCell& d :
         {TCell{c.X + 1, c.Y}, TCell{c.X - 1, c.Y}, TCell{c.X, c.Y + 1}, TCell{c.X, c.Y - 1}}) {
      if (d.X >= 1 && d.X <= n && d.Y >= 1 && d.Y <= n) {
        const int other = owner[Idx(d.X)][Idx(d.Y)] - 1;
        if (other >= 0 && static_cast<std::size_t>(other) != index) {
          found.insert(static_cast<std::size_t>(other));
        }
      }
    }
  }
  return {found.begin(), found.end()};
}

// The partition as a set of cell sets, to tell a real change from a reshuffle of the same cages.
std::set<std::set<std::pair<int, int>>> Partition(const TLayout& layout) {
  std::set<std::set<std::pair<int, int>>> parts;
  for (const TCageCells& cage : layout.Cages) {
    std::set<std::pair<int, int>> cells;
    for (const TCell& c : cage) {
      cells.emplace(c.X, c.Y);
    }
    parts.insert(cells);
  }
  return parts;
}

// Replaces the cages `chosen` by a fresh tiling of their cells with cage sizes `mix`.
std::optional<TLayout> Retile(const TLayout& layout, const std::vector<std::size_t>& chosen, const TMix& mix,
                              RandomSource& random) {
  TCageCells region;
  for (const std::size_t i : chosen) {
    region.insert(region.end(), layout.Cages[i].begin(), layout.Cages[i].end());
  }
  const std::optional<std::vector<TCageCells>> tiles = RandomRegionTiling(layout.Size, region, mix, random);
  if (!tiles) {
    return std::nullopt;
  }
  TLayout changed = layout;
  changed.Cages.clear();
  for (std::size_t i = 0; i < layout.Cages.size(); ++i) {
    if (std::find(chosen.begin(), chosen.end(), i) == chosen.end()) {
      changed.Cages.push_back(layout.Cages[i]);
    }
  }
  changed.Cages.insert(changed.Cages.end(), tiles->begin(), tiles->end());
  Normalise(changed);
  if (Partition(changed) == Partition(layout)) {
    return std::nullopt;
  }
  return changed;
}

// Reshapes two or three neighbouring cages, keeping their sizes.
std::optional<TLayout> LocalChange(const TLayout& layout, RandomSource& random) {
  for (int attempt = 0; attempt < 30; ++attempt) {
    const auto a = static_cast<std::size_t>(Pick(random, layout.Cages.size()));
    std::vector<std::size_t> around = Neighbours(layout, a);
    if (around.empty()) {
      continue;
    }
    std::vector<std::size_t> chosen{a, around[Idx(Pick(random, around.size()))]};
    if (random.Random(2) == 0) {
      std::vector<std::size_t> more = Neighbours(layout, chosen[1]);
      more.insert(more.end(), around.begin(), around.end());
      std::erase_if(more, [&](std::size_t i) { return i == chosen[0] || i == chosen[1]; });
      if (!more.empty()) {
        chosen.push_back(more[Idx(Pick(random, more.size()))]);
      }
    }
    TMix mix{};
    for (const std::size_t i : chosen) {
      ++mix[layout.Cages[i].size()];
    }
    if (std::optional<TLayout> changed = Retile(layout, chosen, mix, random)) {
      return changed;
    }
  }
  return std::nullopt;
}

// Splits one cage of a + b cells into cages of a and b cells.
std::optional<TLayout> Split(const TLayout& layout, int a, int b, RandomSource& random) {
  std::vector<std::size_t> fitting;
  for (std::size_t i = 0; i < layout.Cages.size(); ++i) {
    if (static_cast<int>(layout.Cages[i].size()) == a + b) {
      fitting.push_back(i);
    }
  }
  for (int attempt = 0; attempt < 10 && !fitting.empty(); ++attempt) {
    TMix mix{};
    ++mix[Idx(a)];
    ++mix[Idx(b)];
    const std::size_t chosen = fitting[Idx(Pick(random, fitting.size()))];
    if (std::optional<TLayout> changed = Retile(layout, {chosen}, mix, random)) {
      return changed;
    }
  }
  return std::nullopt;
}

// Joins two neighbouring cages of a and b cells into one.
std::optional<TLayout> Merge(const TLayout& layout, int a, int b, RandomSource& random) {
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  for (std::size_t i = 0; i < layout.Cages.size(); ++i) {
    if (static_cast<int>(layout.Cages[i].size()) != a) {
      continue;
    }
    for (const std::size_t j : Neighbours(layout, i)) {
      if (static_cast<int>(layout.Cages[j].size()) == b && (a != b || i < j)) {
        pairs.emplace_back(i, j);
      }
    }
  }
  if (pairs.empty()) {
    return std::nullopt;
  }
  const auto [i, j] = pairs[Idx(Pick(random, pairs.size()))];
  TMix mix{};
  ++mix[Idx(a + b)];
  return Retile(layout, {i, j}, mix, random);
}

// A local reshape, or now and then two cages joined in one place and a cage of the same total
// split in another, which moves cage boundaries across the board without changing the mix.
std::optional<TLayout> Change(const TLayout& layout, RandomSource& random) {
  if (random.Random(3) == 0) {
    const int whole = 2 + random.Random(3);
    const int a = 1 + random.Random(whole - 1);
    if (std::optional<TLayout> merged = Merge(layout, a, whole - a, random)) {
      if (std::optional<TLayout> split = Split(*merged, a, whole - a, random)) {
        if (Partition(*split) != Partition(layout)) {
          return split;
        }
      }
    }
  }
  return LocalChange(layout, random);
}

struct TItem {
  TLayout* Layout;
  double Score = 0;
  std::uint64_t EvalSeed = 0;
  std::uint64_t RoundSeed = 0;  // games of the current round, shared by all its candidates
};

// What the search maximises. On 8 x 8 boards almost no game is unique at first, so the unique
// share alone gives no direction; fewer solutions per game does.
double Score(const TLayout& layout, int games, std::uint64_t seed) {
  constexpr int kLargeBoard = 8;
  constexpr int kCountLimit = 16;
  if (layout.Size >= kLargeBoard) {
    return SolutionScore(layout, games, seed, kCountLimit);
  }
  return UniqueShare(layout, games, seed);
}

void Log(const std::vector<TItem>& items, int round) {
  std::fprintf(stderr, "round %3d:", round);
  for (const TSizeShape& shape : kShapes) {
    std::vector<double> shares;
    for (const TItem& item : items) {
      if (item.Layout->Size == shape.Size) {
        shares.push_back(item.Score);
      }
    }
    std::sort(shares.begin(), shares.end());
    std::fprintf(stderr, "  n=%d med %5.1f min %5.1f", shape.Size, 100 * shares[shares.size() / 2],
                 100 * shares.front());
  }
  std::fprintf(stderr, "\n");
}

}  // namespace

std::uint64_t Mix64(std::uint64_t a, std::uint64_t b) {
  std::uint64_t z = a * 0x9E3779B97F4A7C15ull + b + 0x632BE59BD9B4E019ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double TargetShare(int n) {
  switch (n) {
    case 3: return 0.95;
    case 4: return 0.80;
    case 5: return 0.90;
    case 6: return 0.85;
    case 7: return 0.75;
    default: return 0.10;
  }
}

void SearchLayouts(std::vector<std::vector<TLayout>>& bySize, const TSearchOptions& options) {
  std::vector<TItem> items;
  for (std::vector<TLayout>& layouts : bySize) {
    for (TLayout& layout : layouts) {
      if (!layout.Fixed) {
        items.push_back({&layout, 0,
                         Mix64(options.Seed, 100 * static_cast<std::uint64_t>(layout.Size) +
                                                 static_cast<std::uint64_t>(layout.Number))});
      }
    }
  }
  ParallelFor(static_cast<int>(items.size()), options.Threads, [&](int i) {
    TItem& item = items[Idx(i)];
    item.Score = Score(*item.Layout, options.Games, item.EvalSeed);
  });
  Log(items, 0);

  for (int round = 1; round <= options.Rounds; ++round) {
    // Local changes: every layout proposes its own candidates from its own generator. Each round
    // plays fresh games, and the current layout is scored on them too, so that a lucky set of
    // games cannot keep a layout in place.
    struct TCandidate {
      std::size_t Item;
      TLayout Layout;
      double Share = 0;
    };
    std::vector<TCandidate> candidates;
    for (std::size_t i = 0; i < items.size(); ++i) {
      items[i].RoundSeed = Mix64(items[i].EvalSeed, static_cast<std::uint64_t>(round));
      candidates.push_back({i, *items[i].Layout, 0});
      EngineRandom random(Mix64(options.Seed, Mix64(static_cast<std::uint64_t>(round), i)));
      for (int c = 0; c < options.Candidates; ++c) {
        if (std::optional<TLayout> changed = Change(*items[i].Layout, random)) {
          candidates.push_back({i, *changed, 0});
        }
      }
    }
    ParallelFor(static_cast<int>(candidates.size()), options.Threads, [&](int c) {
      TCandidate& candidate = candidates[Idx(c)];
      candidate.Share = Score(candidate.Layout, options.Games, items[candidate.Item].RoundSeed);
    });
    // The best candidate must then beat the current layout (always the first candidate of its
    // layout) again on three times as many further games; picking the best of several noisy
    // estimates alone would mostly keep lucky layouts.
    struct TDuel {
      std::size_t Item;
      const TCandidate* Current;
      const TCandidate* Challenger;
      double CurrentMore = 0, ChallengerMore = 0;
    };
    std::vector<TDuel> duels;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const TCandidate* current = nullptr;
      const TCandidate* best = nullptr;
      for (const TCandidate& candidate : candidates) {
        if (candidate.Item == i) {
          current = current ? current : &candidate;
          best = (!best || candidate.Share > best->Share) ? &candidate : best;
        }
      }
      items[i].Score = current->Share;
      if (best != current && best->Share > current->Share) {
        duels.push_back({i, current, best, 0, 0});
      }
    }
    constexpr int kConfirmFactor = 3;
    ParallelFor(static_cast<int>(2 * duels.size()), options.Threads, [&](int j) {
      TDuel& duel = duels[Idx(j / 2)];
      const std::uint64_t seed = Mix64(items[duel.Item].RoundSeed, 0xC0FFEEu);
      if (j % 2 == 0) {
        duel.CurrentMore = Score(duel.Current->Layout, kConfirmFactor * options.Games, seed);
      } else {
        duel.ChallengerMore = Score(duel.Challenger->Layout, kConfirmFactor * options.Games, seed);
      }
    });
    for (const TDuel& duel : duels) {
      const double current = (duel.Current->Share + kConfirmFactor * duel.CurrentMore) / (1 + kConfirmFactor);
      const double challenger =
          (duel.Challenger->Share + kConfirmFactor * duel.ChallengerMore) / (1 + kConfirmFactor);
      if (challenger > current) {
        *items[duel.Item].Layout = duel.Challenger->Layout;
        items[duel.Item].Score = challenger;
      } else {
        items[duel.Item].Score = current;
      }
    }

    // Exchanges within one size: the weakest layout splits a cage, a stronger one merges two
    // cages of the same sizes, so the size's cage total and the overall mix stay as they are.
    struct TExchange {
      std::size_t Receiver, Donor;
      TLayout ReceiverLayout, DonorLayout;
      double ReceiverScore = 0, DonorScore = 0;
    };
    std::vector<TExchange> exchanges;
    EngineRandom random(Mix64(options.Seed ^ 0xE8C4A7u, static_cast<std::uint64_t>(round)));
    for (const TSizeShape& shape : kShapes) {
      std::vector<std::size_t> order;
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].Layout->Size == shape.Size) {
          order.push_back(i);
        }
      }
      if (order.size() < 2) {
        continue;
      }
      std::stable_sort(order.begin(), order.end(),
                       [&](std::size_t a, std::size_t b) { return items[a].Score < items[b].Score; });
      for (int p = 0; p < options.Pairs; ++p) {
        const std::size_t receiver = order.front();
        const std::size_t donor = order[1 + Idx(Pick(random, order.size() - 1))];
        const TLayout& r = *items[receiver].Layout;
        const TLayout& d = *items[donor].Layout;
        if (static_cast<int>(r.Cages.size()) + 1 > shape.MaxCages ||
            static_cast<int>(d.Cages.size()) - 1 < shape.MinCages) {
          continue;
        }
        const int whole = 2 + random.Random(3);
        const int a = 1 + random.Random(whole - 1);
        std::optional<TLayout> split = Split(r, a, whole - a, random);
        std::optional<TLayout> merged = Merge(d, a, whole - a, random);
        if (split && merged) {
          exchanges.push_back({receiver, donor, *split, *merged, 0, 0});
        }
      }
    }
    ParallelFor(static_cast<int>(2 * exchanges.size()), options.Threads, [&](int j) {
      TExchange& e = exchanges[Idx(j / 2)];
      if (j % 2 == 0) {
        e.ReceiverScore = Score(e.ReceiverLayout, options.Games, items[e.Receiver].RoundSeed);
      } else {
        e.DonorScore = Score(e.DonorLayout, options.Games, items[e.Donor].RoundSeed);
      }
    });
    // Promising exchanges (one per layout) are replayed on more games, old and new layouts alike.
    std::set<std::size_t> touched;
    std::vector<const TExchange*> promising;
    for (const TExchange& e : exchanges) {
      if (touched.contains(e.Receiver) || touched.contains(e.Donor)) {
        continue;
      }
      if (std::min(e.ReceiverScore, e.DonorScore) > std::min(items[e.Receiver].Score, items[e.Donor].Score)) {
        promising.push_back(&e);
        touched.insert(e.Receiver);
        touched.insert(e.Donor);
      }
    }
    constexpr int kExchangeConfirmFactor = 3;
    std::vector<std::array<double, 4>> replay(promising.size());
    ParallelFor(static_cast<int>(4 * promising.size()), options.Threads, [&](int j) {
      const TExchange& e = *promising[Idx(j / 4)];
      const int which = j % 4;
      const std::size_t item = which % 2 == 0 ? e.Receiver : e.Donor;
      const TLayout& layout = which == 0   ? *items[e.Receiver].Layout
                              : which == 1 ? *items[e.Donor].Layout
                              : which == 2 ? e.ReceiverLayout
                                           : e.DonorLayout;
      replay[Idx(j / 4)][Idx(which)] =
          Score(layout, kExchangeConfirmFactor * options.Games, Mix64(items[item].RoundSeed, 0xE1u));
    });
    for (std::size_t p = 0; p < promising.size(); ++p) {
      const TExchange& e = *promising[p];
      const std::array<double, 4>& r = replay[p];
      if (std::min(r[2], r[3]) > std::min(r[0], r[1])) {
        *items[e.Receiver].Layout = e.ReceiverLayout;
        items[e.Receiver].Score = r[2];
        *items[e.Donor].Layout = e.DonorLayout;
        items[e.Donor].Score = r[3];
      }
    }
    Log(items, round);
  }
}

}  // namespace zellaro::catalogue
