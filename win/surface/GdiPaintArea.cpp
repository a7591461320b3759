#include "win/surface/GdiPaintArea.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace zellaro::win {

namespace {

COLORREF ToColorRef(view::TColor color) {
  return RGB(color.R, color.G, color.B);
}

// The board asks for the same few fonts at every paint; creating and realising them each time
// would cost more than the rest of the drawing. They live until the program ends.
HFONT CachedFont(const std::wstring& face, int height) {
  static std::map<std::pair<std::wstring, int>, TGdiObject<HFONT>> fonts;
  auto& slot = fonts[{face, height}];
  if (slot.Get() == nullptr) {
    // Grey antialiasing only: ClearType's coloured fringes would tint the board.
    slot = TGdiObject<HFONT>(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                         DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
  }
  return slot.Get();
}

// A new 32-bit bitmap of the paint area's size costs more in page faults than drawing the
// whole board on it. So the bitmap of the image released last is kept for the next image of the
// same size, which whitens it as a new one would be; the program draws one image at a time.
struct TSpareBitmap {
  int Width = 0;
  int Height = 0;
  TGdiObject<HBITMAP> Bitmap;
  std::uint32_t* Bits = nullptr;
};

TSpareBitmap& Spare() {
  static TSpareBitmap spare;
  return spare;
}

}  // namespace

int ScaleToDpi(int logical, int dpi) {
  return MulDiv(logical, dpi, USER_DEFAULT_SCREEN_DPI);
}

double FromDpi(int device, int dpi) {
  return device * double{USER_DEFAULT_SCREEN_DPI} / dpi;
}

TAreaSize AreaOf(HWND window, int dpi) {
  RECT client{};
  GetClientRect(window, &client);
  return {MulDiv(client.right, USER_DEFAULT_SCREEN_DPI, dpi),
          MulDiv(client.bottom, USER_DEFAULT_SCREEN_DPI, dpi)};
}

GdiDrawSurface::GdiDrawSurface(HDC dc, int dpi)
    : dc_(dc), dpi_(dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI), brushSelection_(dc, GetStockObject(DC_BRUSH)) {
  SelectCurrentFont();
}

GdiDrawSurface::~GdiDrawSurface() {
  if (fontBefore_ != nullptr) {
    SelectObject(dc_, fontBefore_);
  }
}

void GdiDrawSurface::SetPenColor(view::TColor color) {
  penColor_ = ToColorRef(color);
}

void GdiDrawSurface::SetPenWidth(int width) {
  penWidth_ = std::max(1, width);
}

void GdiDrawSurface::SetBrushColor(view::TColor color) {
  brushColor_ = ToColorRef(color);
  brushSolid_ = true;
}

void GdiDrawSurface::SetBrushClear() {
  brushSolid_ = false;
}

void GdiDrawSurface::SetFontFace(std::string_view face) {
  std::wstring wide = Widen(face);
  if (wide != fontFace_) {
    fontFace_ = std::move(wide);
    SelectCurrentFont();
  }
}

void GdiDrawSurface::SetFontSize(int points) {
  if (points != fontPoints_) {
    fontPoints_ = points;
    SelectCurrentFont();
  }
}

void GdiDrawSurface::SetFontColor(view::TColor color) {
  fontColor_ = ToColorRef(color);
}

// Points become pixels as the classic canvas makes them: a negative height is the em size,
// MulDiv(points, dpi, 72).
void GdiDrawSurface::SelectCurrentFont() {
  const HFONT font = CachedFont(fontFace_, -MulDiv(std::max(1, fontPoints_), dpi_, 72));
  if (font == fontSelected_ || font == nullptr) {
    return;
  }
  const HGDIOBJ previous = SelectObject(dc_, font);
  if (fontBefore_ == nullptr) {
    fontBefore_ = previous;
  }
  fontSelected_ = font;
}

int GdiDrawSurface::ToLogical(int device) const {
  return MulDiv(device, USER_DEFAULT_SCREEN_DPI, dpi_);
}

void GdiDrawSurface::Band(const view::TPixelBand& band, COLORREF colour) {
  if (band.Empty()) {
    return;
  }
  const int left = ScaleToDpi(band.X0, dpi_);
  const int top = ScaleToDpi(band.Y0, dpi_);
  SetDCBrushColor(dc_, colour);
  PatBlt(dc_, left, top, ScaleToDpi(band.X1 + 1, dpi_) - left, ScaleToDpi(band.Y1 + 1, dpi_) - top, PATCOPY);
}

void GdiDrawSurface::Rectangle(int left, int top, int right, int bottom) {
  const std::optional<view::TRectangleBands> bands =
      view::RectangleBands(left, top, right, bottom, penWidth_);
  if (!bands) {
    return;
  }
  if (brushSolid_) {
    // The pen's whole square, then the inside: two fills instead of five, the same pixels.
    Band(bands->Outer, penColor_);
    Band(bands->Inside, brushColor_);
    return;
  }
  for (const view::TPixelBand& side : bands->Sides) {
    Band(side, penColor_);
  }
}

void GdiDrawSurface::Line(int x1, int y1, int x2, int y2) {
  if (x1 != x2 && y1 != y2) {
    // Not used by the board: a plain GDI line of the pen's scaled width.
    const TGdiObject<HPEN> pen(CreatePen(PS_SOLID, ScaleToDpi(penWidth_, dpi_), penColor_));
    const TSelection selection(dc_, pen.Get());
    MoveToEx(dc_, ScaleToDpi(x1, dpi_), ScaleToDpi(y1, dpi_), nullptr);
    LineTo(dc_, ScaleToDpi(x2, dpi_), ScaleToDpi(y2, dpi_));
    return;
  }
  if (const std::optional<view::TPixelBand> band = view::LineBand(x1, y1, x2, y2, penWidth_)) {
    Band(*band, penColor_);
  }
}

// The board measures each text twice, width then height; the second asks GDI nothing.
SIZE GdiDrawSurface::DeviceExtent(std::string_view text) {
  if (fontSelected_ == extentFont_ && text == extentText_) {
    return extent_;
  }
  const std::wstring wide = Widen(text);
  extent_ = SIZE{0, 0};
  GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &extent_);
  extentFont_ = fontSelected_;
  extentText_ = text;
  return extent_;
}

void GdiDrawSurface::TextOut(int x, int y, std::string_view text) {
  const std::wstring wide = Widen(text);
  SetTextColor(dc_, fontColor_);
  SetBkMode(dc_, brushSolid_ ? OPAQUE : TRANSPARENT);
  if (brushSolid_) {
    SetBkColor(dc_, brushColor_);
  }
  ExtTextOutW(dc_, ScaleToDpi(x, dpi_), ScaleToDpi(y, dpi_), 0, nullptr, wide.c_str(),
              static_cast<UINT>(wide.size()), nullptr);
}

int GdiDrawSurface::TextWidth(std::string_view text) {
  return ToLogical(static_cast<int>(DeviceExtent(text).cx));
}

int GdiDrawSurface::TextHeight(std::string_view text) {
  return ToLogical(static_cast<int>(DeviceExtent(text).cy));
}

GdiOffscreenImage::GdiOffscreenImage(int width, int height, int dpi, HDC compatibleWith)
    : dpi_(dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI),
      deviceWidth_(ScaleToDpi(std::max(0, width), dpi_)),
      deviceHeight_(ScaleToDpi(std::max(0, height), dpi_)),
      dc_(compatibleWith) {
  if (dc_.Get() == nullptr || deviceWidth_ == 0 || deviceHeight_ == 0) {
    return;
  }
  if (TSpareBitmap& spare = Spare();
      spare.Bitmap.Get() != nullptr && spare.Width == deviceWidth_ && spare.Height == deviceHeight_) {
    bitmap_ = std::move(spare.Bitmap);
    bits_ = spare.Bits;
  } else {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = deviceWidth_;
    info.bmiHeader.biHeight = -deviceHeight_;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = TGdiObject<HBITMAP>(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (bitmap_.Get() == nullptr) {
      return;
    }
    bits_ = static_cast<std::uint32_t*>(bits);
  }
  bitmapSelection_ = std::make_unique<TSelection>(dc_.Get(), bitmap_.Get());
  PatBlt(dc_.Get(), 0, 0, deviceWidth_, deviceHeight_, WHITENESS);
}

GdiOffscreenImage::~GdiOffscreenImage() {
  surface_.reset();
  bitmapSelection_.reset();
  if (bitmap_.Get() != nullptr) {
    TSpareBitmap& spare = Spare();
    spare = TSpareBitmap{deviceWidth_, deviceHeight_, std::move(bitmap_), bits_};
  }
}

view::IDrawSurface& GdiOffscreenImage::Canvas() {
  if (!surface_) {
    surface_ = std::make_unique<GdiDrawSurface>(dc_.Get(), dpi_);
  }
  return *surface_;
}

void GdiOffscreenImage::Finish() {
  surface_.reset();
  GdiFlush();
}

view::TColor GdiOffscreenImage::Pixel(int x, int y) const {
  if (bits_ == nullptr || x < 0 || y < 0 || x >= deviceWidth_ || y >= deviceHeight_) {
    return view::clWhite;
  }
  const std::uint32_t value = bits_[static_cast<std::size_t>(y) * static_cast<std::size_t>(deviceWidth_) +
                                    static_cast<std::size_t>(x)];
  return {static_cast<std::uint8_t>((value >> 16) & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF),
          static_cast<std::uint8_t>(value & 0xFF)};
}

GdiPaintArea::GdiPaintArea(HDC target, int width, int height, int dpi)
    : target_(target), width_(width), height_(height), dpi_(dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI) {}

std::unique_ptr<view::IOffscreenImage> GdiPaintArea::CreateImage(int width, int height) {
  return std::make_unique<GdiOffscreenImage>(width, height, dpi_, target_);
}

void GdiPaintArea::CopyToArea(view::IOffscreenImage& image) {
  auto* gdiImage = dynamic_cast<GdiOffscreenImage*>(&image);
  if (gdiImage == nullptr || target_ == nullptr) {
    return;
  }
  gdiImage->Finish();
  BitBlt(target_, 0, 0, gdiImage->DeviceWidth(), gdiImage->DeviceHeight(), gdiImage->Dc(), 0, 0, SRCCOPY);
}

}  // namespace zellaro::win
