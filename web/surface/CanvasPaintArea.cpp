#include "web/surface/CanvasPaintArea.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <vector>

// The canvas side, in web/canvas.js.
extern "C" {
// Width of text (what = 0), or ascent (1) or height (2) of the font, in whole pixels.
int zellaro_measure(const char* face, int faceLength, int pixels, const char* text, int textLength, int what);
// Draws the commands onto the page's board canvas, sized width x height device pixels, on a
// background of 0xRRGGBB.
void zellaro_replay(const std::int32_t* ops, int count, const char* chars, int width, int height,
                    std::int32_t background);
}

namespace zellaro::web {

namespace {

std::int32_t Rgb(view::TColor color) {
  return (std::int32_t{color.R} << 16) | (std::int32_t{color.G} << 8) | std::int32_t{color.B};
}

int Length(std::string_view text) {
  return static_cast<int>(text.size());
}

// Every canvas image not yet destroyed; a drawing makes one at a time.
std::vector<const TCanvasImage*>& LiveImages() {
  static std::vector<const TCanvasImage*> images;
  return images;
}

// One record of the commands; a loop, where vector::insert would bring its general case along.
void Append(std::vector<std::int32_t>& ops, std::initializer_list<std::int32_t> record) {
  for (const std::int32_t value : record) {
    ops.push_back(value);
  }
}

double SaneRatio(double ratio) {
  return ratio > 0 ? ratio : 1.0;
}

std::int32_t Milli(double v) {
  return static_cast<std::int32_t>(std::lround(v * 1000.0));
}

}  // namespace

int ToDevice(int v, double ratio) {
  return static_cast<int>(std::floor(v * ratio + 0.5));
}

TCanvasFont& TTextMetrics::Font(const std::string& face, int pixels) {
  auto [slot, added] = fonts_.try_emplace({face, pixels});
  TCanvasFont& font = slot->second;
  if (added) {
    font.Face = face;
    font.Pixels = pixels;
    font.Ascent = zellaro_measure(face.data(), Length(face), pixels, nullptr, 0, 1);
    font.Height = zellaro_measure(face.data(), Length(face), pixels, nullptr, 0, 2);
  }
  return font;
}

int TTextMetrics::Width(TCanvasFont& font, std::string_view text) {
  if (const auto found = font.Widths.find(text); found != font.Widths.end()) {
    return found->second;
  }
  const int width =
      zellaro_measure(font.Face.data(), Length(font.Face), font.Pixels, text.data(), Length(text), 0);
  font.Widths.emplace(std::string(text), width);
  return width;
}

TTextMetrics& SharedTextMetrics() {
  static TTextMetrics metrics;
  return metrics;
}

TCanvasDrawSurface::TCanvasDrawSurface(TCanvasCommands& commands, double ratio, TTextMetrics& metrics)
    : commands_(commands), ratio_(SaneRatio(ratio)), metrics_(metrics) {}

void TCanvasDrawSurface::SetPenColor(view::TColor color) {
  penColor_ = color;
}

void TCanvasDrawSurface::SetPenWidth(int width) {
  penWidth_ = std::max(1, width);
}

void TCanvasDrawSurface::SetBrushColor(view::TColor color) {
  brushColor_ = color;
  brushSolid_ = true;
}

void TCanvasDrawSurface::SetBrushClear() {
  brushSolid_ = false;
}

// The face as CSS names it, with the face that stands in for it and the browser's own last.
void TCanvasDrawSurface::SetFontFace(std::string_view face) {
  std::string family =
      "\"" + std::string(face) + "\", \"" + std::string(view::FallbackFace) + "\", sans-serif";
  if (family != fontFace_) {
    fontFace_ = std::move(family);
    font_ = nullptr;
  }
}

// The board is laid out in pixels for 96 dpi, so points become pixels at 96 dpi, as in the Qt
// program; the device pixel ratio then scales them like everything else.
void TCanvasDrawSurface::SetFontSize(int points) {
  const int pixels = std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0)));
  if (pixels != fontPixels_) {
    fontPixels_ = pixels;
    font_ = nullptr;
  }
}

TCanvasFont& TCanvasDrawSurface::CurrentFont() {
  if (font_ == nullptr) {
    font_ = &metrics_.Font(fontFace_, fontPixels_);
  }
  return *font_;
}

void TCanvasDrawSurface::SetFontColor(view::TColor color) {
  fontColor_ = color;
}

void TCanvasDrawSurface::Band(const view::TPixelBand& band, view::TColor color) {
  if (band.Empty()) {
    return;
  }
  const int left = ToDevice(band.X0, ratio_);
  const int top = ToDevice(band.Y0, ratio_);
  Append(commands_.Ops,
         {static_cast<std::int32_t>(TCanvasCommands::TOp::Fill), left, top,
          ToDevice(band.X1 + 1, ratio_) - left, ToDevice(band.Y1 + 1, ratio_) - top, Rgb(color)});
}

void TCanvasDrawSurface::Rectangle(int left, int top, int right, int bottom) {
  const std::optional<view::TRectangleBands> bands =
      view::RectangleBands(left, top, right, bottom, penWidth_);
  if (!bands) {
    return;
  }
  // The inside and the four sides never overlap: a canvas without a GPU pays for every pixel
  // filled, and a cell filled twice over would cost twice.
  if (brushSolid_) {
    Band(bands->Inside, brushColor_);
  }
  for (const view::TPixelBand& side : bands->Sides) {
    Band(side, penColor_);
  }
}

void TCanvasDrawSurface::Line(int x1, int y1, int x2, int y2) {
  if (const std::optional<view::TPixelBand> band = view::LineBand(x1, y1, x2, y2, penWidth_)) {
    Band(*band, penColor_);
  }
}

void TCanvasDrawSurface::TextOut(int x, int y, std::string_view text) {
  TCanvasFont& font = CurrentFont();
  if (brushSolid_) {
    Band({x, y, x + TTextMetrics::Width(font, text) - 1, y + font.Height - 1}, brushColor_);
  }
  auto& ops = commands_.Ops;
  if (&font != recordedFont_) {
    recordedFont_ = &font;
    Append(ops, {static_cast<std::int32_t>(TCanvasCommands::TOp::Font), Milli(font.Pixels * ratio_),
                 static_cast<std::int32_t>(commands_.Chars.size()), Length(font.Face)});
    commands_.Chars += font.Face;
  }
  Append(ops, {static_cast<std::int32_t>(TCanvasCommands::TOp::Text), Milli(x * ratio_),
               Milli((y + font.Ascent) * ratio_), Rgb(fontColor_),
               static_cast<std::int32_t>(commands_.Chars.size()), Length(text)});
  commands_.Chars += text;
}

int TCanvasDrawSurface::TextWidth(std::string_view text) {
  return TTextMetrics::Width(CurrentFont(), text);
}

int TCanvasDrawSurface::TextHeight(std::string_view /*text*/) {
  return CurrentFont().Height;
}

TCanvasImage::TCanvasImage(int width, int height, double ratio, TTextMetrics& metrics)
    : surface_(commands_, ratio, metrics) {
  // A full board records about 2000 numbers.
  commands_.Ops.reserve(4096);
  commands_.DeviceWidth = ToDevice(std::max(0, width), SaneRatio(ratio));
  commands_.DeviceHeight = ToDevice(std::max(0, height), SaneRatio(ratio));
  LiveImages().push_back(this);
}

TCanvasImage::~TCanvasImage() {
  std::vector<const TCanvasImage*>& live = LiveImages();
  live.erase(std::find(live.begin(), live.end(), this));
}

const TCanvasImage* TCanvasImage::Of(const view::IOffscreenImage& image) {
  for (const TCanvasImage* live : LiveImages()) {
    if (static_cast<const view::IOffscreenImage*>(live) == &image) {
      return live;
    }
  }
  return nullptr;
}

TCanvasPaintArea::TCanvasPaintArea(int width, int height, double ratio)
    : width_(width), height_(height), ratio_(SaneRatio(ratio)) {}

std::unique_ptr<view::IOffscreenImage> TCanvasPaintArea::CreateImage(int width, int height) {
  return std::make_unique<TCanvasImage>(width, height, ratio_, SharedTextMetrics());
}

void TCanvasPaintArea::CopyToArea(view::IOffscreenImage& image) {
  const TCanvasImage* canvasImage = TCanvasImage::Of(image);
  if (canvasImage == nullptr) {
    return;
  }
  const TCanvasCommands& commands = canvasImage->Commands();
  zellaro_replay(commands.Ops.data(), static_cast<int>(commands.Ops.size()), commands.Chars.data(),
                 commands.DeviceWidth, commands.DeviceHeight, Rgb(view::clWhite));
}

}  // namespace zellaro::web
