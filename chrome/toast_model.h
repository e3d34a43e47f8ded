// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quillery {

// The toasts on screen, newest last. Each lives three seconds from its show,
// whatever happens to the screen that showed it; several can be up at once.
class APP_EXPORT ToastModel : public QAbstractListModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(Toasts)
    QML_SINGLETON

public:
    enum Role {
        MessageRole = Qt::UserRole + 1, // the text shown
        ToastIdRole,                    // integer, unique for the process
        KindRole,                       // Kind: how the toast looks
    };
    // What the notice tells: something done, something to know, or something
    // that failed; each has its own icon and colour.
    enum class Kind { Success, Information, Failure };
    Q_ENUM(Kind)

    static constexpr int lifetimeMs = 3000;

    static ToastModel *instance();
    static ToastModel *create(QQmlEngine *, QJSEngine *);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void show(const QString &message, quillery::ToastModel::Kind kind = Kind::Success);

private:
    explicit ToastModel(QObject *parent = nullptr);
    void remove(quint64 id);

    struct Toast {
        quint64 id;
        QString message;
        Kind kind;
    };
    QList<Toast> m_toasts;
    quint64 m_nextId = 1;
};

} // namespace quillery
