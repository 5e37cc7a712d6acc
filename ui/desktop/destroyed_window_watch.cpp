// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop/destroyed_window_watch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#if POWER_PRODUCT_XCB
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QPointer>
#endif

namespace ui {

#if POWER_PRODUCT_XCB

namespace {

class DestroyedWindowWatch : public QAbstractNativeEventFilter {
 public:
  explicit DestroyedWindowWatch(QWidget* window)
      : window_(window), x_window_(static_cast<xcb_window_t>(window->winId())) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || !window_) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY) return false;
    if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window != x_window_) {
      return false;
    }
    // The window is gone on the server; there is nothing left to close, only to end.
    QCoreApplication::quit();
    return false;
  }

 private:
  QPointer<QWidget> window_;
  xcb_window_t x_window_;
};

}  // namespace

void EndWhenDestroyedFromOutside(QWidget* window) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  // Lives as long as the application, which removes its filters when it ends.
  static DestroyedWindowWatch* watch = nullptr;
  if (watch) return;
  watch = new DestroyedWindowWatch(window);
  QCoreApplication::instance()->installNativeEventFilter(watch);
}

#else

void EndWhenDestroyedFromOutside(QWidget*) {}

#endif

}  // namespace ui
