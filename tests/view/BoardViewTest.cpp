#include <gtest/gtest.h>

#include "tests/support/TableCases.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Fixtures.h"
#include "RecordingSurface.h"
#include "model/Catalogue.h"
#include "view/BoardView.h"

namespace zellaro::view {
namespace {

using testing::GameFromCatalogue;
using testing::kThreeLayout;
using testing::PlainGame;
using testing::RecordingPaintArea;
using testing::TDrawCall;

constexpr int kAreaW = 598;
constexpr int kAreaH = 583;

std::vector<TDrawCall> Render(const TGameState& game, bool showCorrect, int w = kAreaW, int h = kAreaH) {
  TBoardGeometry geometry;
  RecordingPaintArea area(w, h);
  RenderBoard(geometry, game, area, showCorrect);
  return area.Calls();
}

std::vector<std::vector<int>> ArgsOf(const std::vector<TDrawCall>& calls, std::string_view op) {
  std::vector<std::vector<int>> result;
  for (const TDrawCall& call : calls) {
    if (call.Op == op) {
      result.push_back(call.Args);
    }
  }
  return result;
}

using zellaro::testing::CaseName;
using zellaro::testing::PrintTo;

TCage Cage(int x1, int y1, TOp op = opSingle, int x2 = 0, int y2 = 0) {
  TCage cage;
  cage.X1 = x1;
  cage.Y1 = y1;
  cage.Op = op;
  cage.X2 = x2;
  cage.Y2 = y2;
  return cage;
}

// ---- geometry ------------------------------------------------------------------------------

struct GeometryCase {
  int n, cellSize, digitFontSize, originX, originY;
};

class GeometryTable : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryTable, StandardAreaGivesLaidOutSizes) {
  const GeometryCase c = GetParam();
  TBoardGeometry geometry;
  const TOrigin origin = ComputeGeometry(geometry, c.n, kAreaW, kAreaH);
  EXPECT_EQ(geometry.CellSize, c.cellSize);
  EXPECT_EQ(geometry.DigitFontSize, c.digitFontSize);
  EXPECT_EQ(origin, (TOrigin{c.originX, c.originY}));
}

INSTANTIATE_TEST_SUITE_P(Sizes3To8, GeometryTable,
                         ::testing::Values(GeometryCase{3, 174, 83, 38, 25}, GeometryCase{4, 130, 62, 39, 26},
                                           GeometryCase{5, 104, 50, 39, 26}, GeometryCase{6, 87, 41, 38, 25},
                                           GeometryCase{7, 74, 35, 40, 27}, GeometryCase{8, 65, 31, 39, 26}));

TEST(Geometry, NarrowAreaIsLimitedByItsWidth) {
  TBoardGeometry geometry;
  const TOrigin origin = ComputeGeometry(geometry, 4, 300, 583);
  EXPECT_EQ(geometry.CellSize, 60);
  EXPECT_EQ(origin, (TOrigin{30, 166}));
}

// ---- areas and games that leave nothing to draw ----------------------------------------------

struct BlankCase {
  const char* name;
  int boardSize, w, h;
};

class BlankBoard : public ::testing::TestWithParam<BlankCase> {};

TEST_P(BlankBoard, ShowsOnlyTheWhiteImageAndHitsNothing) {
  const BlankCase c = GetParam();
  TGameState game = PlainGame(3);
  game.BoardSize = c.boardSize;
  game.Entries[1][1] = 1;
  TBoardGeometry geometry;
  RecordingPaintArea area(c.w, c.h);
  RenderBoard(geometry, game, area, true);

  std::vector<std::string> ops;
  for (const TDrawCall& call : area.Calls()) {
    ops.push_back(call.Op);
  }
  EXPECT_EQ(ops, (std::vector<std::string>{"CreateImage", "CopyToArea"}));
  EXPECT_GE(geometry.CellSize, 0);
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{0, 0}, {c.w / 2, c.h / 2}, {c.w - 1, c.h - 1}}) {
    EXPECT_EQ(HitTest(geometry, c.boardSize, x, y, c.w, c.h), std::nullopt) << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlankBoard,
    ::testing::Values(BlankCase{"NoGameYet", 0, kAreaW, kAreaH}, BlankCase{"SizeTwo", 2, kAreaW, kAreaH},
                      BlankCase{"NegativeSize", -3, kAreaW, kAreaH}, BlankCase{"AreaInsideMargin", 3, 50, 50},
                      BlankCase{"AreaJustTooSmall", 8, 67, 600}, BlankCase{"EmptyArea", 6, 0, 0}),
    CaseName{});

TEST(BlankBoard, SmallestAreaForOnePixelCells) {
  TBoardGeometry geometry;
  ComputeGeometry(geometry, 8, 68, 68);
  EXPECT_EQ(geometry.CellSize, 1);
}

// ---- what is drawn, and in which order -------------------------------------------------------

enum class Phase { Image, Cells, Walls, Clues, Frame, Copy };

// Which step of the drawing a call belongs to, told by the canvas state it was made in.
std::optional<Phase> PhaseOf(const TDrawCall& call) {
  if (call.Op == "CreateImage") {
    return Phase::Image;
  }
  if (call.Op == "CopyToArea") {
    return Phase::Copy;
  }
  if (call.Op == "Rectangle") {
    return call.Pen == clNavy ? Phase::Frame : Phase::Cells;
  }
  if (call.Op == "Line") {
    return Phase::Walls;
  }
  if (call.Op == "TextOut") {
    return call.FontSize == 9 ? Phase::Clues : Phase::Cells;
  }
  return std::nullopt;
}

TEST(RenderOrder, CellsThenWallsThenCluesThenFrameThenOneCopy) {
  TGameState game = GameFromCatalogue(kThreeLayout, 3);
  game.Entries[2][2] = 1;
  game.Entries[3][1] = 3;
  std::vector<Phase> phases;
  for (const TDrawCall& call : Render(game, true)) {
    const std::optional<Phase> phase = PhaseOf(call);
    if (phase && (phases.empty() || phases.back() != *phase)) {
      phases.push_back(*phase);
    }
  }
  EXPECT_EQ(phases, (std::vector<Phase>{Phase::Image, Phase::Cells, Phase::Walls, Phase::Clues, Phase::Frame,
                                        Phase::Copy}));
}

TEST(RenderOrder, ImageHasTheAreaSizeAndEverythingUsesTheFace) {
  const std::vector<TDrawCall> calls = Render(GameFromCatalogue(kThreeLayout, 3), false);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().Args, (std::vector<int>{kAreaW, kAreaH}));
  for (const TDrawCall& call : calls) {
    if (call.Op == "TextOut") {
      EXPECT_EQ(call.Face, FontFace);
    }
  }
}

// The board's colours and face, pinned here alone: every other test, script and page takes them
// from view/Surface.h.
struct ColourCase {
  const char* name;
  TColor colour;
  TColor pinned;
};

class Palette : public ::testing::TestWithParam<ColourCase> {};

TEST_P(Palette, IsTheBoardsOwn) {
  const TColor c = GetParam().colour;
  const TColor p = GetParam().pinned;
  EXPECT_EQ(c, p) << GetParam().name << " in view/Surface.h is " << int{c.R} << ", " << int{c.G} << ", "
                  << int{c.B} << "; the board's is " << int{p.R} << ", " << int{p.G} << ", " << int{p.B};
}

INSTANTIATE_TEST_SUITE_P(Surface, Palette,
                         ::testing::Values(ColourCase{"clWhite", clWhite, {255, 255, 255}},
                                           ColourCase{"clGray", clGray, {128, 128, 128}},
                                           ColourCase{"clBlack", clBlack, {0, 0, 0}},
                                           ColourCase{"clYellow", clYellow, {255, 255, 0}},
                                           ColourCase{"clNavy", clNavy, {0, 0, 128}}),
                         zellaro::testing::CaseName());

TEST(Surface, FaceIsVerdanaFallingBackOnDejaVuSans) {
  EXPECT_EQ(FontFace, std::string_view("Verdana")) << "FontFace in view/Surface.h";
  EXPECT_EQ(FallbackFace, std::string_view("DejaVu Sans")) << "FallbackFace in view/Surface.h";
}

TEST(Cells, ColumnByColumnOnePixelWiderThanTheCell) {
  const std::vector<TDrawCall> calls = Render(PlainGame(3), false);
  std::vector<std::vector<int>> cells;
  for (const TDrawCall& call : calls) {
    if (call.Op == "Rectangle" && call.Pen == clGray) {
      EXPECT_EQ(call.PenWidth, 1);
      EXPECT_TRUE(call.BrushSolid);
      EXPECT_EQ(call.Brush, clWhite);
      cells.push_back(call.Args);
    }
  }
  // n = 3: origin (38, 25), cell size 174.
  const std::vector<std::vector<int>> expected = {
      {38, 25, 213, 200},  {38, 199, 213, 374},  {38, 373, 213, 548},
      {212, 25, 387, 200}, {212, 199, 387, 374}, {212, 373, 387, 548},
      {386, 25, 561, 200}, {386, 199, 561, 374}, {386, 373, 561, 548},
  };
  EXPECT_EQ(cells, expected);
}

TEST(Walls, LayoutThreeSevenRightWallsThenBottomWalls) {
  const std::vector<TDrawCall> calls = Render(GameFromCatalogue(kThreeLayout, 3), false);
  for (const TDrawCall& call : calls) {
    if (call.Op == "Line") {
      EXPECT_EQ(call.Pen, clBlack);
      EXPECT_EQ(call.PenWidth, 3);
    }
  }
  // Right walls by row: (1,1), (1,2), (2,3); bottom walls by column: (1,2), (2,1), (2,2), (3,1).
  const std::vector<std::vector<int>> expected = {
      {212, 25, 212, 199},  {212, 199, 212, 373}, {386, 373, 386, 547}, {38, 373, 212, 373},
      {212, 199, 386, 199}, {212, 373, 386, 373}, {386, 199, 560, 199},
  };
  EXPECT_EQ(ArgsOf(calls, "Line"), expected);
}

TEST(Walls, FlagsAreReadInTheirOwnIndexOrder) {
  // Only the transposed reading would find a right wall at (2, 1) and a bottom wall at (1, 3).
  TGameState game = PlainGame(4);
  game.RightWalls[2][1] = 1;   // right edge of cell (1, 2)
  game.BottomWalls[3][1] = 1;  // bottom edge of cell (3, 1)
  // n = 4: origin (39, 26), cell size 130.
  const std::vector<std::vector<int>> expected = {{169, 156, 169, 286}, {299, 156, 429, 156}};
  EXPECT_EQ(ArgsOf(Render(game, false), "Line"), expected);
}

TEST(Clues, LayoutThreeSevenCluesSitInTheFirstCellsCorner) {
  const TGameState game = GameFromCatalogue(kThreeLayout, 3);
  ASSERT_EQ(game.CageCount, 4);
  const std::vector<TDrawCall> clues = [&] {
    std::vector<TDrawCall> result;
    for (const TDrawCall& call : Render(game, true)) {
      if (call.Op == "TextOut" && call.FontSize == 9) {
        result.push_back(call);
      }
    }
    return result;
  }();
  const std::vector<std::vector<int>> positions = {{41, 27}, {41, 375}, {215, 27}, {215, 201}};
  ASSERT_EQ(clues.size(), positions.size());
  for (std::size_t i = 0; i < clues.size(); ++i) {
    EXPECT_EQ(clues[i].Args, positions[i]) << "cage " << i + 1;
    EXPECT_EQ(clues[i].Text, CageClueText(game, game.Cages[i + 1])) << "cage " << i + 1;
    EXPECT_FALSE(clues[i].BrushSolid) << "cage " << i + 1;
    EXPECT_EQ(clues[i].FontColor, clBlack);
  }
}

TEST(Clues, NegativeDifferenceKeepsBothMinusSigns) {
  TGameState game = PlainGame(3);
  game.Solution[1][1] = 2;
  game.Solution[2][1] = 4;
  game.Cages[1] = Cage(1, 1, opSub2, 2, 1);
  game.CageCount = 1;
  const std::vector<TDrawCall> calls = Render(game, false);
  std::vector<std::string> drawn;
  for (const TDrawCall& call : calls) {
    if (call.Op == "TextOut") {
      drawn.push_back(call.Text);
    }
  }
  EXPECT_EQ(drawn, (std::vector<std::string>{"-2-"}));
}

TEST(Clues, CageCountBeyondTheTableIsCappedAtForty) {
  TGameState game = PlainGame(3);
  for (std::size_t k = 1; k <= kMaxCages; ++k) {
    game.Cages[k] = Cage(1, 1);
  }
  game.CageCount = kMaxCages + 5;
  int clues = 0;
  for (const TDrawCall& call : Render(game, false)) {
    clues += call.Op == "TextOut" ? 1 : 0;
  }
  EXPECT_EQ(clues, kMaxCages);
}

TEST(Frame, SixBoardFrameRunsFrom37_24To562_549AndResetsThePen) {
  const std::vector<TDrawCall> calls = Render(PlainGame(6), false);
  std::size_t frameAt = calls.size();
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].Op == "Rectangle" && calls[i].Pen == clNavy) {
      frameAt = i;
    }
  }
  ASSERT_LT(frameAt, calls.size());
  const TDrawCall& frame = calls[frameAt];
  EXPECT_EQ(frame.Args, (std::vector<int>{37, 24, 562, 549}));
  EXPECT_EQ(frame.PenWidth, 3);
  EXPECT_FALSE(frame.BrushSolid);
  ASSERT_LT(frameAt + 2, calls.size());
  EXPECT_EQ(calls[frameAt + 1].Op, "SetPenWidth");
  EXPECT_EQ(calls[frameAt + 1].Args, (std::vector<int>{1}));
  EXPECT_EQ(calls[frameAt + 2].Op, "CopyToArea");
}

// ---- entered digits --------------------------------------------------------------------------

struct DigitCase {
  const char* name;
  bool showCorrect;
  bool entryCorrect;
  bool brushSolid;
  TColor brush;
};

class Digits : public ::testing::TestWithParam<DigitCase> {};

TEST_P(Digits, BackgroundFollowsCheckBoxAndCorrectness) {
  const DigitCase c = GetParam();
  TGameState game = PlainGame(3);
  // Cell (2, 3) holds 1 in the cyclic square.
  game.Entries[2][3] = c.entryCorrect ? 1 : 2;
  const std::vector<TDrawCall> texts = [&] {
    std::vector<TDrawCall> result;
    for (const TDrawCall& call : Render(game, c.showCorrect)) {
      if (call.Op == "TextOut") {
        result.push_back(call);
      }
    }
    return result;
  }();
  ASSERT_EQ(texts.size(), 1U);
  const TDrawCall& digit = texts.front();
  EXPECT_EQ(digit.Text, c.entryCorrect ? "1" : "2");
  EXPECT_EQ(digit.BrushSolid, c.brushSolid);
  if (c.brushSolid) {
    EXPECT_EQ(digit.Brush, c.brush);
  }
  EXPECT_EQ(digit.FontSize, 83);
  EXPECT_EQ(digit.FontColor, clBlack);
  // Cell (2, 3) starts at (212, 373); half the cell is 87, the stand-in font box is 10 x 20.
  EXPECT_EQ(digit.Args, (std::vector<int>{212 + 87 - 5, 373 + 87 - 10}));
}

INSTANTIATE_TEST_SUITE_P(Cases, Digits,
                         ::testing::Values(DigitCase{"CorrectHighlighted", true, true, true, clYellow},
                                           DigitCase{"WrongHighlighted", true, false, false, clWhite},
                                           DigitCase{"CorrectPlain", false, true, true, clWhite},
                                           DigitCase{"WrongPlain", false, false, true, clWhite}),
                         CaseName{});

TEST(Digits, TwoDigitTextIsCentredOnItsWidth) {
  TGameState game = PlainGame(3);
  game.Entries[1][1] = 12;
  const std::vector<std::vector<int>> texts = ArgsOf(Render(game, false), "TextOut");
  ASSERT_EQ(texts.size(), 1U);
  EXPECT_EQ(texts.front(), (std::vector<int>{38 + 87 - 10, 25 + 87 - 10}));
}

TEST(Digits, EmptyAndNegativeEntriesDrawNoText) {
  TGameState game = PlainGame(3);
  game.Entries[1][1] = -1;
  EXPECT_TRUE(ArgsOf(Render(game, true), "TextOut").empty());
}

// ---- hit test --------------------------------------------------------------------------------

struct HitCase {
  const char* name;
  int x, y;
  std::optional<TCell> cell;
};

class HitTestEdges : public ::testing::TestWithParam<HitCase> {};

// n = 6 on the standard area: origin (38, 25), cell size 87, board pixels 38..559 x 25..546.
TEST_P(HitTestEdges, SixBoardOnStandardArea) {
  const HitCase c = GetParam();
  TBoardGeometry geometry;
  ComputeGeometry(geometry, 6, kAreaW, kAreaH);
  EXPECT_EQ(HitTest(geometry, 6, c.x, c.y, kAreaW, kAreaH), c.cell);
}

INSTANTIATE_TEST_SUITE_P(Cases, HitTestEdges,
                         ::testing::Values(HitCase{"TopLeftPixel", 38, 25, TCell{1, 1}},
                                           HitCase{"OneLeftOfBoard", 37, 25, std::nullopt},
                                           HitCase{"OneAboveBoard", 38, 24, std::nullopt},
                                           HitCase{"LastPixelOfFirstCell", 124, 111, TCell{1, 1}},
                                           HitCase{"VerticalEdgeBelongsRight", 125, 30, TCell{2, 1}},
                                           HitCase{"HorizontalEdgeBelongsBelow", 40, 112, TCell{1, 2}},
                                           HitCase{"BottomRightPixel", 559, 546, TCell{6, 6}},
                                           HitCase{"OneRightOfBoard", 560, 546, std::nullopt},
                                           HitCase{"OneBelowBoard", 559, 547, std::nullopt},
                                           HitCase{"AreaOrigin", 0, 0, std::nullopt},
                                           HitCase{"LeftMarginWithinOneCellSize", 1, 100, std::nullopt},
                                           HitCase{"NegativeX", -5, 100, std::nullopt},
                                           HitCase{"NegativeY", 100, -5, std::nullopt},
                                           HitCase{"FarRight", 5000, 100, std::nullopt},
                                           HitCase{"FarBottom", 100, 5000, std::nullopt},
                                           HitCase{"IntMin", INT_MIN, INT_MIN, std::nullopt},
                                           HitCase{"IntMax", INT_MAX, INT_MAX, std::nullopt}),
                         CaseName{});

TEST(HitTest, UsesTheCellSizeOfTheLastDrawingWithTheCurrentArea) {
  TBoardGeometry geometry;
  RecordingPaintArea area(kAreaW, kAreaH);
  RenderBoard(geometry, PlainGame(6), area, false);
  // The area has grown to 700 x 700 since: the origin moves to (89, 84), the cells stay 87 wide.
  EXPECT_EQ(HitTest(geometry, 6, 89, 84, 700, 700), (TCell{1, 1}));
  EXPECT_EQ(HitTest(geometry, 6, 88, 84, 700, 700), std::nullopt);
  EXPECT_EQ(HitTest(geometry, 6, 89 + 87, 84 + 5 * 87, 700, 700), (TCell{2, 6}));
}

}  // namespace
}  // namespace zellaro::view

namespace zellaro::view::testing {
namespace {

// Everything a full board draws (cells, walls, digits, the start of every clue) lies inside
// BoardBounds, and the frame reaches its edge: a view that shows only those pixels cuts nothing
// of the board off.
TEST(BoardBounds, HoldEverythingTheBoardDrawsAndNoMore) {
  for (const auto& [w, h] :
       {std::pair{598, 583}, std::pair{412, 412}, std::pair{300, 700}, std::pair{1000, 390}}) {
    for (int n = 3; n <= 8; ++n) {
      TGameState game = GameFromCatalogue(EmbeddedCatalogueText(), n);
      game.Entries = game.Solution;
      RecordingPaintArea area(w, h);
      TBoardGeometry geometry;
      RenderBoard(geometry, game, area, true, TCell{1, 1});
      TPixelBand ink{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
      const auto add = [&ink](const TPixelBand& band) {
        ink = {std::min(ink.X0, band.X0), std::min(ink.Y0, band.Y0), std::max(ink.X1, band.X1),
               std::max(ink.Y1, band.Y1)};
      };
      bool background = true;
      for (const TDrawCall& call : area.Calls()) {
        const auto& a = call.Args;
        if (call.Op == "Rectangle") {
          if (background) {  // the white image the drawing starts from
            background = false;
            continue;
          }
          if (const auto bands = RectangleBands(a[0], a[1], a[2], a[3], call.PenWidth)) {
            add(bands->Outer);
          }
        } else if (call.Op == "Line") {
          if (const auto band = LineBand(a[0], a[1], a[2], a[3], call.PenWidth)) {
            add(*band);
          }
        } else if (call.Op == "TextOut") {
          // Where a text starts and how high it is; a clue wider than a small cell runs on.
          add({a[0], a[1], a[0], a[1] + RecordingPaintArea::kLineHeight - 1});
        }
      }
      EXPECT_EQ(ink, BoardBounds(n, w, h)) << n << " in " << w << " x " << h;
    }
  }
  EXPECT_TRUE(BoardBounds(6, 50, 50).Empty());
  EXPECT_TRUE(BoardBounds(0, 598, 583).Empty());
}

}  // namespace
}  // namespace zellaro::view::testing
