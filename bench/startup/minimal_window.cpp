// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the startup benchmark: a plain Qt Widgets window with the same sixteen
// widgets at the same places, holding the same texts, and nothing else: no icon, no font,
// no colours, no logic.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("minimal window"));
  window.setFixedSize(473, 345);

  auto place = [](QWidget* widget, int x, int y, int w, int h) { widget->setGeometry(x, y, w, h); };
  const QStringList bases = {"2", "4", "8", "16", "32", "64"};

  place(new QLabel(QStringLiteral("Математика - основа и степенен показател"), &window), 64, 0, 305,
        25);
  for (int x : {16, 184}) {
    auto* list = new QListWidget(&window);
    list->addItems(bases);
    place(list, x, 64, 41, 80);
  }
  place(new QLabel(QStringLiteral("^"), &window), 56, 56, 25, 25);
  place(new QLabel(QStringLiteral("^"), &window), 224, 56, 25, 25);
  place(new QLabel(QStringLiteral("^"), &window), 368, 72, 25, 25);
  place(new QLabel(QStringLiteral("*"), &window), 144, 96, 25, 25);
  place(new QLabel(QStringLiteral("="), &window), 304, 96, 25, 25);
  place(new QLineEdit(QStringLiteral("1"), &window), 80, 56, 49, 27);
  place(new QLineEdit(QStringLiteral("1"), &window), 248, 56, 49, 27);
  place(new QLineEdit(&window), 336, 96, 33, 27);
  place(new QLineEdit(&window), 392, 72, 65, 27);
  place(new QPushButton(QStringLiteral("Изчисли"), &window), 48, 160, 113, 25);
  place(new QPushButton(QStringLiteral("Изчисти"), &window), 256, 160, 113, 25);
  auto* assignment = new QPlainTextEdit(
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
                     "б) се изтриват въведените входни данни и изведените резултати.\n"),
      &window);
  place(assignment, 8, 192, 449, 121);
  auto* aphorism = new QPlainTextEdit(
      QStringLiteral("Неприятното в това да си първият, направил нещо по правилния начин, е, "
                     "че никой не оценява колко трудно е било. \n"),
      &window);
  place(aphorism, 40, 216, 449, 121);
  aphorism->hide();

  window.show();
  return app.exec();
}
