#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "model/GameState.h"

// Every text the player reads, in UTF-8; each frontend converts them to its own strings.
namespace zellaro::session::texts {

inline constexpr std::string_view Title = "Zellaro";  // window caption and box caption
// What the game is, in a line, where it is offered: the launcher's summary, the page's description.
inline constexpr std::string_view Summary = "Rechenrätsel auf einem Lateinischen Quadrat";
inline constexpr std::string_view SizeLabel = "Spielfeld";             // Label1
inline constexpr std::string_view NewGameButton = "Neues Spiel";       // Button2
inline constexpr std::string_view HintButton = "Hilfe geben";          // Button1
inline constexpr std::string_view HighlightBox = "korrekte Einträge";  // Checkbox1
inline constexpr std::string_view FileMenu = "Datei";                  // MP3, hidden
inline constexpr std::string_view EndItem = "Ende";                    // MP1, Esc
inline constexpr std::string_view ReturnItem = "Return";               // MP2, Enter
inline constexpr std::string_view Congratulation = "Gratulation! Aufgabe wurde erfolgreich gelöst!";
inline constexpr std::string_view OkButton = "OK";

// For assistive technology: what the board, its cells, the size field and the rules text are
// called, and what pressing a cell does. The size field's label reads "Spielfeld" like the board's
// name; a player by ear tells them apart by these names.
inline constexpr std::string_view BoardName = "Spielfeld";
inline constexpr std::string_view SizeFieldName = "Spielfeldgröße";
inline constexpr std::string_view RulesName = "Spielregeln";
// The disclosure that opens the rules below the controls where the screen is small.
inline constexpr std::string_view RulesDisclosure = "Regeln";
inline constexpr std::string_view PressAction = "Drücken";
// Said when an arrow finds the ring at the board's edge, so that a player by ear tells the edge
// from a key that got lost.
inline constexpr std::string_view Edge = "Rand";

// The browser's page until the program runs: while it loads, and why it cannot run.
inline constexpr std::string_view LoadingNotice = "Zellaro wird geladen …";
inline constexpr std::string_view NoScriptNotice =
    "Zellaro braucht JavaScript. Bitte JavaScript einschalten und die Seite neu laden.";
inline constexpr std::string_view NoWasmNotice =
    "Zellaro kann in diesem Browser nicht laufen: Er kann kein WebAssembly ausführen.";
inline constexpr std::string_view LoadFailedNotice =
    "Zellaro konnte nicht geladen werden. Bitte die Seite neu laden.";
inline constexpr std::string_view StartFailedNotice =
    "Zellaro konnte nicht gestartet werden. Bitte die Seite neu laden.";

// The rules beside the board (Memo1), one entry per line; several lines end in a space.
inline constexpr std::array<std::string_view, 20> RulesLines{
    "In das Spielfeld sind ",
    "Zahlen von 1 bis n je Zeile ",
    "und Spalte genau einmal ",
    "einzutragen.",
    "",
    "In jedem Block stehen ",
    "Rechenergebnisse, die ",
    "sich aus den Zahlen und ",
    "der angegebenen ",
    "Rechenart (Addition, ",
    "Subtraktion, Multiplikation ",
    "oder Division) ergeben ",
    "müssen.",
    "",
    "Zahlen werden ",
    "eingetragen, in dem so ",
    "lange auf das weiße Feld ",
    "geklickt wird, bis die ",
    "gewünschte Ziffer ",
    "erscheint.",
};

// The rules as one text, their lines joined by lineBreak ("\n", or "\r\n" for a Windows edit
// control).
inline std::string RulesText(std::string_view lineBreak) {
  std::string text;
  for (std::size_t i = 0; i < RulesLines.size(); ++i) {
    if (i > 0) {
      text += lineBreak;
    }
    text += RulesLines[i];
  }
  return text;
}

// How the spoken texts are put together; each {name} is filled in, and a test in another language
// builds or reads a text by the same pattern.
inline constexpr std::string_view PlaceFormat = "Zeile {row}, Spalte {column}";
inline constexpr std::string_view EmptyEntry = "leer";
inline constexpr std::string_view RightEntry = "richtig";
inline constexpr std::string_view CageFormat = "Block {clue} aus {cells} Feldern";
inline constexpr std::string_view OneCellCageFormat = "Block {clue} aus 1 Feld";
inline constexpr std::string_view ClueCellFormat = "mit {place}";
inline constexpr std::string_view RowReadingFormat = "Zeile {row}: {entries}";
inline constexpr std::string_view ColumnReadingFormat = "Spalte {column}: {entries}";
inline constexpr std::string_view NewBoardFormat = "{button}, {size} mal {size}";

// The spoken name of cell (x, y), what a player needs on every step first: its place, its digit
// or "leer" (", richtig" for the yellow box, only while highlight is on), then its cage: the clue
// as drawn and the cage's size, and in every cell but the clue cell the clue cell's place, which
// tells two cages with the same clue apart:
//   "Zeile 2, Spalte 1, 4, richtig, Block 12+ aus 3 Feldern mit Zeile 1, Spalte 1"
// Row and column count from 1 at the top left.
[[nodiscard]] std::string CellName(const TGameState& game, TCell cell, bool highlight);

// What a step on cell (x, y) changed, all a player hears after it: its entry, "4" or "leer",
// with ", richtig" as in CellName().
[[nodiscard]] std::string CellEntry(const TGameState& game, TCell cell, bool highlight);

// "Zeile 3, Spalte 2", the one form in which every text names a cell.
[[nodiscard]] std::string CellPlace(TCell cell);

// What the reading keys on the board say: the row or column through the cell, its entries in
// order ("Zeile 2: leer, 3, 1, leer"), and the cell's cage, its clue and then each of its cells
// by place with its entry ("Block 6* aus 3 Feldern: Zeile 1, Spalte 1, 2; Zeile 1, Spalte 2, leer; …").
[[nodiscard]] std::string RowReading(const TGameState& game, TCell cell);
[[nodiscard]] std::string ColumnReading(const TGameState& game, TCell cell);
[[nodiscard]] std::string CageReading(const TGameState& game, TCell cell);

// The same texts from their parts, for whoever has no game to read them from (the window's
// scripts). An entry of 0 is empty; a cage's clue cell is left out of the clue cell's own name.
struct TCageLabel {
  std::string Clue;
  int Cells = 0;
  std::optional<TCell> ClueCell;
};
[[nodiscard]] std::string CellNameFrom(TCell cell, std::int32_t entry, bool right,
                                       const std::optional<TCageLabel>& cage);
[[nodiscard]] std::string RowReadingFrom(int row, std::span<const std::int32_t> entries);
[[nodiscard]] std::string ColumnReadingFrom(int column, std::span<const std::int32_t> entries);
[[nodiscard]] std::string CageReadingFrom(const TCageLabel& cage,
                                          std::span<const std::pair<TCell, std::int32_t>> cells);

// Said when a new board is dealt: "Neues Spiel, 6 mal 6".
[[nodiscard]] std::string NewBoardText(int boardSize);

// Text pasted or dropped into the rules, kept on the line it goes into: every line break
// (CR LF, CR, LF, and Unicode's line and paragraph separators) becomes one blank. UTF-8 in and out.
[[nodiscard]] std::string OnOneLine(std::string_view text);

}  // namespace zellaro::session::texts
