// Times the drawing of a full 8 x 8 board through the GDI surface: the off-screen image, the
// board, and the one BitBlt to a screen-compatible target. Prints the median and the spread.
//   wine gdi_render_bench.exe [drawings]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "session/Session.h"
#include "session/WindowLayout.h"
#include "tests/support/SessionPeer.h"
#include "win/surface/GdiPaintArea.h"

namespace {

namespace layout = zellaro::session::layout;
using zellaro::win::GdiPaintArea;
using zellaro::win::TGdiObject;
using zellaro::win::TMemoryDc;
using zellaro::win::TSelection;

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  return values[index];
}

}  // namespace

int main(int argc, char** argv) {
  const int drawings = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
  zellaro::session::TSession session(42);
  session.NewGame(8);
  // Every cell holds its digit on a yellow box, and every clue is drawn: the most there is to draw.
  auto& game = zellaro::session::TTestPeer::Game(session);
  game.Entries = game.Solution;
  session.SetHighlight(true);

  const HDC screen = GetDC(nullptr);
  const TMemoryDc target(screen);
  const TGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, layout::PBox.Width, layout::PBox.Height));
  const TSelection selection(target.Get(), bitmap.Get());

  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(drawings));
  for (int i = 0; i < drawings + 20; ++i) {
    const auto start = std::chrono::steady_clock::now();
    GdiPaintArea area(target.Get(), layout::PBox.Width, layout::PBox.Height, USER_DEFAULT_SCREEN_DPI);
    session.Render(area);
    GdiFlush();
    const auto stop = std::chrono::steady_clock::now();
    if (i >= 20) {  // the first drawings create the fonts
      micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
  }
  ReleaseDC(nullptr, screen);
  std::printf("gdi_render n=8 %dx%d: median %.1f us, p10 %.1f us, p90 %.1f us over %d drawings\n",
              layout::PBox.Width, layout::PBox.Height, Percentile(micros, 0.5), Percentile(micros, 0.1),
              Percentile(micros, 0.9), drawings);
  return 0;
}
