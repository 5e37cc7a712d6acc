// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop/toolkit_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

bool UseBulgarianToolkitTexts() {
  // Lives as long as the application: the translator is asked for every text it shows.
  auto* translator = new QTranslator(QCoreApplication::instance());
  // Named outright rather than picked by QLocale: the whole program is Bulgarian, and a
  // German or C locale must not make its menus English.
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QStringLiteral("qtbase_bg"), folder)) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace ui
