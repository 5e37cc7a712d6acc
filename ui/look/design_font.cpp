// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/look/design_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

#include "ui/description/form_description.h"

namespace ui {

QFont DesignFont() {
  const FormDescription& form = MainFormDescription();
  const QString face = QString::fromUtf8(form.font_family);
  QFont font;
  // Only a face that is installed is asked for. Asked for a missing one, Qt 6.4 sorts the
  // whole of fontconfig's fallbacks for it, and again for the face it falls back to, for each
  // script: more work at start-up than the rest of the window. Where the face is missing, its
  // metric-compatible stand-in with Cyrillic glyphs (the one fontconfig's aliases pick too) is
  // named outright.
  font.setFamily(QFontDatabase::families().contains(face, Qt::CaseInsensitive)
                     ? face
                     : QString::fromUtf8(form.fallback_font_family));
  font.setStyleHint(QFont::Serif);
  // Sized in the layout's own unit, so text and boxes scale together at any density.
  font.setPixelSize(TwipsToPixels(form.font_points * kTwipsPerPoint));
  font.setWeight(static_cast<QFont::Weight>(form.font_weight));
  return font;
}

void UseDesignFontForApplication() {
#ifdef Q_OS_WASM
  QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/design.ttf"));
#endif
  QApplication::setFont(DesignFont());
}

}  // namespace ui
