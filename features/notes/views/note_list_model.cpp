// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/views/note_list_model.h"

#include "data/local/note_listing.h"
#include "features/notes/link_preview/link_preview_parser.h"
#include "features/notes/model/note_text.h"
#include "features/notes/model/timestamp_formatter.h"
#include "features/notes/views/note_part.h"

#include <algorithm>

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
        {HasMoreRole, "hasMore"},
        {RepliesInListRole, "repliesInList"},
        {HasLongRunRole, "hasLongRun"},
        {PartsRole, "parts"},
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
    const int row = index.row();
    const Note &note = m_rows.at(row);
    switch (role) {
    case NoteIdRole:
        return note.id;
    case StackLabelRole:
        return stackLabel(note);
    case TimestampRole:
        return formatTimestamp(note.createdAt());
    case AttachmentTypeRole:
        return note.attachmentPath ? attachmentTypeValue(note.attachmentType) : -1;
    case AttachmentPathRole:
        return note.attachmentPath.value_or(QString());
    case AttachmentDurationMsRole:
        return note.attachmentDurationMs.value_or(-1);
    case IsExpandedRole:
        return m_revealed.contains(note.id);
    case RepliesInListRole:
        return m_replies.value(note.id);
    default:
        break;
    }

    // Until its text is here, a row draws as a short note with text, which
    // most notes are.
    const HeldText *held = textOf(row);
    switch (role) {
    case Qt::DisplayRole:
    case ContentRole:
        return held ? held->text : QString();
    case HasTextRole:
        return held ? held->hasText : true;
    case LinkRole:
        return held ? held->link : QString();
    case PartsRole: {
        QVariantList parts;
        if (!held || held->hasText)
            parts.append(int(NoteParts::Kind::Text));
        const int attachment = note.attachmentPath ? attachmentTypeValue(note.attachmentType) : -1;
        if (attachment == int(NoteAttachmentType::Image))
            parts.append(int(NoteParts::Kind::Photo));
        else if (attachment == int(NoteAttachmentType::Audio))
            parts.append(int(NoteParts::Kind::Voice));
        if (held && !held->link.isEmpty())
            parts.append(int(NoteParts::Kind::Link));
        return parts;
    }
    case ShownTextRole: {
        if (!held)
            return QString();
        const auto revealed = m_revealed.constFind(note.id);
        if (revealed == m_revealed.constEnd())
            return held->collapsed;
        return NoteText::revealed(held->text, *revealed);
    }
    case IsLongRole:
        return held && held->isLong;
    case HasMoreRole: {
        if (!held || !held->isLong)
            return false;
        const auto revealed = m_revealed.constFind(note.id);
        return revealed == m_revealed.constEnd() || *revealed < held->text.size();
    }
    case HasLongRunRole: {
        // Of the text shown: a run far into a long note does not change how
        // its first stretch wraps, and scanning megabytes on every draw would.
        if (!held)
            return false;
        const auto revealed = m_revealed.constFind(note.id);
        if (revealed == m_revealed.constEnd())
            return held->collapsedHasLongRun;
        return NoteText::hasLongRun(QStringView(held->text).left(*revealed));
    }
    default:
        return {};
    }
}

NoteListModel::HeldText NoteListModel::hold(QString text)
{
    HeldText held;
    held.hasText = !text.trimmed().isEmpty();
    held.isLong = NoteText::isLong(text);
    held.collapsed = held.isLong ? NoteText::collapsed(text) : text;
    held.collapsedHasLongRun = NoteText::hasLongRun(held.collapsed);
    held.link = LinkPreviewParser::extractFirstLink(text).value_or(QString());
    held.text = std::move(text);
    return held;
}

const NoteListModel::HeldText *NoteListModel::textOf(int row) const
{
    const auto it = m_texts.constFind(m_rows.at(row).id);
    if (m_textSource)
        askForTextsNear(row);
    return it == m_texts.constEnd() ? nullptr : &*it;
}

void NoteListModel::askForTextsNear(int row) const
{
    // Asking well ahead of the rows being drawn, either way, lets the texts
    // arrive before their rows come into sight.
    const int last = int(m_rows.size()) - 1;
    int missing = -1;
    for (const int probe : {row, std::max(0, row - kTextLookAhead), std::min(last, row + kTextLookAhead)}) {
        const qint64 id = m_rows.at(probe).id;
        if (!m_texts.contains(id) && !m_asked.contains(id)) {
            missing = probe;
            break;
        }
    }
    if (missing < 0)
        return;
    // Where texts were last needed is where the rows are being drawn.
    m_lastDrawnRow = missing;
    QList<qint64> ids;
    for (int r = std::max(0, missing - kTextWindow); r <= std::min(last, missing + kTextWindow); ++r) {
        const qint64 id = m_rows.at(r).id;
        if (!m_texts.contains(id) && !m_asked.contains(id)) {
            ids.append(id);
            m_asked.insert(id);
        }
    }
    // Not from inside data(): the source may answer at once.
    QMetaObject::invokeMethod(
        const_cast<NoteListModel *>(this),
        [this, ids = std::move(ids)] {
            if (m_textSource)
                m_textSource(ids);
        },
        Qt::QueuedConnection);
}

void NoteListModel::receiveTexts(const QList<qint64> &asked, const QHash<qint64, QString> &texts)
{
    QSet<qint64> changed;
    for (const qint64 id : asked) {
        m_asked.remove(id);
        const auto answer = texts.constFind(id);
        if (answer == texts.constEnd())
            continue;
        auto held = m_texts.find(id);
        if (held == m_texts.end()) {
            m_texts.insert(id, hold(*answer));
            changed.insert(id);
        } else if (held->text != *answer) {
            *held = hold(*answer);
            changed.insert(id);
        }
    }
    if (!changed.isEmpty()) {
        // The rows asked for lie around those drawn last: look there first,
        // and through the whole list only for rows that moved meanwhile.
        QList<int> rows;
        rows.reserve(changed.size());
        const int count = int(m_rows.size());
        const int near = std::max(0, m_lastDrawnRow - kTextWindow - kTextLookAhead);
        const int far = std::min(count - 1, m_lastDrawnRow + kTextWindow + kTextLookAhead);
        for (int row = near; row <= far; ++row) {
            if (changed.contains(m_rows.at(row).id))
                rows.append(row);
        }
        if (rows.size() < changed.size()) {
            for (int row = 0; row < count; ++row) {
                if ((row < near || row > far) && changed.contains(m_rows.at(row).id))
                    rows.append(row);
            }
            std::sort(rows.begin(), rows.end());
        }
        const QList<int> textRoles{Qt::DisplayRole, ContentRole, HasTextRole, LinkRole, ShownTextRole, IsLongRole,
            HasMoreRole, HasLongRunRole, PartsRole};
        for (qsizetype i = 0; i < rows.size();) {
            qsizetype j = i;
            while (j + 1 < rows.size() && rows.at(j + 1) == rows.at(j) + 1)
                ++j;
            Q_EMIT dataChanged(index(rows.at(i)), index(rows.at(j)), textRoles);
            i = j + 1;
        }
    }
    letFarTextsGo();
}

void NoteListModel::letFarTextsGo()
{
    if (!m_textSource || m_texts.size() <= kTextsKept)
        return;
    // Keep the texts of the rows around those drawn last; the others are
    // read again if their rows come back.
    const int half = int(kTextsKept / 3);
    const int first = std::max(0, m_lastDrawnRow - half);
    const int last = std::min(int(m_rows.size()) - 1, m_lastDrawnRow + half);
    QHash<qint64, HeldText> kept;
    kept.reserve(last - first + 1);
    for (int row = first; row <= last; ++row) {
        const qint64 id = m_rows.at(row).id;
        const auto it = m_texts.constFind(id);
        if (it != m_texts.constEnd())
            kept.insert(id, *it);
    }
    m_texts = std::move(kept);
}

void NoteListModel::takeTexts(const NoteListing &listing)
{
    for (qsizetype i = 0; i < listing.withText; ++i) {
        const Note &note = listing.notes.at(i);
        const auto held = m_texts.constFind(note.id);
        if (held == m_texts.constEnd() || held->text != note.content)
            m_texts.insert(note.id, hold(note.content));
    }
}

void NoteListModel::refreshHeldTexts(const NoteListing &listing)
{
    // A text read earlier may have been edited since: ask again for those
    // the new list did not bring, and show the ones that differ.
    if (!m_textSource)
        return;
    QSet<qint64> fresh;
    fresh.reserve(listing.withText);
    for (qsizetype i = 0; i < listing.withText; ++i)
        fresh.insert(listing.notes.at(i).id);
    QList<qint64> ids;
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        if (!fresh.contains(it.key()) && !m_asked.contains(it.key()))
            ids.append(it.key());
    }
    if (ids.isEmpty())
        return;
    for (const qint64 id : std::as_const(ids))
        m_asked.insert(id);
    m_textSource(ids);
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
    Note note = m_rows.at(row);
    const auto text = m_texts.constFind(noteId);
    note.content = text == m_texts.constEnd() ? QString() : text->text;
    return note;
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
    const qsizetype count = notes.size();
    setListing(NoteListing{std::move(notes), count});
}

void NoteListModel::showView(QList<Note> notes)
{
    const qsizetype count = notes.size();
    showListing(NoteListing{std::move(notes), count});
}

void NoteListModel::setListing(NoteListing listing)
{
    QList<Note> &notes = listing.notes;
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
    // Texts first: the rows reported as changed below draw with them.
    takeTexts(listing);
    refreshHeldTexts(listing);
    if (replaceRows(std::move(notes)))
        Q_EMIT countChanged();
    letFarTextsGo();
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

void NoteListModel::showListing(NoteListing listing)
{
    const qsizetype before = m_rows.size();
    m_replies = repliesIn(listing.notes);
    m_texts.clear();
    takeTexts(listing);
    m_lastDrawnRow = 0;
    resetRows(std::move(listing.notes));
    if (m_rows.size() != before)
        Q_EMIT countChanged();
}

void NoteListModel::showMore(qint64 noteId)
{
    const auto held = m_texts.constFind(noteId);
    if (held == m_texts.constEnd())
        return;
    const auto revealed = m_revealed.constFind(noteId);
    const qsizetype shown = revealed == m_revealed.constEnd() ? 0 : *revealed;
    m_revealed.insert(noteId, std::min(held->text.size(), shown + NoteText::revealStep));
    const int row = rowOf(noteId);
    if (row >= 0)
        Q_EMIT dataChanged(index(row), index(row), {ShownTextRole, IsExpandedRole, HasMoreRole, HasLongRunRole});
}

void NoteListModel::showLess(qint64 noteId)
{
    if (!m_revealed.remove(noteId))
        return;
    const int row = rowOf(noteId);
    if (row >= 0)
        Q_EMIT dataChanged(index(row), index(row), {ShownTextRole, IsExpandedRole, HasMoreRole, HasLongRunRole});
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
