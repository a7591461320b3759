#include "tools/catalogue/Score.h"

#include <array>
#include <map>
#include <tuple>

#include "tools/catalogue/Play.h"

namespace zellaro::catalogue {

namespace {

constexpr double kTwoCellBlind = 5.0 / 8.0;

// One pair of cells of a cage on a common line: `Line` is the row of a row pair (the column of
// a column pair), A < B the two columns (rows) it spans.
struct TLinePair {
  int Line;
  int Cage;
  double Weight;
};

bool IsSquareBlock(const TCageCells& cage) {
  if (cage.size() != 4) {
    return false;
  }
  int minX = cage[0].X, minY = cage[0].Y;
  for (const TCell& c : cage) {
    minX = std::min(minX, c.X);
    minY = std::min(minY, c.Y);
  }
  for (const TCell& c : cage) {
    if (c.X - minX > 1 || c.Y - minY > 1) {
      return false;
    }
  }
  return true;
}

}  // namespace

double BlindChance(int cells) {
  return cells == 2 ? kTwoCellBlind : cells >= 3 ? 1.0 : 0.0;
}

double IntercalateDensity(int n) {
  static const std::array<double, kGridLimit> density = [] {
    std::array<double, kGridLimit> result{};
    for (int order = 2; order < kGridLimit && order <= kMaxBoardSize; ++order) {
      const TGrid s = BaseSquare(order);
      const auto at = [&](int x, int y) { return At(s, x, y); };
      int found = 0;
      for (int x1 = 1; x1 <= order; ++x1) {
        for (int x2 = x1 + 1; x2 <= order; ++x2) {
          for (int y1 = 1; y1 <= order; ++y1) {
            for (int y2 = y1 + 1; y2 <= order; ++y2) {
              found += at(x1, y1) == at(x2, y2) && at(x1, y2) == at(x2, y1) ? 1 : 0;
            }
          }
        }
      }
      const double pairs = order * (order - 1) / 2.0;
      result[static_cast<std::size_t>(order)] = found / (pairs * pairs);
    }
    return result;
  }();
  return n >= 0 && n < kGridLimit ? density[static_cast<std::size_t>(n)] : 0.0;
}

double AlignedPairs(const TLayout& layout) {
  // Keyed by (row pairs or column pairs, first and second column or row).
  std::map<std::tuple<int, int, int>, std::vector<TLinePair>> byPlace;
  double total = 0;
  for (std::size_t i = 0; i < layout.Cages.size(); ++i) {
    const TCageCells& cage = layout.Cages[i];
    const double weight = BlindChance(static_cast<int>(cage.size()));
    if (IsSquareBlock(cage)) {
      total += 1;
    }
    for (const TCell& p : cage) {
      for (const TCell& q : cage) {
        if (p.Y == q.Y && p.X < q.X) {
          byPlace[{0, p.X, q.X}].push_back({p.Y, static_cast<int>(i), weight});
        } else if (p.X == q.X && p.Y < q.Y) {
          byPlace[{1, p.Y, q.Y}].push_back({p.X, static_cast<int>(i), weight});
        }
      }
    }
  }
  for (const auto& [place, pairs] : byPlace) {
    for (std::size_t a = 0; a < pairs.size(); ++a) {
      for (std::size_t b = a + 1; b < pairs.size(); ++b) {
        if (pairs[a].Cage != pairs[b].Cage && pairs[a].Line != pairs[b].Line) {
          total += pairs[a].Weight * pairs[b].Weight;
        }
      }
    }
  }
  return total;
}

double IntercalateScore(const TLayout& layout) {
  return AlignedPairs(layout) * IntercalateDensity(layout.Size);
}

}  // namespace zellaro::catalogue
