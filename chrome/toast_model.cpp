// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/toast_model.h"

#include <QElapsedTimer>

#include <algorithm>

namespace quillery {

ToastModel::ToastModel(QObject *parent, Clock clock)
    : QAbstractListModel(parent)
    , m_clock(std::move(clock))
{
    if (!m_clock) {
        m_clock = [started = std::make_shared<QElapsedTimer>()] {
            if (!started->isValid())
                started->start();
            return started->elapsed();
        };
    }
    m_expiry.setSingleShot(true);
    connect(&m_expiry, &QTimer::timeout, this, &ToastModel::removeExpired);
}

int ToastModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a toast has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_toasts.size());
}

QVariant ToastModel::data(const QModelIndex &index, int role) const
{
    // This also turns away a row past the end, so at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Toast &toast = m_toasts.at(index.row());
    if (role == MessageRole || role == Qt::DisplayRole)
        return toast.message;
    if (role == ToastIdRole)
        return toast.id;
    if (role == KindRole)
        return QVariant::fromValue(toast.kind);
    return {};
}

QHash<int, QByteArray> ToastModel::roleNames() const
{
    return {{MessageRole, "message"}, {ToastIdRole, "toastId"}, {KindRole, "kind"}};
}

void ToastModel::show(const QString &message, Kind kind)
{
    const quint64 id = m_nextId++;
    beginInsertRows(QModelIndex(), int(m_toasts.size()), int(m_toasts.size()));
    m_toasts.append(Toast{id, message, kind, m_clock() + lifetimeMs});
    endInsertRows();
    if (!m_expiry.isActive())
        scheduleExpiry();
}

void ToastModel::removeExpired()
{
    const qint64 now = m_clock();
    int expired = 0;
    while (expired < m_toasts.size() && m_toasts.at(expired).expiresAt <= now)
        ++expired;
    if (expired > 0) {
        beginRemoveRows(QModelIndex(), 0, expired - 1);
        m_toasts.remove(0, expired);
        endRemoveRows();
    }
    scheduleExpiry();
}

void ToastModel::scheduleExpiry()
{
    if (m_toasts.isEmpty()) {
        m_expiry.stop();
        return;
    }
    m_expiry.start(int(std::clamp<qint64>(m_toasts.first().expiresAt - m_clock(), 0, lifetimeMs)));
}

} // namespace quillery
