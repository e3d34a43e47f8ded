// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/accessible_node.h"

#include <QAccessible>
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class QQmlEngine;
class QQuickWindow;
class QWindow;

namespace quillery::test {

// One QML screen in a window of its own, shown and exposed. Tears down in the
// order QML needs: the item, then the window, then the engine.
class QmlScreen {
public:
    QmlScreen();
    ~QmlScreen();
    QmlScreen(const QmlScreen &) = delete;
    QmlScreen &operator=(const QmlScreen &) = delete;

    // Loads the component at `url`, or the inline `qml` text under that url
    // when given, with these initial properties; false (and error()) when it
    // cannot be made or the window is not exposed.
    bool show(const QUrl &url, const QVariantMap &properties, QSize size, const QByteArray &qml = {});
    void reset();

    // Objects the screens read as singletons (the `Services`, the
    // `LinkPreviews`, ...), given to every engine this screen makes. Without
    // services given, the screen gets services with no platform behind them.
    void give(QObject *object);
    QQmlEngine *engine() const { return m_engine.get(); }

    QQuickWindow *window() const { return m_window.get(); }
    QQuickItem *root() const { return m_root; }
    QString error() const { return m_error; }

private:
    std::unique_ptr<QObject> m_noServices;
    QList<QPointer<QObject>> m_given;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QPointer<QQuickItem> m_root;
    QString m_error;
};

// The application's frame as the program shows it, for QmlScreen::show.
// Properties: database, controller (the onboarding), theme, updates; `gate`
// names the gate, `currentItem` the page on top; popPage() pops.
extern const char *const kAppFrameQml;

// Visible items below `root` whose accessible name is `accessibleName`.
QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &accessibleName);
// The one visible item of that name anywhere in the window (dialogs live in
// the window's overlay, not below the page); null when there is none.
QQuickItem *itemNamed(QQuickWindow *window, const QString &accessibleName);
// A left click in the middle of the item.
void clickItem(QQuickItem *item);
// Waits for the one visible control of that name, lets slides and cards
// settle as a person would, and clicks it; false when there is none.
bool clickNamed(QQuickWindow *window, const QString &accessibleName);
void typeText(QWindow *window, const QString &text);
// Some visible, opaque item below `root` shows exactly this text.
bool showsText(QQuickItem *root, const QString &text);

// What a screen reader can reach in the window: the nodes found by walking
// the accessibility tree down from the window, leaving out every node (and
// everything below it) that says it is invisible.
QList<AccessibleNode> accessibleTree(QWindow *window);
// The reachable nodes with this role and name.
QList<AccessibleNode> accessibleNodes(QWindow *window, QAccessible::Role role, const QString &name);

// Visible texts (shown, opaque, on screen, not behind a dialog) that no
// reachable node names, describes, or holds as its value.
// Buttons whose unavailability a screen reader does not hear, or the reverse.
QStringList misstatedControls(QQuickWindow *window);
// The focus rings drawn in the window.
QList<QQuickItem *> shownFocusRings(QQuickWindow *window);
// Whether the item with the keyboard focus is marked on screen: its ring
// drawn around it, or a text field's caret.
bool focusIsMarked(QQuickWindow *window);
// A class name and accessible name, for failure messages.
QString describeItem(QQuickItem *item);
QStringList unheardTextsIn(QQuickWindow *window);
// Controls a screen reader reaches with no name to read.
QStringList unnamedControls(QQuickWindow *window);
// Everything on screen is heard and every control has a name; what is not
// is logged with `where`.
bool allHeard(QQuickWindow *window, const char *where);

} // namespace quillery::test
