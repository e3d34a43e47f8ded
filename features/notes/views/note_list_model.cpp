// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/views/note_list_model.h"

#include "features/notes/link_preview/link_preview_parser.h"
#include "features/notes/model/note_text.h"
#include "features/notes/model/timestamp_formatter.h"

namespace quillery {

NoteListModel::NoteListModel(QObject *parent)
    : KeyedListModel<Note>(parent)
{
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
        {ShownTextRole, "shownText"},
        {IsLongRole, "isLong"},
        {IsExpandedRole, "isExpanded"},
        {RepliesInListRole, "repliesInList"},
        {HasLongRunRole, "hasLongRun"},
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
    const Note &note = m_rows.at(index.row());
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
    case ShownTextRole:
        return m_expanded.contains(note.id) ? note.content : NoteText::collapsed(note.content);
    case IsLongRole:
        return NoteText::isLong(note.content);
    case IsExpandedRole:
        return m_expanded.contains(note.id);
    case RepliesInListRole:
        return m_replies.value(note.id);
    case HasLongRunRole:
        return NoteText::hasLongRun(note.content);
    default:
        return {};
    }
}

int NoteListModel::rowOf(qint64 noteId) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).id == noteId)
            return row;
    }
    return -1;
}

std::optional<Note> NoteListModel::noteById(qint64 noteId) const
{
    const int row = rowOf(noteId);
    if (row < 0)
        return std::nullopt;
    return m_rows.at(row);
}

QHash<qint64, int> NoteListModel::repliesIn(const QList<Note> &notes)
{
    QHash<qint64, int> replies;
    for (const Note &note : notes) {
        if (note.replyToId)
            ++replies[*note.replyToId];
    }
    return replies;
}

void NoteListModel::setNotes(QList<Note> notes)
{
    // The page passes its list again when only the stacks changed.
    if (m_rows.isSharedWith(notes))
        return;
    const bool wasEmpty = m_rows.isEmpty();
    QHash<qint64, int> replies = repliesIn(notes);
    // A row whose note gained or lost a reply shows the same note, so the
    // row itself is not changed: tell its bubble, which asks for its count
    // again. Rows that are all new have no bubble to tell.
    QList<qint64> changed;
    if (!wasEmpty) {
        for (auto it = replies.cbegin(); it != replies.cend(); ++it) {
            if (m_replies.value(it.key()) != it.value())
                changed.append(it.key());
        }
        for (auto it = m_replies.cbegin(); it != m_replies.cend(); ++it) {
            if (!replies.contains(it.key()))
                changed.append(it.key());
        }
    }
    m_replies = std::move(replies);
    if (replaceRows(std::move(notes)))
        Q_EMIT countChanged();
    if (changed.isEmpty())
        return;
    // Usually one note (a reply was added); a whole new view can change many,
    // and looking each up row by row would be quadratic.
    QHash<qint64, int> rows;
    if (changed.size() > 8) {
        rows.reserve(m_rows.size());
        for (int row = 0; row < m_rows.size(); ++row)
            rows.insert(m_rows.at(row).id, row);
    }
    for (const qint64 id : std::as_const(changed)) {
        const int row = rows.isEmpty() ? rowOf(id) : rows.value(id, -1);
        if (row >= 0)
            Q_EMIT dataChanged(index(row), index(row), {RepliesInListRole});
    }
}

void NoteListModel::showView(QList<Note> notes)
{
    const qsizetype before = m_rows.size();
    m_replies = repliesIn(notes);
    resetRows(std::move(notes));
    if (m_rows.size() != before)
        Q_EMIT countChanged();
}

void NoteListModel::toggleExpanded(qint64 noteId)
{
    if (!m_expanded.remove(noteId))
        m_expanded.insert(noteId);
    const int row = rowOf(noteId);
    if (row >= 0)
        Q_EMIT dataChanged(index(row), index(row), {ShownTextRole, IsExpandedRole});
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
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {StackLabelRole});
}

} // namespace quillery
