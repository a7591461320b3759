// Builds the layout catalogue (data/catalogue.txt) from a fixed seed; see README.md.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/Validator.h"
#include "tools/catalogue/Layout.h"
#include "tools/catalogue/Plan.h"
#include "tools/catalogue/Quality.h"
#include "tools/catalogue/Search.h"
#include "tools/catalogue/Shape.h"

namespace {

using namespace zellaro;
using namespace zellaro::catalogue;

constexpr std::uint64_t kDefaultSeed = 20261220;

constexpr const char* kUsage =
    "usage: zellaro_catalogue generate --out FILE [--seed N] [--rounds R] [--games G] [--plan-games P]\n"
    "                                  [--plan-tilings L] [--threads T]\n"
    "       zellaro_catalogue report --catalogue FILE --out FILE [--seed N] [--games G] [--threads T]\n";

struct TOptions {
  std::string Command;
  std::uint64_t Seed = kDefaultSeed;
  std::string Out;
  std::string Catalogue;
  int Rounds = 0;
  int Games = 0;
  int PlanGames = 0;
  int PlanTilings = 8;
  int Threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string CommandLine;
};

bool ParseOptions(int argc, char** argv, TOptions& options) {
  if (argc < 2 || argc % 2 != 0) {
    return false;
  }
  options.Command = argv[1];
  options.CommandLine = "./build/tools/catalogue/zellaro_catalogue";
  for (int i = 1; i < argc; ++i) {
    options.CommandLine += std::string(" ") + argv[i];
  }
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--seed") {
      options.Seed = std::stoull(value);
    } else if (name == "--out") {
      options.Out = value;
    } else if (name == "--catalogue") {
      options.Catalogue = value;
    } else if (name == "--rounds") {
      options.Rounds = std::stoi(value);
    } else if (name == "--games") {
      options.Games = std::stoi(value);
    } else if (name == "--plan-games") {
      options.PlanGames = std::stoi(value);
    } else if (name == "--plan-tilings") {
      options.PlanTilings = std::max(1, std::stoi(value));
    } else if (name == "--threads") {
      options.Threads = std::max(1, std::stoi(value));
    } else {
      return false;
    }
  }
  return !options.Out.empty();
}

// Random layouts with the planned mixes; the worked examples in their places.
std::vector<std::vector<TLayout>> GenerateLayouts(std::uint64_t seed, const TPlan& targets) {
  EngineRandom random(seed);
  const std::vector<std::vector<TMix>> plan = PlanMixes(targets);
  if (plan.size() != kShapes.size()) {
    std::cerr << "no cage-size plan fits\n";
    std::exit(EXIT_FAILURE);
  }
  std::vector<std::vector<TLayout>> bySize;
  for (std::size_t i = 0; i < kShapes.size(); ++i) {
    const int n = kShapes[i].Size;
    const int m = kShapes[i].Layouts;
    std::vector<TMix> mixes = plan[i];
    if (static_cast<int>(mixes.size()) != m) {
      std::cerr << "no cage-size plan fits size " << n << "\n";
      std::exit(EXIT_FAILURE);
    }
    const int fixedNumber = FixedNumber(n);
    if (fixedNumber != 0) {
      mixes.pop_back();
    }
    // Which generated layout gets which mix is left to the seed.
    for (std::size_t j = mixes.size(); j > 1; --j) {
      std::swap(mixes[j - 1], mixes[static_cast<std::size_t>(random.Random(static_cast<std::int32_t>(j)))]);
    }
    std::vector<TLayout> layouts(static_cast<std::size_t>(m));
    std::size_t next = 0;
    for (int k = 1; k <= m; ++k) {
      TLayout& layout = layouts[static_cast<std::size_t>(k - 1)];
      if (k == fixedNumber) {
        layout = FixedExample(n);
        continue;
      }
      std::optional<TLayout> tiled;
      for (int attempt = 0; attempt < 1000 && !tiled; ++attempt) {
        tiled = RandomTiling(n, mixes[next], random);
      }
      if (!tiled) {
        std::cerr << "no tiling found for size " << n << "\n";
        std::exit(EXIT_FAILURE);
      }
      layout = *tiled;
      layout.Number = k;
      ++next;
    }
    bySize.push_back(layouts);
  }
  return bySize;
}

// Lines in stored order; stops the program when the result breaks any catalogue rule.
TLayoutLines CheckedCatalogue(const std::vector<std::vector<TLayout>>& bySize) {
  std::vector<std::vector<TLayout>> stored;
  for (const std::vector<TLayout>& layouts : bySize) {
    std::vector<TLayout> ordered;
    for (const int k : StoredOrder(layouts.front().Size, static_cast<int>(layouts.size()))) {
      ordered.push_back(layouts[static_cast<std::size_t>(k - 1)]);
    }
    stored.push_back(ordered);
  }
  TLayoutLines lines = FormatCatalogue(stored);
  std::vector<std::string> faults = ValidateCatalogue(lines);
  const std::vector<std::string> shapeFaults = CheckShape(bySize);
  faults.insert(faults.end(), shapeFaults.begin(), shapeFaults.end());
  if (!faults.empty()) {
    for (const std::string& fault : faults) {
      std::cerr << fault << "\n";
    }
    std::exit(EXIT_FAILURE);
  }
  return lines;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) {
    std::cerr << "cannot write " << path << "\n";
    return false;
  }
  return true;
}

int Generate(const TOptions& options) {
  TPlan targets = kStartPlan;
  if (options.PlanGames > 0) {
    TPlanOptions plan;
    plan.Games = options.PlanGames;
    plan.Tilings = options.PlanTilings;
    plan.Seed = options.Seed;
    plan.Threads = options.Threads;
    targets = ChoosePlan(plan);
  }
  std::cerr << "plan (cages, singles, four-cell cages) for n = 3..8:";
  for (const TSizeTarget& target : targets) {
    std::cerr << " {" << target.Cages << "," << target.Singles << "," << target.Fours << "}";
  }
  std::cerr << "\n";
  std::vector<std::vector<TLayout>> layouts = GenerateLayouts(options.Seed, targets);
  if (options.Rounds > 0) {
    TSearchOptions search;
    search.Rounds = options.Rounds;
    search.Games = options.Games > 0 ? options.Games : search.Games;
    search.Seed = options.Seed;
    search.Threads = options.Threads;
    SearchLayouts(layouts, search);
  }
  const TLayoutLines lines = CheckedCatalogue(layouts);
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  if (!WriteText(options.Out, text)) {
    return EXIT_FAILURE;
  }
  std::cout << "wrote " << lines.size() << " lines to " << options.Out << "\n";
  return EXIT_SUCCESS;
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
  const std::vector<std::string> faults = ValidateCatalogue(lines);
  if (!faults.empty()) {
    for (const std::string& fault : faults) {
      std::cerr << fault << "\n";
    }
    return EXIT_FAILURE;
  }
  const int games = options.Games > 0 ? options.Games : 1000;
  const std::vector<TLayoutQuality> results = MeasureCatalogue(lines, games, options.Seed, options.Threads);
  const std::string report = QualityReport(results, games, options.Seed, options.CommandLine);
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
  if (options.Command == "report" && !options.Catalogue.empty()) {
    return Report(options);
  }
  std::cerr << kUsage;
  return EXIT_FAILURE;
}
