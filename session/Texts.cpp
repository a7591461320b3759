#include "session/Texts.h"

#include <algorithm>
#include <cstddef>

namespace zellaro::session::texts {

namespace {

// The cage the cell belongs to; none on a board whose cages leave it out.
const TCage* CageOf(const TGameState& game, TCell cell) {
  const int cageCount = std::clamp<int>(game.CageCount, 0, kMaxCages);
  for (int k = 1; k <= cageCount; ++k) {
    const TCage& cage = game.Cages[static_cast<std::size_t>(k)];
    for (int c = 1; c <= cage.CellCount(); ++c) {
      if (cage.Cell(c) == cell) {
        return &cage;
      }
    }
  }
  return nullptr;
}

std::int32_t EntryAt(const TGameState& game, TCell cell) {
  return IsOnBoard(game, cell) ? At(game.Entries, cell) : 0;
}

std::string Entry(const TGameState& game, TCell cell) {
  const std::int32_t entry = EntryAt(game, cell);
  return entry > 0 ? std::to_string(entry) : std::string("leer");
}

std::string CageTitle(const TGameState& game, const TCage& cage) {
  const int cells = cage.CellCount();
  return "Block " + CageClueText(game, cage) + " aus " + std::to_string(cells) +
         (cells == 1 ? " Feld" : " Feldern");
}

// The entries of the n cells from `first` on, one step of (dx, dy) apart.
std::string Line(const TGameState& game, TCell first, int dx, int dy) {
  std::string line;
  for (TCell cell = first; IsOnBoard(game, cell); cell = {cell.X + dx, cell.Y + dy}) {
    if (!line.empty()) {
      line += ", ";
    }
    line += Entry(game, cell);
  }
  return line;
}

}  // namespace

std::string CellPlace(TCell cell) {
  return "Zeile " + std::to_string(cell.Y) + ", Spalte " + std::to_string(cell.X);
}

std::string CellEntry(const TGameState& game, TCell cell, bool highlight) {
  std::string said = Entry(game, cell);
  const std::int32_t entry = EntryAt(game, cell);
  if (highlight && entry > 0 && entry == At(game.Solution, cell)) {
    said += ", richtig";
  }
  return said;
}

std::string CellName(const TGameState& game, TCell cell, bool highlight) {
  std::string name = CellPlace(cell) + ", " + CellEntry(game, cell, highlight);
  if (const TCage* cage = CageOf(game, cell)) {
    name += ", " + CageTitle(game, *cage);
    if (const TCell clueCell = cage->Cell(1); clueCell != cell) {
      name += " mit " + CellPlace(clueCell);
    }
  }
  return name;
}

std::string RowReading(const TGameState& game, TCell cell) {
  return "Zeile " + std::to_string(cell.Y) + ": " + Line(game, {1, cell.Y}, 1, 0);
}

std::string ColumnReading(const TGameState& game, TCell cell) {
  return "Spalte " + std::to_string(cell.X) + ": " + Line(game, {cell.X, 1}, 0, 1);
}

std::string CageReading(const TGameState& game, TCell cell) {
  const TCage* cage = CageOf(game, cell);
  if (cage == nullptr) {
    return CellPlace(cell) + ", " + Entry(game, cell);
  }
  std::string reading = CageTitle(game, *cage) + ": ";
  for (int c = 1; c <= cage->CellCount(); ++c) {
    if (c > 1) {
      reading += "; ";
    }
    reading += CellPlace(cage->Cell(c)) + ", " + Entry(game, cage->Cell(c));
  }
  return reading;
}

std::string NewBoardText(int boardSize) {
  return std::string(NewGameButton) + ", " + std::to_string(boardSize) + " mal " + std::to_string(boardSize);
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
