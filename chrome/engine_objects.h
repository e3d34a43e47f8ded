// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QJSEngine>
#include <QObject>

class QQmlEngine;

namespace quillery {

// The objects whoever starts App hands to the QML engine that shows its
// screens, one per class. A QML singleton's create() hands its object out
// from here, so screens read what the composition root made, and two engines
// (two tests, a benchmark beside a test) never share one.
APP_EXPORT void giveToEngine(QQmlEngine *engine, const QMetaObject &type, QObject *object);
APP_EXPORT QObject *givenToEngine(QQmlEngine *engine, const QMetaObject &type);

template <class Type>
void giveToEngine(QQmlEngine *engine, Type *object)
{
    giveToEngine(engine, Type::staticMetaObject, object);
}

// The object of this class the engine was given, or null.
template <class Type>
Type *givenToEngine(QQmlEngine *engine)
{
    return static_cast<Type *>(givenToEngine(engine, Type::staticMetaObject));
}

// For a singleton's create(): the object stays the composition root's.
template <class Type>
Type *singletonFromEngine(QQmlEngine *engine)
{
    Type *object = givenToEngine<Type>(engine);
    if (!object)
        qFatal("The QML engine was given no %s.", Type::staticMetaObject.className());
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

} // namespace quillery
