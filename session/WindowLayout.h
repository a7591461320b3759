#pragma once

#include <string_view>

#include "view/Surface.h"

// The window's fixed layout in pixels at 96 dots per inch, shared by every frontend.
namespace zellaro::session::layout {

struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

inline constexpr int ClientWidth = 791;
inline constexpr int ClientHeight = 583;

// Relative to the window's client area.
inline constexpr TRect Panel1{0, 0, 193, ClientHeight};
inline constexpr TRect PBox{193, 0, ClientWidth - 193, ClientHeight};

// Relative to Panel1.
inline constexpr TRect Label1{32, 36, 53, 14};
inline constexpr TRect SpinEdit1{104, 32, 49, 23};
inline constexpr TRect Button2{40, 68, 113, 25};
inline constexpr TRect Memo1{8, 128, 177, 305};
inline constexpr TRect Button1{40, 436, 113, 25};
inline constexpr TRect Checkbox1{32, 472, 137, 17};

// The rules text keeps this much room between its text and its edges.
inline constexpr int Memo1TextMargin = 2;

inline constexpr view::TColor PanelGrey{240, 240, 240};
inline constexpr int FontPixelHeight = 12;  // view::FontFace
inline constexpr std::string_view FontFace = view::FontFace;

// Holding a selector arrow steps again after this delay, then at this interval.
inline constexpr int SpinRepeatDelayMs = 400;
inline constexpr int SpinRepeatIntervalMs = 100;

// Where the window does not fit (a phone), or a finger plays (a phone or a tablet, even where the
// window would fit), the browser lays out the same controls as touch targets around a board that
// spans the screen's width (in portrait) or height (in landscape), by these numbers.
namespace touch {
inline constexpr int MaxMargin = 8;  // around the board, at most; less where cells need it
inline constexpr int MinCell8 = 44;  // a cell of an 8 x 8 board, at least (38 below 360 wide)
inline constexpr int MinCell8Narrow = 38;
inline constexpr int NarrowWidth = 360;
inline constexpr int MinCell8Landscape = 40;
inline constexpr int TouchTarget = 44;  // every control's height and least width
inline constexpr int FontPixels = 16;   // the controls' and the rules' text, at least 14
inline constexpr int Gap = 8;           // between controls
// The controls' column: no narrower beside the board, no wider anywhere, so that a tablet's
// buttons stay buttons rather than bars across the screen.
inline constexpr int MinPanelWidth = 240;
inline constexpr int MaxPanelWidth = 400;
}  // namespace touch

enum class TPageLayout { Window, Portrait, Landscape };

// The window as on the desktop wherever it fits and a mouse plays; otherwise the touch layout
// that suits the screen's shape.
constexpr TPageLayout PageLayout(int viewWidth, int viewHeight, bool finger) {
  if (!finger && viewWidth >= ClientWidth && viewHeight >= ClientHeight) {
    return TPageLayout::Window;
  }
  return viewHeight >= viewWidth ? TPageLayout::Portrait : TPageLayout::Landscape;
}

// Where a window of width x height opens: centred on the work area, the screen without the task
// bar and panels, so that none of it starts hidden under them. A window larger than the area
// starts at its top left corner, so its caption can always be reached.
constexpr TRect CentredOn(const TRect& area, int width, int height) {
  const auto start = [](int from, int room, int size) {
    return room > size ? from + (room - size) / 2 : from;
  };
  return {start(area.Left, area.Width, width), start(area.Top, area.Height, height), width, height};
}

}  // namespace zellaro::session::layout
