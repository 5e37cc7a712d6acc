// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/look/window_icon.h"

#include <QFile>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <vector>

namespace ui {

namespace {

// An XPM picture from the resources. The image reader would load and probe every
// image-format plugin on the way, a noticeable share of the start-up time; the XPM text is C
// source, so its quoted strings are handed straight to the built-in decoder.
QImage XpmPicture(const QString& resource) {
  QFile file(resource);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray text = file.readAll();
  QList<QByteArray> lines;
  for (qsizetype open = text.indexOf('"'); open >= 0; open = text.indexOf('"', open + 1)) {
    const qsizetype close = text.indexOf('"', open + 1);
    if (close < 0) break;
    lines << text.mid(open + 1, close - open - 1);
    open = close;
  }
  std::vector<const char*> strings;
  for (const QByteArray& line : lines) strings.push_back(line.constData());
  return strings.empty() ? QImage() : QImage(strings.data());
}

}  // namespace

QIcon WindowIcon() {
  QIcon icon;
  for (const char* picture : {":/icons/books-32.xpm", ":/icons/books-16.xpm"}) {
    icon.addPixmap(QPixmap::fromImage(XpmPicture(QString::fromLatin1(picture))));
  }
  return icon;
}

}  // namespace ui
