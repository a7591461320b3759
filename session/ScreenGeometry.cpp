// Writes the board's geometry in the window's client area, as the view computes it, for the
// tests and scripts that find cells and frames in screenshots of the real programs
// (tests/support/screen.sh): so that no shell script computes it again.
// Usage: screen_geometry OUTPUT.sh
#include <cstdio>

#include "model/GameState.h"
#include "session/WindowLayout.h"
#include "view/BoardView.h"

int main(int argc, char** argv) {
  namespace layout = zellaro::session::layout;
  if (argc != 2) {
    std::fputs("usage: screen_geometry OUTPUT.sh\n", stderr);
    return 2;
  }
  // Binary, so that a Windows build writes the lines a shell reads.
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const layout::TRect& box = layout::PBox;
  std::fprintf(out, "# Written by the build (session/ScreenGeometry.cpp) from the view's geometry.\n");
  std::fprintf(out, "client=%dx%d\nboard=%dx%d+%d+%d\n", layout::ClientWidth, layout::ClientHeight, box.Width,
               box.Height, box.Left, box.Top);
  // Points to click at: the size selector's up arrow (the right part of the field), "Hilfe geben"
  // and the check box.
  std::fprintf(out, "panel_up_arrow='%d %d'\n",
               layout::Panel1.Left + layout::SpinEdit1.Left + layout::SpinEdit1.Width - 8,
               layout::Panel1.Top + layout::SpinEdit1.Top + 5);
  std::fprintf(out, "panel_button_hint='%d %d'\npanel_checkbox='%d %d'\n",
               layout::Panel1.Left + layout::Button1.Left + layout::Button1.Width / 2,
               layout::Panel1.Top + layout::Button1.Top + layout::Button1.Height / 2,
               layout::Panel1.Left + layout::Checkbox1.Left + 8,
               layout::Panel1.Top + layout::Checkbox1.Top + layout::Checkbox1.Height / 2);
  for (int n = zellaro::kMinBoardSize; n <= zellaro::kMaxBoardSize; ++n) {
    zellaro::view::TBoardGeometry geometry;
    const zellaro::view::TOrigin origin = zellaro::view::ComputeGeometry(geometry, n, box.Width, box.Height);
    const zellaro::view::TPixelBand frame = zellaro::view::BoardBounds(n, box.Width, box.Height);
    // In the client area: the cells' size, the first cell's top left corner, the frame's left band
    // and its top.
    std::fprintf(out, "cell_size_%d=%d board_x_%d=%d board_y_%d=%d frame_x_%d=%d frame_y_%d=%d\n", n,
                 geometry.CellSize, n, box.Left + origin.OriginX, n, box.Top + origin.OriginY, n,
                 box.Left + frame.X0, n, box.Top + frame.Y0);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
