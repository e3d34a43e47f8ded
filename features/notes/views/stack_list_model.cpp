// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/views/stack_list_model.h"

namespace quillery {

int StackListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_stacks.size());
}

QHash<int, QByteArray> StackListModel::roleNames() const
{
    return {{StackIdRole, "stackId"}, {NameRole, "name"}, {IsSelectedRole, "isSelected"}};
}

QVariant StackListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const NoteStack &stack = m_stacks.at(index.row());
    switch (role) {
    case StackIdRole:
        return stack.id;
    case Qt::DisplayRole:
    case NameRole:
        return stack.name;
    case IsSelectedRole:
        return m_selected == stack.id;
    default:
        return {};
    }
}

int StackListModel::rowOf(std::optional<qint64> stackId) const
{
    if (!stackId)
        return -1;
    for (int row = 0; row < m_stacks.size(); ++row) {
        if (m_stacks.at(row).id == *stackId)
            return row;
    }
    return -1;
}

void StackListModel::setStacks(const QList<NoteStack> &stacks)
{
    const int oldCount = int(m_stacks.size());
    const int newCount = int(stacks.size());
    const int shared = std::min(oldCount, newCount);

    int first = 0;
    while (first < shared && m_stacks.at(first) == stacks.at(first))
        ++first;
    int last = shared - 1;
    while (last >= first && m_stacks.at(last) == stacks.at(last))
        --last;

    if (newCount < oldCount) {
        beginRemoveRows(QModelIndex(), newCount, oldCount - 1);
        m_stacks.resize(newCount);
        endRemoveRows();
    }
    for (int row = first; row <= last; ++row)
        m_stacks[row] = stacks.at(row);
    if (first <= last)
        Q_EMIT dataChanged(index(first), index(last));
    if (newCount > oldCount) {
        beginInsertRows(QModelIndex(), oldCount, newCount - 1);
        m_stacks.append(stacks.mid(oldCount));
        endInsertRows();
    }
    if (newCount != oldCount)
        Q_EMIT countChanged();
}

void StackListModel::setSelectedStackId(std::optional<qint64> stackId)
{
    if (m_selected == stackId)
        return;
    const int before = rowOf(m_selected);
    m_selected = stackId;
    const int after = rowOf(m_selected);
    for (int row : {before, after}) {
        if (row >= 0)
            Q_EMIT dataChanged(index(row), index(row), {IsSelectedRole});
    }
}

} // namespace quillery
