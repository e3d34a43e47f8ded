// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/pending_answer.h"
#include "platform/app_export.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace quillery {

// One open modal dialog, waiting for its single result. The QML layer that
// draws it calls finish(); a request that goes away unanswered (its screen
// closed) finishes with no result.
class APP_EXPORT DialogRequest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a DialogPresenter.")
    // A DialogPresenter::Kind, or a kind of the screen's own.
    Q_PROPERTY(int kind READ kind CONSTANT)
    Q_PROPERTY(QVariantMap args READ args CONSTANT)
    Q_PROPERTY(bool isFinished READ isFinished NOTIFY finished)

public:
    DialogRequest(int kind, QVariantMap args, QObject *parent = nullptr);
    ~DialogRequest() override;

    int kind() const { return m_kind; }
    QVariantMap args() const { return m_args; }
    bool isFinished() const { return m_answer.isGiven(); }
    QVariant result() const { return m_answer.value(); }

    // Only the first answer counts.
    Q_INVOKABLE void finish(const QVariant &result);

    // Awaiting it yields the result, also when the request is destroyed unanswered.
    PendingAnswer::Awaiter answer() const { return m_answer.wait(); }

Q_SIGNALS:
    void finished();

private:
    int m_kind;
    QVariantMap m_args;
    PendingAnswer m_answer;
};

} // namespace quillery
