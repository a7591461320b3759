#include "view/PenBands.h"

#include <algorithm>

namespace zellaro::view {

std::optional<TRectangleBands> RectangleBands(int left, int top, int right, int bottom, int penWidth) {
  if (right <= left || bottom <= top) {
    return std::nullopt;
  }
  const int lastX = right - 1;
  const int lastY = bottom - 1;
  const int before = (penWidth - 1) / 2;
  const int after = penWidth - 1 - before;
  TRectangleBands bands;
  bands.Outer = {left - before, top - before, lastX + after, lastY + after};
  bands.Inside = {left + after + 1, top + after + 1, lastX - before - 1, lastY - before - 1};
  bands.Sides = {TPixelBand{left - before, top - before, lastX + after, top + after},
                 TPixelBand{left - before, lastY - before, lastX + after, lastY + after},
                 TPixelBand{left - before, top + after + 1, left + after, lastY - before - 1},
                 TPixelBand{lastX - before, top + after + 1, lastX + after, lastY - before - 1}};
  return bands;
}

std::optional<TPixelBand> LineBand(int x1, int y1, int x2, int y2, int penWidth) {
  if (penWidth == 1 && (x1 == x2 || y1 == y2)) {
    if (x1 == x2 && y1 == y2) {
      return std::nullopt;
    }
    if (x1 == x2) {
      return TPixelBand{x1, std::min(y1, y2 + 1), x1, std::max(y1, y2 - 1)};
    }
    return TPixelBand{std::min(x1, x2 + 1), y1, std::max(x1, x2 - 1), y1};
  }
  const int before = (penWidth - 1) / 2;
  const int after = penWidth - 1 - before;
  return TPixelBand{std::min(x1, x2) - before, std::min(y1, y2) - before, std::max(x1, x2) + after,
                    std::max(y1, y2) + after};
}

}  // namespace zellaro::view
