// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/views/stack_list_model.h"

namespace quillery {

// Serves note stacks as list rows, working out each row's selected flag on read by comparing its
// id with one stored optional id. The selection is an id and not a row, so it stays with its stack
// when setStacks reorders the list. An empty selection equals no id, so every row then reads
// false.
QHash<int, QByteArray> StackListModel::roleNames() const
{
    return {{StackIdRole, "stackId"}, {NameRole, "name"}, {IsSelectedRole, "selected"}};
}

QVariant StackListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const NoteStack &stack = m_rows.at(index.row());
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
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).id == *stackId)
            return row;
    }
    return -1;
}

void StackListModel::setStacks(const QList<NoteStack> &stacks)
{
    if (replaceRows(stacks))
        Q_EMIT countChanged();
}

void StackListModel::setSelectedStackId(std::optional<qint64> stackId)
{
    if (m_selected == stackId)
        return;
    // Rows are found by id; -1 means nothing is selected or the id is not listed, and is passed
    // over below. Going from id 4 at row 0 to id 9 at row 2 signals rows 0 and 2.
    const int before = rowOf(m_selected);
    m_selected = stackId;
    const int after = rowOf(m_selected);
    for (int row : {before, after}) {
        if (row >= 0)
            Q_EMIT dataChanged(index(row), index(row), {IsSelectedRole});
    }
    Q_EMIT selectionChanged();
}

} // namespace quillery
