#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <memory>
#include <string_view>

#include "model/GameState.h"
#include "view/BoardView.h"
#include "view/PenBands.h"
#include "view/Surface.h"

namespace zellaro::qt {

// Draws on a QImage by the pixel rules of a classic Windows canvas: rectangles whose right and
// bottom are exclusive, thick lines centred on their coordinate, text placed by its top-left
// corner. Coordinates are logical pixels; the image's device pixel ratio scales them.
class QtDrawSurface final : public view::IDrawSurface {
 public:
  // Starts painting on image, which must outlive this surface; a null image makes every call a no-op.
  explicit QtDrawSurface(QImage& image);
  // Paints with a painter that someone else began and ends; its state is restored when this
  // surface goes. An inactive painter makes every call a no-op.
  explicit QtDrawSurface(QPainter& painter);
  ~QtDrawSurface() override;

  void SetPenColor(view::TColor color) override;
  void SetPenWidth(int width) override;
  void SetBrushColor(view::TColor color) override;
  void SetBrushClear() override;
  void SetFontFace(std::string_view face) override;
  void SetFontSize(int points) override;
  void SetFontColor(view::TColor color) override;

  void Rectangle(int left, int top, int right, int bottom) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void TextOut(int x, int y, std::string_view text) override;
  [[nodiscard]] int TextWidth(std::string_view text) override;
  [[nodiscard]] int TextHeight(std::string_view text) override;

 private:
  void Fill(const view::TPixelBand& band, const QColor& color);
  void UpdateFont();

  QPainter ownPainter_;
  QPainter* painter_;
  bool borrowed_ = false;
  QColor penColor_{view::clBlack.R, view::clBlack.G, view::clBlack.B};
  int penWidth_ = 1;
  QColor brushColor_{view::clWhite.R, view::clWhite.G, view::clWhite.B};
  bool brushSolid_ = true;
  QColor fontColor_{view::clBlack.R, view::clBlack.G, view::clBlack.B};
  QFont font_;
  QFontMetrics metrics_{font_};
};

// The board's picture drawn straight onto a paint area's painter, after filling width x height
// with white. A widget's painter already draws into the backing store, off screen, so a second
// picture of the board would only cost memory (1.4 MB at 598 x 583, four times that at a device
// pixel ratio of 2) and a copy.
class QtAreaImage final : public view::IOffscreenImage {
 public:
  // Fills the area's top left width x height with white, if the painter is active.
  QtAreaImage(QPainter& target, int width, int height);
  ~QtAreaImage() override;

  [[nodiscard]] view::IDrawSurface& Canvas() override;
  // Ends any drawing in progress and gives the painter back as it was.
  void Finish();
  [[nodiscard]] const QPainter& Target() const { return target_; }

 private:
  QPainter& target_;
  std::unique_ptr<QtDrawSurface> surface_;
};

// The board's paint area on a QPainter, typically the widget's painter inside paintEvent. Its
// images are drawn straight onto that painter.
class QtPaintArea final : public view::IPaintArea {
 public:
  // width x height is the area's logical size; the painter's device brings its own pixel ratio.
  QtPaintArea(QPainter& target, int width, int height);

  [[nodiscard]] int Width() const override { return width_; }
  [[nodiscard]] int Height() const override { return height_; }
  [[nodiscard]] std::unique_ptr<view::IOffscreenImage> CreateImage(int width, int height) override;
  // Ends the drawing of one of this area's images; images from elsewhere are ignored.
  void CopyToArea(view::IOffscreenImage& image) override;

 private:
  QPainter& target_;
  int width_;
  int height_;
};

// Renders the board into a fresh image of width x height logical pixels at devicePixelRatio.
[[nodiscard]] QImage RenderBoardImage(view::TBoardGeometry& geometry, const TGameState& game, int width,
                                      int height, bool showCorrect, qreal devicePixelRatio);

}  // namespace zellaro::qt
