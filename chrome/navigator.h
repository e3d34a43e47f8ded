// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "chrome/page_request.h"
#include "platform/app_export.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace quillery {

// Opens pages on the application's page stack by route ("thread", "tour",
// ...) and lets the opener await their close. It only states the intent: the
// PageStack that listens knows how to make each route's page. With no stack
// listening, a page cannot be shown and its opener carries on at once.
class APP_EXPORT Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Navigator *instance();
    static Navigator *create(QQmlEngine *, QJSEngine *);

    // Returns once the page has left the stack. A page that answers its
    // opener (a QML page with an `answered(var)` signal) reaches `onAnswer`.
    QCoro::Task<> open(QString route, QVariantMap args = {}, std::function<void(const QVariant &)> onAnswer = {});

    // Pages open and not yet closed, oldest first.
    QList<PageRequest *> pending() const;

Q_SIGNALS:
    void openRequested(quillery::PageRequest *request);

private:
    explicit Navigator(QObject *parent = nullptr);
};

} // namespace quillery
