#include "tools/catalogue/Quality.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>
#include <tuple>

#include "model/Solver.h"
#include "tools/catalogue/Play.h"
#include "tools/catalogue/Score.h"
#include "tools/catalogue/Shape.h"

namespace zellaro::catalogue {

namespace {

constexpr double kZ95 = 1.96;

constexpr const char* kLimits = R"(
## Where the second solutions come from

Every solution is the fixed base square with whole rows and columns swapped; the digits are never
relabelled. So any two rows and any two columns of a game meet in four cells reading `a b / b a`
(an intercalate) with a chance that depends only on n: 1/3 for n = 4, 1/7 for n = 8, a few per
cent for n = 5 to 7, never for n = 3. Exchanging a and b in those cells gives another Latin
square, and every clue survives when the four cells lie in one 2 x 2 cage, or in two cages that
each hold one of its row pairs (or each one of its column pairs) and whose operations are blind to
the exchange. Addition and multiplication always are; a two-cell difference or quotient never is,
because the cage's cell order fixes the sign. Most ambiguous games have exactly such a second
solution.

The layout search therefore minimises, without playing any game, the weighted number of such
places: for every two cages the cell pairs they hold on the same two columns (or rows), each
weighted by the chance that both operations are blind (1 for three- and four-cell cages, 5/8 for
two-cell cages), plus the 2 x 2 cages. Times the intercalate chance of the size, it is the score of
the table above: the expected number of intercalates that no clue tells apart. Real games only
confirm the result.

On 8 x 8 boards 25 to 28 cages cover 64 cells, so most cages hold two cells. A two-cell cage
lines up with every other one on the same two neighbouring columns (or rows), whatever lies
between them, and there are only seven such places in each direction, so every tiling keeps many
aligned pairs; with the high intercalate chance of the base square for n = 8 that leaves only a few
games in a hundred with one solution. The 3 x 3 and 4 x 4 boards are small enough to enumerate
every tiling and score it exactly, so their layouts are the exact optimum for their mixes.
)";

constexpr std::string_view kIntroGames =
    "A game of size n uses one of that size's layouts, each with the same chance, so the figure a player "
    "meets is the mean unique share over the size's layouts. Each layout is played in ";
constexpr std::string_view kIntroSeed =
    " real new games (solution shuffle and cage operations drawn as in the program, layout draw forced), "
    "seed ";
constexpr std::string_view kIntroRest =
    ". A game counts when its clues admit exactly one solution. Intervals are 95 % intervals from the games "
    "played. \"Free\" layouts are all but the two worked examples [3-7] and [4-11], which stay as they are. "
    "For 3 x 3 and 4 x 4 the exact share over every solution the shuffle deals and every draw of the "
    "operations stands beside the sampled one.\n\n";

constexpr std::string_view kSplitsGames =
    "\n## The split between sizes\n\nThe catalogue's total mix is fixed, so what one size gets another gives "
    "up. Each split below was built by the same generator (same seed and options) and its free layouts "
    "played "
    "in ";
constexpr std::string_view kSplitsRest =
    " games each; the table gives the mean over the free layouts (3 x 3 and 4 x 4: sampled, then exact). A "
    "split replaces the even one only when it is better for every size from 5 to 8 by more than the 95 % "
    "interval of the difference and costs 4 x 4 at most a point (exact); of those, the one whose smallest "
    "gain is largest against its interval is chosen. Within a size, layouts with a cage fewer get fewer "
    "singles and more four-cell cages, which evens out their shares.\n\n";

std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

std::string Percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f %%", 100.0 * share);
  return text;
}

double CountUnique(const TLayoutLines& lines, int n, int k, int games, std::uint64_t seed) {
  TForcedDealer dealer(lines, n, k, seed);
  int unique = 0;
  for (int g = 0; g < games; ++g) {
    TGameState game;
    dealer.Deal(game);
    unique += CountSolutions(game, 2) == 1 ? 1 : 0;
  }
  return games > 0 ? static_cast<double>(unique) / games : 0.0;
}

// Half width of the 95 % interval of a mean of shares, each from `games` games.
double HalfWidth(const std::vector<double>& shares, int games) {
  double variance = 0;
  for (const double p : shares) {
    variance += p * (1 - p) / games;
  }
  const auto m = static_cast<double>(shares.size());
  return shares.empty() ? 0.0 : kZ95 * std::sqrt(variance) / m;
}

// Wilson's 95 % interval of one share from `games` games.
std::pair<double, double> Wilson(double p, int games) {
  const double g = games, z2 = kZ95 * kZ95;
  const double centre = (p + z2 / (2 * g)) / (1 + z2 / g);
  const double half = kZ95 * std::sqrt(p * (1 - p) / g + z2 / (4 * g * g)) / (1 + z2 / g);
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::string Interval(double mean, double half) {
  char text[40];
  std::snprintf(text, sizeof text, "%.1f ± %.1f %%", 100.0 * mean, 100.0 * half);
  return text;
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
  return CountUnique(lines, n, k, games, seed);
}

double UniqueShare(const TLayout& layout, int games, std::uint64_t seed) {
  return CountUnique(SingleLayoutCatalogue(layout), layout.Size, layout.Number, games, seed);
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

double TargetMean(int n) {
  switch (n) {
    case 3: return 1.0;
    case 4: return 0.750;
    case 5: return 0.782;
    case 6: return 0.706;
    case 7: return 0.604;
    default: return 0.046;
  }
}

std::vector<TLayoutQuality> MeasureCatalogue(const TLayoutLines& lines, int games, std::uint64_t seed,
                                             int threads, const std::vector<const TExact*>& exact) {
  std::vector<TLayoutQuality> results;
  std::vector<TLayout> layouts;
  for (const TSizeShape& shape : kShapes) {
    for (int k = 1; k <= shape.Layouts; ++k) {
      const TLayout layout = ReadLayout(lines, shape.Size, k).value_or(TLayout{shape.Size, k, {}, false});
      results.push_back({shape.Size, k, k == FixedNumber(shape.Size), static_cast<int>(layout.Cages.size()),
                         0.0, IntercalateScore(layout), std::nullopt});
      layouts.push_back(layout);
    }
  }
  ParallelFor(static_cast<int>(results.size()), threads, [&](int i) {
    TLayoutQuality& r = results[static_cast<std::size_t>(i)];
    r.Share = UniqueShare(lines, r.Size, r.Number, games,
                          seed + static_cast<std::uint64_t>(100 * r.Size + r.Number));
    for (const TExact* scorer : exact) {
      if (scorer->Order() == r.Size) {
        r.Exact = scorer->Share(layouts[static_cast<std::size_t>(i)]);
      }
    }
  });
  return results;
}

TSizeQuality SummariseSize(const std::vector<TLayoutQuality>& results, int n, int games) {
  TSizeQuality q;
  q.Size = n;
  std::vector<double> all, free, exactAll, exactFree;
  for (const TLayoutQuality& r : results) {
    if (r.Size != n) {
      continue;
    }
    all.push_back(r.Share);
    if (r.Exact) {
      exactAll.push_back(*r.Exact);
    }
    if (!r.Fixed) {
      free.push_back(r.Share);
      if (r.Exact) {
        exactFree.push_back(*r.Exact);
      }
      if (q.Worst == nullptr || r.Share < q.Worst->Share) {
        q.Worst = &r;
      }
    }
  }
  const auto mean = [](const std::vector<double>& v) {
    double sum = 0;
    for (const double x : v) {
      sum += x;
    }
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
  };
  q.Layouts = static_cast<int>(all.size());
  q.MeanAll = mean(all);
  q.MeanAllHalf = HalfWidth(all, games);
  q.MeanFree = mean(free);
  q.MeanFreeHalf = HalfWidth(free, games);
  if (!exactAll.empty()) {
    q.ExactAll = mean(exactAll);
    q.ExactFree = mean(exactFree);
  }
  if (!all.empty()) {
    std::sort(all.begin(), all.end());
    const std::size_t mid = all.size() / 2;
    q.Median = all.size() % 2 != 0 ? all[mid] : (all[mid - 1] + all[mid]) / 2;
  }
  if (q.Worst != nullptr) {
    std::tie(q.WorstLow, q.WorstHigh) = Wilson(q.Worst->Share, games);
  }
  return q;
}

std::string QualityReport(const std::vector<TLayoutQuality>& results, int games, std::uint64_t seed,
                          const std::string& command, const std::vector<TOptimum>& optima4,
                          const std::vector<TSplitResult>& splits, int splitGames) {
  std::string text = "# Catalogue quality: games with exactly one solution\n\n";
  text += Concat({kIntroGames, std::to_string(games), kIntroSeed, std::to_string(seed), kIntroRest});
  text += Concat({"Produced by:\n\n    ", command, "\n\n"});
  text +=
      "| n | layouts | mean, all | mean, free | target (free) | exact mean, all / free | median | worst free "
      "layout |\n|---|---|---|---|---|---|---|---|\n";
  for (const TSizeShape& shape : kShapes) {
    const TSizeQuality q = SummariseSize(results, shape.Size, games);
    const std::string target = shape.Size == 3 ? std::string("-") : Percent(TargetMean(shape.Size));
    const std::string exact = q.ExactAll
                                  ? Concat({Percent(*q.ExactAll), " / ", Percent(q.ExactFree.value_or(0))})
                                  : std::string("-");
    const std::string worst =
        q.Worst
            ? Concat({"[", std::to_string(q.Worst->Size), "-", std::to_string(q.Worst->Number), "] ",
                      Percent(q.Worst->Share), " (", Percent(q.WorstLow), " to ", Percent(q.WorstHigh), ")"})
            : std::string("-");
    text += Concat({"| ", std::to_string(shape.Size), " | ", std::to_string(q.Layouts), " | ",
                    Interval(q.MeanAll, q.MeanAllHalf), " | ", Interval(q.MeanFree, q.MeanFreeHalf), " | ",
                    target, " | ", exact, " | ", Percent(q.Median), " | ", worst, " |\n"});
  }
  text +=
      "\n## Every layout\n\nThe score is the expected number of intercalates of a game that no clue tells "
      "apart (see below); the unique share follows about exp(-score).\n\n"
      "| layout | cages | score | unique | 95 % interval | exact |\n|---|---|---|---|---|---|\n";
  for (const TLayoutQuality& r : results) {
    const auto [low, high] = Wilson(r.Share, games);
    const std::string score = Fixed(r.Score);
    text += Concat({"| [", std::to_string(r.Size), "-", std::to_string(r.Number), "] | ",
                    std::to_string(r.Cages), " | ", score, " | ", Percent(r.Share), " | ", Percent(low),
                    " to ", Percent(high), " | ", r.Exact ? Percent(*r.Exact) : std::string("-"), " |\n"});
  }
  text += kLimits;
  if (!optima4.empty()) {
    text +=
        "\n## The 4 x 4 optimum\n\nEvery tiling of the 4 x 4 board into 6 to 9 cages, scored exactly; for "
        "each mix its plan gives a 4 x 4 layout, the catalogue takes the best tilings of that mix.\n\n"
        "| cages | tilings | best exact share | its singles, two-, three-, four-cell cages | correlation "
        "with "
        "the exact share: score, exp(-score) |\n|---|---|---|---|---|\n";
    for (const TOptimum& optimum : optima4) {
      text += Concat({"| ", std::to_string(optimum.Cages), " | ", std::to_string(optimum.Tilings), " | ",
                      Percent(optimum.Share), " | ", std::to_string(optimum.Mix[1]), ", ",
                      std::to_string(optimum.Mix[2]), ", ", std::to_string(optimum.Mix[3]), ", ",
                      std::to_string(optimum.Mix[4]), " | ", Fixed(optimum.Correlation), ", ",
                      Fixed(optimum.PredictedCorrelation), " |\n"});
    }
  }
  if (!splits.empty()) {
    text += Concat({kSplitsGames, std::to_string(splitGames), kSplitsRest});
    text +=
        "| split | n = 3 (exact) | n = 4 (exact) | n = 5 | n = 6 | n = 7 | n = 8 | chosen "
        "|\n|---|---|---|---|---|---|---|---|\n";
    for (const TSplitResult& split : splits) {
      text += Concat({"| ", split.Name});
      for (const TSizeQuality& q : split.Sizes) {
        text += Concat({" | ", Interval(q.MeanFree, q.MeanFreeHalf)});
        if (q.ExactFree) {
          text += Concat({" (", Percent(*q.ExactFree), ")"});
        }
      }
      text += split.Chosen ? " | yes |\n" : " | |\n";
    }
  }
  return text;
}

}  // namespace zellaro::catalogue
