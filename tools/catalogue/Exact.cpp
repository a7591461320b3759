#include "tools/catalogue/Exact.h"

#include <algorithm>
#include <bit>
#include <map>
#include <numeric>

#include "tools/catalogue/Play.h"
#include "tools/catalogue/Quality.h"

namespace zellaro::catalogue {

namespace {

enum class TClue { Single, Add, Sub, Mul, Div };

// Digits d of the cage's cells, in cage order, keep the clue that `s` gives.
bool Keeps(TClue clue, const std::vector<int>& d, const std::vector<int>& s) {
  switch (clue) {
    case TClue::Single: return d[0] == s[0];
    case TClue::Sub: return d[0] - d[1] == s[0] - s[1];
    case TClue::Div: return d[0] % d[1] == 0 && d[0] / d[1] == s[0] / s[1];
    case TClue::Add: {
      int a = 0, b = 0;
      for (std::size_t i = 0; i < d.size(); ++i) {
        a += d[i];
        b += s[i];
      }
      return a == b;
    }
    case TClue::Mul: {
      int a = 1, b = 1;
      for (std::size_t i = 0; i < d.size(); ++i) {
        a *= d[i];
        b *= s[i];
      }
      return a == b;
    }
  }
  return false;
}

// The operations the new game draws for a cage of this many cells and these first two digits,
// each equally likely.
std::vector<TClue> Draws(std::size_t cells, const std::vector<int>& s) {
  switch (cells) {
    case 1: return {TClue::Single};
    case 2:
      return s[0] % s[1] == 0 ? std::vector<TClue>{TClue::Add, TClue::Sub, TClue::Mul, TClue::Div}
                              : std::vector<TClue>{TClue::Add, TClue::Sub, TClue::Mul};
    default: return {TClue::Add, TClue::Mul};
  }
}

bool Connected(unsigned mask, int order) {
  const int cells = order * order;
  const unsigned first = mask & (~mask + 1);
  unsigned reached = first;
  for (;;) {
    unsigned grown = reached;
    for (int i = 0; i < cells; ++i) {
      if ((reached >> i & 1u) == 0) {
        continue;
      }
      const int x = i % order, y = i / order;
      grown |= x > 0 ? 1u << (i - 1) : 0u;
      grown |= x < order - 1 ? 1u << (i + 1) : 0u;
      grown |= y > 0 ? 1u << (i - order) : 0u;
      grown |= y < order - 1 ? 1u << (i + order) : 0u;
    }
    grown &= mask;
    if (grown == reached) {
      return reached == mask;
    }
    reached = grown;
  }
}

// Survivor sets small enough for one word, or the full table's sets.
template <typename TMask>
struct TOps {
  std::array<TMask, 4> Keeps{};
  std::array<double, 4> Chance{};
  int Count = 0;
};

bool None(std::uint64_t m) {
  return m == 0;
}

template <std::size_t N>
bool None(const std::array<std::uint64_t, N>& m) {
  return std::all_of(m.begin(), m.end(), [](std::uint64_t w) { return w == 0; });
}

std::uint64_t And(std::uint64_t a, std::uint64_t b) {
  return a & b;
}

template <std::size_t N>
std::array<std::uint64_t, N> And(const std::array<std::uint64_t, N>& a,
                                 const std::array<std::uint64_t, N>& b) {
  std::array<std::uint64_t, N> r{};
  for (std::size_t i = 0; i < N; ++i) {
    r[i] = a[i] & b[i];
  }
  return r;
}

// Chance over the remaining draws that no alternative solution keeps every clue. `sure[i]` holds
// the alternatives that every draw of cages i.. keeps: while one of them is alive, none of the
// remaining draws can make the game unique.
template <typename TMask>
double Unique(const std::vector<TOps<TMask>>& cages, const std::vector<TMask>& sure, std::size_t i,
              const TMask& alive) {
  if (None(alive)) {
    return 1.0;
  }
  if (i == cages.size() || !None(And(alive, sure[i]))) {
    return 0.0;
  }
  double total = 0;
  for (int o = 0; o < cages[i].Count; ++o) {
    total += cages[i].Chance[Idx(o)] * Unique(cages, sure, i + 1, And(alive, cages[i].Keeps[Idx(o)]));
  }
  return total;
}

template <typename TMask>
double UniqueFrom(std::vector<TOps<TMask>>& cages, const TMask& all) {
  std::vector<TMask> sure(cages.size() + 1, all);
  for (std::size_t i = cages.size(); i-- > 0;) {
    TMask every = sure[i + 1];
    for (int o = 0; o < cages[i].Count; ++o) {
      every = And(every, cages[i].Keeps[Idx(o)]);
    }
    sure[i] = every;
  }
  return Unique(cages, sure, 0, all);
}

}  // namespace

TExact::TExact(int order) : order_(order), area_(order * order) {
  // Every Latin square of order 4, cells in reading order.
  TSquare work{};
  const auto fill = [&](const auto& self, int cell) -> void {
    if (cell == area_) {
      squares_.push_back(work);
      return;
    }
    const int x = cell % order_, y = cell / order_;
    for (int digit = 1; digit <= order_; ++digit) {
      const auto v = static_cast<std::uint8_t>(digit);
      bool clash = false;
      for (int k = 0; k < order_ && !clash; ++k) {
        clash = (k < x && work[Idx(y * order_ + k)] == v) || (k < y && work[Idx(k * order_ + x)] == v);
      }
      if (!clash) {
        work[Idx(cell)] = v;
        self(self, cell + 1);
      }
    }
  };
  fill(fill, 0);

  std::map<TSquare, std::size_t> index;
  for (std::size_t i = 0; i < squares_.size(); ++i) {
    index[squares_[i]] = i;
  }
  const TGrid base = BaseSquare(order_);
  std::vector<int> rows(Idx(order_));
  std::iota(rows.begin(), rows.end(), 0);
  do {
    std::vector<int> columns(Idx(order_));
    std::iota(columns.begin(), columns.end(), 0);
    do {
      TSquare dealt{};
      for (int y = 0; y < order_; ++y) {
        for (int x = 0; x < order_; ++x) {
          dealt[Idx(y * order_ + x)] =
              static_cast<std::uint8_t>(At(base, columns[Idx(x)] + 1, rows[Idx(y)] + 1));
        }
      }
      dealt_.push_back(index.at(dealt));
    } while (std::next_permutation(columns.begin(), columns.end()));
  } while (std::next_permutation(rows.begin(), rows.end()));
  std::sort(dealt_.begin(), dealt_.end());
  dealt_.erase(std::unique(dealt_.begin(), dealt_.end()), dealt_.end());

  byMask_.assign(1u << area_, -1);
  starts_.resize(Idx(area_));
  for (unsigned mask = 1; mask < (1u << area_); ++mask) {
    if (std::popcount(mask) > kMaxCageCells || !Connected(mask, order_)) {
      continue;
    }
    std::vector<int> cells;
    for (int i = 0; i < area_; ++i) {
      if ((mask >> i & 1u) != 0) {
        cells.push_back(i);
      }
    }
    byMask_[mask] = static_cast<std::int16_t>(cells_.size());
    starts_[Idx(cells.front())].push_back(static_cast<std::uint16_t>(cells_.size()));
    cells_.push_back(cells);
  }

  entries_.resize(dealt_.size() * cells_.size());
  for (std::size_t d = 0; d < dealt_.size(); ++d) {
    const TSquare& solution = squares_[dealt_[d]];
    for (std::size_t c = 0; c < cells_.size(); ++c) {
      TEntry& entry = entries_[d * cells_.size() + c];
      std::vector<int> s;
      for (const int cell : cells_[c]) {
        s.push_back(solution[Idx(cell)]);
      }
      const std::vector<TClue> draws = Draws(s.size(), s);
      entry.OpCount = static_cast<int>(draws.size());
      std::vector<int> digits(s.size());
      for (std::size_t o = 0; o < draws.size(); ++o) {
        TOp& op = entry.Ops[o];
        op.Chance = 1.0 / static_cast<double>(draws.size());
        for (std::size_t q = 0; q < squares_.size(); ++q) {
          for (std::size_t k = 0; k < digits.size(); ++k) {
            digits[k] = squares_[q][Idx(cells_[c][k])];
          }
          if (Keeps(draws[o], digits, s)) {
            op.Keeps[q / 64] |= std::uint64_t{1} << (q % 64);
            entry.AnyOp[q / 64] |= std::uint64_t{1} << (q % 64);
          }
        }
      }
    }
  }
}

const TExact::TEntry& TExact::Entry(std::size_t dealt, std::size_t cage) const {
  return entries_[dealt * cells_.size() + cage];
}

double TExact::UniqueChance(const std::uint16_t* cages, int count, std::size_t dealt) const {
  TSet alive{};
  for (std::size_t q = 0; q < squares_.size(); ++q) {
    alive[q / 64] |= std::uint64_t{1} << (q % 64);
  }
  for (int i = 0; i < count; ++i) {
    alive = And(alive, Entry(dealt, cages[i]).AnyOp);
  }
  const std::size_t own = dealt_[dealt];
  alive[own / 64] &= ~(std::uint64_t{1} << (own % 64));
  if (None(alive)) {
    return 1.0;
  }
  std::vector<std::size_t> survivors;
  for (std::size_t q = 0; q < squares_.size(); ++q) {
    if ((alive[q / 64] >> (q % 64) & 1u) != 0) {
      survivors.push_back(q);
    }
  }
  if (survivors.size() > 64) {
    std::vector<TOps<TSet>> ops(Idx(count));
    for (int i = 0; i < count; ++i) {
      const TEntry& entry = Entry(dealt, cages[i]);
      ops[Idx(i)].Count = entry.OpCount;
      for (int o = 0; o < entry.OpCount; ++o) {
        ops[Idx(i)].Keeps[Idx(o)] = And(entry.Ops[Idx(o)].Keeps, alive);
        ops[Idx(i)].Chance[Idx(o)] = entry.Ops[Idx(o)].Chance;
      }
    }
    return UniqueFrom(ops, alive);
  }
  // Only cages whose draws tell some survivor apart matter.
  const std::uint64_t all =
      survivors.size() == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << survivors.size()) - 1;
  std::vector<TOps<std::uint64_t>> ops;
  for (int i = 0; i < count; ++i) {
    const TEntry& entry = Entry(dealt, cages[i]);
    TOps<std::uint64_t> cage;
    cage.Count = entry.OpCount;
    bool matters = false;
    for (int o = 0; o < entry.OpCount; ++o) {
      std::uint64_t keeps = 0;
      for (std::size_t k = 0; k < survivors.size(); ++k) {
        const std::size_t q = survivors[k];
        keeps |= (entry.Ops[Idx(o)].Keeps[q / 64] >> (q % 64) & 1u) << k;
      }
      cage.Keeps[Idx(o)] = keeps;
      cage.Chance[Idx(o)] = entry.Ops[Idx(o)].Chance;
      matters = matters || keeps != all;
    }
    if (matters) {
      ops.push_back(cage);
    }
  }
  return UniqueFrom(ops, all);
}

double TExact::ShareOfCages(const std::uint16_t* cages, int count) const {
  double total = 0;
  for (std::size_t d = 0; d < dealt_.size(); ++d) {
    total += UniqueChance(cages, count, d);
  }
  return total / static_cast<double>(dealt_.size());
}

double TExact::Share(const TLayout& layout) const {
  std::array<std::uint16_t, 16> cages{};
  int count = 0;
  unsigned covered = 0;
  for (const TCageCells& cage : layout.Cages) {
    unsigned mask = 0;
    for (const TCell& c : cage) {
      mask |= 1u << ((c.Y - 1) * order_ + (c.X - 1));
    }
    const int found = mask < byMask_.size() ? byMask_[mask] : -1;
    if (layout.Size != order_ || found < 0 || (covered & mask) != 0 || count == area_) {
      return 0.0;
    }
    covered |= mask;
    cages[Idx(count++)] = static_cast<std::uint16_t>(found);
  }
  return covered == (1u << area_) - 1 ? ShareOfCages(cages.data(), count) : 0.0;
}

std::vector<TExact::TTiling> TExact::AllTilings(int minCages, int maxCages, int threads) const {
  std::vector<TTiling> tilings;
  TTiling work;
  const auto place = [&](const auto& self, unsigned covered) -> void {
    if (covered == (1u << area_) - 1) {
      if (work.Count >= minCages) {
        tilings.push_back(work);
      }
      return;
    }
    const int left = area_ - std::popcount(covered);
    if (work.Count >= maxCages || left > kMaxCageCells * (maxCages - work.Count)) {
      return;
    }
    const int first = std::countr_one(covered);
    for (const std::uint16_t c : starts_[Idx(first)]) {
      unsigned mask = 0;
      for (const int cell : cells_[c]) {
        mask |= 1u << cell;
      }
      if ((covered & mask) == 0) {
        work.Cages[Idx(work.Count++)] = c;
        self(self, covered | mask);
        --work.Count;
      }
    }
  };
  place(place, 0);
  constexpr int kChunk = 2000;
  const int chunks = static_cast<int>((tilings.size() + kChunk - 1) / kChunk);
  ParallelFor(chunks, threads, [&](int chunk) {
    const std::size_t end = std::min(tilings.size(), Idx(chunk + 1) * kChunk);
    for (std::size_t t = Idx(chunk) * kChunk; t < end; ++t) {
      tilings[t].Share = ShareOfCages(tilings[t].Cages.data(), tilings[t].Count);
    }
  });
  return tilings;
}

TLayout TExact::ToLayout(const TTiling& tiling, int k) const {
  TLayout layout;
  layout.Size = order_;
  layout.Number = k;
  for (int i = 0; i < tiling.Count; ++i) {
    TCageCells cage;
    for (const int cell : cells_[tiling.Cages[Idx(i)]]) {
      cage.push_back(TCell{cell % order_ + 1, cell / order_ + 1});
    }
    layout.Cages.push_back(cage);
  }
  Normalise(layout);
  return layout;
}

TMix TExact::MixOf(const TTiling& tiling) const {
  TMix mix{};
  for (int i = 0; i < tiling.Count; ++i) {
    ++mix[cells_[tiling.Cages[Idx(i)]].size()];
  }
  return mix;
}

}  // namespace zellaro::catalogue
