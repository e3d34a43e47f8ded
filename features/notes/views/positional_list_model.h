// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QList>

#include <algorithm>

namespace quillery {

// A list model whose rows are positions, not items: when the list changes, a
// row keeps its delegate and is told what it now shows; only rows beyond the
// old length are inserted, and rows are dropped from the end. A view keeps
// the delegates of the rows that stayed, so a new list never rebuilds the
// bubbles on screen.
template <class T>
class PositionalListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

protected:
    // Returns whether the number of rows changed.
    bool replaceRows(const QList<T> &rows)
    {
        const int oldCount = int(m_rows.size());
        const int newCount = int(rows.size());
        const int shared = std::min(oldCount, newCount);

        // The rows both lists have: tell only the span whose items differ.
        int first = 0;
        while (first < shared && m_rows.at(first) == rows.at(first))
            ++first;
        int last = shared - 1;
        while (last >= first && m_rows.at(last) == rows.at(last))
            --last;

        if (newCount < oldCount) {
            beginRemoveRows(QModelIndex(), newCount, oldCount - 1);
            m_rows.resize(newCount);
            endRemoveRows();
        }
        for (int row = first; row <= last; ++row)
            m_rows[row] = rows.at(row);
        if (first <= last)
            Q_EMIT dataChanged(index(first), index(last));
        if (newCount > oldCount) {
            beginInsertRows(QModelIndex(), oldCount, newCount - 1);
            m_rows.append(rows.mid(oldCount));
            endInsertRows();
        }
        return newCount != oldCount;
    }

    QList<T> m_rows;
};

} // namespace quillery
