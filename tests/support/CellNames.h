#pragma once

// Reading a spoken cell name back, by the same texts that make it (session/Texts.h), for the tests
// that find a cell from what a screen reader was told.

#include <optional>
#include <string>
#include <string_view>

#include "model/GameState.h"
#include "session/Texts.h"

namespace zellaro::testing {

// The cell of a board of up to kMaxBoardSize a name starts with, and the rest of the name after
// its place and the comma; none if it starts with no cell's place.
struct TNamedCell {
  TCell Cell;
  std::string Rest;
};

inline std::optional<TNamedCell> NamedCell(std::string_view name) {
  for (int y = 1; y <= kMaxBoardSize; ++y) {
    for (int x = 1; x <= kMaxBoardSize; ++x) {
      const std::string place = session::texts::CellPlace({x, y}) + ", ";
      if (name.starts_with(place)) {
        return TNamedCell{{x, y}, std::string(name.substr(place.size()))};
      }
    }
  }
  return std::nullopt;
}

}  // namespace zellaro::testing
