#include <QApplication>
#include <optional>

#include "no_display_report.h"
#include "ui/a11y/accessibility.h"
#include "ui/description/app_info.h"
#include "ui/desktop/destroyed_window_watch.h"
#include "ui/desktop/toolkit_translation.h"
#include "ui/form/main_form.h"
#include "ui/look/design_font.h"

int main(int argc, char* argv[]) {
  ui::JoinAccessibilityBusWhenAvailable();
  std::optional<NoDisplayReport> no_display(std::in_place);
  QApplication app(argc, argv);
  no_display.reset();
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
