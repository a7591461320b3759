#pragma once

#include <array>

#include "view/Surface.h"

// The pixel rules every drawing surface must keep, as one table per figure; the Qt and the GDI
// surface tests draw the same figure and look up the same pixels.
namespace zellaro::testing {

struct TPixelCase {
  const char* name;
  int x, y;
  view::TColor color;
};

// A rectangle (38, 25)-(48, 32) with a grey 1-pixel pen and a yellow brush: outline on
// x = 38..47, y = 25..31; the brush fills x = 39..46, y = 26..30.
inline void DrawOnePixelRectangle(view::IDrawSurface& canvas) {
  canvas.SetPenColor(view::clGray);
  canvas.SetBrushColor(view::clYellow);
  canvas.Rectangle(38, 25, 48, 32);
}

inline constexpr std::array kOnePixelRectangle{
    TPixelCase{"TopLeft", 38, 25, view::clGray},         TPixelCase{"RightColumn", 47, 28, view::clGray},
    TPixelCase{"BottomRow", 40, 31, view::clGray},       TPixelCase{"BottomRight", 47, 31, view::clGray},
    TPixelCase{"InteriorFirst", 39, 26, view::clYellow}, TPixelCase{"InteriorLast", 46, 30, view::clYellow},
    TPixelCase{"RightLimit", 48, 28, view::clWhite},     TPixelCase{"BottomLimit", 40, 32, view::clWhite},
    TPixelCase{"LeftOutside", 37, 28, view::clWhite},    TPixelCase{"TopOutside", 40, 24, view::clWhite},
};

// A vertical (20, 10)-(20, 30) and a horizontal (60, 50)-(40, 50) line of width 3: three pixels
// across, and one pixel past each end.
inline void DrawWideLines(view::IDrawSurface& canvas) {
  canvas.SetPenColor(view::clBlack);
  canvas.SetPenWidth(3);
  canvas.Line(20, 10, 20, 30);
  canvas.Line(60, 50, 40, 50);
}

inline constexpr std::array kWideLines{
    TPixelCase{"VerticalLeftColumn", 19, 20, view::clBlack},
    TPixelCase{"VerticalRightColumn", 21, 20, view::clBlack},
    TPixelCase{"VerticalBeyondLeft", 18, 20, view::clWhite},
    TPixelCase{"VerticalBeyondRight", 22, 20, view::clWhite},
    TPixelCase{"VerticalTopEnd", 19, 9, view::clBlack},
    TPixelCase{"VerticalAboveEnd", 20, 8, view::clWhite},
    TPixelCase{"VerticalBottomEnd", 21, 31, view::clBlack},
    TPixelCase{"VerticalBelowEnd", 20, 32, view::clWhite},
    TPixelCase{"HorizontalTopRow", 50, 49, view::clBlack},
    TPixelCase{"HorizontalBottomRow", 50, 51, view::clBlack},
    TPixelCase{"HorizontalAbove", 50, 48, view::clWhite},
    TPixelCase{"HorizontalBelow", 50, 52, view::clWhite},
    TPixelCase{"HorizontalLeftEnd", 39, 50, view::clBlack},
    TPixelCase{"HorizontalBeforeEnd", 38, 50, view::clWhite},
    TPixelCase{"HorizontalRightEnd", 61, 50, view::clBlack},
    TPixelCase{"HorizontalAfterEnd", 62, 50, view::clWhite},
};

}  // namespace zellaro::testing
