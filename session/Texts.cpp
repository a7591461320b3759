#include "session/Texts.h"

#include <algorithm>
#include <cstddef>

namespace zellaro::session::texts {

std::string CellName(const TGameState& game, TCell cell, bool highlight) {
  std::string name = "Zeile " + std::to_string(cell.Y) + ", Spalte " + std::to_string(cell.X);
  const int cageCount = std::min<int>(game.CageCount, kMaxCages);
  for (int k = 1; k <= cageCount; ++k) {
    const TCage& cage = game.Cages[static_cast<std::size_t>(k)];
    if (cage.X1 == cell.X && cage.Y1 == cell.Y) {
      const int cells = cage.CellCount();
      name += ", Block " + CageClueText(game, cage) + " aus " + std::to_string(cells) +
              (cells == 1 ? " Feld" : " Feldern");
      break;
    }
  }
  const std::int32_t entry = IsOnBoard(game, cell) ? At(game.Entries, cell) : 0;
  if (entry <= 0) {
    name += ", leer";
    return name;
  }
  name += ", " + std::to_string(entry);
  if (highlight && entry == At(game.Solution, cell)) {
    name += ", richtig";
  }
  return name;
}

std::string OnOneLine(std::string_view text) {
  constexpr std::string_view kLineSeparator = "\u2028";
  constexpr std::string_view kParagraphSeparator = "\u2029";
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("\r\n")) {
      line += ' ';
      ++i;
    } else if (text[i] == '\r' || text[i] == '\n') {
      line += ' ';
    } else if (rest.starts_with(kLineSeparator) || rest.starts_with(kParagraphSeparator)) {
      line += ' ';
      i += kLineSeparator.size() - 1;
    } else {
      line += text[i];
    }
  }
  return line;
}

}  // namespace zellaro::session::texts
