#include "tools/catalogue/Layout.h"

#include <algorithm>
#include <set>

namespace zellaro::catalogue {

namespace {

// Reading order: row first, then column.
bool ReadsBefore(const TCell& a, const TCell& b) {
  return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
}

template <typename T>
void Shuffle(std::vector<T>& items, RandomSource& random) {
  for (std::size_t i = items.size(); i > 1; --i) {
    const auto j = static_cast<std::size_t>(random.Random(static_cast<std::int32_t>(i)));
    std::swap(items[i - 1], items[j]);
  }
}

std::string WallLine(const std::vector<int>& digits) {
  if (digits.empty()) {
    return "0";
  }
  std::string line;
  for (const int d : digits) {
    line += static_cast<char>('0' + d);
  }
  return line;
}

class Tiler {
 public:
  Tiler(int n, const TMix& mix, RandomSource& random) : n_(n), left_(mix), random_(random) {}

  // Restricts the tiling to `region`: every other cell counts as taken.
  void Restrict(const TCageCells& region) {
    for (int x = 1; x <= n_; ++x) {
      for (int y = 1; y <= n_; ++y) {
        covered_[Idx(x)][Idx(y)] = 1;
      }
    }
    for (const TCell& c : region) {
      covered_[Idx(c.X)][Idx(c.Y)] = 0;
    }
  }

  std::optional<std::vector<TCageCells>> Run() {
    if (!Place()) {
      return std::nullopt;
    }
    return placed_;
  }

 private:
  bool Free(int x, int y) const {
    return x >= 1 && x <= n_ && y >= 1 && y <= n_ && covered_[Idx(x)][Idx(y)] == 0;
  }

  // Every connected set of `size` free cells that holds `anchor`, with anchor first.
  std::vector<TCageCells> Shapes(const TCell& anchor, int size) const {
    std::set<std::vector<std::pair<int, int>>> seen;
    std::vector<TCageCells> shapes;
    std::vector<TCageCells> work{{anchor}};
    while (!work.empty()) {
      TCageCells cells = work.back();
      work.pop_back();
      if (static_cast<int>(cells.size()) == size) {
        std::vector<std::pair<int, int>> key;
        for (const TCell& c : cells) {
          key.emplace_back(c.X, c.Y);
        }
        std::sort(key.begin(), key.end());
        if (seen.insert(key).second) {
          shapes.push_back(cells);
        }
        continue;
      }
      for (const TCell& c : cells) {
        for (const TCell& next :
             {TCell{c.X + 1, c.Y}, TCell{c.X - 1, c.Y}, TCell{c.X, c.Y + 1}, TCell{c.X, c.Y - 1}}) {
          if (Free(next.X, next.Y) && std::find(cells.begin(), cells.end(), next) == cells.end()) {
            TCageCells grown = cells;
            grown.push_back(next);
            work.push_back(grown);
          }
        }
      }
    }
    return shapes;
  }

  // A free cell with no free neighbour needs a one-cell cage; more of them than singles left
  // is a dead end.
  bool Hopeless() const {
    int isolated = 0;
    for (int x = 1; x <= n_; ++x) {
      for (int y = 1; y <= n_; ++y) {
        if (Free(x, y) && !Free(x + 1, y) && !Free(x - 1, y) && !Free(x, y + 1) && !Free(x, y - 1)) {
          ++isolated;
        }
      }
    }
    return isolated > left_[1];
  }

  bool Place() {
    if (++nodes_ > kNodeLimit) {
      return false;
    }
    std::optional<TCell> anchor;
    for (int y = 1; y <= n_ && !anchor; ++y) {
      for (int x = 1; x <= n_ && !anchor; ++x) {
        if (Free(x, y)) {
          anchor = TCell{x, y};
        }
      }
    }
    if (!anchor) {
      return left_[1] + left_[2] + left_[3] + left_[4] == 0;
    }
    // Try sizes in a random order weighted by how many cages of each size are still to place.
    std::vector<int> sizes;
    for (int s = 1; s <= kMaxCageCells; ++s) {
      for (int i = 0; i < left_[Idx(s)]; ++i) {
        sizes.push_back(s);
      }
    }
    Shuffle(sizes, random_);
    std::vector<int> order;
    for (const int s : sizes) {
      if (std::find(order.begin(), order.end(), s) == order.end()) {
        order.push_back(s);
      }
    }
    for (const int size : order) {
      std::vector<TCageCells> shapes = Shapes(*anchor, size);
      Shuffle(shapes, random_);
      for (const TCageCells& shape : shapes) {
        for (const TCell& c : shape) {
          covered_[Idx(c.X)][Idx(c.Y)] = 1;
        }
        --left_[Idx(size)];
        placed_.push_back(shape);
        if (!Hopeless() && Place()) {
          return true;
        }
        placed_.pop_back();
        ++left_[Idx(size)];
        for (const TCell& c : shape) {
          covered_[Idx(c.X)][Idx(c.Y)] = 0;
        }
        if (nodes_ > kNodeLimit) {
          return false;
        }
      }
    }
    return false;
  }

  static constexpr int kNodeLimit = 20000;
  int n_;
  TMix left_;
  RandomSource& random_;
  TGrid covered_{};
  std::vector<TCageCells> placed_;
  int nodes_ = 0;
};

}  // namespace

TMix MixOf(const TLayout& layout) {
  TMix mix{};
  for (const TCageCells& cage : layout.Cages) {
    ++mix[cage.size()];
  }
  return mix;
}

std::set<std::set<std::pair<int, int>>> CellSets(const TLayout& layout) {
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

TGrid OwnerGrid(const TLayout& layout) {
  TGrid owner{};
  int number = 0;
  for (const TCageCells& cage : layout.Cages) {
    ++number;
    for (const TCell& c : cage) {
      owner[Idx(c.X)][Idx(c.Y)] = number;
    }
  }
  return owner;
}

void Normalise(TLayout& layout) {
  for (TCageCells& cage : layout.Cages) {
    std::sort(cage.begin(), cage.end(), ReadsBefore);
  }
  std::sort(layout.Cages.begin(), layout.Cages.end(), [](const TCageCells& a, const TCageCells& b) {
    return a.front().X != b.front().X ? a.front().X < b.front().X : a.front().Y < b.front().Y;
  });
}

TLayoutLines FormatLayout(const TLayout& layout) {
  const int n = layout.Size;
  const TGrid owner = OwnerGrid(layout);
  TLayoutLines lines{Concat({"[", std::to_string(n), "-", std::to_string(layout.Number)})};
  for (int y = 1; y <= n; ++y) {
    std::vector<int> digits;
    for (int x = 1; x < n; ++x) {
      if (owner[Idx(x)][Idx(y)] != owner[Idx(x + 1)][Idx(y)]) {
        digits.push_back(x);
      }
    }
    lines.push_back(WallLine(digits));
  }
  for (int x = 1; x <= n; ++x) {
    std::vector<int> digits;
    for (int y = 1; y < n; ++y) {
      if (owner[Idx(x)][Idx(y)] != owner[Idx(x)][Idx(y + 1)]) {
        digits.push_back(y);
      }
    }
    lines.push_back(WallLine(digits));
  }
  for (const TCageCells& cage : layout.Cages) {
    std::string line;
    for (const TCell& c : cage) {
      line += static_cast<char>('0' + c.X);
      line += static_cast<char>('0' + c.Y);
    }
    lines.push_back(line);
  }
  return lines;
}

TLayoutLines FormatCatalogue(const std::vector<std::vector<TLayout>>& layoutsBySize) {
  TLayoutLines lines;
  for (const std::vector<TLayout>& layouts : layoutsBySize) {
    if (layouts.empty()) {
      continue;
    }
    lines.push_back(Concat({"#", std::to_string(layouts.front().Size)}));
    lines.push_back(std::to_string(layouts.size()));
    for (const TLayout& layout : layouts) {
      const TLayoutLines layoutLines = FormatLayout(layout);
      lines.insert(lines.end(), layoutLines.begin(), layoutLines.end());
    }
    lines.push_back("[");
  }
  return lines;
}

std::optional<TLayout> ReadLayout(const TLayoutLines& lines, int n, int k) {
  const auto header = FindLine(lines, Concat({"[", std::to_string(n), "-", std::to_string(k)}));
  if (!header) {
    return std::nullopt;
  }
  TLayout layout;
  layout.Size = n;
  layout.Number = k;
  for (std::size_t q = *header + 2 * Idx(n) + 1; q < lines.size() && !lines[q].starts_with('['); ++q) {
    TCageCells cage;
    for (std::size_t i = 0; i + 1 < lines[q].size(); i += 2) {
      cage.push_back(TCell{lines[q][i] - '0', lines[q][i + 1] - '0'});
    }
    layout.Cages.push_back(cage);
  }
  return layout;
}

std::optional<TLayout> RandomTiling(int n, const TMix& mix, RandomSource& random) {
  const std::optional<std::vector<TCageCells>> cages = Tiler(n, mix, random).Run();
  if (!cages) {
    return std::nullopt;
  }
  TLayout layout;
  layout.Size = n;
  layout.Cages = *cages;
  Normalise(layout);
  return layout;
}

std::optional<std::vector<TCageCells>> RandomRegionTiling(int n, const TCageCells& region, const TMix& mix,
                                                          RandomSource& random) {
  Tiler tiler(n, mix, random);
  tiler.Restrict(region);
  return tiler.Run();
}

}  // namespace zellaro::catalogue
