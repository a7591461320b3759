#include "session/PagePlacement.h"

#include <algorithm>
#include <cmath>

#include "session/Session.h"
#include "view/BoardView.h"

namespace zellaro::session::layout {

namespace {

// As a browser rounds: halves up.
double Rounded(double value) {
  return std::floor(value + 0.5);
}

// Down, so that nothing ends beyond the screen.
struct TSnap {
  double Ratio;
  int Grain;
  double operator()(double value) const { return std::floor(value * Ratio / Grain + 1e-6) * Grain / Ratio; }
};

// What the page shows of a square paint area of `size`: the board, its frame and one white pixel
// around it.
struct TShown {
  int Size = 0;
  int X0 = 0;
  int Y0 = 0;
  int Shown = 0;
  int Cell = 0;
  double Zoom = 0;
};

TShown ShownOf(int boardSize, int size) {
  const view::TPixelBand bounds = view::BoardBounds(boardSize, size, size);
  view::TBoardGeometry geometry;
  view::ComputeGeometry(geometry, boardSize, size, size);
  const int x0 = bounds.X0 - 1;
  return {size, x0, bounds.Y0 - 1, bounds.X1 + 2 - x0, geometry.CellSize, 0};
}

// A paint area whose shown part comes out about the side's size, so that the drawing's pixels
// are nearly CSS pixels (the view's margins around the board are added to the side), and the zoom
// that fits that part into the side, less a run of device pixels for the snapping.
TShown Fit(int boardSize, double side, double grainCss) {
  const int probe = std::max(1, static_cast<int>(Rounded(side)));
  TShown fit = ShownOf(boardSize, probe + probe - ShownOf(boardSize, probe).Shown);
  fit.Zoom = (side - grainCss) / fit.Shown;
  return fit;
}

double CellAt8(double side, double grainCss) {
  const TShown fit = Fit(kMaxBoardSize, side, grainCss);
  return fit.Zoom * fit.Cell;
}

// The desktop window, exactly at its layout, centred on the page; edges are snapped, not sizes,
// so that what ends at the window's edge still ends there.
void PlaceWindow(TPagePlacement& page, int viewWidth, int viewHeight, const TSnap& snap) {
  const auto put = [&snap](const TRect& r) {
    return TBox{snap(r.Left), snap(r.Top), snap(r.Left + r.Width) - snap(r.Left),
                snap(r.Top + r.Height) - snap(r.Top)};
  };
  page.AreaWidth = PBox.Width;
  page.AreaHeight = PBox.Height;
  const TRect origin = CentredOn({0, 0, viewWidth, viewHeight}, ClientWidth, ClientHeight);
  page.Window = put({0, 0, ClientWidth, ClientHeight});
  page.Window.Left = snap(origin.Left);
  page.Window.Top = snap(origin.Top);
  page.Panel = put(Panel1);
  page.SizeLabel = put(Label1);
  page.Spin = put(SpinEdit1);
  page.NewGame = put(Button2);
  page.Rules = put(Memo1);
  page.Hint = put(Button1);
  page.Highlight = put(Checkbox1);
  page.BoardBox = put(PBox);
  page.Canvas = {0, 0, snap(PBox.Width), snap(PBox.Height)};
}

// The touch layouts: the board as large as the screen allows, its cells at 8 x 8 no smaller than
// the touch numbers say, the margin around it shrinking for that, and the controls in a column
// below it (portrait) or beside it (landscape). On a tablet the column would leave the board no
// room, or grow into bars across the screen: the board gives way to it as far as its cells
// allow, and the column keeps to its widths, centred with the board.
void PlaceTouch(TPagePlacement& page, int viewWidth, int viewHeight, const TSnap& snap, double grainCss,
                int boardSize, std::optional<double> panelClosedHeight, std::optional<double> panelHeight) {
  const bool portrait = page.Mode == TPageLayout::Portrait;
  const int across = portrait ? viewWidth : viewHeight;
  const int least = !portrait                        ? touch::MinCell8Landscape
                    : viewWidth < touch::NarrowWidth ? touch::MinCell8Narrow
                                                     : touch::MinCell8;
  int margin = touch::MaxMargin;
  while (margin > 0 && CellAt8(across - 2 * margin, grainCss) < least) {
    margin -= 1;
  }
  const double left = snap(margin);
  double side = across - 2 * margin;
  double panelWidth = 0;
  if (portrait) {
    panelWidth = snap(std::min(viewWidth - 2 * left, double{touch::MaxPanelWidth}));
    if (!panelClosedHeight || !panelHeight) {
      page.MeasurePanelAt = panelWidth;
      return;
    }
    // The rules' summary counts, not its text: a player opens that on purpose.
    const double below = viewHeight - 2 * left - touch::Gap - *panelClosedHeight;
    if (below < side && CellAt8(below, grainCss) >= least) {
      side = below;
    }
  } else {
    const double beside = viewWidth - 2 * left - touch::Gap - touch::MinPanelWidth;
    if (beside < side && CellAt8(beside, grainCss) >= least) {
      side = beside;
    }
  }
  side = snap(side);
  const TShown fit = Fit(boardSize, side, grainCss);
  page.Zoom = fit.Zoom;
  page.AreaWidth = page.AreaHeight = fit.Size;
  if (!portrait) {
    panelWidth = snap(std::min(viewWidth - side - 2 * left - touch::Gap, double{touch::MaxPanelWidth}));
  }
  const double boardLeft =
      snap(portrait ? (viewWidth - side) / 2 : (viewWidth - side - touch::Gap - panelWidth) / 2);
  if (portrait) {
    page.Panel = {snap((viewWidth - panelWidth) / 2), left + side + touch::Gap, panelWidth, -1};
    page.Window = {0, 0, double(viewWidth), left + side + touch::Gap + *panelHeight + left};
  } else {
    page.Panel = {boardLeft + side + touch::Gap, left, panelWidth, viewHeight - 2 * left};
    page.Window = {0, 0, double(viewWidth), double(viewHeight)};
  }
  page.BoardBox = {boardLeft, left, side, side};
  // Centred in its box.
  const double inset = (side - fit.Shown * fit.Zoom) / 2;
  page.Canvas = {snap(inset - fit.X0 * fit.Zoom), snap(inset - fit.Y0 * fit.Zoom), snap(fit.Size * fit.Zoom),
                 snap(fit.Size * fit.Zoom)};
}

}  // namespace

int DeviceGrain(double devicePixelRatio) {
  for (int grain = 1; grain <= 64; ++grain) {
    if (std::abs(grain / devicePixelRatio - Rounded(grain / devicePixelRatio)) < 1e-6) {
      return grain;
    }
  }
  return 1;
}

TPagePlacement PlacePage(int viewWidth, int viewHeight, double devicePixelRatio, bool finger, int boardSize,
                         std::optional<double> panelClosedHeight, std::optional<double> panelHeight) {
  TPagePlacement page;
  page.Mode = PageLayout(viewWidth, viewHeight, finger);
  const int grain = DeviceGrain(devicePixelRatio);
  const TSnap snap{devicePixelRatio, grain};
  if (page.Mode == TPageLayout::Window) {
    PlaceWindow(page, viewWidth, viewHeight, snap);
  } else {
    PlaceTouch(page, viewWidth, viewHeight, snap, grain / devicePixelRatio, boardSize, panelClosedHeight,
               panelHeight);
  }
  if (page.MeasurePanelAt) {
    return page;
  }
  for (int y = 1; y <= boardSize; ++y) {
    for (int x = 1; x <= boardSize; ++x) {
      if (const auto square = CellSquareIn(boardSize, {x, y}, page.AreaWidth, page.AreaHeight)) {
        page.Cells.push_back({snap(square->Left * page.Zoom), snap(square->Top * page.Zoom),
                              snap(square->Side * page.Zoom), snap(square->Side * page.Zoom)});
      }
    }
  }
  return page;
}

}  // namespace zellaro::session::layout
