#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "view/Surface.h"

namespace zellaro::view::testing {

// One drawing call with the canvas state it was made in.
struct TDrawCall {
  std::string Op;  // "Rectangle", "Line", "TextOut", "SetPenWidth", "CreateImage" or "CopyToArea"
  std::vector<int> Args;
  std::string Text;
  TColor Pen;
  int PenWidth = 1;
  bool BrushSolid = true;
  TColor Brush;
  std::string Face;
  int FontSize = 0;
  TColor FontColor;
};

// A paint area whose images log every call into one shared list instead of drawing. Its font is
// a fixed-pitch stand-in: each byte is 10 px wide, every line 20 px high.
class RecordingPaintArea final : public IPaintArea {
 public:
  static constexpr int kCharWidth = 10;
  static constexpr int kLineHeight = 20;

  RecordingPaintArea(int width, int height) : width_(width), height_(height) {}

  [[nodiscard]] int Width() const override { return width_; }
  [[nodiscard]] int Height() const override { return height_; }
  [[nodiscard]] std::unique_ptr<IOffscreenImage> CreateImage(int width, int height) override;
  void CopyToArea(IOffscreenImage& image) override;

  [[nodiscard]] const std::vector<TDrawCall>& Calls() const { return calls_; }
  // The calls with the given Op, in order.
  [[nodiscard]] std::vector<TDrawCall> CallsOf(std::string_view op) const;

 private:
  class Image;
  int width_;
  int height_;
  std::vector<TDrawCall> calls_;
};

}  // namespace zellaro::view::testing
