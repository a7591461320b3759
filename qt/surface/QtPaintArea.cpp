#include "qt/surface/QtPaintArea.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "qt/surface/QtString.h"

namespace zellaro::qt {

namespace {

QColor ToQColor(view::TColor color) {
  return {color.R, color.G, color.B};
}

qreal SaneRatio(qreal devicePixelRatio) {
  return devicePixelRatio > 0 ? devicePixelRatio : 1.0;
}

// Qt keeps rendered glyphs only below this many device pixels; bigger ones are rasterised from
// their outlines at every call, running the font's hinting program each time.
constexpr int kLargestQtCachedGlyph = 64;
constexpr std::size_t kStampLimit = 256;

struct TextStamp {
  QImage Image;     // the text's ink on transparent, at the device pixel ratio
  int Padding = 0;  // logical pixels of room around the text box, for ink beyond it
};

// The board's big digits come back at every paint, so their ink is rendered once and then
// stamped. Stamping composites the same coverage onto the background as drawing directly does.
const TextStamp& LargeTextStamp(const QFont& font, const QColor& color, qreal ratio, const QString& text) {
  static std::map<std::tuple<QString, int, QRgb, qreal, QString>, TextStamp> stamps;
  const auto key = std::make_tuple(font.family(), font.pixelSize(), color.rgba(), ratio, text);
  if (const auto found = stamps.find(key); found != stamps.end()) {
    return found->second;
  }
  if (stamps.size() >= kStampLimit) {
    stamps.clear();
  }
  const QFontMetrics metrics(font);
  TextStamp stamp;
  stamp.Padding = font.pixelSize() / 2 + 2;
  const int width = metrics.horizontalAdvance(text) + 2 * stamp.Padding;
  const int height = metrics.height() + 2 * stamp.Padding;
  stamp.Image = QImage(static_cast<int>(std::ceil(width * ratio)),
                       static_cast<int>(std::ceil(height * ratio)), QImage::Format_ARGB32_Premultiplied);
  stamp.Image.setDevicePixelRatio(ratio);
  stamp.Image.fill(Qt::transparent);
  QPainter painter(&stamp.Image);
  painter.setFont(font);
  painter.setPen(color);
  painter.drawText(QPoint(stamp.Padding, stamp.Padding + metrics.ascent()), text);
  painter.end();
  return stamps.emplace(key, std::move(stamp)).first->second;
}

}  // namespace

QtDrawSurface::QtDrawSurface(QImage& image) : painter_(&ownPainter_) {
  if (image.isNull()) {
    return;
  }
  ownPainter_.begin(&image);
  ownPainter_.setRenderHint(QPainter::Antialiasing, false);
  UpdateFont();
}

QtDrawSurface::QtDrawSurface(QPainter& painter) : painter_(&painter), borrowed_(painter.isActive()) {
  if (!borrowed_) {
    return;
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(penColor_);
  painter.setBrush(Qt::NoBrush);
  UpdateFont();
}

QtDrawSurface::~QtDrawSurface() {
  if (borrowed_) {
    painter_->restore();
  } else if (ownPainter_.isActive()) {
    ownPainter_.end();
  }
}

void QtDrawSurface::SetPenColor(view::TColor color) {
  penColor_ = ToQColor(color);
}

void QtDrawSurface::SetPenWidth(int width) {
  penWidth_ = std::max(1, width);
}

void QtDrawSurface::SetBrushColor(view::TColor color) {
  brushColor_ = ToQColor(color);
  brushSolid_ = true;
}

void QtDrawSurface::SetBrushClear() {
  brushSolid_ = false;
}

void QtDrawSurface::SetFontFace(std::string_view face) {
  const QString family = ToQString(face);
  if (family != font_.family()) {
    font_.setFamily(family);
    UpdateFont();
  }
}

// The board is laid out in fixed pixels for 96 dpi, so points become pixels at 96 dpi whatever
// the screen reports; otherwise a high-dpi setting would push the digits out of their cells.
void QtDrawSurface::SetFontSize(int points) {
  const int pixels = std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0)));
  // The board sets the same size for every cell; resolving the font again each time is costly.
  if (pixels != font_.pixelSize()) {
    font_.setPixelSize(pixels);
    UpdateFont();
  }
}

void QtDrawSurface::SetFontColor(view::TColor color) {
  fontColor_ = ToQColor(color);
}

void QtDrawSurface::UpdateFont() {
  metrics_ = QFontMetrics(font_);
  if (painter_->isActive()) {
    painter_->setFont(font_);
  }
}

void QtDrawSurface::Fill(const view::TPixelBand& band, const QColor& color) {
  if (painter_->isActive() && !band.Empty()) {
    painter_->fillRect(QRect(QPoint(band.X0, band.Y0), QPoint(band.X1, band.Y1)), color);
  }
}

// Drawn with fills rather than QPainter outlines: that keeps every pixel exact at any device
// pixel ratio and independent of pen caps.
void QtDrawSurface::Rectangle(int left, int top, int right, int bottom) {
  const std::optional<view::TRectangleBands> bands =
      view::RectangleBands(left, top, right, bottom, penWidth_);
  if (!painter_->isActive() || !bands) {
    return;
  }
  if (brushSolid_) {
    Fill(bands->Inside, brushColor_);
  }
  for (const view::TPixelBand& side : bands->Sides) {
    Fill(side, penColor_);
  }
}

void QtDrawSurface::Line(int x1, int y1, int x2, int y2) {
  if (!painter_->isActive()) {
    return;
  }
  if (x1 != x2 && y1 != y2) {
    // Not used by the board; an aliased square-capped line is the closest built-in match.
    painter_->setPen(QPen(penColor_, penWidth_, Qt::SolidLine, Qt::SquareCap));
    painter_->drawLine(x1, y1, x2, y2);
    return;
  }
  if (const std::optional<view::TPixelBand> band = view::LineBand(x1, y1, x2, y2, penWidth_)) {
    Fill(*band, penColor_);
  }
}

void QtDrawSurface::TextOut(int x, int y, std::string_view text) {
  if (!painter_->isActive()) {
    return;
  }
  const QString qtext = ToQString(text);
  if (brushSolid_) {
    painter_->fillRect(QRect(x, y, metrics_.horizontalAdvance(qtext), metrics_.height()), brushColor_);
  }
  const qreal ratio = painter_->device()->devicePixelRatio();
  if (font_.pixelSize() * ratio < kLargestQtCachedGlyph) {
    painter_->setPen(fontColor_);
    painter_->drawText(QPoint(x, y + metrics_.ascent()), qtext);
    return;
  }
  const TextStamp& stamp = LargeTextStamp(font_, fontColor_, ratio, qtext);
  painter_->drawImage(QPoint(x - stamp.Padding, y - stamp.Padding), stamp.Image);
}

int QtDrawSurface::TextWidth(std::string_view text) {
  return metrics_.horizontalAdvance(ToQString(text));
}

int QtDrawSurface::TextHeight(std::string_view /*text*/) {
  return metrics_.height();
}

QtAreaImage::QtAreaImage(QPainter& target, int width, int height) : target_(target) {
  if (target_.isActive() && width > 0 && height > 0) {
    target_.fillRect(0, 0, width, height, ToQColor(view::clWhite));
  }
}

QtAreaImage::~QtAreaImage() = default;

view::IDrawSurface& QtAreaImage::Canvas() {
  if (!surface_) {
    surface_ = std::make_unique<QtDrawSurface>(target_);
  }
  return *surface_;
}

void QtAreaImage::Finish() {
  surface_.reset();
}

QtPaintArea::QtPaintArea(QPainter& target, int width, int height)
    : target_(target), width_(width), height_(height) {}

std::unique_ptr<view::IOffscreenImage> QtPaintArea::CreateImage(int width, int height) {
  return std::make_unique<QtAreaImage>(target_, std::min(width, width_), std::min(height, height_));
}

void QtPaintArea::CopyToArea(view::IOffscreenImage& image) {
  if (auto* areaImage = dynamic_cast<QtAreaImage*>(&image);
      areaImage != nullptr && &areaImage->Target() == &target_) {
    areaImage->Finish();
  }
}

QImage RenderBoardImage(view::TBoardGeometry& geometry, const TGameState& game, int width, int height,
                        bool showCorrect, qreal devicePixelRatio) {
  const qreal ratio = SaneRatio(devicePixelRatio);
  QImage result(static_cast<int>(std::lround(std::max(0, width) * ratio)),
                static_cast<int>(std::lround(std::max(0, height) * ratio)), QImage::Format_RGB32);
  result.setDevicePixelRatio(ratio);
  result.fill(ToQColor(view::clWhite));
  QPainter painter;
  if (!result.isNull()) {
    painter.begin(&result);
  }
  QtPaintArea area(painter, width, height);
  view::RenderBoard(geometry, game, area, showCorrect);
  if (painter.isActive()) {
    painter.end();
  }
  return result;
}

}  // namespace zellaro::qt
