// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFile>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

// The window as the tests expect it, from tests/data/window_layout.tsv (built into each test
// program as a resource, so that it is found under Wine too).
struct LayoutRow {
  QString control;  // "Text2(3)", or "MainForm" for the window itself
  QString kind;     // window, label, list, text, button
  QRect twips;
  int tab = -1;  // -1 for the window
  std::optional<QColor> colour;
  bool shown = true;
  QString name;

  // At 15 twips a pixel, in the window's logical pixels.
  QRect pixels() const {
    return QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
  }
  // The same control's object name: "Text2(3)" is "Text2_3".
  QString objectName() const {
    QString name_in_code = control;
    return name_in_code.replace(QLatin1Char('('), QLatin1Char('_')).remove(QLatin1Char(')'));
  }
};

inline const QList<LayoutRow>& WindowLayout() {
  static const QList<LayoutRow> rows = [] {
    QList<LayoutRow> read;
    QFile file(QStringLiteral(":/window_layout.tsv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) qFatal("window_layout.tsv is missing");
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
      if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
      const QStringList fields = line.split(QLatin1Char('\t'));
      if (fields.size() != 10) qFatal("window_layout.tsv: not 10 fields: %s", qPrintable(line));
      LayoutRow row;
      row.control = fields[0];
      row.kind = fields[1];
      row.twips = QRect(fields[2].toInt(), fields[3].toInt(), fields[4].toInt(), fields[5].toInt());
      row.tab = fields[6] == QLatin1String("-") ? -1 : fields[6].toInt();
      if (fields[7] != QLatin1String("-")) {
        const uint bgr = fields[7].toUInt(nullptr, 16);
        row.colour = QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
      }
      row.shown = fields[8] == QLatin1String("yes");
      row.name = fields[9];
      read << row;
    }
    return read;
  }();
  return rows;
}

// By value: callers pass a temporary name, and GCC 14 takes a reference returned beside a
// temporary argument for a dangling one.
inline LayoutRow Layout(const QString& control) {
  for (const LayoutRow& row : WindowLayout()) {
    if (row.control == control) return row;
  }
  qFatal("window_layout.tsv has no row %s", qPrintable(control));
}

inline QList<LayoutRow> LayoutOfKind(const QString& kind) {
  QList<LayoutRow> rows;
  for (const LayoutRow& row : WindowLayout()) {
    if (row.kind == kind) rows << row;
  }
  return rows;
}
