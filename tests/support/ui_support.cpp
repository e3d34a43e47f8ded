// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ui_support.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace quillery::test {

QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &accessibleName)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible())
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(child);
        if (iface && iface->text(QAccessible::Name) == accessibleName)
            found.append(child);
        found += itemsNamed(child, accessibleName);
    }
    return found;
}

QQuickItem *itemNamed(QQuickWindow *window, const QString &accessibleName)
{
    const QList<QQuickItem *> found = itemsNamed(window->contentItem(), accessibleName);
    return found.size() == 1 ? found.first() : nullptr;
}

void clickItem(QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void typeText(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

bool showsText(QQuickItem *root, const QString &text)
{
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible() || child->opacity() <= 0)
            continue;
        if (child->property("text").toString() == text)
            return true;
        if (showsText(child, text))
            return true;
    }
    return false;
}

} // namespace quillery::test
