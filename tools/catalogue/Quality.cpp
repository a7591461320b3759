#include "tools/catalogue/Quality.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "model/NewGame.h"
#include "model/Solver.h"
#include "tools/catalogue/Search.h"
#include "tools/catalogue/Shape.h"

namespace zellaro::catalogue {

namespace {

// Forwards every draw to a seeded engine except the layout draw, which picks layout k.
class ForcedLayoutRandom final : public RandomSource {
 public:
  ForcedLayoutRandom(std::uint64_t seed, int layout) : engine_(seed), layout_(layout) {}

  void StartGame() { draws_ = 0; }

  std::int32_t Random(std::int32_t k) override {
    ++draws_;
    if (draws_ == kLayoutDraw) {
      return std::min(layout_, k) - 1;
    }
    return engine_.Random(k);
  }

 private:
  // 800 draws shuffle the solution; the next one picks the layout.
  static constexpr int kLayoutDraw = 801;
  EngineRandom engine_;
  std::int32_t layout_;
  int draws_ = 0;
};

constexpr const char* kLimits = R"(
## What limits the 8 x 8 boards

Every solution is the fixed base square with whole rows and columns swapped; the digits are
never relabelled. For n = 8 the base square is the table of (x - 1) xor (y - 1), plus 1, and
row and column swaps keep that structure. So any two rows and any two columns meet in four cells
reading `a b / b a` (an intercalate) with chance 1/7: 112 of the 784 pairs of rows and pairs of
columns. The same holds for n = 4 with chance 1/3 (12 of 36); for n = 5, 6 and 7 it is about 1 in
25, and for n = 3 never.

Exchanging a and b in those four cells gives another Latin square, and it keeps every clue when
each cage holds none of the four cells, two of them in one row, two in one column, or all four, and
the cages that hold two of them add or multiply. Cages of three and four cells only ever add or
multiply; a two-cell cage gets a difference or a quotient, whose value the exchange would change,
only a third to a half of the time.

A layout with 25 to 28 cages on 64 cells has most cages holding two cells of one row or one column,
and there are only seven pairs of neighbouring columns (and seven of neighbouring rows), so every
layout has many such groups of four cells. Each makes a game ambiguous with a chance of about 6 to 14
per cent, and together they leave only a few games in a hundred with one solution. Changing the layout
reduces the number of these groups but cannot remove them: that would need solutions that are not
rearranged group tables, or operations chosen with uniqueness in mind, and both are fixed by the
game.

The search therefore scores 8 x 8 layouts by the mean of 1 / (number of solutions, counted up to
16), which still tells two layouts apart when almost no game is unique. The catalogue's total mix
is fixed, so a cage more on one size is a cage less on another; the generator splits cages,
singles and four-cell cages between the sizes from a quick estimate on random tilings. With the
cage count at its maximum of 28, two-cell cages help 8 x 8 boards most: a difference or quotient
cage holding two cells of such a group breaks it, and a single or a three-cell cage costs two-cell
cages. So the 8 x 8 layouts get no singles and four four-cell cages each, which leaves all other
cages two cells wide.
)";

std::string Percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f %%", 100.0 * share);
  return text;
}

// Mean of 1 / CountSolutions(game, limit) over the games.
double MeanInverseCount(const TLayoutLines& lines, int n, int k, int games, std::uint64_t seed, int limit) {
  ForcedLayoutRandom random(seed, k);
  double sum = 0;
  for (int g = 0; g < games; ++g) {
    TGameState game;
    random.StartGame();
    NewGame(game, lines, random, n);
    const int count = CountSolutions(game, limit);
    if (count == 1) {
      sum += 1;
    } else if (limit > 2 && count > 1) {
      sum += 1.0 / count;
    }
  }
  return games > 0 ? sum / games : 0.0;
}

TLayoutLines SingleLayoutCatalogue(const TLayout& layout) {
  TLayoutLines lines{Concat({"#", std::to_string(layout.Size)}), std::to_string(layout.Number)};
  const TLayoutLines body = FormatLayout(layout);
  lines.insert(lines.end(), body.begin(), body.end());
  lines.push_back("[");
  return lines;
}

}  // namespace

double UniqueShare(const TLayoutLines& lines, int n, int k, int games, std::uint64_t seed) {
  return MeanInverseCount(lines, n, k, games, seed, 2);
}

double UniqueShare(const TLayout& layout, int games, std::uint64_t seed) {
  return MeanInverseCount(SingleLayoutCatalogue(layout), layout.Size, layout.Number, games, seed, 2);
}

double SolutionScore(const TLayout& layout, int games, std::uint64_t seed, int limit) {
  return MeanInverseCount(SingleLayoutCatalogue(layout), layout.Size, layout.Number, games, seed, limit);
}

void ParallelFor(int count, int threads, const std::function<void(int)>& job) {
  std::atomic<int> next{0};
  std::vector<std::thread> workers;
  const int used = std::max(1, std::min(threads, count));
  workers.reserve(static_cast<std::size_t>(used));
  for (int t = 0; t < used; ++t) {
    workers.emplace_back([&] {
      for (int i = next++; i < count; i = next++) {
        job(i);
      }
    });
  }
  for (std::thread& worker : workers) {
    worker.join();
  }
}

std::vector<TLayoutQuality> MeasureCatalogue(const TLayoutLines& lines, int games, std::uint64_t seed,
                                             int threads) {
  std::vector<TLayoutQuality> results;
  for (const TSizeShape& shape : kShapes) {
    for (int k = 1; k <= shape.Layouts; ++k) {
      const std::optional<TLayout> layout = ReadLayout(lines, shape.Size, k);
      results.push_back({shape.Size, k, k == FixedNumber(shape.Size),
                         layout ? static_cast<int>(layout->Cages.size()) : 0, 0.0});
    }
  }
  ParallelFor(static_cast<int>(results.size()), threads, [&](int i) {
    TLayoutQuality& r = results[static_cast<std::size_t>(i)];
    r.Share = UniqueShare(lines, r.Size, r.Number, games,
                          seed + static_cast<std::uint64_t>(100 * r.Size + r.Number));
  });
  return results;
}

double MedianShare(const std::vector<TLayoutQuality>& results, int n) {
  std::vector<double> shares;
  for (const TLayoutQuality& r : results) {
    if (r.Size == n) {
      shares.push_back(r.Share);
    }
  }
  if (shares.empty()) {
    return 0;
  }
  std::sort(shares.begin(), shares.end());
  const std::size_t mid = shares.size() / 2;
  return shares.size() % 2 != 0 ? shares[mid] : (shares[mid - 1] + shares[mid]) / 2;
}

std::string QualityReport(const std::vector<TLayoutQuality>& results, int games, std::uint64_t seed,
                          const std::string& command) {
  std::string text = "# Catalogue quality: games with exactly one solution\n\n";
  text +=
      Concat({"Each layout is played in ", std::to_string(games),
              " real new games (solution shuffle and cage operations drawn as in the program, layout draw ",
              "forced), seed ", std::to_string(seed),
              ". A game counts when its clues admit exactly one solution. These games are not the ones the ",
              "layout search scored.\n\n"});
  text += Concat({"Produced by:\n\n ", command, "\n\n"});
  text += "| n | layouts | median | aim | worst layout (without [3-7], [4-11]) |\n|---|---|---|---|---|\n";
  for (const TSizeShape& shape : kShapes) {
    const TLayoutQuality* worst = nullptr;
    int count = 0;
    for (const TLayoutQuality& r : results) {
      if (r.Size != shape.Size) {
        continue;
      }
      ++count;
      if (!r.Fixed && (worst == nullptr || r.Share < worst->Share)) {
        worst = &r;
      }
    }
    text +=
        Concat({"| ", std::to_string(shape.Size), " | ", std::to_string(count), " | ",
                Percent(MedianShare(results, shape.Size)), " | ", Percent(TargetShare(shape.Size)), " | "});
    text += worst ? Concat({"[", std::to_string(worst->Size), "-", std::to_string(worst->Number), "] ",
                            Percent(worst->Share)})
                  : "-";
    text += " |\n";
  }
  text += "\n## Every layout\n\n| layout | cages | unique |\n|---|---|---|\n";
  for (const TLayoutQuality& r : results) {
    text += Concat({"| [", std::to_string(r.Size), "-", std::to_string(r.Number), "] | ",
                    std::to_string(r.Cages), " | ", Percent(r.Share), " |\n"});
  }
  text += kLimits;
  return text;
}

}  // namespace zellaro::catalogue
