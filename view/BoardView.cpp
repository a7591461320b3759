#include "view/BoardView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zellaro::view {

namespace {

constexpr int kMargin = 60;
constexpr int kClueFontSize = 9;
constexpr int kWallWidth = 3;
constexpr int kFrameWidth = 3;

TOrigin OriginFor(int cellSize, int boardSize, int w, int h) {
  return {(w - boardSize * cellSize) / 2, (h - boardSize * cellSize) / 2 - 5};
}

// Rounds toward minus infinity; `/` alone would put points just left of the board into column 1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

void DrawCells(const TBoardGeometry& geometry, const TGameState& game, TOrigin origin, IDrawSurface& canvas) {
  const int n = game.BoardSize;
  const int cell = geometry.CellSize;
  for (int x = 1; x <= n; ++x) {
    for (int y = 1; y <= n; ++y) {
      const int left = origin.OriginX + (x - 1) * cell;
      const int top = origin.OriginY + (y - 1) * cell;
      canvas.SetBrushColor(clWhite);
      canvas.SetPenColor(clGray);
      canvas.SetPenWidth(1);
      canvas.Rectangle(left, top, left + cell + 1, top + cell + 1);
      canvas.SetFontColor(clBlack);
      canvas.SetFontSize(geometry.DigitFontSize);

      const std::int32_t entry = At(game.Entries, x, y);
      if (entry <= 0) {
        continue;
      }
      if (geometry.ShowCorrect) {
        if (entry == At(game.Solution, x, y)) {
          canvas.SetBrushColor(clYellow);
        } else {
          canvas.SetBrushClear();
        }
      }
      const std::string text = std::to_string(entry);
      const int textLeft = left + cell / 2 - canvas.TextWidth(text) / 2;
      const int textTop = top + cell / 2 - canvas.TextHeight(text) / 2;
      canvas.TextOut(textLeft, textTop, text);
    }
  }
}

// RightWalls is read row first and BottomWalls column first, each in the order its catalogue
// lines filled it.
void DrawWalls(const TBoardGeometry& geometry, const TGameState& game, TOrigin origin, IDrawSurface& canvas) {
  const int n = game.BoardSize;
  const int cell = geometry.CellSize;
  canvas.SetPenColor(clBlack);
  canvas.SetPenWidth(kWallWidth);
  for (int y = 1; y <= n; ++y) {
    const int top = origin.OriginY + (y - 1) * cell;
    for (int x = 1; x <= n; ++x) {
      if (At(game.RightWalls, y, x) == 1) {
        const int wallX = origin.OriginX + x * cell;
        canvas.Line(wallX, top, wallX, top + cell);
      }
    }
  }
  for (int x = 1; x <= n; ++x) {
    const int left = origin.OriginX + (x - 1) * cell;
    for (int y = 1; y <= n; ++y) {
      if (At(game.BottomWalls, x, y) == 1) {
        const int wallY = origin.OriginY + y * cell;
        canvas.Line(left, wallY, left + cell, wallY);
      }
    }
  }
}

void DrawClues(const TBoardGeometry& geometry, const TGameState& game, TOrigin origin, IDrawSurface& canvas) {
  const int cell = geometry.CellSize;
  canvas.SetFontSize(kClueFontSize);
  canvas.SetBrushClear();
  const int cageCount = std::min<int>(game.CageCount, kMaxCages);
  for (int k = 1; k <= cageCount; ++k) {
    const TCage& cage = game.Cages[static_cast<std::size_t>(k)];
    canvas.TextOut(origin.OriginX + (cage.X1 - 1) * cell + 3, origin.OriginY + (cage.Y1 - 1) * cell + 2,
                   CageClueText(game, cage));
  }
}

// Two pixels wide, inside the grey cell lines and clear of a wall's three pixels, so that every
// wall stays whole; the clue is drawn over it.
void DrawFocus(const TBoardGeometry& geometry, TCell cell, TOrigin origin, IDrawSurface& canvas) {
  const int size = geometry.CellSize;
  const int left = origin.OriginX + (cell.X - 1) * size;
  const int top = origin.OriginY + (cell.Y - 1) * size;
  canvas.SetPenColor(clNavy);
  canvas.SetPenWidth(1);
  canvas.SetBrushClear();
  for (int inset = 2; inset <= 3; ++inset) {
    canvas.Rectangle(left + inset, top + inset, left + size + 1 - inset, top + size + 1 - inset);
  }
}

// The frame's rectangle around a board of extent pixels at origin.
std::array<int, 4> FrameRect(TOrigin origin, int extent) {
  return {origin.OriginX - 1, origin.OriginY - 1, origin.OriginX + extent + 2, origin.OriginY + extent + 2};
}

void DrawFrame(const TBoardGeometry& geometry, int boardSize, TOrigin origin, IDrawSurface& canvas) {
  const auto [left, top, right, bottom] = FrameRect(origin, boardSize * geometry.CellSize);
  canvas.SetPenColor(clNavy);
  canvas.SetPenWidth(kFrameWidth);
  canvas.SetBrushClear();
  canvas.Rectangle(left, top, right, bottom);
  canvas.SetPenWidth(1);
}

}  // namespace

TOrigin ComputeGeometry(TBoardGeometry& geometry, int boardSize, int w, int h) {
  if (boardSize <= 0) {
    geometry.CellSize = 0;
    geometry.DigitFontSize = 0;
    return OriginFor(0, 0, w, h);
  }
  // An area too small for the margins gives no board rather than a negative cell size.
  geometry.CellSize = std::max(0, std::min((h - kMargin) / boardSize, (w - kMargin) / boardSize));
  geometry.DigitFontSize = static_cast<int>(std::lround(geometry.CellSize / 2.1));
  return OriginFor(geometry.CellSize, boardSize, w, h);
}

TPixelBand BoardBounds(int boardSize, int w, int h) {
  TBoardGeometry geometry;
  const TOrigin origin = ComputeGeometry(geometry, boardSize, w, h);
  if (!IsBoardSize(boardSize) || geometry.CellSize <= 0) {
    return {0, 0, -1, -1};
  }
  const auto [left, top, right, bottom] = FrameRect(origin, boardSize * geometry.CellSize);
  const std::optional<TRectangleBands> frame = RectangleBands(left, top, right, bottom, kFrameWidth);
  return frame ? frame->Outer : TPixelBand{0, 0, -1, -1};
}

void RenderBoard(TBoardGeometry& geometry, const TGameState& game, IPaintArea& area, bool showCorrect,
                 std::optional<TCell> focus) {
  geometry.ShowCorrect = showCorrect;
  const int w = area.Width();
  const int h = area.Height();
  const TOrigin origin = ComputeGeometry(geometry, game.BoardSize, w, h);

  const std::unique_ptr<IOffscreenImage> image = area.CreateImage(w, h);
  if (!image) {
    return;
  }
  // Without a board (no game yet, or no room for one) the area shows the blank image.
  if (IsBoardSize(game.BoardSize) && geometry.CellSize > 0) {
    IDrawSurface& canvas = image->Canvas();
    canvas.SetFontFace(FontFace);
    DrawCells(geometry, game, origin, canvas);
    if (focus && IsOnBoard(game, *focus) && geometry.CellSize >= 8) {
      DrawFocus(geometry, *focus, origin, canvas);
    }
    DrawWalls(geometry, game, origin, canvas);
    DrawClues(geometry, game, origin, canvas);
    DrawFrame(geometry, game.BoardSize, origin, canvas);
  }
  area.CopyToArea(*image);
}

std::optional<TCell> HitTest(const TBoardGeometry& geometry, int boardSize, int x, int y, int w, int h) {
  if (!IsBoardSize(boardSize) || geometry.CellSize <= 0) {
    return std::nullopt;
  }
  const TOrigin origin = OriginFor(geometry.CellSize, boardSize, w, h);
  const std::int64_t column = FloorDiv(std::int64_t{x} - origin.OriginX, geometry.CellSize) + 1;
  const std::int64_t row = FloorDiv(std::int64_t{y} - origin.OriginY, geometry.CellSize) + 1;
  if (column < 1 || column > boardSize || row < 1 || row > boardSize) {
    return std::nullopt;
  }
  return TCell{static_cast<std::int32_t>(column), static_cast<std::int32_t>(row)};
}

}  // namespace zellaro::view
