#include <gtest/gtest.h>

#include <string>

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
        NameCase{"NegativeDifferenceAsDrawn", {2, 1}, false, "Zeile 1, Spalte 2, Block -2- aus 2 Feldern, 1"},
        NameCase{"CorrectDigitOnlyWithHighlight",
                 {2, 1},
                 true,
                 "Zeile 1, Spalte 2, Block -2- aus 2 Feldern, 1, richtig"},
        NameCase{"WrongDigitIsNeverCalledCorrect", {3, 1}, true, "Zeile 1, Spalte 3, 2"},
        NameCase{"EmptySingleCell", {1, 1}, true, "Zeile 1, Spalte 1, Block 2 aus 1 Feld, leer"},
        NameCase{"Quotient", {1, 2}, false, "Zeile 2, Spalte 1, Block 3: aus 2 Feldern, 3"},
        NameCase{"ThreeCellSum", {2, 2}, true, "Zeile 2, Spalte 2, Block 7+ aus 3 Feldern, leer"},
        NameCase{"SingleCellShowsItsDigitAlone",
                 {3, 2},
                 true,
                 "Zeile 2, Spalte 3, Block 1 aus 1 Feld, 1, richtig"},
        NameCase{"RowIsYColumnIsX", {2, 3}, true, "Zeile 3, Spalte 2, 3, richtig"},
        NameCase{"NoClueOutsideTheFirstCell", {1, 3}, false, "Zeile 3, Spalte 1, leer"},
        NameCase{"OffTheBoardIsEmpty", {4, 1}, true, "Zeile 1, Spalte 4, leer"}),
    zellaro::testing::CaseName());

}  // namespace
}  // namespace zellaro::session::texts
