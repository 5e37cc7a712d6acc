// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time tool: turns the window's icon pictures (XPM, the one source of truth for the
// pixels) into the files a desktop wants: PNG for the freedesktop icon theme, and a
// Windows .ico holding the 32 x 32 and 16 x 16 pictures as 16-colour bitmaps. A SIZE makes
// the PNG that many pixels square, each picture pixel a block of them, for the large icons a
// web app is installed with.
//
//   icon_tool png INPUT.xpm OUTPUT.png [SIZE]
//   icon_tool ico OUTPUT.ico INPUT.xpm...

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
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

int WritePng(const char* input, const char* output, const char* size_text) {
  QImage picture(QString::fromLocal8Bit(input));
  if (picture.isNull()) return Fail("cannot read", input);
  if (size_text) {
    bool ok = false;
    const int size = QByteArray(size_text).toInt(&ok);
    if (!ok || size < picture.width() || size % picture.width() != 0 ||
        picture.width() != picture.height()) {
      return Fail("is no whole multiple of the picture's size", size_text);
    }
    picture = picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  if (!picture.save(QString::fromLocal8Bit(output), "PNG")) return Fail("cannot write", output);
  return 0;
}

int WriteIco(const char* output, int count, char* inputs[]) {
  QList<QByteArray> images;
  QList<QSize> sizes;
  for (int i = 0; i < count; ++i) {
    const QImage picture(QString::fromLocal8Bit(inputs[i]));
    if (picture.isNull() || picture.width() > 256 || picture.height() > 256) {
      return Fail("cannot read", inputs[i]);
    }
    const std::optional<QByteArray> image = FourBitImage(picture);
    if (!image) return Fail("has a colour outside the 16-colour palette", inputs[i]);
    images << *image;
    sizes << picture.size();
  }

  QByteArray out;
  Append16(out, 0);
  Append16(out, 1);  // icon, not cursor
  Append16(out, static_cast<quint16>(images.size()));
  quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
  for (qsizetype i = 0; i < images.size(); ++i) {
    out.append(static_cast<char>(sizes[i].width() % 256));
    out.append(static_cast<char>(sizes[i].height() % 256));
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
  if (mode == "png" && (argc == 4 || argc == 5)) {
    return WritePng(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
  }
  if (mode == "ico" && argc >= 4) return WriteIco(argv[2], argc - 3, argv + 3);
  std::fprintf(stderr,
               "usage: icon_tool png INPUT.xpm OUTPUT.png [SIZE]\n"
               "       icon_tool ico OUTPUT.ico INPUT.xpm...\n");
  return 2;
}
