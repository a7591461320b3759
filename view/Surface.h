#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zellaro::view {

struct TColor {
  std::uint8_t R = 0, G = 0, B = 0;
  friend bool operator==(const TColor&, const TColor&) = default;
};

inline constexpr TColor clWhite{255, 255, 255};
inline constexpr TColor clGray{128, 128, 128};
inline constexpr TColor clBlack{0, 0, 0};
inline constexpr TColor clYellow{255, 255, 0};
inline constexpr TColor clNavy{0, 0, 128};

// The face the board and the window are drawn in, and the one fontconfig gives for it where it is
// missing, which a browser has to be told by name.
inline constexpr std::string_view FontFace = "Verdana";
inline constexpr std::string_view FallbackFace = "DejaVu Sans";

// What the board needs of a canvas. Coordinates are pixels of the paint area.
class IDrawSurface {
 public:
  IDrawSurface() = default;
  IDrawSurface(const IDrawSurface&) = delete;
  IDrawSurface& operator=(const IDrawSurface&) = delete;
  virtual ~IDrawSurface() = default;

  virtual void SetPenColor(TColor color) = 0;
  virtual void SetPenWidth(int width) = 0;
  virtual void SetBrushColor(TColor color) = 0;  // also makes the brush solid
  virtual void SetBrushClear() = 0;              // no fill, transparent text background
  virtual void SetFontFace(std::string_view face) = 0;
  virtual void SetFontSize(int points) = 0;
  virtual void SetFontColor(TColor color) = 0;

  // Outline with the pen, fill with the brush; right and bottom are exclusive. A pen of width w
  // covers w pixels across each outline pixel, (w - 1) / 2 of them left of or above it.
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  // A width-1 line stops short of (x2, y2); a wider one is centred on its coordinates the same
  // way and reaches as far past both ends, so that lines meeting at a corner close it.
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  // Text with its top-left corner at (x, y); under a solid brush on a box of the brush colour.
  virtual void TextOut(int x, int y, std::string_view text) = 0;
  [[nodiscard]] virtual int TextWidth(std::string_view text) = 0;
  [[nodiscard]] virtual int TextHeight(std::string_view text) = 0;
};

// An off-screen image, white when created, that is drawn on and then shown in one copy.
class IOffscreenImage {
 public:
  IOffscreenImage() = default;
  IOffscreenImage(const IOffscreenImage&) = delete;
  IOffscreenImage& operator=(const IOffscreenImage&) = delete;
  virtual ~IOffscreenImage() = default;

  [[nodiscard]] virtual IDrawSurface& Canvas() = 0;
};

// The board's paint area: its size, and where off-screen images come from and go to.
class IPaintArea {
 public:
  IPaintArea() = default;
  IPaintArea(const IPaintArea&) = delete;
  IPaintArea& operator=(const IPaintArea&) = delete;
  virtual ~IPaintArea() = default;

  [[nodiscard]] virtual int Width() const = 0;
  [[nodiscard]] virtual int Height() const = 0;
  [[nodiscard]] virtual std::unique_ptr<IOffscreenImage> CreateImage(int width, int height) = 0;
  // Copies the image onto the area at (0, 0).
  virtual void CopyToArea(IOffscreenImage& image) = 0;
};

}  // namespace zellaro::view
