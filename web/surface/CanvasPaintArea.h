#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "view/PenBands.h"
#include "view/Surface.h"

namespace zellaro::web {

// Logical pixel v at a device pixel ratio, rounded to the nearest device pixel. Every edge goes
// through this one function, so neighbouring fills meet without gaps or overlaps at any ratio.
[[nodiscard]] int ToDevice(int v, double ratio);

// What a drawing leaves for the page: filled rectangles and texts in device pixels, replayed onto
// the canvas in one go. Each record is an op code followed by its arguments.
struct TCanvasCommands {
  enum class TOp : std::int32_t {
    Fill = 1,  // left, top, width, height, 0xRRGGBB
    Font = 2,  // size in 1/1000 device pixels, offset and length of the face in Chars
    Text = 3,  // x and baseline y in 1/1000 device pixels, 0xRRGGBB, offset and length in Chars
  };
  int DeviceWidth = 0;
  int DeviceHeight = 0;
  std::vector<std::int32_t> Ops;
  std::string Chars;
};

// One font's metrics from the browser's canvas, in logical pixels.
struct TCanvasFont {
  std::string Face;
  int Pixels = 0;
  int Ascent = 0;
  int Height = 0;
  std::map<std::string, int, std::less<>> Widths;  // measured so far
};

// Font metrics, asked for once per face, size and text: measuring goes out to JavaScript, and
// the board asks the same questions at every paint.
class TTextMetrics {
 public:
  // The font, measured on first use; the reference stays valid.
  [[nodiscard]] TCanvasFont& Font(const std::string& face, int pixels);
  [[nodiscard]] static int Width(TCanvasFont& font, std::string_view text);

 private:
  std::map<std::pair<std::string, int>, TCanvasFont> fonts_;
};

// The metrics the whole program shares.
[[nodiscard]] TTextMetrics& SharedTextMetrics();

// Records a drawing by the pixel rules of a classic Windows canvas: rectangles whose right and
// bottom are exclusive, thick lines centred on their coordinate, text placed by its top-left
// corner. Coordinates are logical pixels; edges are rounded to device pixels here, in C++, so
// that lines stay sharp at fractional ratios where a scaled canvas context would blur them.
class TCanvasDrawSurface final : public view::IDrawSurface {
 public:
  TCanvasDrawSurface(TCanvasCommands& commands, double ratio, TTextMetrics& metrics);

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
  // Fills the band's logical pixels, rounded to device pixels.
  void Band(const view::TPixelBand& band, view::TColor color);
  TCanvasFont& CurrentFont();

  TCanvasCommands& commands_;
  double ratio_;
  TTextMetrics& metrics_;
  view::TColor penColor_ = view::clBlack;
  int penWidth_ = 1;
  view::TColor brushColor_ = view::clWhite;
  bool brushSolid_ = true;
  view::TColor fontColor_ = view::clBlack;
  std::string fontFace_;  // a CSS family list; set by SetFontFace before any text
  int fontPixels_ = 12;
  TCanvasFont* font_ = nullptr;          // of fontFace_ and fontPixels_, once looked up
  TCanvasFont* recordedFont_ = nullptr;  // the font the commands draw with so far
};

// A white image of a logical size at a device pixel ratio, kept as commands until it is shown.
class TCanvasImage final : public view::IOffscreenImage {
 public:
  TCanvasImage(int width, int height, double ratio, TTextMetrics& metrics);
  ~TCanvasImage() override;

  // The canvas image that is `image`, if one is: the program has no run-time type information
  // to ask the image itself.
  [[nodiscard]] static const TCanvasImage* Of(const view::IOffscreenImage& image);

  [[nodiscard]] view::IDrawSurface& Canvas() override { return surface_; }
  [[nodiscard]] const TCanvasCommands& Commands() const { return commands_; }

 private:
  TCanvasCommands commands_;
  TCanvasDrawSurface surface_;
};

// The page's board canvas. CopyToArea replays an image onto it within the current task, and the
// browser shows a canvas only after the task, so a drawing never appears half done.
class TCanvasPaintArea final : public view::IPaintArea {
 public:
  // width x height logical pixels, shown at ratio device pixels per logical pixel (<= 0 means 1).
  TCanvasPaintArea(int width, int height, double ratio);

  [[nodiscard]] int Width() const override { return width_; }
  [[nodiscard]] int Height() const override { return height_; }
  [[nodiscard]] std::unique_ptr<view::IOffscreenImage> CreateImage(int width, int height) override;
  // Sizes the canvas to the image's device pixels and draws it; images from elsewhere are ignored.
  void CopyToArea(view::IOffscreenImage& image) override;

 private:
  int width_;
  int height_;
  double ratio_;
};

}  // namespace zellaro::web
