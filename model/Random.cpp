#include "model/Random.h"

#include <chrono>

namespace zellaro {

EngineRandom::EngineRandom(std::uint64_t seed) : engine_(seed) {}

std::int32_t EngineRandom::Random(std::int32_t k) {
  if (k <= 1) {
    return 0;
  }
  // uniform_int_distribution rejects instead of taking a modulo, so there is no bias.
  std::uniform_int_distribution<std::int32_t> distribution(0, k - 1);
  return distribution(engine_);
}

std::uint64_t ClockSeed() {
  return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace zellaro
