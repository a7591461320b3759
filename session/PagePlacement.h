#pragma once

#include <optional>
#include <vector>

#include "session/WindowLayout.h"

// Where the browser's page puts the window's parts, in CSS pixels: the desktop window where it
// fits and a mouse plays, otherwise the touch layouts around a board as large as the screen
// allows. Every length is snapped down to a run of device pixels that is a whole number of CSS
// pixels too, so that the canvas maps one to one onto the screen.
namespace zellaro::session::layout {

struct TBox {
  double Left = 0;
  double Top = 0;
  double Width = 0;
  double Height = 0;  // below 0: as high as its content
};

struct TPagePlacement {
  TPageLayout Mode = TPageLayout::Window;
  // The touch layouts' panel needs its height measured at this width before it can be placed:
  // then only Mode and this are set.
  std::optional<double> MeasurePanelAt;
  double Zoom = 1;    // CSS pixels per pixel of the drawing
  int AreaWidth = 0;  // the paint area the board is drawn into
  int AreaHeight = 0;
  TBox Window;
  TBox Panel;
  TBox BoardBox;  // the board's part of the page
  TBox Canvas;    // within BoardBox; its margins beyond the board lie outside it, cut off
  // The desktop window's controls within the panel; in the touch layouts they flow in it.
  TBox SizeLabel, Spin, NewGame, Rules, Hint, Highlight;
  // The board's cells for assistive technology, row by row, over the canvas: each over the
  // square a click steps it in.
  std::vector<TBox> Cells;
};

// The fewest device pixels that make a whole number of CSS pixels: the ratio itself where it is
// whole, 3 at 1.5, 5 at 1.25, 21 at 2.625.
[[nodiscard]] int DeviceGrain(double devicePixelRatio);

// The page's parts for a view of viewWidth x viewHeight CSS pixels at devicePixelRatio, with a
// board of boardSize (0 before the first game). In the touch layouts the panel's heights at
// MeasurePanelAt come in a second call: with the rules closed and as they are.
[[nodiscard]] TPagePlacement PlacePage(int viewWidth, int viewHeight, double devicePixelRatio, bool finger,
                                       int boardSize, std::optional<double> panelClosedHeight = std::nullopt,
                                       std::optional<double> panelHeight = std::nullopt);

}  // namespace zellaro::session::layout
