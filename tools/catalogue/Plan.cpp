#include "tools/catalogue/Plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/catalogue/Quality.h"
#include "tools/catalogue/Search.h"

namespace zellaro::catalogue {

namespace {

std::size_t Idx(int i) {
  return static_cast<std::size_t>(i);
}

constexpr int kFirstPlanned = 1;  // index of size 4 in kShapes; size 3 keeps its start plan

struct TSample {
  int C, S, F;
  double Share = 0;
};

using TWeights = std::array<double, 4>;  // constant, cages, singles, fours

double Logit(double p) {
  return std::log(p / (1 - p));
}

double Logistic(double z) {
  return 1 / (1 + std::exp(-z));
}

// Least squares fit of logit(share) to a + b c + d s + e f, each sample weighted by p (1 - p), the
// inverse of its logit's variance up to the game count, so that shares near 0 or 1 count less.
TWeights Fit(const std::vector<TSample>& samples, double floor) {
  std::array<std::array<double, 5>, 4> normal{};
  for (const TSample& sample : samples) {
    const double p = std::clamp(sample.Share, floor, 1 - floor);
    const double weight = p * (1 - p);
    const std::array<double, 4> x{1, static_cast<double>(sample.C), static_cast<double>(sample.S),
                                  static_cast<double>(sample.F)};
    for (std::size_t r = 0; r < 4; ++r) {
      for (std::size_t c = 0; c < 4; ++c) {
        normal[r][c] += weight * x[r] * x[c];
      }
      normal[r][4] += weight * x[r] * Logit(p);
    }
  }
  for (std::size_t col = 0; col < 4; ++col) {
    std::size_t pivot = col;
    for (std::size_t r = col + 1; r < 4; ++r) {
      if (std::abs(normal[r][col]) > std::abs(normal[pivot][col])) {
        pivot = r;
      }
    }
    std::swap(normal[col], normal[pivot]);
    if (std::abs(normal[col][col]) < 1e-12) {
      return {};
    }
    for (std::size_t r = 0; r < 4; ++r) {
      if (r != col) {
        const double factor = normal[r][col] / normal[col][col];
        for (std::size_t c = col; c < 5; ++c) {
          normal[r][c] -= factor * normal[col][c];
        }
      }
    }
  }
  TWeights w{};
  for (std::size_t r = 0; r < 4; ++r) {
    w[r] = normal[r][4] / normal[r][r];
  }
  return w;
}

// Mixes sampled for one size: every cage count of a short range, else its ends and middle, and a
// spread of singles and four-cell cages, wherever the cell count allows them.
std::vector<TSample> Grid(const TSizeShape& shape) {
  std::vector<TSample> grid;
  const int cells = shape.Size * shape.Size;
  std::vector<int> cages{shape.MinCages, (shape.MinCages + shape.MaxCages) / 2, shape.MaxCages};
  constexpr int kShortRange = 3;
  if (shape.MaxCages - shape.MinCages <= kShortRange) {
    cages.clear();
    for (int c = shape.MinCages; c <= shape.MaxCages; ++c) {
      cages.push_back(c);
    }
  }
  for (const int c : cages) {
    for (const int s : {0, 2, 4, 6, 9}) {
      for (const int f : {0, 1, 2, 4}) {
        if (s + f <= c && MixFor(cells, c, s, f)) {
          grid.push_back({c, s, f});
        }
      }
    }
  }
  return grid;
}

// Cages, singles and four-cell cages of a size without its worked example, and how many layouts
// share them.
struct TFree {
  int Layouts;
  double C, S, F;
};

TFree FreePart(std::size_t i, const TSizeTarget& target) {
  const TSizeShape& shape = kShapes[i];
  TFree free{shape.Layouts, static_cast<double>(target.Cages), static_cast<double>(target.Singles),
             static_cast<double>(target.Fours)};
  if (FixedNumber(shape.Size) != 0) {
    const TMix mix = MixOf(FixedExample(shape.Size));
    free.C -= mix[1] + mix[2] + mix[3] + mix[4];
    free.S -= mix[1];
    free.F -= mix[4];
    --free.Layouts;
  }
  return free;
}

// Whether the even split of a size's target can exist: its per-layout averages round to valid
// mixes within the cage range.
bool Plausible(std::size_t i, const TSizeTarget& target) {
  const TSizeShape& shape = kShapes[i];
  const TFree free = FreePart(i, target);
  if (free.S < 0 || free.F < 0 || free.C < free.Layouts * shape.MinCages ||
      free.C > free.Layouts * shape.MaxCages) {
    return false;
  }
  const double c = free.C / free.Layouts, s = free.S / free.Layouts, f = free.F / free.Layouts;
  for (const int cc : {static_cast<int>(std::floor(c)), static_cast<int>(std::ceil(c))}) {
    for (const int ss : {static_cast<int>(std::floor(s)), static_cast<int>(std::ceil(s))}) {
      for (const int ff : {static_cast<int>(std::floor(f)), static_cast<int>(std::ceil(f))}) {
        if (cc < shape.MinCages || cc > shape.MaxCages || !MixFor(shape.Size * shape.Size, cc, ss, ff)) {
          return false;
        }
      }
    }
  }
  return true;
}

double PredictedRatio(std::size_t i, const TSizeTarget& target, const TWeights& w) {
  const TFree free = FreePart(i, target);
  const double z =
      w[0] + w[1] * free.C / free.Layouts + w[2] * free.S / free.Layouts + w[3] * free.F / free.Layouts;
  return Logistic(z) / TargetShare(kShapes[i].Size);
}

// Predicted share / aim of the planned sizes, smallest first.
std::vector<double> Ratios(const TPlan& plan, const std::vector<TWeights>& weights) {
  std::vector<double> ratios;
  for (std::size_t i = kFirstPlanned; i < kShapes.size(); ++i) {
    ratios.push_back(PredictedRatio(i, plan[i], weights[i]));
  }
  std::sort(ratios.begin(), ratios.end());
  return ratios;
}

void LogPlan(const char* title, const TPlan& plan, const std::vector<TWeights>& weights) {
  std::fprintf(stderr, "%s:", title);
  for (std::size_t i = kFirstPlanned; i < kShapes.size(); ++i) {
    std::fprintf(stderr, "  n=%d {%d,%d,%d} %.1f %%", kShapes[i].Size, plan[i].Cages, plan[i].Singles,
                 plan[i].Fours, 100 * PredictedRatio(i, plan[i], weights[i]) * TargetShare(kShapes[i].Size));
  }
  std::fprintf(stderr, "\n");
}

}  // namespace

TPlan ChoosePlan(const TPlanOptions& options) {
  // Every (size, mix, tiling) is one job with its own seeds, so threads only change the speed.
  struct TJob {
    std::size_t Size;
    std::size_t Sample;
    int Tiling;
    double Share = 0;
  };
  std::vector<std::vector<TSample>> samples(kShapes.size());
  std::vector<TJob> jobs;
  for (std::size_t i = kFirstPlanned; i < kShapes.size(); ++i) {
    samples[i] = Grid(kShapes[i]);
    for (std::size_t j = 0; j < samples[i].size(); ++j) {
      for (int t = 0; t < options.Tilings; ++t) {
        jobs.push_back({i, j, t, 0});
      }
    }
  }
  ParallelFor(static_cast<int>(jobs.size()), options.Threads, [&](int index) {
    TJob& job = jobs[Idx(index)];
    const TSample& sample = samples[job.Size][job.Sample];
    const int n = kShapes[job.Size].Size;
    const int mixKey = 1000000 * sample.C + 1000 * sample.S + sample.F;
    const std::uint64_t key =
        Mix64(Mix64(options.Seed, static_cast<std::uint64_t>(n)), static_cast<std::uint64_t>(mixKey));
    EngineRandom random(Mix64(key, static_cast<std::uint64_t>(job.Tiling)));
    const std::optional<TMix> mix = MixFor(n * n, sample.C, sample.S, sample.F);
    std::optional<TLayout> layout;
    for (int attempt = 0; attempt < 100 && !layout; ++attempt) {
      layout = RandomTiling(n, *mix, random);
    }
    if (layout) {
      layout->Number = 1;
      job.Share = UniqueShare(*layout, options.Games, Mix64(key, 0x9A3Eu));
    }
  });
  // The search keeps the better reshapes, so a mix is judged by its better random tilings: the
  // mean of the upper half.
  for (std::size_t i = kFirstPlanned; i < kShapes.size(); ++i) {
    for (std::size_t j = 0; j < samples[i].size(); ++j) {
      std::vector<double> shares;
      for (const TJob& job : jobs) {
        if (job.Size == i && job.Sample == j) {
          shares.push_back(job.Share);
        }
      }
      std::sort(shares.rbegin(), shares.rend());
      const std::size_t half = std::max<std::size_t>(1, shares.size() / 2);
      double sum = 0;
      for (std::size_t k = 0; k < half; ++k) {
        sum += shares[k];
      }
      samples[i][j].Share = sum / static_cast<double>(half);
      std::fprintf(stderr, "n=%d c=%d s=%d f=%d  %.1f %%\n", kShapes[i].Size, samples[i][j].C,
                   samples[i][j].S, samples[i][j].F, 100 * samples[i][j].Share);
    }
  }
  std::vector<TWeights> weights(kShapes.size());
  const double floor = 0.5 / (options.Games * std::max(1, options.Tilings / 2));
  for (std::size_t i = kFirstPlanned; i < kShapes.size(); ++i) {
    weights[i] = Fit(samples[i], floor);
  }

  TPlan plan = kStartPlan;
  LogPlan("start plan", plan, weights);
  // Greedy exchange of single units between two sizes; each step takes the best move, judged by
  // the predicted ratios sorted from the smallest up.
  for (int step = 0; step < 2000; ++step) {
    std::vector<double> best = Ratios(plan, weights);
    std::optional<TPlan> bestPlan;
    for (int resource = 0; resource < 3; ++resource) {
      for (std::size_t from = kFirstPlanned; from < kShapes.size(); ++from) {
        for (std::size_t to = kFirstPlanned; to < kShapes.size(); ++to) {
          if (from == to) {
            continue;
          }
          TPlan next = plan;
          int& give = resource == 0   ? next[from].Cages
                      : resource == 1 ? next[from].Singles
                                      : next[from].Fours;
          int& take = resource == 0 ? next[to].Cages : resource == 1 ? next[to].Singles : next[to].Fours;
          --give;
          ++take;
          if (!Plausible(from, next[from]) || !Plausible(to, next[to])) {
            continue;
          }
          const std::vector<double> ratios = Ratios(next, weights);
          if (ratios > best) {
            best = ratios;
            bestPlan = next;
          }
        }
      }
    }
    if (!bestPlan) {
      break;
    }
    plan = *bestPlan;
  }
  LogPlan("chosen plan", plan, weights);
  if (PlanMixes(plan).empty()) {
    std::fprintf(stderr, "the chosen plan has no even split; keeping the start plan\n");
    return kStartPlan;
  }
  return plan;
}

}  // namespace zellaro::catalogue
