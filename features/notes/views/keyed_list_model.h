// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QList>

#include <algorithm>
#include <utility>

namespace quillery {

// A list model fed whole lists (a live query's answers) that tells its view
// only what changed between two of them, matching rows by their item's `id`:
// the rows that both lists start and end with stay where their delegates are,
// the run between them is inserted, removed or, when it keeps its length,
// changed in place; a kept row whose item differs is reported as changed.
// A new note in a list of 100,000 is one inserted row, not 100,000 changed ones.
template <class T>
class KeyedListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

protected:
    // Another list altogether (another view): the view drops every delegate
    // and starts again at the first row, which is cheaper than matching two
    // unrelated lists of 100,000 rows and telling it each run that differs.
    void resetRows(QList<T> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

    // Returns whether the number of rows changed. Afterwards the model holds
    // `rows` itself, so a caller that keeps the same list shares one array.
    bool replaceRows(QList<T> rows)
    {
        if (m_rows.isSharedWith(rows))
            return false;
        const qsizetype oldCount = m_rows.size();
        const qsizetype newCount = rows.size();
        const qsizetype shared = std::min(oldCount, newCount);

        qsizetype head = 0;
        while (head < shared && m_rows.at(head).id == rows.at(head).id)
            ++head;
        qsizetype tail = 0;
        while (tail < shared - head && m_rows.at(oldCount - 1 - tail).id == rows.at(newCount - 1 - tail).id)
            ++tail;

        // The run between the kept ends: [head, oldCount - tail) in the old
        // list, [head, newCount - tail) in the new one.
        const qsizetype removed = oldCount - tail - head;
        const qsizetype inserted = newCount - tail - head;

        // Only inserted or only removed rows (a note written or deleted): the
        // kept rows are compared with their old selves first, and the new
        // list is taken whole inside the one structural change, so no list
        // between the two is ever built.
        if (removed == 0 || inserted == 0) {
            QList<std::pair<qsizetype, qsizetype>> changed; // in the new list's rows
            auto compare = [&](qsizetype oldRow, qsizetype newRow, qsizetype count) {
                qsizetype i = 0;
                while (i < count) {
                    if (m_rows.at(oldRow + i) == rows.at(newRow + i)) {
                        ++i;
                        continue;
                    }
                    const qsizetype first = i;
                    while (i < count && !(m_rows.at(oldRow + i) == rows.at(newRow + i)))
                        ++i;
                    changed.append({newRow + first, newRow + i - 1});
                }
            };
            compare(0, 0, head);
            compare(oldCount - tail, newCount - tail, tail);
            if (removed > 0) {
                beginRemoveRows(QModelIndex(), int(head), int(head + removed - 1));
                m_rows = std::move(rows);
                endRemoveRows();
            } else if (inserted > 0) {
                beginInsertRows(QModelIndex(), int(head), int(head + inserted - 1));
                m_rows = std::move(rows);
                endInsertRows();
            } else {
                m_rows = std::move(rows);
            }
            for (const auto &[first, last] : std::as_const(changed))
                Q_EMIT dataChanged(index(int(first)), index(int(last)));
            return newCount != oldCount;
        }

        // A run replaced by a run of another length (writes that came
        // together, say one note moved out and another added): out with
        // the old rows, in with the new, then the kept rows as below.
        if (removed != inserted) {
            beginRemoveRows(QModelIndex(), int(head), int(head + removed - 1));
            m_rows.remove(head, removed);
            endRemoveRows();
            beginInsertRows(QModelIndex(), int(head), int(head + inserted - 1));
            if (m_rows.isEmpty()) {
                m_rows = rows;
            } else {
                m_rows.insert(head, inserted, T());
                std::copy(rows.cbegin() + head, rows.cbegin() + head + inserted, m_rows.begin() + head);
            }
            endInsertRows();
        }

        // Row for row the same ids now (or a same-length run to change in
        // place): find each stretch of rows whose item differs, then take the
        // new list whole and report the stretches.
        QList<std::pair<qsizetype, qsizetype>> changed;
        if (!m_rows.isSharedWith(rows)) {
            qsizetype row = 0;
            while (row < newCount) {
                if (m_rows.at(row) == rows.at(row)) {
                    ++row;
                    continue;
                }
                const qsizetype first = row;
                while (row < newCount && !(m_rows.at(row) == rows.at(row)))
                    ++row;
                changed.append({first, row - 1});
            }
        }
        m_rows = std::move(rows);
        for (const auto &[first, last] : std::as_const(changed))
            Q_EMIT dataChanged(index(int(first)), index(int(last)));
        return newCount != oldCount;
    }

    QList<T> m_rows;
};

} // namespace quillery
