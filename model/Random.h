#pragma once

#include <cstdint>
#include <random>

namespace zellaro {

// Source of random(k). The program holds one for the whole run; tests pass seeded or
// scripted ones to make games reproducible and to count draws.
class RandomSource {
 public:
  RandomSource() = default;
  RandomSource(const RandomSource&) = delete;
  RandomSource& operator=(const RandomSource&) = delete;
  virtual ~RandomSource() = default;

  // Uniform integer in 0..k-1; k must be at least 1.
  virtual std::int32_t Random(std::int32_t k) = 0;
};

// 64-bit Mersenne twister with an unbiased range reduction of its own, so that a seed gives the
// same numbers with every standard library.
class EngineRandom final : public RandomSource {
 public:
  explicit EngineRandom(std::uint64_t seed);
  std::int32_t Random(std::int32_t k) override;

 private:
  std::mt19937_64 engine_;
};

// A seed taken from the clock, once per run.
[[nodiscard]] std::uint64_t ClockSeed();

}  // namespace zellaro
