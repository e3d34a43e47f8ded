// SPDX-License-Identifier: GPL-3.0-or-later
#include "chrome/toast_model.h"

#include <QJSEngine>
#include <QTimer>

namespace quillery {

// Keeps the toasts as rows of a list model. show() appends a row and starts a timer that later
// calls remove() with the toast's id; both announce the change to views through the begin and end
// calls around it.
ToastModel::ToastModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

ToastModel *ToastModel::instance()
{
    static ToastModel *model = new ToastModel;
    return model;
}

ToastModel *ToastModel::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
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
    m_toasts.append(Toast{id, message, kind});
    endInsertRows();
    // The timer keeps the id, not the row: with toasts 1 and 2 up, removing 1 moves 2 from row 1
    // to row 0.
    QTimer::singleShot(lifetimeMs, this, [this, id] { remove(id); });
}

void ToastModel::remove(quint64 id)
{
    for (int row = 0; row < m_toasts.size(); ++row) {
        if (m_toasts.at(row).id == id) {
            beginRemoveRows(QModelIndex(), row, row);
            m_toasts.removeAt(row);
            endRemoveRows();
            return;
        }
    }
}

} // namespace quillery
