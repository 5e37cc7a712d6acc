#include <QApplication>

#include "ui/app_info.h"
#include "ui/design_font.h"
#include "ui/main_form.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("power-product"));
  QApplication::setApplicationVersion(QString::fromLatin1(ui::kVersion));
  QApplication::setDesktopFileName(QString::fromLatin1(ui::kApplicationId));

  ui::UseDesignFontForApplication();

  ui::MainForm form;
  form.Form_Load();
  form.show();
  // Ends, with status 0, when the one window is closed.
  return app.exec();
}
