// SPDX-License-Identifier: GPL-3.0-or-later
#include "no_display_report.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "ui/description/program_texts.h"

namespace {

struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};

QtMessageHandler previous_handler = nullptr;
QList<HeldMessage>* held = nullptr;

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", ui::kNoDisplayLine);
    // Nothing is left to clean up that the system does not; a plain exit would run the
    // destructors of a half-made toolkit.
    std::_Exit(1);
  }
  held->append({type, QByteArray(context.category), text});
}

}  // namespace

NoDisplayReport::NoDisplayReport() {
  held = new QList<HeldMessage>;
  previous_handler = qInstallMessageHandler(Hold);
}

NoDisplayReport::~NoDisplayReport() {
  qInstallMessageHandler(previous_handler);
  for (const HeldMessage& message : *held) {
    const QMessageLogContext context(
        nullptr, 0, nullptr, message.category.isEmpty() ? nullptr : message.category.constData());
    if (previous_handler) {
      previous_handler(message.type, context, message.text);
    } else {
      qt_message_output(message.type, context, message.text);
    }
  }
  delete held;
  held = nullptr;
}
