#pragma once

#include <array>
#include <optional>

namespace zellaro::view {

// A block of logical pixels, both corners included; empty when X1 < X0 or Y1 < Y0.
struct TPixelBand {
  int X0 = 0;
  int Y0 = 0;
  int X1 = 0;
  int Y1 = 0;
  [[nodiscard]] bool Empty() const { return X1 < X0 || Y1 < Y0; }
  friend bool operator==(const TPixelBand&, const TPixelBand&) = default;
};

// The pixels of Rectangle(left, top, right, bottom) by the classic pen rules, which every drawing
// surface fills itself so that the pixels are the same at any scale. A pen of width w covers w
// pixels across the outline pixel, (w - 1) / 2 of them before it.
struct TRectangleBands {
  TPixelBand Outer;                 // the outline's whole square
  TPixelBand Inside;                // what the brush fills, inside the outline
  std::array<TPixelBand, 4> Sides;  // top, bottom, left, right; disjoint unless the
                                    // rectangle is no wider or higher than the pen
};
// None for an empty rectangle (right <= left or bottom <= top).
[[nodiscard]] std::optional<TRectangleBands> RectangleBands(int left, int top, int right, int bottom,
                                                            int penWidth);

// The pixels of a horizontal or vertical Line from (x1, y1) to (x2, y2). Width-1 lines stop short
// of their end point (none at all from a point to itself); wider ones cover the whole span and
// reach past both ends as the pen does across, so that walls meeting at a corner close it. A
// slanted line, which the board never draws, gives its bounding band.
[[nodiscard]] std::optional<TPixelBand> LineBand(int x1, int y1, int x2, int y2, int penWidth);

}  // namespace zellaro::view
