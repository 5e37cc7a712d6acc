// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/look/window_icon.h"

#include <QImage>
#include <QPixmap>

namespace ui {

namespace {

// The XPM pictures are C source, arrays of strings, and are compiled in as they are. QImage
// decodes such an array with its built-in decoder; reading the files through the image
// reader instead would load and probe every image-format plugin on the way, a noticeable
// share of the start-up time.
#include "icons/books-16.xpm"
#include "icons/books-32.xpm"

}  // namespace

QIcon WindowIcon() {
  QIcon icon;
  for (const char* const* picture : {books_32, books_16}) {
    icon.addPixmap(QPixmap::fromImage(QImage(picture)));
  }
  return icon;
}

}  // namespace ui
