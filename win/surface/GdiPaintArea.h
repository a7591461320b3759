#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "view/PenBands.h"
#include "view/Surface.h"
#include "win/WideText.h"

namespace zellaro::win {

// Owns one GDI object (pen, brush, font, bitmap) and deletes it.
template <class THandle>
class TGdiObject final {
 public:
  TGdiObject() = default;
  explicit TGdiObject(THandle handle) : handle_(handle) {}
  TGdiObject(TGdiObject&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  TGdiObject& operator=(TGdiObject&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = other.handle_;
      other.handle_ = nullptr;
    }
    return *this;
  }
  TGdiObject(const TGdiObject&) = delete;
  TGdiObject& operator=(const TGdiObject&) = delete;
  ~TGdiObject() { Reset(); }

  [[nodiscard]] THandle Get() const { return handle_; }
  void Reset() {
    if (handle_ != nullptr) {
      DeleteObject(handle_);
      handle_ = nullptr;
    }
  }

 private:
  THandle handle_ = nullptr;
};

// Selects an object into a DC and puts the previous one back when it goes.
class TSelection final {
 public:
  TSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  TSelection(const TSelection&) = delete;
  TSelection& operator=(const TSelection&) = delete;
  ~TSelection() { SelectObject(dc_, previous_); }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A memory DC and its deletion.
class TMemoryDc final {
 public:
  explicit TMemoryDc(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
  TMemoryDc(const TMemoryDc&) = delete;
  TMemoryDc& operator=(const TMemoryDc&) = delete;
  ~TMemoryDc() {
    if (dc_ != nullptr) {
      DeleteDC(dc_);
    }
  }
  [[nodiscard]] HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

// Pixels of the paint area at 96 dpi become device pixels at `dpi`: logical pixel p covers the
// device pixels Scale(p) .. Scale(p + 1) - 1, so every logical pixel stays whole and sharp.
[[nodiscard]] int ScaleToDpi(int logical, int dpi);
// The other way, unrounded: where a device pixel's corner lies in the paint area's pixels.
[[nodiscard]] double FromDpi(int device, int dpi);

// The paint area of a window's client area at `dpi`, in the area's own pixels: what its paint
// and every lookup of a point in it take.
struct TAreaSize {
  int Width = 0;
  int Height = 0;
};
[[nodiscard]] TAreaSize AreaOf(HWND window, int dpi);

// Draws on a DC by the classic GDI canvas rules the board is laid out in: rectangles whose right
// and bottom are exclusive, 1-pixel lines that leave out their end point, wider lines centred
// on their coordinate and reaching as far past both ends, text placed by its top-left corner on
// an opaque box of exactly its extent. Rectangles and lines are filled bands, so the pixels are
// the same at every dpi and for every pen; text is GDI's own.
class GdiDrawSurface final : public view::IDrawSurface {
 public:
  // Draws on dc, which must outlive the surface, with coordinates at 96 dpi scaled to `dpi`.
  GdiDrawSurface(HDC dc, int dpi);
  ~GdiDrawSurface() override;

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
  // Fills the band's logical pixels with colour.
  void Band(const view::TPixelBand& band, COLORREF colour);
  [[nodiscard]] SIZE DeviceExtent(std::string_view text);
  void SelectCurrentFont();
  [[nodiscard]] int ToLogical(int device) const;

  HDC dc_;
  int dpi_;
  TSelection brushSelection_;
  COLORREF penColor_ = RGB(view::clBlack.R, view::clBlack.G, view::clBlack.B);
  int penWidth_ = 1;
  COLORREF brushColor_ = RGB(view::clWhite.R, view::clWhite.G, view::clWhite.B);
  bool brushSolid_ = true;
  COLORREF fontColor_ = RGB(view::clBlack.R, view::clBlack.G, view::clBlack.B);
  std::wstring fontFace_;  // set by SetFontFace before any text
  int fontPoints_ = 10;
  HFONT fontSelected_ = nullptr;
  HGDIOBJ fontBefore_ = nullptr;
  HFONT extentFont_ = nullptr;  // the font and text extent_ was measured for
  std::string extentText_;
  SIZE extent_{0, 0};
};

// A white 32-bit image of a logical size, held at device resolution in a DIB section.
class GdiOffscreenImage final : public view::IOffscreenImage {
 public:
  // width x height logical pixels at dpi (sizes below 0 count as 0); compatibleWith is the DC
  // the image will be copied to (nullptr: the screen).
  GdiOffscreenImage(int width, int height, int dpi, HDC compatibleWith = nullptr);
  ~GdiOffscreenImage() override;

  [[nodiscard]] view::IDrawSurface& Canvas() override;
  // Ends any drawing in progress; the DC then holds the finished picture.
  void Finish();
  [[nodiscard]] HDC Dc() const { return dc_.Get(); }
  [[nodiscard]] int DeviceWidth() const { return deviceWidth_; }
  [[nodiscard]] int DeviceHeight() const { return deviceHeight_; }
  // The colour of device pixel (x, y) after Finish(); white outside the image.
  [[nodiscard]] view::TColor Pixel(int x, int y) const;

 private:
  int dpi_;
  int deviceWidth_;
  int deviceHeight_;
  TMemoryDc dc_;
  std::uint32_t* bits_ = nullptr;
  TGdiObject<HBITMAP> bitmap_;
  std::unique_ptr<TSelection> bitmapSelection_;
  std::unique_ptr<GdiDrawSurface> surface_;
};

// The board's paint area on a window DC, typically the one BeginPaint gives.
class GdiPaintArea final : public view::IPaintArea {
 public:
  // width x height is the area's size at 96 dpi; the DC's pixels are at `dpi`.
  GdiPaintArea(HDC target, int width, int height, int dpi);

  [[nodiscard]] int Width() const override { return width_; }
  [[nodiscard]] int Height() const override { return height_; }
  [[nodiscard]] std::unique_ptr<view::IOffscreenImage> CreateImage(int width, int height) override;
  // One BitBlt of the whole image to (0, 0) of the target; images from elsewhere are ignored.
  void CopyToArea(view::IOffscreenImage& image) override;

 private:
  HDC target_;
  int width_;
  int height_;
  int dpi_;
};

}  // namespace zellaro::win
