#include "ui/error_report.h"

#include <QMessageBox>

#include "runtime/overflow_error.h"

namespace ui {

void ShowErrorReport(QWidget* window, const runtime::OverflowError&) {
  const QString text = QStringLiteral("Грешка по време на изпълнение '%1':\n\nПрепълване")
                           .arg(runtime::OverflowError::kNumber);
  QMessageBox report(QMessageBox::Critical, window->windowTitle(), text, QMessageBox::Ok, window);
  report.setObjectName(QStringLiteral("errorReport"));
  report.exec();
}

}  // namespace ui
