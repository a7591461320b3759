// Builds the layout catalogue (data/catalogue.txt) from a fixed seed; see README.md.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "model/Validator.h"
#include "tools/catalogue/Layout.h"
#include "tools/catalogue/Shape.h"

namespace {

using namespace zellaro;
using namespace zellaro::catalogue;

constexpr std::uint64_t kDefaultSeed = 20261220;

struct TOptions {
  std::string Command;
  std::uint64_t Seed = kDefaultSeed;
  std::string Out;
};

bool ParseOptions(int argc, char** argv, TOptions& options) {
  if (argc < 2) {
    return false;
  }
  options.Command = argv[1];
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--seed") {
      options.Seed = std::stoull(value);
    } else if (name == "--out") {
      options.Out = value;
    } else {
      return false;
    }
  }
  return (argc % 2) == 0;
}

// Random layouts with the planned mixes; the worked examples in their places.
std::vector<std::vector<TLayout>> GenerateLayouts(std::uint64_t seed) {
  EngineRandom random(seed);
  const std::vector<std::vector<TMix>> plan = PlanMixes();
  std::vector<std::vector<TLayout>> bySize;
  for (std::size_t i = 0; i < kShapes.size(); ++i) {
    const int n = kShapes[i].Size;
    const int m = kShapes[i].Layouts;
    std::vector<TMix> mixes = plan[i];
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
  const TLayoutLines lines = FormatCatalogue(stored);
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

int Generate(const TOptions& options) {
  const TLayoutLines lines = CheckedCatalogue(GenerateLayouts(options.Seed));
  std::ofstream out(options.Out, std::ios::binary);
  for (const std::string& line : lines) {
    out << line << '\n';
  }
  if (!out) {
    std::cerr << "cannot write " << options.Out << "\n";
    return EXIT_FAILURE;
  }
  std::cout << "wrote " << lines.size() << " lines to " << options.Out << "\n";
  return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  if (!ParseOptions(argc, argv, options) || options.Command != "generate" || options.Out.empty()) {
    std::cerr << "usage: zellaro_catalogue generate --out FILE [--seed N]\n";
    return EXIT_FAILURE;
  }
  return Generate(options);
}
