// Draws the program icon, an orange eight-pointed star lit from the top left. The window uses one
// 64 x 64 image with a 256-colour palette, zellaro.xpm, which the program compiles in: Qt reads an
// XPM array without asking its image plugins, which loading a file of any format would start. The
// desktop's icon theme gets the same star in true colour with smooth edges as zellaro-N.png for
// each of its sizes N. zellaro.ico holds the palette image and the smooth star in the other sizes
// Windows shows. The browser program's manifest gets the smooth star as web-144.png (the size
// Chromium fetches while the page loads), web-192.png and web-512.png, and a full square for
// launchers that cut their own shape (web-maskable-512.png, and web-apple-touch-180.png for iOS,
// which shows no transparency).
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
#include <cstdlib>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int kSize = 64;
constexpr std::array kThemeSizes{16, 24, 32, 48, 64, 128, 256};
constexpr std::array kWindowsSizes{16, 20, 24, 32, 40, 48, 64, 256};
constexpr std::array kWebSizes{144, 192, 512};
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

// The star on a navy square, as the board's frame, inside the middle 80 % that every launcher's
// mask keeps (a circle of 40 % of the size around the middle).
QImage FullSquareIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(QColor(0, 0, 128));
  const int star = size * 4 / 5;
  QPainter painter(&image);
  painter.drawImage((size - star) / 2, (size - star) / 2, ThemeIcon(star));
  painter.end();
  return image;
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

// The AND mask of an icon image: one bit per pixel, set where it is transparent, rows bottom-up
// and each padded to four bytes.
QByteArray AndMask(int size, const std::function<bool(int, int)>& transparent) {
  const int rowBytes = (size + 31) / 32 * 4;
  QByteArray mask(qsizetype{rowBytes} * size, '\0');
  for (int row = 0; row < size; ++row) {
    const int y = size - 1 - row;
    for (int x = 0; x < size; ++x) {
      if (transparent(x, y)) {
        const qsizetype at = qsizetype{row} * rowBytes + x / 8;
        mask[at] = char(mask[at] | (0x80 >> (x % 8)));
      }
    }
  }
  return mask;
}

// Qt's icon writer always stores 32 bits per pixel, so the 8-bit image is built from the 8-bit
// BMP writer's DIB: without its file header, with the height doubled for the AND mask, which
// follows the colour pixels.
QByteArray IndexedDib(const QImage& indexed) {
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
  const qsizetype pixelBytes = qsizetype{indexed.width()} * indexed.height();
  if (indexed.width() % 4 != 0 || bmp.size() != fileHeader + infoHeader + paletteBytes + pixelBytes ||
      GetLe32(bmp, 10) != fileHeader + infoHeader + paletteBytes || GetLe32(bmp, 14) != infoHeader) {
    return {};
  }
  QByteArray dib = bmp.mid(fileHeader);
  const QByteArray mask =
      AndMask(indexed.width(), [&](int x, int y) { return indexed.pixelIndex(x, y) == kTransparent; });
  dib.append(mask);
  PutLe32(dib, 8, std::uint32_t(2 * indexed.height()));
  PutLe32(dib, 20, std::uint32_t(pixelBytes + mask.size()));
  // Resolution and "important colours" mean nothing in an icon and are to be 0 there.
  for (const qsizetype field : {24, 28, 36}) {
    PutLe32(dib, field, 0);
  }
  return dib;
}

// A true-colour image with alpha as a 32-bit DIB, which every Windows version reads.
QByteArray TrueColourDib(const QImage& image) {
  const int size = image.width();
  QByteArray dib(40, '\0');
  PutLe32(dib, 0, 40);
  PutLe32(dib, 4, std::uint32_t(size));
  PutLe32(dib, 8, std::uint32_t(2 * size));
  PutLe16(dib, 12, 1);
  PutLe16(dib, 14, 32);
  for (int row = 0; row < size; ++row) {
    const int y = size - 1 - row;
    for (int x = 0; x < size; ++x) {
      const QRgb pixel = image.pixel(x, y);
      dib.append(char(qBlue(pixel)))
          .append(char(qGreen(pixel)))
          .append(char(qRed(pixel)))
          .append(char(qAlpha(pixel)));
    }
  }
  const QByteArray mask = AndMask(size, [&](int x, int y) { return qAlpha(image.pixel(x, y)) == 0; });
  PutLe32(dib, 20, std::uint32_t(dib.size() - 40 + mask.size()));
  dib.append(mask);
  return dib;
}

QByteArray PngBytes(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  return image.save(&buffer, "png") ? png : QByteArray();
}

struct TIconImage {
  int Size;
  int Bits;
  QByteArray Data;  // a DIB with its AND mask, or a whole PNG file
};

// ICONDIR, one ICONDIRENTRY per image, then the images in that order.
QByteArray IconFile(const std::vector<TIconImage>& images) {
  constexpr qsizetype dirBytes = 6;
  constexpr qsizetype entryBytes = 16;
  QByteArray icon(dirBytes + entryBytes * qsizetype(images.size()), '\0');
  PutLe16(icon, 2, 1);  // type: icon
  PutLe16(icon, 4, int(images.size()));
  for (std::size_t i = 0; i < images.size(); ++i) {
    const TIconImage& image = images[i];
    if (image.Data.isEmpty()) {
      return {};
    }
    const qsizetype entry = dirBytes + entryBytes * qsizetype(i);
    icon[entry] = char(image.Size & 0xff);  // 256 is written as 0
    icon[entry + 1] = char(image.Size & 0xff);
    icon[entry + 2] = 0;  // no palette limit: 256 colours or true colour
    PutLe16(icon, entry + 4, 1);
    PutLe16(icon, entry + 6, image.Bits);
    PutLe32(icon, entry + 8, std::uint32_t(image.Data.size()));
    PutLe32(icon, entry + 12, std::uint32_t(icon.size()));
    icon.append(image.Data);
  }
  return icon;
}

// The palette image as an XPM, which is C: one entry per colour used, two characters a pixel.
QByteArray Xpm(const QImage& indexed) {
  static constexpr std::string_view kCodes =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.+";
  std::vector<int> code(256, -1);
  int used = 0;
  for (int y = 0; y < indexed.height(); ++y) {
    for (int x = 0; x < indexed.width(); ++x) {
      code[std::size_t(indexed.pixelIndex(x, y))] = 0;
    }
  }
  for (int& c : code) {
    if (c == 0) {
      c = used++;
    }
  }
  const auto codeText = [&](int index) {
    const int c = code[std::size_t(index)];
    return QByteArray(1, kCodes[std::size_t(c) / kCodes.size()]) + kCodes[std::size_t(c) % kCodes.size()];
  };
  QByteArray xpm = "/* XPM */\nstatic const char* const zellaro_xpm[] = {\n";
  xpm += QStringLiteral("\"%1 %2 %3 2\",\n").arg(indexed.width()).arg(indexed.height()).arg(used).toLatin1();
  const QList<QRgb> palette = indexed.colorTable();
  for (int index = 0; index < 256; ++index) {
    if (code[std::size_t(index)] < 0) {
      continue;
    }
    const QRgb colour = palette[index];
    const QByteArray value = index == kTransparent ? QByteArray("None")
                                                   : QStringLiteral("#%1%2%3")
                                                         .arg(qRed(colour), 2, 16, QLatin1Char('0'))
                                                         .arg(qGreen(colour), 2, 16, QLatin1Char('0'))
                                                         .arg(qBlue(colour), 2, 16, QLatin1Char('0'))
                                                         .toLatin1();
    xpm += "\"" + codeText(index) + " c " + value + "\",\n";
  }
  for (int y = 0; y < indexed.height(); ++y) {
    xpm += '"';
    for (int x = 0; x < indexed.width(); ++x) {
      xpm += codeText(indexed.pixelIndex(x, y));
    }
    xpm += y + 1 < indexed.height() ? "\",\n" : "\"};\n";
  }
  return xpm;
}

// CRC-32 of a PNG chunk's type and data (ISO 3309, the polynomial reflected), bit by bit: the
// files are small.
std::uint32_t ChunkCrc(const QByteArray& typeAndData) {
  std::uint32_t crc = 0xFFFFFFFFU;
  for (const char byte : typeAndData) {
    crc ^= static_cast<std::uint8_t>(byte);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc >> 1) ^ ((crc & 1U) != 0 ? 0xEDB88320U : 0U);
    }
  }
  return ~crc;
}

void PutBe32(QByteArray& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.append(char((value >> shift) & 0xFF));
  }
}

void AppendChunk(QByteArray& png, const char* type, const QByteArray& data) {
  PutBe32(png, std::uint32_t(data.size()));
  const QByteArray typeAndData = QByteArray(type, 4) + data;
  png.append(typeAndData);
  PutBe32(png, ChunkCrc(typeAndData));
}

// The predictor of PNG's filter type `type` (0 none, 1 left, 2 up, 3 average, 4 Paeth) for a
// byte, from its left neighbour a, the one above b and the one above left c.
int Predicted(int type, int a, int b, int c) {
  switch (type) {
    case 1: return a;
    case 2: return b;
    case 3: return (a + b) / 2;
    case 4: {
      const int p = a + b - c;
      const int pa = std::abs(p - a);
      const int pb = std::abs(p - b);
      const int pc = std::abs(p - c);
      return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    }
    default: return 0;
  }
}

// The image as an 8-bit RGBA PNG at zlib's strongest compression, every row with the one filter
// type that makes the smallest file, or Qt's own file where that is smaller still. Qt's writer
// lets libpng choose a filter for each row, which suits photographs; most of these icons, flat
// areas in few shades, compress best unfiltered, a tenth smaller, and the page's first visit
// loads one of them. The pixels are the same.
QByteArray SmallestPng(const QImage& image) {
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  const int width = rgba.width();
  const int height = rgba.height();
  const int stride = width * 4;
  QByteArray smallest;
  for (int type = 0; type <= 4; ++type) {
    QByteArray rows;
    rows.reserve(static_cast<qsizetype>(stride + 1) * height);
    for (int y = 0; y < height; ++y) {
      const uchar* line = rgba.constScanLine(y);
      const uchar* above = y > 0 ? rgba.constScanLine(y - 1) : nullptr;
      rows.append(char(type));
      for (int x = 0; x < stride; ++x) {
        const int a = x >= 4 ? line[x - 4] : 0;
        const int b = above != nullptr ? above[x] : 0;
        const int c = above != nullptr && x >= 4 ? above[x - 4] : 0;
        rows.append(char((line[x] - Predicted(type, a, b, c)) & 0xFF));
      }
    }
    // qCompress puts the data's length before zlib's stream, which PNG does not want.
    const QByteArray deflated = qCompress(rows, 9).mid(4);
    if (smallest.isEmpty() || deflated.size() < smallest.size()) {
      smallest = deflated;
    }
  }
  QByteArray header;
  PutBe32(header, std::uint32_t(width));
  PutBe32(header, std::uint32_t(height));
  header.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0));
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", smallest);
  AppendChunk(png, "IEND", QByteArray());
  QByteArray qt;
  QBuffer buffer(&qt);
  buffer.open(QIODevice::WriteOnly);
  return image.save(&buffer, "png", 0) && qt.size() < png.size() ? qt : png;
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
  const QString xpmPath = out.filePath(QStringLiteral("zellaro.xpm"));
  const QString icoPath = out.filePath(QStringLiteral("zellaro.ico"));
  if (!WriteFile(xpmPath, Xpm(indexed))) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(xpmPath));
    return 1;
  }
  // Every size Windows asks for at 100 % to 200 %; 64 is the palette image the window uses, 256
  // is stored as PNG, as Windows expects for that size.
  std::vector<TIconImage> images;
  for (const int size : kWindowsSizes) {
    if (size == kSize) {
      images.push_back({size, 8, IndexedDib(indexed)});
    } else if (size == 256) {
      images.push_back({size, 32, PngBytes(ThemeIcon(size))});
    } else {
      images.push_back({size, 32, TrueColourDib(ThemeIcon(size))});
    }
  }
  const QByteArray icon = IconFile(images);
  if (icon.isEmpty() || !WriteFile(icoPath, icon)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(icoPath));
    return 1;
  }
  std::vector<std::pair<QString, QImage>> pictures;
  pictures.reserve(kThemeSizes.size() + kWebSizes.size() + 2);
  for (const int size : kThemeSizes) {
    pictures.emplace_back(QStringLiteral("zellaro-%1.png").arg(size), ThemeIcon(size));
  }
  for (const int size : kWebSizes) {
    pictures.emplace_back(QStringLiteral("web-%1.png").arg(size), ThemeIcon(size));
  }
  pictures.emplace_back(QStringLiteral("web-maskable-512.png"), FullSquareIcon(512));
  pictures.emplace_back(QStringLiteral("web-apple-touch-180.png"), FullSquareIcon(180));
  for (const auto& [name, picture] : pictures) {
    const QString path = out.filePath(name);
    if (!WriteFile(path, SmallestPng(picture))) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
