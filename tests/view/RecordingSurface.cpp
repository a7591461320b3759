#include "RecordingSurface.h"

#include <utility>

namespace zellaro::view::testing {

class RecordingPaintArea::Image final : public IOffscreenImage, private IDrawSurface {
 public:
  explicit Image(std::vector<TDrawCall>& calls) : calls_(calls) {}

  IDrawSurface& Canvas() override { return *this; }

 private:
  void SetPenColor(TColor color) override { state_.Pen = color; }
  void SetPenWidth(int width) override {
    state_.PenWidth = width;
    Log("SetPenWidth", {width});
  }
  void SetBrushColor(TColor color) override {
    state_.Brush = color;
    state_.BrushSolid = true;
  }
  void SetBrushClear() override { state_.BrushSolid = false; }
  void SetFontFace(std::string_view face) override { state_.Face = face; }
  void SetFontSize(int points) override { state_.FontSize = points; }
  void SetFontColor(TColor color) override { state_.FontColor = color; }

  void Rectangle(int left, int top, int right, int bottom) override {
    Log("Rectangle", {left, top, right, bottom});
  }
  void Line(int x1, int y1, int x2, int y2) override { Log("Line", {x1, y1, x2, y2}); }
  void TextOut(int x, int y, std::string_view text) override { Log("TextOut", {x, y}, std::string(text)); }
  int TextWidth(std::string_view text) override { return kCharWidth * static_cast<int>(text.size()); }
  int TextHeight(std::string_view /*text*/) override { return kLineHeight; }

  void Log(std::string op, std::vector<int> args, std::string text = {}) {
    TDrawCall call = state_;
    call.Op = std::move(op);
    call.Args = std::move(args);
    call.Text = std::move(text);
    calls_.push_back(std::move(call));
  }

  std::vector<TDrawCall>& calls_;
  TDrawCall state_;
};

std::unique_ptr<IOffscreenImage> RecordingPaintArea::CreateImage(int width, int height) {
  TDrawCall call;
  call.Op = "CreateImage";
  call.Args = {width, height};
  calls_.push_back(std::move(call));
  return std::make_unique<Image>(calls_);
}

void RecordingPaintArea::CopyToArea(IOffscreenImage& /*image*/) {
  TDrawCall call;
  call.Op = "CopyToArea";
  calls_.push_back(std::move(call));
}

std::vector<TDrawCall> RecordingPaintArea::CallsOf(std::string_view op) const {
  std::vector<TDrawCall> result;
  for (const TDrawCall& call : calls_) {
    if (call.Op == op) {
      result.push_back(call);
    }
  }
  return result;
}

}  // namespace zellaro::view::testing
