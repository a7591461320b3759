#include "model/Random.h"

#include <chrono>

namespace zellaro {

EngineRandom::EngineRandom(std::uint64_t seed) : engine_(seed) {}

// The standard distributions reduce the engine's output differently in each library, so one
// seed would deal different games on Linux, Windows and the web. This reduction is the
// program's own: the top 32 bits of a draw times k, whose high half is the result (Lemire's
// multiply-shift), rejecting the few draws whose low half falls below 2^32 mod k, which would
// otherwise make some results more likely than others.
std::int32_t EngineRandom::Random(std::int32_t k) {
  if (k <= 1) {
    return 0;
  }
  const auto range = static_cast<std::uint64_t>(k);
  const std::uint64_t threshold = (std::uint64_t{1} << 32) % range;
  for (;;) {
    const std::uint64_t product = (engine_() >> 32) * range;
    if ((product & 0xFFFF'FFFFU) >= threshold) {
      return static_cast<std::int32_t>(product >> 32);
    }
  }
}

std::uint64_t ClockSeed() {
  return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace zellaro
