// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class QQuickItem;
class QQuickWindow;
class QWindow;

namespace quillery::test {

// Visible items below `root` whose accessible name is `accessibleName`.
QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &accessibleName);
// The one visible item of that name anywhere in the window (dialogs live in
// the window's overlay, not below the page); null when there is none.
QQuickItem *itemNamed(QQuickWindow *window, const QString &accessibleName);
// A left click in the middle of the item.
void clickItem(QQuickItem *item);
void typeText(QWindow *window, const QString &text);
// Some visible, opaque item below `root` shows exactly this text.
bool showsText(QQuickItem *root, const QString &text);

} // namespace quillery::test
