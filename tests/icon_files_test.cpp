// SPDX-License-Identifier: GPL-3.0-or-later
// The icon files a desktop installs are made from the window's own pictures: the same pixels,
// and in the Windows icon, the same pixels as 16-colour bitmaps.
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

}  // namespace

class IconFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void picturesAreSixteenColoursWithBooks_data();
  void picturesAreSixteenColoursWithBooks();
  void pngMatchesPicture_data();
  void pngMatchesPicture();
  void icoHoldsBothPicturesInSixteenColours();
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

void IconFilesTest::pngMatchesPicture_data() {
  QTest::addColumn<int>("size");
  QTest::newRow("16x16") << 16;
  QTest::newRow("32x32") << 32;
}

void IconFilesTest::pngMatchesPicture() {
  QFETCH(int, size);
  const QString path =
      QStringLiteral("%1/hicolor/%2x%2/apps/%3.png").arg(kBuildDir).arg(size).arg(kAppId);
  QImageReader reader(path);
  QCOMPARE(reader.format(), QByteArray("png"));
  const QImage png = reader.read().convertToFormat(QImage::Format_ARGB32);
  QVERIFY2(!png.isNull(), qPrintable(path));
  QVERIFY(SamePixels(png, Picture(size)));
}

void IconFilesTest::icoHoldsBothPicturesInSixteenColours() {
  const QString path = kBuildDir + QStringLiteral("/power-product.ico");
  QFile file(path);
  QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
  const QByteArray data = file.readAll();
  QVERIFY(data.size() > 6 + 2 * 16);
  const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
  QCOMPARE(qFromLittleEndian<quint16>(bytes + 2), quint16{1});  // an icon
  QCOMPARE(qFromLittleEndian<quint16>(bytes + 4), quint16{2});  // two pictures
  for (int entry = 0; entry < 2; ++entry) {
    const uchar* e = bytes + 6 + 16 * entry;
    QCOMPARE(int{e[0]}, entry == 0 ? 32 : 16);
    QCOMPARE(int{e[2]}, 16);                                  // palette size
    QCOMPARE(qFromLittleEndian<quint16>(e + 6), quint16{4});  // bits per pixel
  }

  // Decoded by Qt's own .ico reader, independent of the writer.
  QImageReader reader(path, "ico");
  QCOMPARE(reader.imageCount(), 2);
  QList<QImage> images;
  for (int i = 0; i < 2; ++i) {
    QVERIFY(reader.jumpToImage(i));
    images << reader.read().convertToFormat(QImage::Format_ARGB32);
  }
  QVERIFY(SamePixels(images[0], Picture(32)));
  QVERIFY(SamePixels(images[1], Picture(16)));
}

QTEST_GUILESS_MAIN(IconFilesTest)
#include "icon_files_test.moc"
