#include "session/Texts.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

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

// The format with each {name} replaced by its value; a name the values lack stays as written.
// One pass, as the browser's program is weighed by its bytes.
std::string Filled(std::string_view format,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  std::string text;
  for (std::size_t at = 0; at < format.size();) {
    const std::size_t open = format.find('{', at);
    const std::size_t close = open == std::string_view::npos ? open : format.find('}', open);
    if (close == std::string_view::npos) {
      text += format.substr(at);
      break;
    }
    text += format.substr(at, open - at);
    const std::string_view name = format.substr(open + 1, close - open - 1);
    const auto* value =
        std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == name; });
    text += value != values.end() ? value->second : format.substr(open, close - open + 1);
    at = close + 1;
  }
  return text;
}

std::string Entry(std::int32_t entry) {
  return entry > 0 ? std::to_string(entry) : std::string(EmptyEntry);
}

std::string CageTitle(std::string_view clue, int cells) {
  const std::string count = std::to_string(cells);
  return Filled(cells == 1 ? OneCellCageFormat : CageFormat, {{"clue", clue}, {"cells", count}});
}

std::string Entries(std::span<const std::int32_t> entries) {
  std::string line;
  for (const std::int32_t entry : entries) {
    if (!line.empty()) {
      line += ", ";
    }
    line += Entry(entry);
  }
  return line;
}

// The entries of the cells from `first` on, one step of (dx, dy) apart, up to the board's edge.
struct TLine {
  std::array<std::int32_t, kGridLimit> Entries{};
  std::size_t Count = 0;
};

TLine Line(const TGameState& game, TCell first, int dx, int dy) {
  TLine line;
  for (TCell cell = first; IsOnBoard(game, cell) && line.Count < line.Entries.size();
       cell = {cell.X + dx, cell.Y + dy}) {
    line.Entries[line.Count++] = EntryAt(game, cell);
  }
  return line;
}

TCageLabel LabelOf(const TGameState& game, const TCage& cage, TCell cell) {
  TCageLabel label{CageClueText(game, cage), cage.CellCount(), std::nullopt};
  if (const TCell clueCell = cage.Cell(1); clueCell != cell) {
    label.ClueCell = clueCell;
  }
  return label;
}

}  // namespace

std::string CellPlace(TCell cell) {
  return Filled(PlaceFormat, {{"row", std::to_string(cell.Y)}, {"column", std::to_string(cell.X)}});
}

std::string CellNameFrom(TCell cell, std::int32_t entry, bool right, const std::optional<TCageLabel>& cage) {
  // Appended part by part: GCC 12 at -O3 warns of an overlapping copy in `" " + temporary`.
  std::string name = CellPlace(cell);
  name += ", ";
  name += Entry(entry);
  if (right) {
    name += ", ";
    name += RightEntry;
  }
  if (cage) {
    name += ", ";
    name += CageTitle(cage->Clue, cage->Cells);
    if (cage->ClueCell) {
      name += ' ';
      name += Filled(ClueCellFormat, {{"place", CellPlace(*cage->ClueCell)}});
    }
  }
  return name;
}

std::string CellEntry(const TGameState& game, TCell cell, bool highlight) {
  const std::int32_t entry = EntryAt(game, cell);
  std::string said = Entry(entry);
  if (highlight && entry > 0 && entry == At(game.Solution, cell)) {
    said += ", ";
    said += RightEntry;
  }
  return said;
}

std::string CellName(const TGameState& game, TCell cell, bool highlight) {
  const std::int32_t entry = EntryAt(game, cell);
  const bool right = highlight && entry > 0 && entry == At(game.Solution, cell);
  std::optional<TCageLabel> label;
  if (const TCage* cage = CageOf(game, cell)) {
    label = LabelOf(game, *cage, cell);
  }
  return CellNameFrom(cell, entry, right, label);
}

std::string RowReadingFrom(int row, std::span<const std::int32_t> entries) {
  return Filled(RowReadingFormat, {{"row", std::to_string(row)}, {"entries", Entries(entries)}});
}

std::string ColumnReadingFrom(int column, std::span<const std::int32_t> entries) {
  return Filled(ColumnReadingFormat, {{"column", std::to_string(column)}, {"entries", Entries(entries)}});
}

std::string CageReadingFrom(const TCageLabel& cage, std::span<const std::pair<TCell, std::int32_t>> cells) {
  std::string reading = CageTitle(cage.Clue, cage.Cells) + ": ";
  for (std::size_t c = 0; c < cells.size(); ++c) {
    if (c > 0) {
      reading += "; ";
    }
    reading += CellPlace(cells[c].first) + ", " + Entry(cells[c].second);
  }
  return reading;
}

std::string RowReading(const TGameState& game, TCell cell) {
  const TLine line = Line(game, {1, cell.Y}, 1, 0);
  return RowReadingFrom(cell.Y, std::span(line.Entries.data(), line.Count));
}

std::string ColumnReading(const TGameState& game, TCell cell) {
  const TLine line = Line(game, {cell.X, 1}, 0, 1);
  return ColumnReadingFrom(cell.X, std::span(line.Entries.data(), line.Count));
}

std::string CageReading(const TGameState& game, TCell cell) {
  const TCage* cage = CageOf(game, cell);
  if (cage == nullptr) {
    return CellPlace(cell) + ", " + Entry(EntryAt(game, cell));
  }
  std::vector<std::pair<TCell, std::int32_t>> cells;
  for (int c = 1; c <= cage->CellCount(); ++c) {
    cells.emplace_back(cage->Cell(c), EntryAt(game, cage->Cell(c)));
  }
  return CageReadingFrom(LabelOf(game, *cage, cell), cells);
}

std::string NewBoardText(int boardSize) {
  const std::string size = std::to_string(boardSize);
  return Filled(NewBoardFormat, {{"button", NewGameButton}, {"size", size}});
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
