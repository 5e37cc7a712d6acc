// SPDX-License-Identifier: GPL-3.0-or-later
// The window on the desktops a pupil may have: other styles and palettes, other fonts and
// densities (set by the test's environment), the pupil's habits with lists and pastes, and
// closing the window while its report is up.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QFontInfo>
#include <QHash>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>
#include <clocale>
#include <cmath>
#include <functional>
#include <memory>

#include "report_watcher.h"
#include "shown_form.h"
#include "ui/desktop/toolkit_translation.h"
#include "ui/form/main_form.h"
#include "ui/look/design_font.h"
#include "ui/widgets/coloured_button.h"
#include "window_layout.h"

#if __has_include(<X11/Xlib.h>)
#include "tools/x11/wm_delete_window.h"
#define POWER_PRODUCT_TEST_X11 1
#endif

using ui::MainForm;

namespace {

// WCAG 2's relative luminance and contrast ratio, written out here rather than taken from the
// program, so a slip in the program's formula cannot hide itself.
double Luminance(QRgb pixel) {
  auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) +
         0.0722 * linear(qBlue(pixel));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What text drawn in an area of a picture looks like: the area's most frequent colour is the
// background; the pixel that stands out most from it is the text's own colour (the middle of
// a stem); ink is every pixel that differs visibly from the background.
struct Ink {
  QRgb background = 0;
  QRgb text = 0;
  QRect extent;  // null where nothing is drawn
  double contrast() const { return Contrast(text, background); }
};

Ink InkIn(const QImage& image, const QRect& area) {
  QHash<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y) & 0xFFFFFF];
  }
  Ink ink;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      ink.background = it.key();
    }
  }
  ink.text = ink.background;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
      const double contrast = Contrast(pixel, ink.background);
      if (contrast > Contrast(ink.text, ink.background)) ink.text = pixel;
      if (contrast >= 1.5) ink.extent |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

QString Describe(const Ink& ink) {
  return QStringLiteral("text %1 on %2: %3:1")
      .arg(QColor(ink.text).name(), QColor(ink.background).name())
      .arg(ink.contrast(), 0, 'f', 2);
}

// A widget's picture in device pixels, with the factor from its logical pixels.
QImage Picture(QWidget* widget, qreal* scale) {
  const QPixmap pixmap = widget->grab();
  *scale = pixmap.devicePixelRatio();
  return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

// The program's sign of keyboard focus on every control: a band two pixels wide.
constexpr int kFocusFrameWidth = 2;

// What the window system shows of a widget's window: the window as its last repaints left it.
// A widget's grab() has it draw itself afresh, and so shows nothing of a part it left undrawn.
QImage OnScreen(QWidget* window) {
  return window->screen()
      ->grabWindow(window->winId())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

QRect ToDevice(const QRect& logical, qreal scale) {
  return QRect(std::lround(logical.x() * scale), std::lround(logical.y() * scale),
               std::lround(logical.width() * scale), std::lround(logical.height() * scale));
}

// Whether drawn ink is as wide (or tall) as the font's own outline of the text. Hinting makes
// a font at one and a half or twice the size not quite that much wider, and which way it goes
// differs by font, so the outline is taken both at the design size, scaled, and at the drawn
// size. A cut or elided text is short by a glyph or more.
bool MatchesOutline(int ink, const QFont& design, const QString& text, qreal scale,
                    Qt::Orientation along, QString* what) {
  QFont drawn = design;
  const QImage device(1, 1, QImage::Format_RGB32);
  drawn.setPointSizeF(design.pixelSize() * scale * 72.0 / device.logicalDpiY());
  const QRectF scaled = QFontMetricsF(design).tightBoundingRect(text);
  const QRectF at_size = QFontMetricsF(drawn, &device).tightBoundingRect(text);
  const double wants[] = {(along == Qt::Horizontal ? scaled.width() : scaled.height()) * scale,
                          along == Qt::Horizontal ? at_size.width() : at_size.height()};
  *what += QStringLiteral(", outline %1 or %2").arg(wants[0]).arg(wants[1]);
  for (double want : wants) {
    if (std::abs(ink - want) <= 2 + scale) return true;
  }
  return false;
}

// Negative values of growing length, as a pupil types them.
QString NegativeOfLength(int length) {
  return QStringLiteral("-3276832768327683276832768").left(length);
}

// A box's picture with the value it holds, the same box with the value drawn in the box's base
// colour, and the columns where the two differ: the value's own ink, with the style's frame and
// padding left out, however the box lays them out for the value.
struct DrawnValue {
  int width = 0;  // 0 where nothing differs
  int left = 0;
  int right = 0;
  int box_width = 0;
  qreal scale = 1;
};

DrawnValue DrawValue(ui::TextBox& box, const QString& value, bool focused, QWidget* elsewhere) {
  QWidget* widget = box.widget();
  auto* edit = qobject_cast<QLineEdit*>(widget);
  if (focused) {
    widget->setFocus();
  } else {
    elsewhere->setFocus();
  }
  box.SetText(value);
  // Between the sign and the first digit, the cursor of a focused box is within the value.
  if (focused) edit->setCursorPosition(std::min<int>(1, value.size()));
  DrawnValue drawn;
  const QImage with_value = Picture(widget, &drawn.scale);
  const QPalette colours = widget->palette();
  QPalette unseen = colours;
  unseen.setBrush(QPalette::Text, colours.brush(QPalette::Base));
  widget->setPalette(unseen);
  const QImage empty = Picture(widget, &drawn.scale);
  widget->setPalette(colours);
  drawn.box_width = with_value.width();
  drawn.left = with_value.width();
  drawn.right = -1;
  for (int x = 0; x < with_value.width(); ++x) {
    for (int y = 0; y < with_value.height(); ++y) {
      if (with_value.pixel(x, y) != empty.pixel(x, y)) {
        drawn.left = std::min(drawn.left, x);
        drawn.right = std::max(drawn.right, x);
      }
    }
  }
  drawn.width = drawn.right >= drawn.left ? drawn.right - drawn.left + 1 : 0;
  return drawn;
}

// The ink width of a text drawn freely, in the same font and colours and at the same density
// as a box draws it.
int FreeInkWidth(const QWidget* box, const QString& text, qreal scale) {
  const QFontMetrics metrics(box->font());
  const QSize logical(metrics.horizontalAdvance(text) + 20, metrics.height() + 10);
  QImage image((QSizeF(logical) * scale).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  const QColor base = box->palette().color(QPalette::Base);
  image.fill(base);
  {
    QPainter painter(&image);
    painter.setFont(box->font());
    painter.setPen(box->palette().color(QPalette::Text));
    painter.drawText(QPoint(10, 5 + metrics.ascent()), text);
  }
  int left = image.width();
  int right = -1;
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if (image.pixel(x, y) != base.rgb()) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  return right - left + 1;
}

// Drawn whole: exactly as wide as the same text drawn freely in the same font (a pixel either
// way where a fractional density puts the text between pixels), clear of the box's edges.
bool DrawnWhole(ui::TextBox& box, const QString& value, bool focused, QWidget* elsewhere,
                QString* what) {
  const DrawnValue drawn = DrawValue(box, value, focused, elsewhere);
  const int free_width = FreeInkWidth(box.widget(), value, drawn.scale);
  *what = QStringLiteral("'%1' %2: ink %3 px wide (drawn freely %4) at %5..%6 of %7")
              .arg(value, focused ? QStringLiteral("focused") : QStringLiteral("unfocused"))
              .arg(drawn.width)
              .arg(free_width)
              .arg(drawn.left)
              .arg(drawn.right)
              .arg(drawn.box_width);
  const int tolerance = drawn.scale == std::floor(drawn.scale) ? 0 : 1;
  return drawn.width > 0 && std::abs(drawn.width - free_width) <= tolerance && drawn.left > 0 &&
         drawn.right < drawn.box_width - 1;
}

// Accents a desktop may have, on which white text reads below WCAG's AA: a green (a true 3.05:1,
// which a formula with the green and blue weights swapped takes for 7:1) and Ubuntu's orange.
const QColor kGreenAccent(0x35a854);
const QColor kOrangeAccent(0xe95420);

// What Qt's GTK 3 platform theme gives with GTK_THEME=Adwaita:dark, read off Qt 6.4.
QPalette GnomeDarkPalette() {
  QPalette dark(QColor(0xf0f0f0), QColor(0x323232), QColor(0x4b4b4b), QColor(0x191919),
                QColor(0x323232), QColor(0xf0f0f0), QColor(0xffffff), QColor(0x242424),
                QColor(0x323232));
  dark.setColor(QPalette::Highlight, QColor(0x308cc6));
  dark.setColor(QPalette::HighlightedText, QColor(0xf0f0f0));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(QPalette::Disabled, role, QColor(0x828282));
  }
  return dark;
}

// A light desktop with an accent colour of its own, white on it, as GNOME and KDE let a user
// pick: the style's palette with that highlight.
QPalette AccentPalette(const QPalette& standard, QColor accent) {
  QPalette palette = standard;
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Highlight, accent);
    palette.setColor(group, QPalette::HighlightedText, Qt::white);
  }
  return palette;
}

QListWidgetItem* Item(QListWidget* list, const char* base) {
  return list->findItems(QString::fromLatin1(base), Qt::MatchExactly).value(0);
}

QPoint CentreOf(QListWidget* list, QListWidgetItem* item) {
  list->scrollToItem(item);
  return list->visualItemRect(item).center();
}

QStringList ChosenBases(QListWidget* list) {
  QStringList bases;
  for (const QListWidgetItem* item : list->selectedItems()) bases << item->text();
  return bases;
}

}  // namespace

class DesktopTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanup();

  void boxesAreReadable_data();
  void boxesAreReadable();
  void basesAreDrawnWhole_data();
  void basesAreDrawnWhole();
  void chosenBaseStandsOut_data();
  void chosenBaseStandsOut();
  void negativeValuesAreDrawnWhole_data();
  void negativeValuesAreDrawnWhole();
  void focusIsVisible_data();
  void focusIsVisible();
  void focusFrameFollowsTheKeyboard_data();
  void focusFrameFollowsTheKeyboard();
  void headingIsDrawnWhole();
  void desktopAsStartedIsReadable();

  void listKeepsOneBase_data();
  void listKeepsOneBase();
  void emptiedListIsStillComputedAsBefore();
  void clearShowsTheChosenBase_data();
  void clearShowsTheChosenBase();
  void longPasteIsKeptWhole();
  void toolkitTextsAreBulgarian();
  void closingTheWindowClosesTheReport();

 private:
  // The window under a style and palette, loaded, shown and active.
  void Open(const QString& style = QString(), const QPalette* palette = nullptr);
  // Opens the window in the current row of DesktopsTable(): its style, with the style's own
  // palette or GNOME's dark one. False where the row is skipped (the style is not installed)
  // or the window did not open; the test then returns.
  bool OpenDesktopsRow();
  // Skips the row whose style is not installed here.
  static bool Installed(const QString& style);
  void DesktopsTable();
  // The longest negative value Fusion draws whole in each Text2 box, measured once in Fusion.
  QList<QString> FusionLongestNegatives();

  std::unique_ptr<MainForm> form_;
  QString started_style_;
  QPalette started_palette_;
  QList<QString> fusion_longest_;
};

void DesktopTest::initTestCase() {
  started_style_ = QApplication::style()->name();
  started_palette_ = QApplication::palette();
  ui::UseDesignFontForApplication();
  QVERIFY2(ui::UseBulgarianToolkitTexts(), "Qt's Bulgarian translation (qtbase_bg.qm) is missing");

  // The environment picks the font; say which one, and make sure it is the one asked for.
  const QString family = QFontInfo(ui::DesignFont()).family();
  qInfo("design font: %s, scale %s", qPrintable(family), qgetenv("QT_SCALE_FACTOR").constData());
  const QByteArray expected = qgetenv("POWER_PRODUCT_EXPECT_FACE");
  if (!expected.isEmpty()) QCOMPARE(family, QString::fromUtf8(expected));

  // The toolkit sets the C library's locale from the environment as it starts; a locale that
  // is not installed leaves it in C, and the run would not be the one it is named for. Its
  // numbers are what the run is about: Qt 6.8 moves the character type of a C locale to
  // C.UTF-8 of its own accord.
  const QByteArray asked = qgetenv("LC_ALL");
  if (!asked.isEmpty()) {
    const QByteArray in_use = std::setlocale(LC_NUMERIC, nullptr);
    qInfo("locale: %s, the C library's: %s", asked.constData(), in_use.constData());
    if (in_use != asked) {
      const QByteArray why = "the C library is in the locale " + in_use + ", not " + asked +
                             " (scripts/install-deps.sh test generates it)";
      // Where everything is installed that is a fault; elsewhere the run goes on as it can.
      if (qgetenv("CI") == "true") QFAIL(why.constData());
      qWarning("%s", why.constData());
    }
  }
}

void DesktopTest::cleanup() {
  form_.reset();
  QApplication::setStyle(QStyleFactory::create(started_style_));
  QApplication::setPalette(started_palette_);
}

void DesktopTest::Open(const QString& style, const QPalette* palette) {
  if (!style.isEmpty()) {
    QStyle* made = QStyleFactory::create(style);
    QVERIFY2(made, qPrintable(style));
    QApplication::setStyle(made);
    QApplication::setPalette(palette ? *palette : made->standardPalette());
  }
  form_ = std::make_unique<MainForm>();
  QVERIFY(ShowLoadedForm(*form_));
}

bool DesktopTest::OpenDesktopsRow() {
  QFETCH(QString, style);
  if (!Installed(style)) {
    QTest::qSkip("the style is not installed", __FILE__, __LINE__);
    return false;
  }
  QFETCH(QString, palette);
  QPalette given;
  if (palette == QLatin1String("GNOME dark")) {
    given = GnomeDarkPalette();
  } else if (palette.endsWith(QLatin1String(" accent"))) {
    const std::unique_ptr<QStyle> made(QStyleFactory::create(style));
    if (made) {
      given =
          AccentPalette(made->standardPalette(),
                        palette.startsWith(QLatin1String("green")) ? kGreenAccent : kOrangeAccent);
    }
  }
  Open(style, palette == QLatin1String("own") ? nullptr : &given);
  return !QTest::currentTestFailed();
}

bool DesktopTest::Installed(const QString& style) {
  return style.isEmpty() || QStyleFactory::keys().contains(style, Qt::CaseInsensitive);
}

// Each of the styles Qt ships here with a light and a dark palette, and the Adwaita styles
// with their own palettes where they are installed.
void DesktopTest::DesktopsTable() {
  QTest::addColumn<QString>("style");
  QTest::addColumn<bool>("dark");
  // The style's own palette, GNOME's dark one, or the style's with a green or orange accent.
  QTest::addColumn<QString>("palette");
  // Whatever the test started with: the platform's own style (the Windows build's under Wine)
  // or the desktop's theme.
  QTest::newRow("as started") << QString() << qEnvironmentVariableIsSet("POWER_PRODUCT_EXPECT_DARK")
                              << "own";
  for (const char* style : {"Fusion", "Windows"}) {
    QTest::addRow("%s light", style) << style << false << "own";
    QTest::addRow("%s, GNOME dark palette", style) << style << true << "GNOME dark";
  }
  QTest::newRow("Fusion, green accent") << "Fusion" << false << "green accent";
  QTest::newRow("Windows, orange accent") << "Windows" << false << "orange accent";
  QTest::newRow("Adwaita") << "Adwaita" << false << "own";
  QTest::newRow("Adwaita-Dark") << "Adwaita-Dark" << true << "own";
  QTest::newRow("Adwaita-HighContrast") << "Adwaita-HighContrast" << false << "own";
  QTest::newRow("Adwaita-HighContrastInverse") << "Adwaita-HighContrastInverse" << true << "own";
}

void DesktopTest::boxesAreReadable_data() { DesktopsTable(); }

// Every box and list, with its text plain and highlighted, in WCAG's AA contrast, measured on
// the drawn pixels.
void DesktopTest::boxesAreReadable() {
  QFETCH(bool, dark);
  if (!OpenDesktopsRow()) return;
  MainForm& form = *form_;
  QCOMPARE(Luminance(form.Text2(0).widget()->palette().color(QPalette::Base).rgb()) < 0.2, dark);
  QTest::mouseClick(form.Command1(0), Qt::LeftButton);  // fills the two result boxes
  form.Text1(0).widget()->setFocus();

  struct Box {
    const char* name;
    QWidget* widget;
  };
  const QList<Box> boxes = {
      {"Text2(0)", form.Text2(0).widget()}, {"Text2(1)", form.Text2(1).widget()},
      {"Text2(2)", form.Text2(2).widget()}, {"Text2(3)", form.Text2(3).widget()},
      {"Text1(0)", form.Text1(0).widget()}, {"List1(0)", form.List1(0).widget()},
      {"List1(1)", form.List1(1).widget()}};
  for (const Box& box : boxes) {
    qreal scale = 1;
    const QImage image = Picture(box.widget, &scale);
    // Inside the frame, clear of the scroll bars.
    QRect inside = ToDevice(box.widget->rect().adjusted(3, 3, -3, -3), scale);
    if (auto* list = qobject_cast<QListWidget*>(box.widget)) {
      // The rows below the chosen one, which is highlighted.
      const QRect rows = list->viewport()->geometry();
      const QRect chosen = list->visualItemRect(list->selectedItems().value(0));
      inside = ToDevice(QRect(rows.left(), rows.top() + chosen.bottom() + 1, rows.width(),
                              rows.height() - chosen.bottom() - 1),
                        scale);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box.widget)) {
      inside = ToDevice(plain->viewport()->geometry(), scale);
    }
    const Ink ink = InkIn(image, inside);
    QVERIFY2(!ink.extent.isNull(), box.name);
    QVERIFY2(ink.contrast() >= 4.5,
             qPrintable(QString::fromLatin1(box.name) + ": " + Describe(ink)));
  }

  // Highlighted: the chosen base, and an exponent selected for copying.
  for (int a = 0; a < 2; ++a) {
    QListWidget* list = form.List1(a).widget();
    qreal scale = 1;
    const QImage image = Picture(list->viewport(), &scale);
    const Ink ink =
        InkIn(image, ToDevice(list->visualItemRect(list->selectedItems().value(0)), scale)
                         .adjusted(1, 1, -1, -1));
    QVERIFY2(ink.contrast() >= 4.5, qPrintable(QStringLiteral("chosen base: ") + Describe(ink)));
  }
  QLineEdit* exponent = LineEdit(form, 0);
  exponent->setFocus();
  exponent->selectAll();
  qreal scale = 1;
  const QImage image = Picture(exponent, &scale);
  // Within the highlight around the one digit, in the middle of the box.
  const QPoint middle = exponent->rect().center();
  const Ink ink = InkIn(image, ToDevice(QRect(middle - QPoint(3, 5), QSize(7, 11)), scale));
  QVERIFY2(ink.contrast() >= 4.5,
           qPrintable(QStringLiteral("selected exponent: ") + Describe(ink)));
}

void DesktopTest::basesAreDrawnWhole_data() { DesktopsTable(); }

// Each base, chosen or not, drawn in full in its row: as wide and as tall as the font's own
// outline of the text, and clear of the list's edge. An elided or clipped base fails one of
// these.
void DesktopTest::basesAreDrawnWhole() {
  if (!OpenDesktopsRow()) return;
  MainForm& form = *form_;
  form.Text1(0).widget()->setFocus();  // no focus frame in the lists
  QCOMPARE(form.List1(0).widget()->size(), Layout(QStringLiteral("List1(0)")).pixels().size());

  for (int a = 0; a < 2; ++a) {
    QListWidget* list = form.List1(a).widget();
    for (int row = 0; row < list->count(); ++row) {
      for (bool chosen : {false, true}) {
        form.List1(a).SetListIndex(chosen ? row : (row == 0 ? 1 : 0));
        QListWidgetItem* item = list->item(row);
        list->scrollToItem(item);
        qreal scale = 1;
        const QImage image = Picture(list->viewport(), &scale);
        // Inside the row, clear of the edges that fractional scales blur into the next row.
        const int edge = static_cast<int>(std::ceil(scale));
        const QRect cell = ToDevice(list->visualItemRect(item), scale)
                               .intersected(QRect(QPoint(), image.size()))
                               .adjusted(edge, edge, -edge, -edge);
        const Ink ink = InkIn(image, cell);
        QString what = QStringLiteral("%1 in List1(%2)%3: ink %4,%5 %6x%7 in %8x%9")
                           .arg(item->text())
                           .arg(a)
                           .arg(chosen ? QStringLiteral(", chosen") : QString())
                           .arg(ink.extent.x())
                           .arg(ink.extent.y())
                           .arg(ink.extent.width())
                           .arg(ink.extent.height())
                           .arg(cell.width())
                           .arg(cell.height());
        QVERIFY2(!ink.extent.isNull(), qPrintable(what));
        QVERIFY2(MatchesOutline(ink.extent.width(), list->font(), item->text(), scale,
                                Qt::Horizontal, &what),
                 qPrintable(what));
        QVERIFY2(MatchesOutline(ink.extent.height(), list->font(), item->text(), scale,
                                Qt::Vertical, &what),
                 qPrintable(what));
        QVERIFY2(ink.extent.right() < image.width() - 1, qPrintable(what));
        QVERIFY2(ink.extent.left() > cell.left(), qPrintable(what));
        // Nor would the focus frame, along the rows' ends, cover any of it.
        const int band = static_cast<int>(std::ceil(kFocusFrameWidth * scale));
        QVERIFY2(ink.extent.left() >= band && ink.extent.right() < image.width() - band,
                 qPrintable(what + QStringLiteral(", under the focus frame's %1 pixels at the "
                                                  "ends of %2")
                                       .arg(band)
                                       .arg(image.width())));
        QVERIFY2(ink.extent.top() > cell.top() && ink.extent.bottom() < cell.bottom(),
                 qPrintable(what));
      }
    }
  }
}

void DesktopTest::chosenBaseStandsOut_data() { DesktopsTable(); }

// The chosen base is the exercise's input: its row stands out from the other rows by WCAG's 3:1
// for a control's state, and its text reads on it at 4.5:1, whether its list has focus or not.
void DesktopTest::chosenBaseStandsOut() {
  if (!OpenDesktopsRow()) return;
  MainForm& form = *form_;
  QListWidget* list = form.List1(0).widget();
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Down);
  QCOMPARE(form.List1(0).ListIndex(), 2);

  for (bool focused : {true, false}) {
    if (!focused) QTest::keyClick(list, Qt::Key_Tab);
    QCOMPARE(list->hasFocus(), focused);
    qreal scale = 1;
    const QImage image = Picture(list->viewport(), &scale);
    // Inside each row, clear of its edges, which fractional scales blur into the next row, and
    // of the program's focus frame across the rows' ends, two pixels wide.
    const int edge = static_cast<int>(std::ceil(scale));
    const int ends = edge + static_cast<int>(std::ceil(2 * scale));
    const auto row = [&](int index) {
      return InkIn(image, ToDevice(list->visualItemRect(list->item(index)), scale)
                              .intersected(QRect(QPoint(), image.size()))
                              .adjusted(ends, edge, -ends, -edge));
    };
    const Ink chosen = row(2);
    QString what = QStringLiteral("%1, chosen row %2")
                       .arg(focused ? QStringLiteral("focused") : QStringLiteral("unfocused"))
                       .arg(QColor(chosen.background).name());
    // The rows above and below it, where the list shows them whole.
    int compared = 0;
    for (int other : {1, 3}) {
      if (!list->viewport()->rect().contains(list->visualItemRect(list->item(other)))) continue;
      const QRgb background = row(other).background;
      what += QStringLiteral(", row %1 %2: %3:1")
                  .arg(other)
                  .arg(QColor(background).name())
                  .arg(Contrast(chosen.background, background), 0, 'f', 2);
      QVERIFY2(Contrast(chosen.background, background) >= 3, qPrintable(what));
      ++compared;
    }
    QVERIFY2(compared > 0, qPrintable(what));
    what += QStringLiteral("; ") + Describe(chosen);
    QVERIFY2(chosen.contrast() >= 4.5, qPrintable(what));
    if (focused) {
      // Where the focus frame crosses the chosen row, at both ends of each of its lines, it
      // stands out from the row by 3:1 too.
      const QRect across = ToDevice(list->visualItemRect(list->item(2)), scale)
                               .intersected(QRect(QPoint(), image.size()))
                               .adjusted(0, edge, 0, -edge);
      const int band = static_cast<int>(std::ceil(kFocusFrameWidth * scale));
      const auto stands_out = [&](int y, int from, int to) {
        for (int x = from; x < to; ++x) {
          if (Contrast(image.pixel(x, y), chosen.background) >= 3) return true;
        }
        return false;
      };
      int unseen = 0;
      for (int y = across.top(); y <= across.bottom(); ++y) {
        if (!stands_out(y, 0, band)) ++unseen;
        if (!stands_out(y, image.width() - band, image.width())) ++unseen;
      }
      what += QStringLiteral("; the focus frame unseen at %1 of the chosen row's %2 line ends")
                  .arg(unseen)
                  .arg(2 * across.height());
      QVERIFY2(unseen == 0, qPrintable(what));
    }
    qInfo("%s", qPrintable(what));
  }
}

QList<QString> DesktopTest::FusionLongestNegatives() {
  if (!fusion_longest_.isEmpty()) return fusion_longest_;
  Open(QStringLiteral("Fusion"));
  if (QTest::currentTestFailed()) return {};
  MainForm& form = *form_;
  QList<QString> longest;
  for (int index = 0; index < 4; ++index) {
    QString value;
    for (int length = 2; length <= 20; ++length) {
      QString what;
      const QString candidate = NegativeOfLength(length);
      if (!DrawnWhole(form.Text2(index), candidate, false, form.Text1(0).widget(), &what) ||
          !DrawnWhole(form.Text2(index), candidate, true, form.Text1(0).widget(), &what)) {
        break;
      }
      value = candidate;
    }
    qInfo("Text2(%d): Fusion draws %s whole", index, qPrintable(value));
    longest << value;
  }
  cleanup();
  if (!longest.contains(QString())) fusion_longest_ = longest;
  return longest;
}

void DesktopTest::negativeValuesAreDrawnWhole_data() { DesktopsTable(); }

// A pupil reads the exercise off the screen: each negative value Fusion draws whole in a box
// (-32768 in the result's exponent box, -2000 in an exponent box with the design's font) is
// drawn whole with its sign in every style, focused or not. A value longer than the box shows
// its start once the box has lost focus.
void DesktopTest::negativeValuesAreDrawnWhole() {
  QFETCH(QString, style);
  if (!Installed(style)) QSKIP("the style is not installed");
  // Measured before the row's window opens, in a Fusion window of its own.
  const QList<QString> longest = FusionLongestNegatives();
  QCOMPARE(longest.size(), 4);
  QVERIFY2(!longest.contains(QString()), "Fusion draws no negative value whole");
  if (!OpenDesktopsRow()) return;
  MainForm& form = *form_;
  QWidget* elsewhere = form.Text1(0).widget();

  for (int index = 0; index < 4; ++index) {
    QCOMPARE(form.Text2(index).widget()->size(),
             Layout(QStringLiteral("Text2(%1)").arg(index)).pixels().size());
    for (bool focused : {false, true}) {
      QString what;
      const bool whole = DrawnWhole(form.Text2(index), longest[index], focused, elsewhere, &what);
      what = QStringLiteral("Text2(%1) ").arg(index) + what;
      QVERIFY2(whole, qPrintable(what));
      qInfo("%s", qPrintable(what));
    }
  }

  // Typed, too long to show, then left: its start is in sight. The two values differ only in
  // their first digit, after the sign.
  for (int index : {0, 1}) {
    QLineEdit* box = LineEdit(form, index);
    const QString tail = NegativeOfLength(20).mid(2);
    QImage shown[2];
    for (int first = 0; first < 2; ++first) {
      box->setFocus();
      QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
      // Digits of one width, so that the rest of the value lies in the same place in both.
      QTest::keyClicks(box, (first == 0 ? QStringLiteral("-3") : QStringLiteral("-8")) + tail);
      QTest::keyClick(box, Qt::Key_Tab);
      QVERIFY(!box->hasFocus());
      qreal scale = 1;
      shown[first] = Picture(box, &scale);
    }
    QVERIFY2(shown[0] != shown[1],
             qPrintable(QStringLiteral("Text2(%1) left with its end in sight").arg(index)));
  }
}

void DesktopTest::focusIsVisible_data() { DesktopsTable(); }

// A keyboard-only or low-vision pupil follows the focus: every control, focused, differs from
// itself unfocused by WCAG's 3:1 for a control's state in at least as many pixels as a one-pixel
// line around the whole control has.
void DesktopTest::focusIsVisible() {
  if (!OpenDesktopsRow()) return;
  MainForm& form = *form_;
  struct Control {
    const char* name;
    QWidget* widget;
  };
  // The result boxes as they open, empty: a read-only box draws no cursor.
  const QList<Control> controls = {
      {"List1(0)", form.List1(0).widget()}, {"List1(1)", form.List1(1).widget()},
      {"Command1(0)", form.Command1(0)},    {"Command1(1)", form.Command1(1)},
      {"Text2(0)", form.Text2(0).widget()}, {"Text2(1)", form.Text2(1).widget()},
      {"Text2(2)", form.Text2(2).widget()}, {"Text2(3)", form.Text2(3).widget()},
      {"Text1(0)", form.Text1(0).widget()}};
  QVERIFY(form.Text2(2).Text().isEmpty() && form.Text2(3).Text().isEmpty());
  for (const Control& control : controls) {
    QWidget* elsewhere =
        control.widget == form.Text1(0).widget() ? form.Text2(0).widget() : form.Text1(0).widget();
    elsewhere->setFocus();
    QVERIFY(!control.widget->hasFocus());
    qreal scale = 1;
    const QImage unfocused = Picture(control.widget, &scale);
    control.widget->setFocus();
    QVERIFY(control.widget->hasFocus());
    const QImage focused = Picture(control.widget, &scale);
    QCOMPARE(focused.size(), unfocused.size());
    int changed = 0;
    for (int y = 0; y < focused.height(); ++y) {
      for (int x = 0; x < focused.width(); ++x) {
        if (Contrast(focused.pixel(x, y), unfocused.pixel(x, y)) >= 3) ++changed;
      }
    }
    const int outline = 2 * (focused.width() + focused.height()) - 4;
    QString what = QStringLiteral("%1: %2 pixels changed by 3:1 or more; an outline has %3")
                       .arg(QString::fromLatin1(control.name))
                       .arg(changed)
                       .arg(outline);
    QVERIFY2(changed >= outline, qPrintable(what));
    // The frame's top and bottom edges are as deep as its two pixels across the middle third:
    // the longest changed run down any of its columns in the third nearest each end (a style's
    // own focus ring may lie outside it, apart; a glyph under the frame may break one column's).
    const auto deepest_run = [&](int from, int to) {
      int deepest = 0;
      for (int x = focused.width() / 3; x < 2 * focused.width() / 3; ++x) {
        int run = 0;
        for (int y = from; y < to; ++y) {
          run = Contrast(focused.pixel(x, y), unfocused.pixel(x, y)) >= 3 ? run + 1 : 0;
          deepest = std::max(deepest, run);
        }
      }
      return deepest;
    };
    const int third = focused.height() / 3;
    const int top_depth = deepest_run(0, third);
    const int bottom_depth = deepest_run(focused.height() - third, focused.height());
    const int depth = static_cast<int>(std::floor(kFocusFrameWidth * scale));
    what += QStringLiteral("; its edges %1 and %2 pixels deep, of %3")
                .arg(top_depth)
                .arg(bottom_depth)
                .arg(depth);
    QVERIFY2(top_depth >= depth && bottom_depth >= depth, qPrintable(what));
    qInfo("%s", qPrintable(what));
  }
}

void DesktopTest::focusFrameFollowsTheKeyboard_data() { DesktopsTable(); }

// As the pupil tabs round the window and back, and scrolls a list with the keyboard, the window
// shows what it draws afresh: no focus frame is left behind, cut apart by a scroll, or missing
// where a control repainted only a part of itself.
void DesktopTest::focusFrameFollowsTheKeyboard() {
  if (!OpenDesktopsRow()) return;
  MainForm& form = *form_;
  // Asked for a scaled window, Qt 6.4's offscreen platform gives only its top left part, as
  // many device pixels as the window has logical ones; what it shows is the same at any scale.
  if (form.devicePixelRatioF() != 1 && QGuiApplication::platformName() == "offscreen") {
    QSKIP("the offscreen platform shows only a part of a scaled window");
  }
  // A blinking cursor would make two pictures of one moment differ; a steady one is drawn.
  const int flash_time = QApplication::cursorFlashTime();
  QApplication::setCursorFlashTime(0);
  const auto restore_flash_time =
      qScopeGuard([flash_time] { QApplication::setCursorFlashTime(flash_time); });
  // The controls the focus left and went to, as shown and as drawn afresh, where the program
  // draws its focus frame itself: a list's and a multi-line box's scrolled area, which they
  // repaint on their own as the focus comes and goes and as they scroll, and a button. A
  // one-line box repaints whole, as Qt's line edit does; the Adwaita styles fade its frame as
  // the focus comes and goes and at times leave it on the screen in a passing colour (seen with
  // no picture taken meanwhile), which this would take for the program's.
  const auto own_drawing = [](const QWidget* control) {
    if (const auto* scrolled = qobject_cast<const QAbstractScrollArea*>(control)) {
      return scrolled->viewport()->geometry();
    }
    return qobject_cast<const QLineEdit*>(control) ? QRect() : control->rect();
  };
  const auto shown_as_drawn = [&](const QList<QWidget*>& controls) {
    qreal scale = 1;
    const QImage drawn = Picture(&form, &scale);
    const QImage shown = OnScreen(&form);
    if (shown.size() != drawn.size()) return false;
    for (const QWidget* control : controls) {
      const QRect place =
          ToDevice(own_drawing(control).translated(control->mapTo(&form, QPoint())), scale);
      if (!place.isEmpty() && shown.copy(place) != drawn.copy(place)) return false;
    }
    return true;
  };

  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int times;
  };
  // From the assignment: into the first list, to its end and back, five rows down; on through
  // every control round to the assignment; back by Shift+Tab to the second list, to its end and
  // five rows up; back to the assignment.
  const Step steps[] = {
      {Qt::Key_Tab, {}, 1},  {Qt::Key_End, {}, 1}, {Qt::Key_Home, {}, 1},
      {Qt::Key_Down, {}, 5}, {Qt::Key_Tab, {}, 8}, {Qt::Key_Tab, Qt::ShiftModifier, 6},
      {Qt::Key_End, {}, 1},  {Qt::Key_Up, {}, 5},  {Qt::Key_Tab, Qt::ShiftModifier, 3}};
  QVERIFY2(QTest::qWaitFor([&] { return shown_as_drawn({QApplication::focusWidget()}); }),
           "as the window opened");
  for (const Step& step : steps) {
    for (int time = 0; time < step.times; ++time) {
      QWidget* from = QApplication::focusWidget();
      QVERIFY(from);
      QTest::keyClick(from, step.key, step.modifiers);
      QWidget* to = QApplication::focusWidget();
      const QString what = QStringLiteral("%1 from %2 to %3")
                               .arg(QKeySequence(step.key | step.modifiers).toString(),
                                    from->objectName(), to->objectName());
      QVERIFY2(QTest::qWaitFor([&] { return shown_as_drawn({from, to}); }), qPrintable(what));
    }
  }
  QCOMPARE(QApplication::focusWidget(), form.Text1(0).widget());
}

// The heading, in its designed width, not cut at either end whatever the font.
void DesktopTest::headingIsDrawnWhole() {
  Open();
  QLabel* heading = form_->Label1(0);
  const LayoutRow& row = Layout(QStringLiteral("Label1(0)"));
  QCOMPARE(heading->size(), row.pixels().size());
  qreal scale = 1;
  const QImage image = Picture(heading, &scale);
  const Ink ink = InkIn(image, QRect(QPoint(), image.size()));
  const QString what = QStringLiteral("ink from %1 to %2 of %3, font %4 at %5 px")
                           .arg(ink.extent.left())
                           .arg(ink.extent.right())
                           .arg(image.width())
                           .arg(QFontInfo(heading->font()).family())
                           .arg(heading->font().pixelSize());
  QVERIFY2(ink.extent.left() > 0 && ink.extent.right() < image.width() - 1, qPrintable(what));
  QString why = what;
  QVERIFY2(MatchesOutline(ink.extent.width(), heading->font(), heading->text(), scale,
                          Qt::Horizontal, &why),
           qPrintable(why));
  QVERIFY2(ink.extent.top() > 0 && ink.extent.bottom() < image.height() - 1, qPrintable(what));
  // Black on the design's label colour, whatever the desktop.
  QCOMPARE(QColor(ink.background), *row.colour);
  QCOMPARE(QColor(ink.text), QColor(Qt::black));
}

// Whatever style and palette the desktop itself gave (a GNOME dark theme through Qt's GTK 3
// platform theme, when the test is started under it), the boxes are readable and the form's
// own colours are the design's.
void DesktopTest::desktopAsStartedIsReadable() {
  Open();
  MainForm& form = *form_;
  if (qEnvironmentVariableIsSet("POWER_PRODUCT_EXPECT_DARK")) {
    // Windows gives its own colours, a high-contrast theme's among them, without a theme plugin.
    if (QGuiApplication::platformName() != QLatin1String("windows")) {
      const QString theme = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                            QStringLiteral("/platformthemes/libqgtk3.so");
      if (!QFileInfo::exists(theme)) QSKIP("Qt's GTK 3 platform theme is not installed");
    }
    QVERIFY2(Luminance(QApplication::palette().color(QPalette::Base).rgb()) < 0.2,
             "the desktop's dark palette did not load");
  }
  QTest::mouseClick(form.Command1(0), Qt::LeftButton);
  form.Text1(0).widget()->setFocus();
  for (int index : {0, 3}) {
    QWidget* box = form.Text2(index).widget();
    qreal scale = 1;
    const QImage image = Picture(box, &scale);
    const Ink ink = InkIn(image, ToDevice(box->rect().adjusted(3, 3, -3, -3), scale));
    QVERIFY2(ink.contrast() >= 4.5, qPrintable(Describe(ink)));
  }
  qreal scale = 1;
  const QImage whole = Picture(&form, &scale);
  auto at = [&](QPoint point) {
    return QColor(
        whole.pixel(QPoint(std::lround(point.x() * scale), std::lround(point.y() * scale))));
  };
  const LayoutRow& window = Layout(QStringLiteral("MainForm"));
  QCOMPARE(at(window.pixels().bottomLeft() + QPoint(4, -4)), *window.colour);
  for (const char* control : {"Command1(0)", "Command1(1)"}) {
    const LayoutRow& button = Layout(QString::fromLatin1(control));
    QCOMPARE(at(button.pixels().topLeft() + QPoint(4, 4)), *button.colour);
  }
  // The caption's middle, in the green button.
  const QRect green = Layout(QStringLiteral("Command1(0)")).pixels();
  const Ink caption =
      InkIn(whole, ToDevice(QRect(green.center() - QPoint(35, 7), QSize(70, 15)), scale));
  QCOMPARE(QColor(caption.text), QColor(Qt::black));
}

// Gestures that, in a plain list, leave no base or two; each row: the gesture, on which
// base, and the one base chosen afterwards, empty where any one will do (the list starts
// with "8" chosen).
void DesktopTest::listKeepsOneBase_data() {
  QTest::addColumn<QString>("gesture");
  QTest::addColumn<QString>("on");
  QTest::addColumn<QString>("after");
  QTest::newRow("ctrl+click the chosen base") << "ctrl+click"
                                              << "8"
                                              << "8";
  QTest::newRow("ctrl+click another base") << "ctrl+click"
                                           << "32"
                                           << "32";
  QTest::newRow("shift+click another base") << "shift+click"
                                            << "32"
                                            << "32";
  QTest::newRow("shift+click the chosen base") << "shift+click"
                                               << "8"
                                               << "8";
  QTest::newRow("ctrl+space on the chosen base") << "ctrl+space"
                                                 << "8"
                                                 << "8";
  QTest::newRow("ctrl+down, then ctrl+space") << "ctrl+down ctrl+space"
                                              << "8"
                                              << "16";
  QTest::newRow("space on the chosen base") << "space"
                                            << "8"
                                            << "8";
  QTest::newRow("ctrl+a") << "ctrl+a"
                          << "8"
                          << "8";
  QTest::newRow("right click another base") << "right click"
                                            << "4"
                                            << "4";
  QTest::newRow("drag out below the list") << "drag out"
                                           << "8"
                                           << "";
  QTest::newRow("drag onto another base") << "drag"
                                          << "16"
                                          << "16";
}

void DesktopTest::listKeepsOneBase() {
  QFETCH(QString, gesture);
  QFETCH(QString, on);
  QFETCH(QString, after);
  Open();
  QListWidget* list = form_->List1(0).widget();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CentreOf(list, Item(list, "8")));
  QCOMPARE(ChosenBases(list), QStringList{"8"});
  QListWidgetItem* target = Item(list, on.toLatin1().constData());
  const QPoint at = CentreOf(list, target);
  QWidget* viewport = list->viewport();

  if (gesture == "ctrl+click") {
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, at);
  } else if (gesture == "shift+click") {
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, at);
  } else if (gesture == "ctrl+space") {
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
  } else if (gesture == "ctrl+down ctrl+space") {
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(ChosenBases(list).size(), 1);
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
  } else if (gesture == "space") {
    QTest::keyClick(list, Qt::Key_Space);
  } else if (gesture == "ctrl+a") {
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
  } else if (gesture == "right click") {
    QTest::mouseClick(viewport, Qt::RightButton, {}, at);
  } else if (gesture.startsWith("drag")) {
    const QPoint from = CentreOf(list, Item(list, "8"));
    const QPoint to = gesture == "drag out" ? QPoint(from.x(), viewport->height() + 20)
                                            : list->visualItemRect(Item(list, "16")).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
      QTest::mouseMove(viewport, from + (to - from) * step / 4);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
  } else {
    QFAIL(qPrintable(gesture));
  }
  if (after.isEmpty()) {
    // The chosen base follows the drag, as in any list; still one.
    QCOMPARE(ChosenBases(list).size(), 1);
    QCOMPARE(form_->List1(0).ListIndex(), list->row(list->selectedItems().first()));
    return;
  }
  QCOMPARE(ChosenBases(list), QStringList{after});
  QCOMPARE(form_->List1(0).ListIndex(), list->row(Item(list, after.toLatin1().constData())));
}

// The pupil's case: "8" chosen, Ctrl+clicked, then "Изчисли": 8^1 * 2^1 is 2^4. And code
// may still leave a list without a base, position -1, which the calculation counts as no
// factor at all.
void DesktopTest::emptiedListIsStillComputedAsBefore() {
  Open();
  MainForm& form = *form_;
  QListWidget* list = form.List1(0).widget();
  const QPoint eight = CentreOf(list, Item(list, "8"));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, eight);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, eight);
  QTest::mouseClick(form.Command1(0), Qt::LeftButton);
  QCOMPARE(form.Text2(3).Text(), QStringLiteral("4"));

  form.List1(0).SetListIndex(-1);
  QCOMPARE(form.List1(0).ListIndex(), -1);
  QVERIFY(list->selectedItems().isEmpty());
  QTest::mouseClick(form.Command1(0), Qt::LeftButton);
  QCOMPARE(form.Text2(3).Text(), QStringLiteral("1"));
  form.List1(0).SetListIndex(3);
  QCOMPARE(ChosenBases(list), QStringList{"16"});
}

// The list scrolled away from the chosen "2" (wheel or scroll bar), then "Изчисти": the "2" is
// back in sight, drawn highlighted.
void DesktopTest::clearShowsTheChosenBase_data() {
  QTest::addColumn<bool>("wheel");
  QTest::newRow("wheel") << true;
  QTest::newRow("scroll bar") << false;
}

void DesktopTest::clearShowsTheChosenBase() {
  QFETCH(bool, wheel);
  Open();
  MainForm& form = *form_;
  for (int a = 0; a < 2; ++a) {
    QListWidget* list = form.List1(a).widget();
    QCOMPARE(ChosenBases(list), QStringList{"2"});
    QScrollBar* bar = list->verticalScrollBar();
    if (wheel) {
      const QPoint at = list->viewport()->rect().center();
      QWheelEvent scroll(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -360),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(list->viewport(), &scroll);
    } else {
      // The page below the handle, near the bar's bottom end.
      for (int click = 0; click < 3; ++click) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 20));
      }
    }
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(!list->viewport()->rect().intersects(list->visualItemRect(list->item(0))));
  }

  QTest::mouseClick(form.Command1(1), Qt::LeftButton);

  for (int a = 0; a < 2; ++a) {
    QListWidget* list = form.List1(a).widget();
    QCOMPARE(ChosenBases(list), QStringList{"2"});
    const QRect two = list->visualItemRect(list->item(0));
    QVERIFY2(list->viewport()->rect().contains(two), qPrintable(QString::number(two.top())));
    qreal scale = 1;
    const QImage image = Picture(list->viewport(), &scale);
    // The list has no focus now, so its inactive highlight.
    const QRgb highlight = list->palette().color(QPalette::Inactive, QPalette::Highlight).rgb();
    const Ink ink = InkIn(image, ToDevice(two, scale).adjusted(1, 1, -1, -1));
    QVERIFY(!list->hasFocus());
    QCOMPARE(QColor(ink.background), QColor(highlight));
  }
}

// 99 999 zeros and a 5, pasted into an exponent box, are all kept and read as 5.
void DesktopTest::longPasteIsKeptWhole() {
  Open();
  MainForm& form = *form_;
  const QString pasted = QString(99999, QLatin1Char('0')) + QLatin1Char('5');
  QApplication::clipboard()->setText(pasted);
  QLineEdit* box = LineEdit(form, 0);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(form.Text2(0).Text().size(), 100000);
  QCOMPARE(form.Text2(0).Text(), pasted);
  QTest::keyClicks(box, QStringLiteral("1"));
  QCOMPARE(form.Text2(0).Text().size(), 100001);

  form.Text2(0).SetText(pasted);
  form.Text2(1).SetText(QStringLiteral("0"));
  QTest::mouseClick(form.Command1(0), Qt::LeftButton);
  QCOMPARE(form.Text2(2).Text(), QStringLiteral("2"));
  QCOMPARE(form.Text2(3).Text(), QStringLiteral("5"));
}

// The toolkit's own texts in Bulgarian under the test's locale (German or C): a text box's
// context menu and the report's button.
void DesktopTest::toolkitTextsAreBulgarian() {
  Open();
  MainForm& form = *form_;
  QLineEdit* box = LineEdit(form, 0);
  QContextMenuEvent right_click(QContextMenuEvent::Mouse, box->rect().center(),
                                box->mapToGlobal(box->rect().center()));
  QApplication::sendEvent(box, &right_click);
  QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
  auto* menu = static_cast<QMenu*>(QApplication::activePopupWidget());
  QStringList menu_texts;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) menu_texts << action->text().split(QLatin1Char('\t')).first();
  }
  menu->close();
  QCOMPARE(menu_texts, QStringList({"&Отмяна", "По&втаряне", "&Изрязване", "&Копиране",
                                    "&Поставяне", "Изтриване", "Избиране на всичко"}));

  QString button_text;
  ReportWatcher report([&button_text](QMessageBox* shown) {
    button_text = shown->button(QMessageBox::Ok)->text();
    shown->accept();
  });
  form.Text2(0).SetText(QStringLiteral("32767"));
  QTest::mouseClick(form.Command1(0), Qt::LeftButton);
  QVERIFY(report.Wait());
  QCOMPARE(report.seen, 1);
  QCOMPARE(button_text.remove(QLatin1Char('&')), QStringLiteral("Добре"));
}

// With the overflow report up, the window system's close request for the window (the close
// box, WM_DELETE_WINDOW) closes the report and the window, and so ends the program.
void DesktopTest::closingTheWindowClosesTheReport() {
#ifdef POWER_PRODUCT_TEST_X11
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    QSKIP("needs a window system that sends close requests: run under X11");
  }
  Open();
  MainForm& form = *form_;
  QPointer<QMessageBox> report_seen;
  const WId window = form.winId();
  ReportWatcher report([&report_seen, window](QMessageBox* shown) {
    report_seen = shown;
    Display* display = XOpenDisplay(nullptr);
    QVERIFY(display);
    QVERIFY(SendWmDeleteWindow(display, static_cast<::Window>(window)));
    XCloseDisplay(display);
  });
  form.Text2(0).SetText(QStringLiteral("32767"));
  QTest::mouseClick(form.Command1(0), Qt::LeftButton);

  QVERIFY2(report.Wait(), "the report stayed up after the close request");
  QCOMPARE(report.seen, 1);
  QVERIFY(report_seen.isNull() || !report_seen->isVisible());
  // Closed, as the close box closes it; the real-window test sees the program end with 0.
  QVERIFY(!form.isVisible());
  for (QWidget* window : QApplication::topLevelWidgets()) QVERIFY(!window->isVisible());
#else
  QSKIP("built without X11");
#endif
}

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
