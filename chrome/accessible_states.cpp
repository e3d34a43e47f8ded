// SPDX-License-Identifier: GPL-3.0-or-later
// Qt Quick 6.4 tells a screen reader nothing of an item's `enabled`: a send
// button that is greyed out and ignores clicks is heard as one that can be
// pressed, and QML has no way to say otherwise. Every item is therefore given
// Qt's own accessible interface with the disabled state added, and the reader
// is told when it changes. Later versions of Qt do the same themselves. A
// control at work (the chrome's buttons show a spinner while `isLoading`)
// is heard as busy. An item with a menu of actions (a QML function
// `accessibleShowMenuAction`, which Qt already calls for the action of that
// name) offers that action, so a screen reader can open the menu.
#include <QtGui/qaccessible.h>
#include <QtQuick/QQuickItem>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace {

class EnabledAwareItem : public QAccessibleQuickItem {
public:
    explicit EnabledAwareItem(QQuickItem *item)
        : QAccessibleQuickItem(item)
    {
        QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
            QAccessible::State changed;
            changed.disabled = true;
            changed.focusable = true;
            QAccessibleStateChangeEvent event(item, changed);
            QAccessible::updateAccessibility(&event);
        });
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleQuickItem::state();
        if (!item()->isEnabled()) {
            state.disabled = true;
            state.focusable = false;
        }
        if (item()->property("isLoading").toBool())
            state.busy = true;
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleQuickItem::actionNames();
        if (item()->metaObject()->indexOfMethod("accessibleShowMenuAction()") >= 0
            && !names.contains(QAccessibleActionInterface::showMenuAction()))
            names.append(QAccessibleActionInterface::showMenuAction());
        return names;
    }
};

// Asked before Qt Quick's own factory, and for the same objects: plain items
// that take part in the tree. Windows, pages and the rest keep Qt's.
QAccessibleInterface *enabledAwareFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("QQuickItem"))
        return nullptr;
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item || !QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    return new EnabledAwareItem(item);
}

void installEnabledAwareFactory()
{
    QAccessible::installFactory(enabledAwareFactory);
}

} // namespace

// At load, after Qt Quick (which this library needs) has put its own factory
// in: factories installed later are asked first.
Q_CONSTRUCTOR_FUNCTION(installEnabledAwareFactory)
