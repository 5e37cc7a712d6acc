// SPDX-License-Identifier: GPL-3.0-or-later
// The icon files a desktop installs are made from the window's own pictures: at each size one
// of them with each pixel a whole square of pixels, centred on a clear background, and in the
// Windows icon the same pixels as 16-colour bitmaps.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtEndian>
#include <QtTest>

namespace {

const QString kSourceDir = QStringLiteral(POWER_PRODUCT_ICON_SOURCE_DIR);
const QString kBuildDir = QStringLiteral(POWER_PRODUCT_ICON_BUILD_DIR);
const QString kAppId = QStringLiteral(POWER_PRODUCT_APP_ID);

QImage Picture(int size) {
  return QImage(QStringLiteral("%1/books-%2.xpm").arg(kSourceDir).arg(size))
      .convertToFormat(QImage::Format_ARGB32);
}

// Clear pixels compare equal whatever colour they carry.
bool SamePixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      if ((qAlpha(p) < 128) != (qAlpha(q) < 128)) return false;
      if (qAlpha(p) >= 128 && (p & 0xFFFFFF) != (q & 0xFFFFFF)) return false;
    }
  }
  return true;
}

// The picture of PICTURE pixels, each pixel made a FACTOR x FACTOR square, in the middle of
// a clear SIZE x SIZE icon.
QImage Scaled(int picture, int factor, int size) {
  const QImage source = Picture(picture);
  QImage icon(size, size, QImage::Format_ARGB32);
  icon.fill(0);
  const int margin = (size - picture * factor) / 2;
  for (int y = 0; y < picture * factor; ++y) {
    for (int x = 0; x < picture * factor; ++x) {
      icon.setPixel(margin + x, margin + y, source.pixel(x / factor, y / factor));
    }
  }
  return icon;
}

// Each size, the picture it is made from and the whole number it is multiplied by: the one
// that fills most of it, the larger picture where both fill it alike.
void AddSizes() {
  QTest::addColumn<int>("size");
  QTest::addColumn<int>("picture");
  QTest::addColumn<int>("factor");
  QTest::newRow("16: the 16-pixel picture") << 16 << 16 << 1;
  QTest::newRow("24: the 16-pixel picture, a clear border") << 24 << 16 << 1;
  QTest::newRow("32: the 32-pixel picture") << 32 << 32 << 1;
  QTest::newRow("48: the 16-pixel picture, 3 times") << 48 << 16 << 3;
  QTest::newRow("64: the 32-pixel picture, twice") << 64 << 32 << 2;
  QTest::newRow("128: the 32-pixel picture, 4 times") << 128 << 32 << 4;
  QTest::newRow("256: the 32-pixel picture, 8 times") << 256 << 32 << 8;
}

constexpr int kIconCount = 7;

}  // namespace

class IconFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void picturesAreSixteenColoursWithBooks_data();
  void picturesAreSixteenColoursWithBooks();
  void pngMatchesPicture_data();
  void pngMatchesPicture();
  void icoHoldsEverySizeInSixteenColours_data();
  void icoHoldsEverySizeInSixteenColours();
};

void IconFilesTest::picturesAreSixteenColoursWithBooks_data() {
  QTest::addColumn<int>("size");
  QTest::addColumn<QList<QRgb>>("covers");  // top to bottom
  QTest::newRow("32x32") << 32 << QList<QRgb>{0xFF00FF, 0xFF0000, 0x0000FF};
  QTest::newRow("16x16, dark blue lowest cover") << 16 << QList<QRgb>{0xFF00FF, 0xFF0000, 0x000080};
}

void IconFilesTest::picturesAreSixteenColoursWithBooks() {
  QFETCH(int, size);
  QFETCH(QList<QRgb>, covers);
  const QImage picture = Picture(size);
  QCOMPARE(picture.size(), QSize(size, size));

  QSet<QRgb> colours;
  QList<QRgb> cover_order;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const QRgb pixel = picture.pixel(x, y);
      if (qAlpha(pixel) < 128) continue;
      colours.insert(pixel & 0xFFFFFF);
      if (covers.contains(pixel & 0xFFFFFF) && !cover_order.contains(pixel & 0xFFFFFF)) {
        cover_order << (pixel & 0xFFFFFF);
      }
    }
  }
  QVERIFY(colours.size() <= 15);  // and clear, the sixteenth
  QCOMPARE(cover_order, covers);
}

void IconFilesTest::pngMatchesPicture_data() { AddSizes(); }

void IconFilesTest::pngMatchesPicture() {
  QFETCH(int, size);
  QFETCH(int, picture);
  QFETCH(int, factor);
  const QString path =
      QStringLiteral("%1/hicolor/%2x%2/apps/%3.png").arg(kBuildDir).arg(size).arg(kAppId);
  QImageReader reader(path);
  QCOMPARE(reader.format(), QByteArray("png"));
  const QImage png = reader.read().convertToFormat(QImage::Format_ARGB32);
  QVERIFY2(!png.isNull(), qPrintable(path));
  QVERIFY(SamePixels(png, Scaled(picture, factor, size)));
}

void IconFilesTest::icoHoldsEverySizeInSixteenColours_data() { AddSizes(); }

void IconFilesTest::icoHoldsEverySizeInSixteenColours() {
  QFETCH(int, size);
  QFETCH(int, picture);
  QFETCH(int, factor);
  const QString path = kBuildDir + QStringLiteral("/power-product.ico");
  QFile file(path);
  QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
  const QByteArray data = file.readAll();
  QVERIFY(data.size() > 6 + kIconCount * 16);
  const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
  QCOMPARE(qFromLittleEndian<quint16>(bytes + 2), quint16{1});  // an icon
  QCOMPARE(qFromLittleEndian<quint16>(bytes + 4), quint16{kIconCount});
  int entry = -1;
  for (int i = 0; i < kIconCount; ++i) {
    const uchar* e = bytes + 6 + 16 * i;
    if ((e[0] == 0 ? 256 : e[0]) == size) entry = i;
  }
  QVERIFY2(entry >= 0, "no picture of this size");
  const uchar* e = bytes + 6 + 16 * entry;
  QCOMPARE(int{e[1] == 0 ? 256 : e[1]}, size);
  QCOMPARE(int{e[2]}, 16);                                  // palette size
  QCOMPARE(qFromLittleEndian<quint16>(e + 6), quint16{4});  // bits per pixel

  // Decoded by Qt's own .ico reader, independent of the writer.
  QImageReader reader(path, "ico");
  QCOMPARE(reader.imageCount(), kIconCount);
  QVERIFY(reader.jumpToImage(entry));
  const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
  QCOMPARE(image.size(), QSize(size, size));
  QVERIFY(SamePixels(image, Scaled(picture, factor, size)));
}

QTEST_GUILESS_MAIN(IconFilesTest)
#include "icon_files_test.moc"
