// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QAbstractListModel>
#include <QList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace quillery {

// The toasts on screen, newest last. Each lives three seconds from its show,
// whatever happens to the screen that showed it; several can be up at once.
class APP_EXPORT ToastModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application's toasts come with its services.")

public:
    enum Role {
        MessageRole = Qt::UserRole + 1, // the text shown
        ToastIdRole, // integer, unique for the process
        KindRole, // Kind: how the toast looks
    };
    // What the notice tells: something done, something to know, or something
    // that failed; each has its own icon and colour.
    enum class Kind { Success, Information, Failure };
    Q_ENUM(Kind)

    static constexpr int lifetimeMs = 3000;

    // Milliseconds on a clock that only moves forward.
    using Clock = std::function<qint64()>;

    // `clock` says when a toast was shown and when it is due to go; the
    // default is the monotonic clock. A test that moves its own clock calls
    // removeExpired() after each step.
    explicit ToastModel(QObject *parent = nullptr, Clock clock = {});

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void show(const QString &message, quillery::ToastModel::Kind kind = Kind::Success);
    void showFailure(const QString &message) { show(message, Kind::Failure); }
    void showInformation(const QString &message) { show(message, Kind::Information); }

    // Takes away the toasts whose three seconds are over by the clock.
    void removeExpired();

private:
    void scheduleExpiry();

    struct Toast {
        quint64 id;
        QString message;
        Kind kind;
        qint64 expiresAt;
    };
    Clock m_clock;
    QList<Toast> m_toasts;
    quint64 m_nextId = 1;
    // One timer for the oldest toast: toasts go in the order they came.
    QTimer m_expiry;
};

} // namespace quillery
