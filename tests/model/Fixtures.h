#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "model/Catalogue.h"
#include "model/GameState.h"
#include "model/Random.h"
#include "tests/support/LatinSquare.h"

namespace zellaro::testing {

// Forwards to a seeded engine and records every k asked for.
class RecordingRandom final : public RandomSource {
 public:
  explicit RecordingRandom(std::uint64_t seed) : engine_(seed) {}
  std::int32_t Random(std::int32_t k) override {
    ranges.push_back(k);
    return engine_.Random(k);
  }
  std::vector<std::int32_t> ranges;

 private:
  EngineRandom engine_;
};

// Returns the scripted values in turn (each taken modulo k), then a fallback value.
class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(std::deque<std::int32_t> values, std::int32_t fallback = 0)
      : values_(std::move(values)), fallback_(fallback) {}
  std::int32_t Random(std::int32_t k) override {
    std::int32_t v = fallback_;
    if (!values_.empty()) {
      v = values_.front();
      values_.pop_front();
    }
    return v % k;
  }

 private:
  std::deque<std::int32_t> values_;
  std::int32_t fallback_;
};

// Fills grid[x][y] from rows of digits, top row first: rows[y-1][x-1].
inline void FillFromRows(TGrid& grid, const std::vector<std::string>& rows) {
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      grid[x + 1][y + 1] = rows[y][x] == '.' ? 0 : rows[y][x] - '0';
    }
  }
}

// Reads grid[x][y] back as rows of digits.
inline std::vector<std::string> RowsOf(const TGrid& grid, int n) {
  std::vector<std::string> rows;
  for (std::size_t y = 1; y <= static_cast<std::size_t>(n); ++y) {
    std::string row;
    for (std::size_t x = 1; x <= static_cast<std::size_t>(n); ++x) {
      row += static_cast<char>('0' + grid[x][y]);
    }
    rows.push_back(row);
  }
  return rows;
}

// Catalogue lines from text written one line per entry.
inline TLayoutLines Lines(std::initializer_list<std::string_view> lines) {
  return {lines.begin(), lines.end()};
}

// The worked example layout of size 3, stored as the only layout of its block.
inline TLayoutLines ExampleThreeCatalogue() {
  return Lines({"#3", "1", "[3-1", "1", "1", "2", "2", "12", "1", "1112", "1323", "2131", "223233", "["});
}

}  // namespace zellaro::testing
