// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

// One node of the accessibility tree as a screen reader meets it.
struct AccessibleNode {
    QAccessible::Role role;
    QString name;
    QString description;
    QObject *object;
    // What an editable field holds, as the reader reads it.
    QString value = {};
    QAccessible::State state = {};
};

} // namespace quillery::test
