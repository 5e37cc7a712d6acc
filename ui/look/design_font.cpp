// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/look/design_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

#include "ui/description/form_description.h"

namespace ui {

namespace {

// Where neither the design font nor its stand-in is installed: Times New Roman's other metric
// twin, then common serif text fonts with Cyrillic glyphs, from Linux desktops and Windows.
// Left to itself, a toolkit's serif fallback may pick a mathematical font (under Wine with
// only DejaVu fonts, Qt took "DejaVu Math TeX Gyre", in which the boxes' digits do not show).
constexpr const char* kFurtherFallbacks[] = {
    "Tinos", "DejaVu Serif", "Noto Serif", "PT Serif", "FreeSerif", "Georgia", "Cambria",
};

// The first of the design font, its stand-in and the further fallbacks that is installed.
// Only that one is asked for, and no other. Asked for a missing one, Qt 6.4 sorts the whole of
// fontconfig's fallbacks for it, and again for the font it falls back to, for each script: more
// work at start-up than the rest of the window. Every font of the list has the Cyrillic and
// Latin glyphs the window needs, so none is kept for characters the first might lack: each font
// named costs its loading.
QString InstalledFamily() {
  const FormDescription& form = MainFormDescription();
  QStringList wanted = {QString::fromUtf8(form.font_family),
                        QString::fromUtf8(form.fallback_font_family)};
  for (const char* family : kFurtherFallbacks) wanted << QString::fromUtf8(family);
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : wanted) {
    if (installed.contains(family, Qt::CaseInsensitive)) return family;
  }
  return QString::fromUtf8(form.fallback_font_family);
}

}  // namespace

QFont DesignFont() {
  const FormDescription& form = MainFormDescription();
  QFont font;
  font.setFamily(InstalledFamily());
  font.setStyleHint(QFont::Serif);
  // Sized in the layout's own unit, so text and boxes scale together at any density.
  font.setPixelSize(TwipsToPixels(form.font_points * kTwipsPerPoint));
  font.setWeight(static_cast<QFont::Weight>(form.font_weight));
  return font;
}

void UseDesignFontForApplication() { QApplication::setFont(DesignFont()); }

}  // namespace ui
