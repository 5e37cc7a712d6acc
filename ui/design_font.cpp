#include "ui/design_font.h"

#include <QApplication>
#include <QStringList>

#include "ui/form_description.h"

namespace ui {

QFont DesignFont() {
  const FormDescription& form = MainFormDescription();
  QFont font;
  // The stand-in is named on the font itself, the one fontconfig's aliases pick too, rather
  // than through the toolkit's global substitution table.
  font.setFamilies(
      {QString::fromUtf8(form.font_family), QString::fromUtf8(form.fallback_font_family)});
  font.setStyleHint(QFont::Serif);
  // Sized in the layout's own unit, so text and boxes scale together at any density.
  font.setPixelSize(TwipsToPixels(form.font_points * kTwipsPerPoint));
  font.setWeight(static_cast<QFont::Weight>(form.font_weight));
  return font;
}

void UseDesignFontForApplication() { QApplication::setFont(DesignFont()); }

}  // namespace ui
