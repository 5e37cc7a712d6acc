// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/look/design_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

#include "ui/description/form_description.h"

namespace ui {

namespace {

// Where neither the design face nor its stand-in is installed: Times New Roman's other metric
// twin, then common serif text faces with Cyrillic glyphs, from Linux desktops and Windows.
// Left to itself, a toolkit's serif fallback may pick a mathematical face (under Wine with
// only DejaVu faces, Qt took "DejaVu Math TeX Gyre", in which the boxes' digits do not show).
constexpr const char* kFurtherFallbacks[] = {
    "Tinos", "DejaVu Serif", "Noto Serif", "PT Serif", "FreeSerif", "Georgia", "Cambria",
};

// In a browser, the stand-in built into the program, under the name its cut-down copy carries
// (scripts/web-design-font.py); empty elsewhere, and until it is registered.
QString& BuiltInStandIn() {
  static QString family;
  return family;
}

// The first of the design face, its stand-in and the further fallbacks that is installed.
// Only that one is asked for, and no other. Asked for a missing one, Qt 6.4 sorts the whole of
// fontconfig's fallbacks for it, and again for the face it falls back to, for each script: more
// work at start-up than the rest of the window. Every face of the list has the Cyrillic and
// Latin glyphs the window needs, so none is kept for characters the first might lack: each face
// named costs its loading.
QString InstalledFace() {
  const FormDescription& form = MainFormDescription();
  QStringList wanted = {QString::fromUtf8(form.font_family),
                        QString::fromUtf8(form.fallback_font_family)};
  for (const char* face : kFurtherFallbacks) wanted << QString::fromUtf8(face);
  const QStringList installed = QFontDatabase::families();
  for (const QString& face : wanted) {
    if (installed.contains(face, Qt::CaseInsensitive)) return face;
  }
  return QString::fromUtf8(form.fallback_font_family);
}

}  // namespace

QFont DesignFont() {
  const FormDescription& form = MainFormDescription();
  QFont font;
  // The built-in stand-in is the one face a browser gives the program: the installed faces
  // need no looking through there, which took a few milliseconds before the first frame.
  font.setFamily(BuiltInStandIn().isEmpty() ? InstalledFace() : BuiltInStandIn());
  font.setStyleHint(QFont::Serif);
  // Sized in the layout's own unit, so text and boxes scale together at any density.
  font.setPixelSize(TwipsToPixels(form.font_points * kTwipsPerPoint));
  font.setWeight(static_cast<QFont::Weight>(form.font_weight));
  return font;
}

bool HasDesignWidths(const QFont& font) {
  const FormDescription& form = MainFormDescription();
  const QString family = font.family();
  if (!BuiltInStandIn().isEmpty() && family == BuiltInStandIn()) return true;
  for (const char* face : {form.font_family, form.fallback_font_family}) {
    if (family.compare(QString::fromUtf8(face), Qt::CaseInsensitive) == 0) {
      return QFontDatabase::hasFamily(family);
    }
  }
  return false;
}

void UseDesignFontForApplication() {
#ifdef Q_OS_WASM
  const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/design.ttf"));
  BuiltInStandIn() = QFontDatabase::applicationFontFamilies(id).value(0);
#endif
  QApplication::setFont(DesignFont());
}

}  // namespace ui
