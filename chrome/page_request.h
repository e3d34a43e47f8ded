// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/pending_answer.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace quillery {

// One page asked of the Navigator: which page (its route) and what it is
// given. It finishes when the page leaves the stack, or at once when no page
// stack can show it, so its opener always carries on.
class APP_EXPORT PageRequest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the Navigator.")
    Q_PROPERTY(QString route READ route CONSTANT)
    Q_PROPERTY(QVariantMap args READ args CONSTANT)
    Q_PROPERTY(bool isFinished READ isFinished NOTIFY finished)

public:
    PageRequest(QString route, QVariantMap args, QObject *parent = nullptr);
    ~PageRequest() override;

    QString route() const { return m_route; }
    QVariantMap args() const { return m_args; }
    bool isFinished() const { return m_closed.isGiven(); }

    // The page that was pushed for this request: the request finishes when
    // the page is destroyed, which a stack does once it has popped it.
    Q_INVOKABLE void follow(QObject *page);
    // The page could not be shown, or is gone.
    Q_INVOKABLE void finish();
    // What the page hands its opener while it is up (a chosen search hit);
    // the opener acts on it at once, without waiting for the page to close.
    Q_INVOKABLE void answer(const QVariant &value);

    PendingAnswer::Awaiter closed() const { return m_closed.wait(); }

Q_SIGNALS:
    void finished();
    void answered(const QVariant &value);

private:
    QString m_route;
    QVariantMap m_args;
    QPointer<QObject> m_page;
    PendingAnswer m_closed;
};

} // namespace quillery
