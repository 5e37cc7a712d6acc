// SPDX-License-Identifier: GPL-3.0-or-later
#include "no_display_report.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "ui/description/program_texts.h"

namespace {

struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};

QtMessageHandler previous_handler = nullptr;
// The toolkit sends messages from threads of its own as it starts, so the list is kept under a
// lock; a message that comes in after the list is gone goes straight on.
std::mutex held_lock;
QList<HeldMessage>* held = nullptr;

void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (previous_handler) {
    previous_handler(type, context, text);
  } else {
    qt_message_output(type, context, text);
  }
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", ui::kNoDisplayLine);
    // Nothing is left to clean up that the system does not; a plain exit would run the
    // destructors of a half-made toolkit.
    std::_Exit(1);
  }
  {
    const std::lock_guard<std::mutex> lock(held_lock);
    if (held) {
      held->append({type, QByteArray(context.category), text});
      return;
    }
  }
  PassOn(type, context, text);
}

}  // namespace

NoDisplayReport::NoDisplayReport() {
  {
    const std::lock_guard<std::mutex> lock(held_lock);
    held = new QList<HeldMessage>;
  }
  previous_handler = qInstallMessageHandler(Hold);
}

NoDisplayReport::~NoDisplayReport() {
  QList<HeldMessage>* messages = nullptr;
  {
    const std::lock_guard<std::mutex> lock(held_lock);
    qInstallMessageHandler(previous_handler);
    messages = std::exchange(held, nullptr);
  }
  for (const HeldMessage& message : *messages) {
    const QMessageLogContext context(
        nullptr, 0, nullptr, message.category.isEmpty() ? nullptr : message.category.constData());
    PassOn(message.type, context, message.text);
  }
  delete messages;
}
