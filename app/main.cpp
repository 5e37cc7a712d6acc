// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <optional>

#include "no_display_report.h"
#include "ui/a11y/accessibility.h"
#include "ui/description/app_info.h"
#include "ui/desktop/destroyed_window_watch.h"
#include "ui/desktop/toolkit_translation.h"
#include "ui/form/main_form.h"
#include "ui/look/design_font.h"
#ifdef _WIN32
#include "windows_folder.h"
#endif

// The start-up sequence, and the one place its order is explained. Four groups, in order:
//
// Before the toolkit is made: what the toolkit reads only as it starts.
//   On Windows, Qt's plugins are looked for only in the program's folder: the QApplication
//   loads the platform plugin as it is made. A folder without it gets a message of the
//   program's own instead, as Qt's could not be shown.
// The toolkit: the no-display report lives only around the QApplication's construction, where
//   the one fatal error is that no window system could be reached; the toolkit's other
//   messages, held meanwhile, are passed on as soon as it is made.
// Before any widget: what every widget takes when it is made.
//   The watch for a screen reader that comes up later: it learns of Qt's accessibility bridge
//   as the bridge is made, with the first widget, and keeps the program off the bus until a
//   screen reader is there, so that the first frame comes as early as a plain window's.
//   The program's name and desktop file name: the window's X class (WM_CLASS) and its Wayland
//   app id are taken from them when the window is made.
//   The design font, as the application's: line edits lay their text out in the font they
//   were made with, and a widget made earlier would load the toolkit's default font as well.
//   Qt's Bulgarian texts: the translator belongs to the application, so it comes after it.
//   The accessible interfaces and event corrections: Qt keeps the first interface made for a
//   control, so the program's factory must be in place before any control exists.
// The window: made from its description, loaded, shown. The watch for the window destroyed
//   from outside needs its X window, which exists once the window is shown.
int main(int argc, char* argv[]) {
#ifdef _WIN32
  if (!UseOnlyTheProgramFolder()) return 1;
#endif

  std::optional<NoDisplayReport> no_display(std::in_place);
  QApplication app(argc, argv);
  no_display.reset();

  ui::JoinAccessibilityBusWhenAvailable();
  QApplication::setApplicationName(QString::fromLatin1(ui::kApplicationName));
  QApplication::setApplicationVersion(QString::fromLatin1(ui::kVersion));
  QApplication::setDesktopFileName(QString::fromLatin1(ui::kApplicationId));
  ui::UseDesignFontForApplication();
  ui::UseBulgarianToolkitTexts();
  ui::InstallAccessibility();

  ui::MainForm form;
  form.Form_Load();
  form.show();
  ui::EndWhenDestroyedFromOutside(&form);
  // Ends, with status 0, when the one window is closed.
  return app.exec();
}
