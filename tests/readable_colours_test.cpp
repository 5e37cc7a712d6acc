// SPDX-License-Identifier: GPL-3.0-or-later
// The contrast the program's colours are chosen by, against WCAG's published values, and the
// colours chosen by it for desktops whose accent colour reads badly.
#include "ui/look/readable_colours.h"

#include <QtTest>
#include <cmath>

namespace {

// WCAG 2's relative luminance and contrast ratio, written out again here, so that the colours the
// program chooses are checked by a formula other than its own.
double Luminance(const QColor& colour) {
  auto linear = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString Name(const QColor& colour) { return colour.name(); }

QColor Colour(QRgb rgb) { return QColor(rgb); }

}  // namespace

class ReadableColoursTest : public QObject {
  Q_OBJECT

 private slots:
  void contrastRatio_data();
  void contrastRatio();
  void accentIsMadeReadable_data();
  void accentIsMadeReadable();
  void focusFrameStandsOut_data();
  void focusFrameStandsOut();
};

// Each pair with its ratio to two places: the ends of the scale, WCAG's own examples (blue and
// green on white), and ratios quoted wherever the formula is taught.
void ReadableColoursTest::contrastRatio_data() {
  QTest::addColumn<QColor>("text");
  QTest::addColumn<QColor>("background");
  QTest::addColumn<double>("ratio");
  QTest::newRow("black on white") << Colour(0x000000) << Colour(0xffffff) << 21.0;
  QTest::newRow("white on white") << Colour(0xffffff) << Colour(0xffffff) << 1.0;
  QTest::newRow("blue on white") << Colour(0x0000ff) << Colour(0xffffff) << 8.59;
  QTest::newRow("green on white") << Colour(0x008000) << Colour(0xffffff) << 5.14;
  QTest::newRow("red on white") << Colour(0xff0000) << Colour(0xffffff) << 4.0;
  QTest::newRow("grey 777 on white") << Colour(0x777777) << Colour(0xffffff) << 4.48;
  QTest::newRow("white on a green accent") << Colour(0xffffff) << Colour(0x35a854) << 3.05;
}

void ReadableColoursTest::contrastRatio() {
  QFETCH(QColor, text);
  QFETCH(QColor, background);
  QFETCH(double, ratio);
  // The same either way round.
  QCOMPARE(std::round(ui::ContrastRatio(text, background) * 100) / 100, ratio);
  QCOMPARE(std::round(ui::ContrastRatio(background, text) * 100) / 100, ratio);
}

// A light desktop whose accent, the highlight, has white text on it below AA: the chosen base
// and a selected value must still read, and the chosen row stand out from the list's base.
void ReadableColoursTest::accentIsMadeReadable_data() {
  QTest::addColumn<QColor>("accent");
  QTest::newRow("green") << Colour(0x35a854);
  QTest::newRow("orange") << Colour(0xe95420);
}

void ReadableColoursTest::accentIsMadeReadable() {
  QFETCH(QColor, accent);
  QPalette desktop(Colour(0xefefef));
  desktop.setColor(QPalette::Base, Qt::white);
  desktop.setColor(QPalette::Text, Qt::black);
  desktop.setColor(QPalette::Highlight, accent);
  desktop.setColor(QPalette::HighlightedText, Qt::white);
  QVERIFY(Contrast(Qt::white, accent) < 4.5);

  const QPalette made = ui::WithReadableBoxColours(desktop);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    const QColor highlight = made.color(group, QPalette::Highlight);
    const QColor text = made.color(group, QPalette::HighlightedText);
    const QColor base = made.color(group, QPalette::Base);
    const QString what =
        QStringLiteral("%1 on %2 in a list of %3").arg(Name(text), Name(highlight), Name(base));
    QVERIFY2(Contrast(text, highlight) >= 4.5, qPrintable(what));
    QVERIFY2(Contrast(highlight, base) >= 3, qPrintable(what));
    QVERIFY2(Contrast(made.color(group, QPalette::Text), base) >= 4.5, qPrintable(what));
  }
}

// The focus frame over a button's face, a box's base or a list's chosen row: the colour asked
// for where it already stands out from all it covers, a colour that does otherwise.
void ReadableColoursTest::focusFrameStandsOut_data() {
  QTest::addColumn<QColor>("highlight");
  QTest::addColumn<QList<QColor>>("covered");
  QTest::addColumn<bool>("kept");
  QTest::newRow("Fusion's blue on the green face")
      << Colour(0x308cc6) << QList<QColor>{Colour(0x00ff00)} << false;
  QTest::newRow("Fusion's blue on the red face")
      << Colour(0x308cc6) << QList<QColor>{Colour(0xff0000)} << false;
  QTest::newRow("a pale highlight on a white list")
      << Colour(0x99c9ef) << QList<QColor>{Colour(0xffffff)} << false;
  QTest::newRow("the highlight on a dark list and a face of its colour")
      << Colour(0x308cc6) << QList<QColor>{Colour(0x242424), Colour(0x308cc6)} << false;
  QTest::newRow("white text's colour over a dark chosen row, kept")
      << Colour(0xffffff) << QList<QColor>{Colour(0x1e5b81)} << true;
  QTest::newRow("a dark blue on white, kept")
      << Colour(0x1e5b81) << QList<QColor>{Colour(0xffffff)} << true;
  QTest::newRow("a green accent beside black, kept")
      << Colour(0x35a854) << QList<QColor>{Colour(0x000000)} << true;
}

void ReadableColoursTest::focusFrameStandsOut() {
  QFETCH(QColor, highlight);
  QFETCH(QList<QColor>, covered);
  QFETCH(bool, kept);
  const QColor frame = ui::FocusFrameColour(highlight, covered);
  for (const QColor& under : covered) {
    QVERIFY2(Contrast(frame, under) >= 3,
             qPrintable(QStringLiteral("%1 over %2").arg(Name(frame), Name(under))));
  }
  QCOMPARE(frame == highlight, kept);
}

QTEST_GUILESS_MAIN(ReadableColoursTest)
#include "readable_colours_test.moc"
