#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>

#include "model/GameState.h"
#include "qt/surface/QtPaintArea.h"
#include "view/BoardView.h"

namespace {

using zellaro::TGameState;

constexpr int kAreaW = 598;
constexpr int kAreaH = 583;

// Fonts and images need a GUI application; one for the whole run, on the offscreen platform.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "render_bench";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() == nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QGuiApplication app(argc, argv);
  }
}

// A busy board: every cell filled (every third one wrong), two-cell cages along the rows with
// their walls, so that there are as many clues as the cage table holds room for.
TGameState BusyGame(int n) {
  TGameState game;
  game.BoardSize = n;
  const auto at = [](int i) { return static_cast<std::size_t>(i); };
  for (int x = 1; x <= n; ++x) {
    for (int y = 1; y <= n; ++y) {
      game.Solution[at(x)][at(y)] = (x + y - 2) % n + 1;
      game.Entries[at(x)][at(y)] =
          (x * n + y) % 3 == 0 ? game.Solution[at(x)][at(y)] % n + 1 : game.Solution[at(x)][at(y)];
    }
  }
  for (int y = 1; y <= n; ++y) {
    for (int x = 1; x <= n; x += 2) {
      const bool pair = x < n;
      if (game.CageCount < zellaro::kMaxCages) {
        zellaro::TCage& cage = game.Cages[at(++game.CageCount)];
        cage.X1 = x;
        cage.Y1 = y;
        if (pair) {
          cage.Op = (x + y) % 2 == 0 ? zellaro::opAdd2 : zellaro::opSub2;
          cage.X2 = x + 1;
          cage.Y2 = y;
        }
      }
      if (x + 1 < n) {
        game.RightWalls[at(y)][at(x + 1)] = 1;
      }
      if (y < n) {
        game.BottomWalls[at(x)][at(y)] = 1;
        if (pair) {
          game.BottomWalls[at(x + 1)][at(y)] = 1;
        }
      }
    }
  }
  return game;
}

// One paint as the window does it: render through a paint area onto a target that already
// exists. Arguments: board size, device pixel ratio.
void BM_RenderBoard(benchmark::State& state) {
  EnsureApplication();
  const TGameState game = BusyGame(static_cast<int>(state.range(0)));
  const auto ratio = static_cast<qreal>(state.range(1));
  QImage target(static_cast<int>(kAreaW * ratio), static_cast<int>(kAreaH * ratio), QImage::Format_RGB32);
  target.setDevicePixelRatio(ratio);
  zellaro::view::TBoardGeometry geometry;
  for (auto _ : state) {
    QPainter painter(&target);
    zellaro::qt::QtPaintArea area(painter, kAreaW, kAreaH);
    zellaro::view::RenderBoard(geometry, game, area, true);
    painter.end();
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["cages"] = game.CageCount;
}
BENCHMARK(BM_RenderBoard)
    ->ArgNames({"n", "dpr"})
    ->ArgsProduct({benchmark::CreateDenseRange(3, 8, 1), {1}})
    ->Args({8, 2})
    ->Unit(benchmark::kMicrosecond);

// Hit tests across a row of the area, margins included.
void BM_HitTest(benchmark::State& state) {
  zellaro::view::TBoardGeometry geometry;
  zellaro::view::ComputeGeometry(geometry, 8, kAreaW, kAreaH);
  int x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zellaro::view::HitTest(geometry, 8, x, 300, kAreaW, kAreaH));
    x = x == kAreaW ? 0 : x + 1;
  }
}
BENCHMARK(BM_HitTest);

}  // namespace
