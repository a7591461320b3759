#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "model/GameState.h"

// Every text the player reads, in UTF-8; each frontend converts them to its own strings.
namespace zellaro::session::texts {

inline constexpr std::string_view Title = "Zellaro";                   // window caption and box caption
inline constexpr std::string_view SizeLabel = "Spielfeld";             // Label1
inline constexpr std::string_view NewGameButton = "Neues Spiel";       // Button2
inline constexpr std::string_view HintButton = "Hilfe geben";          // Button1
inline constexpr std::string_view HighlightBox = "korrekte Einträge";  // Checkbox1
inline constexpr std::string_view FileMenu = "Datei";                  // MP3, hidden
inline constexpr std::string_view EndItem = "Ende";                    // MP1, Esc
inline constexpr std::string_view ReturnItem = "Return";               // MP2, Enter
inline constexpr std::string_view Congratulation = "Gratulation! Aufgabe wurde erfolgreich gelöst!";
inline constexpr std::string_view OkButton = "OK";

// For assistive technology: what the board, its cells and the rules text are called, and what
// pressing a cell does.
inline constexpr std::string_view BoardName = "Spielfeld";
inline constexpr std::string_view RulesName = "Spielregeln";
// The disclosure that opens the rules below the controls where the screen is small.
inline constexpr std::string_view RulesDisclosure = "Regeln";
inline constexpr std::string_view PressAction = "Drücken";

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

// The spoken name of cell (x, y): "Zeile 2, Spalte 1, Block 12+ aus 3 Feldern, 4, richtig". Row
// and column count from 1 at the top left; the cage is named only in its clue cell, with the clue
// as drawn; "richtig" stands for the yellow box and comes only while highlight is on.
[[nodiscard]] std::string CellName(const TGameState& game, TCell cell, bool highlight);

// Text pasted or dropped into the rules, kept on the line it goes into: every line break
// (CR LF, CR, LF, and Unicode's line and paragraph separators) becomes one blank. UTF-8 in and out.
[[nodiscard]] std::string OnOneLine(std::string_view text);

}  // namespace zellaro::session::texts
