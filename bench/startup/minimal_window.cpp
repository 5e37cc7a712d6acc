// SPDX-License-Identifier: GPL-3.0-or-later
// The bare window for the startup benchmark: a plain Qt Widgets window with the same sixteen
// widgets at the same places, holding the same texts, and nothing else: no icon, no font,
// no colours, no logic. The places come from the tests' layout table, so that the bare window
// follows the window when its layout changes.
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "window_layout.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("minimal window"));
  window.setFixedSize(Layout(QStringLiteral("MainForm")).pixels().size());

  const QStringList bases = {"2", "4", "8", "16", "32", "64"};
  const QHash<QString, QString> texts = {
      {QStringLiteral("Text2(0)"), QStringLiteral("1")},
      {QStringLiteral("Text2(1)"), QStringLiteral("1")},
      {QStringLiteral("Text1(0)"),
       QStringLiteral("Основа и степенен показател\n"
                      "Да се състави проект, реализиращ междупредметна връзка Математика и "
                      "Информатика.\n"
                      "Проектът да изчислява произведение от 2 естествени числа, всяко от които "
                      "е повдигнато на степен естествено число.\n"
                      "Числата множители се въвеждат като:\n"
                      "а) основа - избор от листово поле\n"
                      "б) степенен показател - текстово поле\n"
                      "Чрез командни бутони се:\n"
                      "а) извършва се изчислението и се представя крайното произведение;\n"
                      "б) се изтриват въведените входни данни и изведените резултати.\n")},
      {QStringLiteral("Text1(1)"),
       QStringLiteral("Неприятното в това да си първият, направил нещо по правилния начин, е, "
                      "че никой не оценява колко трудно е било. \n")},
  };

  for (const LayoutRow& row : WindowLayout()) {
    QWidget* widget = nullptr;
    if (row.kind == QLatin1String("label")) {
      widget = new QLabel(row.name, &window);
    } else if (row.kind == QLatin1String("list")) {
      auto* list = new QListWidget(&window);
      list->addItems(bases);
      widget = list;
    } else if (row.kind == QLatin1String("button")) {
      widget = new QPushButton(row.name, &window);
    } else if (row.kind == QLatin1String("text") &&
               row.control.startsWith(QLatin1String("Text1"))) {
      widget = new QPlainTextEdit(texts.value(row.control), &window);
    } else if (row.kind == QLatin1String("text")) {
      widget = new QLineEdit(texts.value(row.control), &window);
    } else {
      continue;
    }
    widget->setGeometry(row.pixels());
    if (!row.shown) widget->hide();
  }

  window.show();
  return app.exec();
}
