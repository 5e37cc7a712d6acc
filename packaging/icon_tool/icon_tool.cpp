// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time tool: turns the window's icon pictures (XPM, the one source of truth for the
// pixels) into the files a desktop wants: PNG for the freedesktop icon theme, and a
// Windows .ico, both at any size. Pixel art stays the same picture only when each pixel
// becomes a whole square of pixels, so a size is made from the picture that, multiplied by a
// whole number, fills most of it (the larger picture where both fill it alike), centred on a
// clear background: 24 is the 16-pixel picture with a clear border, 48 the 16-pixel picture
// three times over, 64, 128 and 256 the 32-pixel one two, four and eight times over. The .ico
// holds 16-colour bitmaps, as the pictures have 16 colours.
//
//   icon_tool png SIZE OUTPUT.png INPUT.xpm...
//   icon_tool ico OUTPUT.ico SIZES INPUT.xpm...     (SIZES: 256,128,...)

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QtEndian>
#include <array>
#include <cstdio>
#include <optional>

namespace {

// The classic 16-colour palette; every pixel of the pictures must be one of these or clear.
constexpr std::array<QRgb, 16> kPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

std::optional<int> PaletteIndex(QRgb pixel) {
  for (std::size_t i = 0; i < kPalette.size(); ++i) {
    if ((pixel & 0xFFFFFF) == kPalette[i]) return static_cast<int>(i);
  }
  return std::nullopt;
}

void Append16(QByteArray& out, quint16 value) {
  const quint16 le = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

void Append32(QByteArray& out, quint32 value) {
  const quint32 le = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// One icon image: a 4-bit bitmap with its palette, then the 1-bit transparency mask, both
// bottom-up with rows padded to 32 bits, as the .ico format has it.
std::optional<QByteArray> FourBitImage(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  const int width = image.width();
  const int height = image.height();
  const int colour_row = (width * 4 + 31) / 32 * 4;
  const int mask_row = (width + 31) / 32 * 4;

  QByteArray colours(colour_row * height, '\0');
  QByteArray mask(mask_row * height, '\0');
  for (int y = 0; y < height; ++y) {
    const int row = height - 1 - y;
    for (int x = 0; x < width; ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qAlpha(pixel) < 128) {
        mask[row * mask_row + x / 8] =
            static_cast<char>(mask[row * mask_row + x / 8] | (0x80 >> (x % 8)));
        continue;
      }
      const std::optional<int> index = PaletteIndex(pixel);
      if (!index) return std::nullopt;
      const int shift = x % 2 == 0 ? 4 : 0;
      char& byte = colours[row * colour_row + x / 2];
      byte = static_cast<char>(byte | (*index << shift));
    }
  }

  QByteArray out;
  Append32(out, 40);  // BITMAPINFOHEADER
  Append32(out, static_cast<quint32>(width));
  Append32(out, static_cast<quint32>(height * 2));  // colour bitmap and mask together
  Append16(out, 1);
  Append16(out, 4);
  Append32(out, 0);
  Append32(out, static_cast<quint32>(colours.size() + mask.size()));
  Append32(out, 0);
  Append32(out, 0);
  Append32(out, 16);
  Append32(out, 0);
  for (QRgb colour : kPalette) {
    out.append(static_cast<char>(qBlue(colour)));
    out.append(static_cast<char>(qGreen(colour)));
    out.append(static_cast<char>(qRed(colour)));
    out.append('\0');
  }
  out.append(colours);
  out.append(mask);
  return out;
}

bool WriteFile(const char* path, const QByteArray& data) {
  QFile file(QString::fromLocal8Bit(path));
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

int Fail(const char* what, const char* path) {
  std::fprintf(stderr, "icon_tool: %s: %s\n", what, path);
  return 1;
}

// The pictures, each read by the image reader.
std::optional<QList<QImage>> ReadPictures(int count, char* inputs[]) {
  QList<QImage> pictures;
  for (int i = 0; i < count; ++i) {
    const QImage picture(QString::fromLocal8Bit(inputs[i]));
    if (picture.isNull()) {
      Fail("cannot read", inputs[i]);
      return std::nullopt;
    }
    pictures << picture.convertToFormat(QImage::Format_ARGB32);
  }
  return pictures;
}

// The icon at SIZE, as the top of this file says.
QImage IconAtSize(const QList<QImage>& pictures, int size) {
  const QImage* best = nullptr;
  int best_side = 0;
  for (const QImage& picture : pictures) {
    const int side = size / picture.width() * picture.width();
    if (side > best_side || (side == best_side && best && picture.width() > best->width())) {
      best = &picture;
      best_side = side;
    }
  }
  QImage icon(size, size, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  if (!best) return icon;
  const QImage scaled =
      best->scaled(best_side, best_side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  const int margin = (size - best_side) / 2;
  for (int y = 0; y < best_side; ++y) {
    for (int x = 0; x < best_side; ++x) icon.setPixel(margin + x, margin + y, scaled.pixel(x, y));
  }
  return icon;
}

int WritePng(int size, const char* output, int count, char* inputs[]) {
  const std::optional<QList<QImage>> pictures = ReadPictures(count, inputs);
  if (!pictures) return 1;
  if (size < 1 || size > 1024) return Fail("not a size", output);
  if (!IconAtSize(*pictures, size).save(QString::fromLocal8Bit(output), "PNG")) {
    return Fail("cannot write", output);
  }
  return 0;
}

int WriteIco(const char* output, const char* size_list, int count, char* inputs[]) {
  const std::optional<QList<QImage>> pictures = ReadPictures(count, inputs);
  if (!pictures) return 1;
  QList<QByteArray> images;
  QList<int> sizes;
  for (const QString& text : QString::fromLatin1(size_list).split(QLatin1Char(','))) {
    bool ok = false;
    const int size = text.toInt(&ok);
    if (!ok || size < 1 || size > 256) return Fail("not an icon size", size_list);
    const std::optional<QByteArray> image = FourBitImage(IconAtSize(*pictures, size));
    if (!image) return Fail("has a colour outside the 16-colour palette", inputs[0]);
    images << *image;
    sizes << size;
  }

  QByteArray out;
  Append16(out, 0);
  Append16(out, 1);  // icon, not cursor
  Append16(out, static_cast<quint16>(images.size()));
  quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
  for (qsizetype i = 0; i < images.size(); ++i) {
    // 256 is written as 0.
    out.append(static_cast<char>(sizes[i] % 256));
    out.append(static_cast<char>(sizes[i] % 256));
    out.append(static_cast<char>(16));  // colours in the palette
    out.append('\0');
    Append16(out, 1);  // planes
    Append16(out, 4);  // bits per pixel
    Append32(out, static_cast<quint32>(images[i].size()));
    Append32(out, offset);
    offset += static_cast<quint32>(images[i].size());
  }
  for (const QByteArray& image : images) out.append(image);
  return WriteFile(output, out) ? 0 : Fail("cannot write", output);
}

}  // namespace

int main(int argc, char* argv[]) {
  const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
  if (mode == "png" && argc >= 5)
    return WritePng(QByteArray(argv[2]).toInt(), argv[3], argc - 4, argv + 4);
  if (mode == "ico" && argc >= 5) return WriteIco(argv[2], argv[3], argc - 4, argv + 4);
  std::fprintf(stderr,
               "usage: icon_tool png SIZE OUTPUT.png INPUT.xpm...\n"
               "       icon_tool ico OUTPUT.ico SIZES INPUT.xpm...\n");
  return 2;
}
