#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "session/Texts.h"
#include "tests/model/Fixtures.h"
#include "tests/support/TableCases.h"

namespace zellaro::session::texts {
namespace {

// 3 x 3 with a difference whose second cell holds the larger digit, two single cells, a quotient
// and a three-cell sum; some entries right, one wrong, some empty.
TGameState Fixture() {
  TGameState game;
  game.BoardSize = 3;
  testing::FillFromRows(game.Solution, {"213", "321", "132"});
  game.CageCount = 5;
  game.Cages[1] = {1, 1, TOp::opSingle, 0, 0, 0, 0, 0, 0};
  game.Cages[2] = {2, 1, TOp::opSub2, 3, 1, 0, 0, 0, 0};
  game.Cages[3] = {1, 2, TOp::opDiv2, 1, 3, 0, 0, 0, 0};
  game.Cages[4] = {2, 2, TOp::opAdd3, 2, 3, 3, 3, 0, 0};
  game.Cages[5] = {3, 2, TOp::opSingle, 0, 0, 0, 0, 0, 0};
  testing::FillFromRows(game.Entries, {".12", "3.1", ".3."});
  return game;
}

struct NameCase {
  const char* name;
  TCell cell;
  bool highlight;
  const char* expected;
};

class CellNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(CellNames, SayPlaceClueDigitAndCorrectness) {
  const NameCase& c = GetParam();
  EXPECT_EQ(CellName(Fixture(), c.cell, c.highlight), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CellNames,
    ::testing::Values(
        NameCase{"NegativeDifferenceAsDrawn", {2, 1}, false, "Zeile 1, Spalte 2, 1, Block -2- aus 2 Feldern"},
        NameCase{"CorrectDigitOnlyWithHighlight",
                 {2, 1},
                 true,
                 "Zeile 1, Spalte 2, 1, richtig, Block -2- aus 2 Feldern"},
        NameCase{"WrongDigitIsNeverCalledCorrect",
                 {3, 1},
                 true,
                 "Zeile 1, Spalte 3, 2, Block -2- aus 2 Feldern mit Zeile 1, Spalte 2"},
        NameCase{"EmptySingleCell", {1, 1}, true, "Zeile 1, Spalte 1, leer, Block 2 aus 1 Feld"},
        NameCase{"Quotient", {1, 2}, false, "Zeile 2, Spalte 1, 3, Block 3: aus 2 Feldern"},
        NameCase{"ThreeCellSum", {2, 2}, true, "Zeile 2, Spalte 2, leer, Block 7+ aus 3 Feldern"},
        NameCase{"SingleCellShowsItsDigitAlone",
                 {3, 2},
                 true,
                 "Zeile 2, Spalte 3, 1, richtig, Block 1 aus 1 Feld"},
        NameCase{"RowIsYColumnIsX",
                 {2, 3},
                 true,
                 "Zeile 3, Spalte 2, 3, richtig, Block 7+ aus 3 Feldern mit Zeile 2, Spalte 2"},
        NameCase{"EveryCellTellsItsCageAndItsClueCell",
                 {1, 3},
                 false,
                 "Zeile 3, Spalte 1, leer, Block 3: aus 2 Feldern mit Zeile 2, Spalte 1"},
        NameCase{"LastCellOfACage",
                 {3, 3},
                 true,
                 "Zeile 3, Spalte 3, leer, Block 7+ aus 3 Feldern mit Zeile 2, Spalte 2"},
        NameCase{"OffTheBoardIsEmptyAndInNoCage", {4, 1}, true, "Zeile 1, Spalte 4, leer"}),
    zellaro::testing::CaseName());

// What the reading keys say of the cell's row, column and cage: entries only, in order.
struct ReadingCase {
  const char* name;
  std::string (*read)(const TGameState&, TCell);
  TCell cell;
  const char* expected;
};

class Readings : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(Readings, SayTheEntriesInOrder) {
  const ReadingCase& c = GetParam();
  EXPECT_EQ(c.read(Fixture(), c.cell), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Readings,
    ::testing::Values(
        ReadingCase{"FirstRow", RowReading, {3, 1}, "Zeile 1: leer, 1, 2"},
        ReadingCase{"LastRow", RowReading, {1, 3}, "Zeile 3: leer, 3, leer"},
        ReadingCase{"FirstColumn", ColumnReading, {1, 2}, "Spalte 1: leer, 3, leer"},
        ReadingCase{"LastColumn", ColumnReading, {3, 3}, "Spalte 3: 2, 1, leer"},
        ReadingCase{"CageFromItsLastCell",
                    CageReading,
                    {3, 3},
                    "Block 7+ aus 3 Feldern: Zeile 2, Spalte 2, leer; Zeile 3, Spalte 2, 3; "
                    "Zeile 3, Spalte 3, leer"},
        ReadingCase{"CageFromItsClueCell",
                    CageReading,
                    {2, 1},
                    "Block -2- aus 2 Feldern: Zeile 1, Spalte 2, 1; Zeile 1, Spalte 3, 2"},
        ReadingCase{"SingleCellCage", CageReading, {1, 1}, "Block 2 aus 1 Feld: Zeile 1, Spalte 1, leer"}),
    zellaro::testing::CaseName());

// The controls' words, pinned here alone: every other test, script, page and file takes them from
// session/Texts.h.
struct WordCase {
  const char* name;
  std::string_view text;
  std::string_view pinned;
};

class ControlWords : public ::testing::TestWithParam<WordCase> {};

TEST_P(ControlWords, AreTheWindowsOwn) {
  EXPECT_EQ(GetParam().text, GetParam().pinned) << GetParam().name << " in session/Texts.h";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ControlWords,
    ::testing::Values(WordCase{"Title", Title, "Zellaro"}, WordCase{"SizeLabel", SizeLabel, "Spielfeld"},
                      WordCase{"NewGameButton", NewGameButton, "Neues Spiel"},
                      WordCase{"HintButton", HintButton, "Hilfe geben"},
                      WordCase{"HighlightBox", HighlightBox, "korrekte Einträge"},
                      WordCase{"Congratulation", Congratulation,
                               "Gratulation! Aufgabe wurde erfolgreich gelöst!"},
                      WordCase{"OkButton", OkButton, "OK"}, WordCase{"BoardName", BoardName, "Spielfeld"},
                      WordCase{"SizeFieldName", SizeFieldName, "Spielfeldgröße"},
                      WordCase{"RulesName", RulesName, "Spielregeln"}, WordCase{"Edge", Edge, "Rand"}),
    zellaro::testing::CaseName());

TEST(Texts, RulesAreTwentyLinesSeveralEndingInABlank) {
  const std::array<std::string_view, 20> pinned{"In das Spielfeld sind ",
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
                                                "erscheint."};
  EXPECT_EQ(RulesLines, pinned) << "RulesLines in session/Texts.h";
}

TEST(Texts, NewBoardSaysItsSize) {
  // After the button's own text, which may change; the size is this function's.
  EXPECT_EQ(NewBoardText(6), std::string(NewGameButton) + ", 6 mal 6");
  EXPECT_EQ(NewBoardText(3), std::string(NewGameButton) + ", 3 mal 3");
}

}  // namespace
}  // namespace zellaro::session::texts
