// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows_folder.h"

#include <windows.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <string>

#include "ui/description/form_description.h"
#include "ui/description/program_texts.h"

namespace {

constexpr char kPlatformPlugin[] = "platforms/qwindows.dll";

QString ProgramFolder() {
  // Long paths are allowed for: a school's folders can nest deep.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return QFileInfo(QString::fromStdWString(path)).absolutePath();
}

void ReportMissing(const QString& file) {
  const QString text =
      QString::fromUtf8(ui::kMissingFileReport).arg(QDir::toNativeSeparators(file));
  // The window's caption without the publisher's address: the program's name.
  const QString title = QString::fromUtf8(ui::MainFormDescription().caption);
  MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.utf16()),
              reinterpret_cast<const wchar_t*>(title.utf16()),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace

bool UseOnlyTheProgramFolder() {
  const QString folder = ProgramFolder();
  const QString platform_plugin = folder + QLatin1Char('/') + QLatin1String(kPlatformPlugin);
  if (!QFileInfo::exists(platform_plugin)) {
    ReportMissing(platform_plugin);
    return false;
  }
  // Both are read while the QApplication is made; the first adds folders to the search, the
  // second names the platform plugin's folder outright.
  qunsetenv("QT_PLUGIN_PATH");
  qunsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
  QCoreApplication::setLibraryPaths({folder});
  return true;
}
