// Builds the layout catalogue (data/catalogue.txt) from a fixed seed and reports its quality;
// see README.md.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "model/Validator.h"
#include "tools/catalogue/Build.h"
#include "tools/catalogue/Plan.h"
#include "tools/catalogue/Quality.h"

namespace {

using namespace zellaro;
using namespace zellaro::catalogue;

constexpr std::uint64_t kDefaultSeed = 20261220;

constexpr const char* kUsage =
    "usage: zellaro_catalogue generate --out FILE [--seed N] [--steps S] [--chains C] [--split NAME]\n"
    "                                  [--games G] [--threads T]\n"
    "       zellaro_catalogue report --catalogue FILE --out FILE [--seed N] [--games G]\n"
    "                                [--split-games G] [--steps S] [--chains C] [--threads T]\n";

struct TOptions {
  std::string Command;
  std::uint64_t Seed = kDefaultSeed;
  std::string Out;
  std::string Catalogue;
  // Has to match a name among SplitCandidates, because Generate looks the plan up by it.
  std::string Split = "even (start plan)";
  // Zero or less makes both commands play 1000 games.
  int Games = 0;
  // Zero or less leaves the comparison of splits out of the report.
  int SplitGames = 0;
  TAnnealOptions Anneal;
  // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1.
  int Threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string CommandLine;
};

bool ParseOptions(int argc, char** argv, TOptions& options) {
  // The program name, the command and pairs of option and value always make an even count, so an
  // option without its value is refused here.
  if (argc < 2 || argc % 2 != 0) {
    return false;
  }
  options.Command = argv[1];
  // The command is rebuilt for the report with a fixed program path instead of argv[0]. Words with
  // spaces get quotes, so a split name such as "even (start plan)" still reads as one argument.
  options.CommandLine = "./build/tools/catalogue/zellaro_catalogue";
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    options.CommandLine +=
        word.find(' ') != std::string::npos ? Concat({" \"", word, "\""}) : Concat({" ", word});
  }
  // A repeated option overrides the earlier one. Options that the chosen command does not use,
  // such as --split with report, are accepted and have no effect.
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--seed") {
      options.Seed = std::stoull(value);
    } else if (name == "--out") {
      options.Out = value;
    } else if (name == "--catalogue") {
      options.Catalogue = value;
    } else if (name == "--split") {
      options.Split = value;
    } else if (name == "--games") {
      options.Games = std::stoi(value);
    } else if (name == "--split-games") {
      options.SplitGames = std::stoi(value);
    } else if (name == "--steps") {
      options.Anneal.Steps = std::max(0, std::stoi(value));
    } else if (name == "--chains") {
      options.Anneal.Chains = std::max(1, std::stoi(value));
    } else if (name == "--threads") {
      options.Threads = std::max(1, std::stoi(value));
    } else {
      return false;
    }
  }
  // Copied after the loop, so that the defaults reach the annealer too when --seed or --threads is
  // not given.
  options.Anneal.Seed = options.Seed;
  options.Anneal.Threads = options.Threads;
  return !options.Out.empty();
}

bool WriteText(const std::string& path, const std::string& text) {
  // Binary mode keeps '\n' as a single byte on Windows as well, so the file is the same on each
  // platform.
  std::ofstream out(path, std::ios::binary);
  out << text;
  // This also catches a failed open, because writing to a stream in that state leaves it failed.
  if (!out) {
    std::cerr << "cannot write " << path << "\n";
    return false;
  }
  return true;
}

// The lines of a whole catalogue built for `plan`; stops the program when they break any rule.
TLayoutLines BuildChecked(const TCatalogueBuilder& builder, const TPlan& plan, const TAnnealOptions& anneal) {
  std::vector<std::string> faults;
  TLayoutLines lines = CatalogueLines(builder.Build(plan, anneal), faults);
  if (!faults.empty()) {
    for (const std::string& fault : faults) {
      std::cerr << fault << "\n";
    }
    // Ends the process from inside the helper, so neither Generate nor CompareSplits has to handle
    // a faulty catalogue.
    std::exit(EXIT_FAILURE);
  }
  return lines;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int Generate(const TOptions& options) {
  const auto start = std::chrono::steady_clock::now();
  // The name is looked up before the builder is made, so a mistyped split fails before the exact
  // scoring of the small boards starts.
  const std::optional<TPlan> plan = SplitNamed(options.Split);
  if (!plan) {
    std::cerr << "no split called \"" << options.Split << "\"; the splits are:\n";
    for (const TSplit& split : SplitCandidates()) {
      std::cerr << "  " << split.Name << "\n";
    }
    return EXIT_FAILURE;
  }
  const TCatalogueBuilder builder(options.Threads);
  std::cerr << "small boards scored exactly in " << Seconds(start) << " s\n";
  const TLayoutLines lines = BuildChecked(builder, *plan, options.Anneal);
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  // The catalogue is written before the games are played; measuring only prints figures and does
  // not change the file.
  if (!WriteText(options.Out, text)) {
    return EXIT_FAILURE;
  }
  std::cerr << "built in " << Seconds(start) << " s\n";
  // Real games only confirm what the score chose.
  const int games = options.Games > 0 ? options.Games : 1000;
  // The seed is altered here, while Report measures with the plain one, so the two commands can
  // show slightly different figures for the same catalogue. The builder's exact results are passed
  // on instead of being worked out again.
  const std::vector<TLayoutQuality> results =
      MeasureCatalogue(lines, games, options.Seed ^ 0x5EEDu, options.Threads, builder.Exact());
  for (const TSizeShape& shape : kShapes) {
    const TSizeQuality q = SummariseSize(results, shape.Size, games);
    std::fprintf(stderr, "n=%d  mean free %.1f %% (target %.1f %%)  worst %.1f %%\n", shape.Size,
                 100 * q.MeanFree, 100 * TargetMean(shape.Size), 100 * (q.Worst ? q.Worst->Share : 0.0));
  }
  std::cout << "wrote " << lines.size() << " lines to " << options.Out << " in " << Seconds(start) << " s\n";
  return EXIT_SUCCESS;
}

// Builds every candidate split and measures its free layouts. The first candidate is the even
// split; another one qualifies when it beats it on every size from 5 to 8 by more than the 95 %
// interval of the difference and costs 4 x 4 at most a point (exact), and of those the one whose
// smallest gain is largest against its interval is chosen.
std::vector<TSplitResult> CompareSplits(const TCatalogueBuilder& builder, const TOptions& options) {
  std::vector<TSplitResult> results;
  for (const TSplit& split : SplitCandidates()) {
    // Every candidate gets the same annealing options and, below, the same number of games and the
    // same seed, so the plan is the only input that differs.
    const TLayoutLines lines = BuildChecked(builder, split.Plan, options.Anneal);
    const std::vector<TLayoutQuality> measured =
        MeasureCatalogue(lines, options.SplitGames, options.Seed, options.Threads, builder.Exact());
    TSplitResult result{split.Name, {}, false};
    for (const TSizeShape& shape : kShapes) {
      TSizeQuality q = SummariseSize(measured, shape.Size, options.SplitGames);
      // The measurements end with this pass of the loop, so a pointer obtained from them must not
      // be kept in the result.
      q.Worst = nullptr;
      result.Sizes.push_back(q);
    }
    std::cerr << "split \"" << split.Name << "\" measured\n";
    results.push_back(result);
  }
  // Taken only after the loop, since push_back may move the elements and leave an earlier
  // reference dangling.
  const std::vector<TSizeQuality>& even = results.front().Sizes;
  constexpr std::size_t kFirstJudged = 2;  // n = 5
  constexpr double kSmallBoardCost = 0.01;
  std::size_t chosen = 0;
  // Starting at 1 demands a gain larger than its interval on every judged size. If no candidate
  // manages that, index 0, the even split, stays chosen.
  double chosenMargin = 1;
  for (std::size_t i = 1; i < results.size(); ++i) {
    const std::vector<TSizeQuality>& sizes = results[i].Sizes;
    // Index 1 is the 4 x 4 board. With an even share of 0.62, a candidate at 0.605 lies below 0.61
    // and is dropped.
    if (sizes[1].ExactFree.value_or(0) < even[1].ExactFree.value_or(0) - kSmallBoardCost) {
      continue;
    }
    double margin = std::numeric_limits<double>::max();
    for (std::size_t s = kFirstJudged; s < sizes.size(); ++s) {
      // The half-widths of two independent means combine as a root of squares: 0.009 and 0.012
      // give 0.015, so a gain of 0.03 counts as a margin of 2.
      const double half = std::hypot(sizes[s].MeanFreeHalf, even[s].MeanFreeHalf);
      margin = std::min(margin, (sizes[s].MeanFree - even[s].MeanFree) / half);
    }
    // The margin is the weakest of the judged sizes, so one strong size cannot make up for a poor
    // one. On a tie the earlier candidate stays.
    if (margin > chosenMargin) {
      chosen = i;
      chosenMargin = margin;
    }
  }
  results[chosen].Chosen = true;
  return results;
}

int Report(const TOptions& options) {
  std::ifstream in(options.Catalogue, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (!in) {
    std::cerr << "cannot read " << options.Catalogue << "\n";
    return EXIT_FAILURE;
  }
  const TLayoutLines lines = SplitLines(buffer.str());
  // Checked before the builder is made, so a catalogue that breaks the rules costs no scoring or
  // game time.
  const std::vector<std::string> faults = ValidateCatalogue(lines);
  if (!faults.empty()) {
    for (const std::string& fault : faults) {
      std::cerr << fault << "\n";
    }
    return EXIT_FAILURE;
  }
  const int games = options.Games > 0 ? options.Games : 1000;
  const TCatalogueBuilder builder(options.Threads);
  const std::vector<TLayoutQuality> results =
      MeasureCatalogue(lines, games, options.Seed, options.Threads, builder.Exact());
  std::vector<TSplitResult> splits;
  if (options.SplitGames > 0) {
    splits = CompareSplits(builder, options);
  }
  std::vector<TOptimum> optima = builder.Optima(4);
  // The optima come without their correlations, which are filled in here before QualityReport
  // reads them.
  for (TOptimum& optimum : optima) {
    std::tie(optimum.Correlation, optimum.PredictedCorrelation) =
        builder.ScoreCorrelation(4, optimum.Cages, options.Threads);
  }
  const std::string report =
      QualityReport(results, games, options.Seed, options.CommandLine, optima, splits, options.SplitGames);
  // Printed before the file is written, so the result of a long run still appears when the output
  // path fails.
  std::cout << report;
  return WriteText(options.Out, report) ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << kUsage;
    return EXIT_FAILURE;
  }
  if (options.Command == "generate") {
    return Generate(options);
  }
  // A report without --catalogue falls through to the usage text, as an unknown command does;
  // ParseOptions has only made sure of --out.
  if (options.Command == "report" && !options.Catalogue.empty()) {
    return Report(options);
  }
  std::cerr << kUsage;
  return EXIT_FAILURE;
}
