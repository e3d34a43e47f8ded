// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/views/note_list_model.h"

#include "features/notes/link_preview/link_preview_parser.h"
#include "features/notes/timestamp_formatter.h"

namespace quillery {

NoteListModel::NoteListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int NoteListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_notes.size());
}

QHash<int, QByteArray> NoteListModel::roleNames() const
{
    return {
        {NoteIdRole, "noteId"},
        {ContentRole, "content"},
        {HasTextRole, "hasText"},
        {StackLabelRole, "stackLabel"},
        {TimestampRole, "timestamp"},
        {AttachmentTypeRole, "attachmentType"},
        {AttachmentPathRole, "attachmentPath"},
        {AttachmentDurationMsRole, "attachmentDurationMs"},
        {LinkRole, "link"},
    };
}

QString NoteListModel::stackLabel(const Note &note) const
{
    if (!note.stackId)
        return m_timelineShown ? QStringLiteral("Timeline") : QString();
    const auto it = m_stackNames.constFind(*note.stackId);
    return it == m_stackNames.constEnd() ? QStringLiteral("Unknown stack") : *it;
}

QVariant NoteListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Note &note = m_notes.at(index.row());
    switch (role) {
    case NoteIdRole:
        return note.id;
    case Qt::DisplayRole:
    case ContentRole:
        return note.content;
    case HasTextRole:
        return !note.content.trimmed().isEmpty();
    case StackLabelRole:
        return stackLabel(note);
    case TimestampRole:
        return formatTimestamp(note.createdAt());
    case AttachmentTypeRole:
        return note.attachmentPath ? note.attachmentType.value_or(QString()) : QString();
    case AttachmentPathRole:
        return note.attachmentPath.value_or(QString());
    case AttachmentDurationMsRole:
        return note.attachmentDurationMs.value_or(-1);
    case LinkRole:
        return LinkPreviewParser::extractFirstLink(note.content).value_or(QString());
    default:
        return {};
    }
}

void NoteListModel::setNotes(const QList<Note> &notes)
{
    const int oldCount = int(m_notes.size());
    const int newCount = int(notes.size());
    const int shared = std::min(oldCount, newCount);

    // The rows both lists have: tell only the span whose notes differ.
    int first = 0;
    while (first < shared && m_notes.at(first) == notes.at(first))
        ++first;
    int last = shared - 1;
    while (last >= first && m_notes.at(last) == notes.at(last))
        --last;

    // Rows that stay take their new notes first; then rows are added or
    // dropped at the end (the top of the column), so each step leaves the
    // other rows as they are.
    if (newCount < oldCount) {
        beginRemoveRows(QModelIndex(), newCount, oldCount - 1);
        m_notes.resize(newCount);
        endRemoveRows();
    }
    for (int row = first; row <= last; ++row)
        m_notes[row] = notes.at(row);
    if (first <= last)
        Q_EMIT dataChanged(index(first), index(last));
    if (newCount > oldCount) {
        beginInsertRows(QModelIndex(), oldCount, newCount - 1);
        m_notes.append(notes.mid(oldCount));
        endInsertRows();
    }
    if (newCount != oldCount)
        Q_EMIT countChanged();
}

void NoteListModel::setStacks(const QList<NoteStack> &stacks, bool timelineShown)
{
    QHash<qint64, QString> names;
    names.reserve(stacks.size());
    for (const NoteStack &stack : stacks)
        names.insert(stack.id, stack.name);
    if (names == m_stackNames && timelineShown == m_timelineShown)
        return;
    m_stackNames = std::move(names);
    m_timelineShown = timelineShown;
    if (!m_notes.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_notes.size()) - 1), {StackLabelRole});
}

} // namespace quillery
