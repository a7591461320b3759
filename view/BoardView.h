#pragma once

#include <optional>

#include "model/GameState.h"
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
TOrigin ComputeGeometry(TBoardGeometry& geometry, int boardSize, int w, int h);

// Draws the whole board into the area through one off-screen image. Needs BoardSize >= 3.
void RenderBoard(TBoardGeometry& geometry, const TGameState& game, IPaintArea& area, bool showCorrect);

// The cell under (x, y) in an area of w x h, or none in the margin.
[[nodiscard]] std::optional<TCell> HitTest(const TBoardGeometry& geometry, int boardSize, int x, int y, int w,
                                           int h);

}  // namespace zellaro::view
