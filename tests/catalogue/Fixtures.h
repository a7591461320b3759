#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/catalogue/Layout.h"

namespace zellaro::catalogue::testing {

// A layout drawn as rows of letters, top row first: equal letters form one cage.
inline TLayout LayoutFromRows(const std::vector<std::string>& rows, int number = 1) {
  TLayout layout;
  layout.Size = static_cast<int>(rows.size());
  layout.Number = number;
  std::map<char, TCageCells> cages;
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      cages[rows[y][x]].push_back(TCell{static_cast<int>(x) + 1, static_cast<int>(y) + 1});
    }
  }
  for (const auto& [letter, cells] : cages) {
    layout.Cages.push_back(cells);
  }
  Normalise(layout);
  return layout;
}

}  // namespace zellaro::catalogue::testing
