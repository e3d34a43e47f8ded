// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/engine_objects.h"

#include <QPointer>
#include <QQmlEngine>

namespace quillery {

namespace {

QByteArray keyFor(const QMetaObject &type)
{
    return QByteArrayLiteral("_quillery_") + type.className();
}

} // namespace

void giveToEngine(QQmlEngine *engine, const QMetaObject &type, QObject *object)
{
    engine->setProperty(keyFor(type).constData(), QVariant::fromValue(QPointer<QObject>(object)));
}

QObject *givenToEngine(QQmlEngine *engine, const QMetaObject &type)
{
    if (!engine)
        return nullptr;
    QObject *object = engine->property(keyFor(type).constData()).value<QPointer<QObject>>().data();
    return object && object->metaObject()->inherits(&type) ? object : nullptr;
}

} // namespace quillery
