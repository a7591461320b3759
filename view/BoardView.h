#pragma once

#include <optional>

#include "model/GameState.h"
#include "view/PenBands.h"
#include "view/Surface.h"

namespace zellaro::view {

// The renderer's geometry, kept between drawings: hit tests use the cell size of the most
// recent drawing.
struct TBoardGeometry {
  int CellSize = 80;
  int DigitFontSize = 34;  // points
  bool ShowCorrect = false;
};

struct TOrigin {
  int OriginX = 0;
  int OriginY = 0;
  friend bool operator==(const TOrigin&, const TOrigin&) = default;
};

// Sets CellSize and DigitFontSize for a paint area of w x h and returns the board's top-left corner.
// CellSize is 0 when the area leaves no room for a board or boardSize is not positive.
TOrigin ComputeGeometry(TBoardGeometry& geometry, int boardSize, int w, int h);

// The pixels a board of boardSize draws into an area of w x h, its navy frame included (X1, Y1
// inclusive); a view that shows only the board may cut the area down to them (only a clue wider
// than its cell runs on). Empty without room for a board.
[[nodiscard]] TPixelBand BoardBounds(int boardSize, int w, int h);

// Draws the whole board into the area through one off-screen image. Without a game of size 3..8,
// or without room for one, the area gets a blank white image. A focus cell gets the keyboard
// cursor's mark, a navy ring just inside its walls; without one nothing of the mark is drawn.
void RenderBoard(TBoardGeometry& geometry, const TGameState& game, IPaintArea& area, bool showCorrect,
                 std::optional<TCell> focus = std::nullopt);

// The cell under (x, y) in an area of w x h, using the CellSize of the most recent drawing; none in
// the margin, and none while there is no board.
[[nodiscard]] std::optional<TCell> HitTest(const TBoardGeometry& geometry, int boardSize, int x, int y, int w,
                                           int h);

}  // namespace zellaro::view
