// Draws the program icon, an orange eight-pointed star lit from the top left. The window and the
// Windows resource use one 64 x 64 image with a 256-colour palette, written as zellaro.png and
// as an 8-bit zellaro.ico; the desktop's icon theme gets the same star in true colour with
// smooth edges as zellaro-N.png for each of its sizes N.
// Usage: zellaro_icon OUTPUT_DIR

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kSize = 64;
constexpr std::array kThemeSizes{16, 24, 32, 48, 64, 128, 256};
// The themed sizes are drawn at this multiple and scaled down, which smooths their edges.
constexpr int kOversample = 4;
constexpr int kTransparent = 0;
constexpr int kRampFirst = 1;
constexpr int kRampLast = 240;
constexpr int kOutline = 254;

struct TVec {
  double X, Y, Z;
};

TVec Cross(const TVec& a, const TVec& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

TVec Normalised(const TVec& v) {
  const double length = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
  return {v.X / length, v.Y / length, v.Z / length};
}

double Dot(const TVec& a, const TVec& b) {
  return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

// The palette: transparent, then a ramp from deep to pale orange, then the outline colour.
QList<QRgb> Palette() {
  QList<QRgb> colours(256, qRgb(0, 0, 0));
  colours[kTransparent] = qRgba(0, 0, 0, 0);
  const std::array<std::array<double, 3>, 3> stops{{{110, 38, 0}, {250, 130, 0}, {255, 222, 140}}};
  for (int i = kRampFirst; i <= kRampLast; ++i) {
    const double t = double(i - kRampFirst) / double(kRampLast - kRampFirst);
    const auto& from = t < 0.5 ? stops[0] : stops[1];
    const auto& to = t < 0.5 ? stops[1] : stops[2];
    const double u = t < 0.5 ? t * 2 : (t - 0.5) * 2;
    colours[i] = qRgb(qRound(from[0] + (to[0] - from[0]) * u), qRound(from[1] + (to[1] - from[1]) * u),
                      qRound(from[2] + (to[2] - from[2]) * u));
  }
  colours[kOutline] = qRgb(80, 28, 0);
  return colours;
}

// Palette index of a brightness in 0..1, carried in the grey level of the work image.
QColor IndexColour(double brightness) {
  const int index = kRampFirst + qRound(std::clamp(brightness, 0.0, 1.0) * (kRampLast - kRampFirst));
  return QColor(index, index, index);
}

// Paints palette indices as grey levels (no antialiasing, so every pixel is exactly one index),
// each facet with a gradient from the raised centre to its edge. The star is designed on the
// 64 x 64 grid and scaled to `pixels` x `pixels`; the outline is `outlineWidth` grid units.
QImage DrawIndices(int pixels, double outlineWidth) {
  QImage work(pixels, pixels, QImage::Format_ARGB32);
  work.fill(Qt::transparent);
  QPainter painter(&work);
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (pixels != kSize) {
    painter.scale(double(pixels) / kSize, double(pixels) / kSize);
  }

  const QPointF centre(31.5, 31.5);
  constexpr double outerRadius = 30.5;
  constexpr double innerRadius = 14.5;
  constexpr double height = 16.0;
  const TVec light = Normalised({-1.0, -1.4, 1.7});

  QPolygonF outline;
  for (int k = 0; k < 8; ++k) {
    const double tip = qDegreesToRadians(-90.0 + 45.0 * k);
    const QPointF outer = centre + QPointF(std::cos(tip), std::sin(tip)) * outerRadius;
    for (const int side : {-1, 1}) {
      const double notch = tip + qDegreesToRadians(22.5 * side);
      const QPointF inner = centre + QPointF(std::cos(notch), std::sin(notch)) * innerRadius;
      const TVec toOuter{outer.x() - centre.x(), outer.y() - centre.y(), -height};
      const TVec toInner{inner.x() - centre.x(), inner.y() - centre.y(), -height};
      TVec normal = Normalised(Cross(toOuter, toInner));
      if (normal.Z < 0) {
        normal = {-normal.X, -normal.Y, -normal.Z};
      }
      const double shade = 0.12 + 0.88 * std::max(0.0, Dot(normal, light));
      QLinearGradient gradient(centre, (outer + inner) / 2);
      gradient.setColorAt(0, IndexColour(shade + 0.12));
      gradient.setColorAt(1, IndexColour(shade - 0.10));
      painter.setPen(Qt::NoPen);
      painter.setBrush(gradient);
      painter.drawPolygon(QPolygonF({centre, outer, inner}));
      if (side == -1) {
        outline << inner << outer;
      }
    }
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(kOutline, kOutline, kOutline), outlineWidth));
  painter.drawPolygon(outline);
  return work;
}

QImage ToIndexed(const QImage& work) {
  QImage indexed(work.size(), QImage::Format_Indexed8);
  indexed.setColorTable(Palette());
  for (int y = 0; y < work.height(); ++y) {
    for (int x = 0; x < work.width(); ++x) {
      const QRgb pixel = work.pixel(x, y);
      indexed.setPixel(x, y, qAlpha(pixel) < 128 ? uint(kTransparent) : uint(qRed(pixel)));
    }
  }
  return indexed;
}

// The star for the icon theme at size x size pixels. Its outline never gets thinner than one
// pixel, so the small sizes keep their edge.
QImage ThemeIcon(int size) {
  const double outlineWidth = std::max(1.0, double(kSize) / size);
  const QImage large = ToIndexed(DrawIndices(size * kOversample, outlineWidth))
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return large.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_ARGB32);
}

void PutLe16(QByteArray& bytes, qsizetype at, int value) {
  bytes[at] = char(value & 0xff);
  bytes[at + 1] = char((value >> 8) & 0xff);
}

void PutLe32(QByteArray& bytes, qsizetype at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[at + i] = char((value >> (8 * i)) & 0xffu);
  }
}

std::uint32_t GetLe32(const QByteArray& bytes, qsizetype at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = (value << 8) | std::uint8_t(bytes[at + i]);
  }
  return value;
}

// Qt's icon writer always stores 32 bits per pixel, so the 8-bit icon is built from the 8-bit
// BMP writer's DIB: without its file header, with the height doubled for the AND mask, which
// follows the colour pixels; ICONDIR and one ICONDIRENTRY go in front.
QByteArray IconFile(const QImage& indexed) {
  QByteArray bmp;
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "bmp");
  if (!writer.write(indexed)) {
    return {};
  }
  constexpr qsizetype fileHeader = 14;
  constexpr qsizetype infoHeader = 40;
  constexpr qsizetype paletteBytes = qsizetype{256} * 4;
  constexpr qsizetype pixelBytes = qsizetype{kSize} * kSize;
  if (bmp.size() != fileHeader + infoHeader + paletteBytes + pixelBytes ||
      GetLe32(bmp, 10) != fileHeader + infoHeader + paletteBytes || GetLe32(bmp, 14) != infoHeader) {
    return {};
  }
  QByteArray dib = bmp.mid(fileHeader);
  constexpr int maskRowBytes = kSize / 8;
  QByteArray mask(qsizetype{maskRowBytes} * kSize, '\0');
  for (int row = 0; row < kSize; ++row) {
    const int y = kSize - 1 - row;  // bottom-up, as the colour pixels
    for (int x = 0; x < kSize; ++x) {
      if (indexed.pixelIndex(x, y) == kTransparent) {
        mask[row * maskRowBytes + x / 8] = char(mask[row * maskRowBytes + x / 8] | (0x80 >> (x % 8)));
      }
    }
  }
  dib.append(mask);
  PutLe32(dib, 8, std::uint32_t(2 * kSize));
  PutLe32(dib, 20, std::uint32_t(pixelBytes + mask.size()));

  QByteArray icon(22, '\0');
  PutLe16(icon, 2, 1);  // type: icon
  PutLe16(icon, 4, 1);  // one image
  icon[6] = char(kSize);
  icon[7] = char(kSize);
  icon[8] = 0;  // 256 colours
  PutLe16(icon, 10, 1);
  PutLe16(icon, 12, 8);
  PutLe32(icon, 14, std::uint32_t(dib.size()));
  PutLe32(icon, 18, 22);
  icon.append(dib);
  return icon;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zellaro_icon OUTPUT_DIR\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  const QImage indexed = ToIndexed(DrawIndices(kSize, 1.0));
  const QString pngPath = out.filePath(QStringLiteral("zellaro.png"));
  const QString icoPath = out.filePath(QStringLiteral("zellaro.ico"));
  if (!indexed.save(pngPath, "png")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(pngPath));
    return 1;
  }
  const QByteArray icon = IconFile(indexed);
  if (icon.isEmpty() || !WriteFile(icoPath, icon)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(icoPath));
    return 1;
  }
  for (const int size : kThemeSizes) {
    const QString path = out.filePath(QStringLiteral("zellaro-%1.png").arg(size));
    if (!ThemeIcon(size).save(path, "png")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
