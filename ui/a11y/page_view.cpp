// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_view.h"

#include <QtGui/private/qguiapplication_p.h>
#include <emscripten/bind.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>
#include <string>

namespace ui {

namespace {

// The page's side, in page_view.js.
extern "C" {
void power_product_page_view_update(const char* json);
void power_product_page_view_after_first_frame();
void power_product_page_view_announce(const char* text);
void power_product_page_view_watch_focus();
}

QString RoleName(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Window:
    case QAccessible::Client:
      return QStringLiteral("window");
    case QAccessible::Dialog:
    case QAccessible::AlertMessage:
      return QStringLiteral("dialog");
    case QAccessible::StaticText:
      return QStringLiteral("text");
    case QAccessible::EditableText:
      return QStringLiteral("textbox");
    case QAccessible::List:
      return QStringLiteral("listbox");
    case QAccessible::ListItem:
      return QStringLiteral("option");
    case QAccessible::PushButton:
      return QStringLiteral("button");
    default:
      return QString();
  }
}

// Appends the nodes for iface to nodes: one node, or, for an object of no role the page
// knows (a grouping, a scroll area's viewport), its children in its place. Scroll bars and
// pictures are left out, as they carry nothing to read.
void AddNodes(QAccessibleInterface* iface, QJsonArray& nodes) {
  if (!iface || !iface->isValid()) return;
  const QAccessible::Role role = iface->role();
  if (role == QAccessible::ScrollBar || role == QAccessible::Graphic) return;
  const QAccessible::State state = iface->state();
  const QString name = RoleName(role);
  QJsonArray children;
  for (int i = 0; i < iface->childCount(); ++i) AddNodes(iface->child(i), children);
  if (name.isEmpty()) {
    for (const QJsonValue& child : children) nodes.append(child);
    return;
  }
  QString text = iface->text(QAccessible::Name);
  if (name == QLatin1String("text") && text.isEmpty()) return;
  QJsonObject node;
  node[QStringLiteral("id")] = QString::number(QAccessible::uniqueId(iface));
  node[QStringLiteral("role")] = name;
  node[QStringLiteral("name")] = text;
  node[QStringLiteral("hidden")] = bool(state.invisible);
  node[QStringLiteral("focused")] = bool(state.focused);
  if (name == QLatin1String("textbox")) {
    node[QStringLiteral("value")] = iface->text(QAccessible::Value);
    node[QStringLiteral("readonly")] = bool(state.readOnly) || !bool(state.editable);
    node[QStringLiteral("multiline")] = bool(state.multiLine);
  }
  if (name == QLatin1String("option")) node[QStringLiteral("selected")] = bool(state.selected);
  if (!children.isEmpty() && name != QLatin1String("textbox")) {
    node[QStringLiteral("children")] = children;
  }
  nodes.append(node);
}

bool refresh_pending = false;

void Refresh() {
  refresh_pending = false;
  QJsonArray windows;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!widget->isVisible()) continue;
    AddNodes(QAccessible::queryAccessibleInterface(widget), windows);
  }
  power_product_page_view_update(QJsonDocument(windows).toJson(QJsonDocument::Compact).constData());
}

void RefreshSoon() {
  if (refresh_pending) return;
  refresh_pending = true;
  QMetaObject::invokeMethod(qApp, &Refresh, Qt::QueuedConnection);
}

// Made once the window is on the screen (Start, below); until then the events change nothing
// the page shows.
bool started = false;

// Qt's own page elements stay off: they would stand beside the program's, nameless.
void Watch(QAccessibleEvent*) {
  if (started) RefreshSoon();
}

void PageAction(const std::string& id_text, const std::string& action, const std::string& text) {
  bool ok = false;
  const auto id = static_cast<QAccessible::Id>(QString::fromStdString(id_text).toUInt(&ok));
  QAccessibleInterface* iface = ok ? QAccessible::accessibleInterface(id) : nullptr;
  // Whatever the window makes of the action, the page's elements are brought back to what it
  // shows: an edit it refused must not stay in the page.
  RefreshSoon();
  if (!iface || !iface->isValid()) return;
  // The actions go the accessibility bus's way, so the report's hold on the window applies.
  if (action == "press" && iface->actionInterface()) {
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  } else if (action == "select" && iface->parent() && iface->parent()->selectionInterface()) {
    QAccessibleSelectionInterface* selection = iface->parent()->selectionInterface();
    selection->clear();
    selection->select(iface);
  } else if (action == "text" && iface->editableTextInterface() && !iface->state().readOnly) {
    iface->setText(QAccessible::Value, QString::fromStdString(text));
  }
}

// Qt sends accessibility events only while its platform's accessibility is switched on; a
// page has no screen reader that could say it listens, so it is switched on here, once the
// window is on the screen. Switched on before the window is made, every widget made, shown
// and filled in would send its events and have its interfaces made meanwhile, and the first
// frame would wait for that and for the page's side.
void Start() {
  started = true;
  if (QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration()) {
    if (QPlatformAccessibility* accessibility = integration->accessibility()) {
      accessibility->setActive(true);
    }
  }
  Refresh();
}

}  // namespace

void MirrorAccessibilityInPage() {
  static bool mirroring = false;
  if (mirroring) return;
  mirroring = true;
  QAccessible::installUpdateHandler(&Watch);
  power_product_page_view_watch_focus();
  power_product_page_view_after_first_frame();
}

void AnnounceInPage(const QString& text) {
  power_product_page_view_announce(text.toUtf8().constData());
}

}  // namespace ui

EMSCRIPTEN_BINDINGS(power_product_page_view) {
  emscripten::function("powerProductPageAction", &ui::PageAction);
  emscripten::function("powerProductPageViewStart", &ui::Start);
}
