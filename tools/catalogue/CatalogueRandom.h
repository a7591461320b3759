#pragma once

#include <cstdint>
#include <random>

#include "model/Random.h"

namespace zellaro::catalogue {

// The draws data/catalogue.txt and docs/quality.md were made with: the engine of EngineRandom,
// reduced by libstdc++'s uniform_int_distribution. The program moved to a reduction of its own;
// the tool keeps this one so that its seed still writes the shipped catalogue byte for byte.
class CatalogueRandom final : public RandomSource {
 public:
  explicit CatalogueRandom(std::uint64_t seed) : engine_(seed) {}
  std::int32_t Random(std::int32_t k) override {
    if (k <= 1) {
      return 0;
    }
    std::uniform_int_distribution<std::int32_t> distribution(0, k - 1);
    return distribution(engine_);
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace zellaro::catalogue
