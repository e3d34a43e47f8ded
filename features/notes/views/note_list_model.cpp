// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/views/note_list_model.h"

#include "features/notes/model/note_markup.h"

#include "data/local/note_attachment_type.h"
#include "features/notes/link_preview/link_preview_parser.h"
#include "features/notes/model/note_text.h"
#include "features/notes/model/timestamp_formatter.h"
#include "features/notes/views/attachment_image_state.h"
#include "features/notes/views/note_part.h"

#include <QCoreApplication>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace quillery {

NoteListModel::NoteListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

NoteListModel::~NoteListModel()
{
    for (PendingAnswer &answer : std::exchange(m_settleWaits, {}))
        answer.give(false);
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
        {ReplyCountRole, "replyCount"},
        {HasLongRunRole, "hasLongRun"},
        {PartsRole, "parts"},
        {LoadedRole, "loaded"},
        {RichTextRole, "richText"},
        {SpokenTextRole, "spokenText"},
        {TaskItemsRole, "taskItems"},
    };
}

int NoteListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

NoteListModel::Row NoteListModel::rowFrom(ListedNote listed)
{
    Row row;
    const QString &text = listed.note.content;
    HeldText &held = row.held;
    held.hasText = !text.trimmed().isEmpty();
    held.isLong = !listed.textComplete || NoteText::isLong(text);
    held.collapsed = held.isLong ? NoteText::collapsed(text) : text;
    held.collapsedHasLongRun = NoteText::hasLongRun(held.collapsed);
    held.link = LinkPreviewParser::extractFirstLink(text).value_or(QString());
    row.listed = std::move(listed);
    return row;
}

QString NoteListModel::shownTextOf(const Row &entry) const
{
    const Note &note = entry.listed.note;
    const auto revealed = m_revealed.constFind(note.id);
    if (revealed == m_revealed.constEnd())
        return entry.held.collapsed;
    const auto full = m_fullTexts.constFind(note.id);
    return NoteText::revealed(full == m_fullTexts.constEnd() ? note.content : *full, *revealed);
}

const NoteListModel::Markup &NoteListModel::markupOf(qint64 noteId, const QString &shown) const
{
    auto it = m_markup.find(noteId);
    if (it != m_markup.end() && it->source == shown)
        return *it;
    // Bounded: the notes of a few screens, read again when scrolled back to.
    if (m_markup.size() > 2000)
        m_markup.clear();
    // One reading of the text for all three.
    NoteMarkup::Reading reading = NoteMarkup::read(shown);
    QVariantList tasks;
    for (const NoteMarkup::Task &task : std::as_const(reading.tasks))
        tasks.append(QVariantMap{{QStringLiteral("text"), task.text}, {QStringLiteral("done"), task.done}});
    return *m_markup.insert(noteId, Markup{shown, std::move(reading.rich), std::move(reading.spoken), tasks});
}

QString NoteListModel::stackLabel(const Note &note) const
{
    if (!note.stackId)
        return m_timelineShown ? QCoreApplication::translate("Notes", "Timeline") : QString();
    const auto it = m_stackNames.constFind(*note.stackId);
    return it == m_stackNames.constEnd() ? QCoreApplication::translate("Notes", "Unknown stack") : *it;
}

QVariant NoteListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    want(row);
    if (!isLoaded(row)) {
        // Drawn as a short note with text, as most notes are, until it arrives.
        switch (role) {
        case NoteIdRole:
        case ReplyCountRole:
            return 0;
        case AttachmentTypeRole:
        case AttachmentDurationMsRole:
            return -1;
        case HasTextRole:
            return true;
        case IsLongRole:
        case IsExpandedRole:
        case HasMoreRole:
        case HasLongRunRole:
        case LoadedRole:
            return false;
        case PartsRole:
            return QVariantList{int(NoteParts::Kind::Text)};
        case Qt::DisplayRole:
        case ContentRole:
        case StackLabelRole:
        case TimestampRole:
        case AttachmentPathRole:
        case LinkRole:
        case ShownTextRole:
        case RichTextRole:
        case SpokenTextRole:
            return QString();
        case TaskItemsRole:
            return QVariantList();
        default:
            return {};
        }
    }
    const Row &entry = m_rows.at(row - m_start);
    const Note &note = entry.listed.note;
    const HeldText &held = entry.held;
    switch (role) {
    case NoteIdRole:
        return note.id;
    case Qt::DisplayRole:
    case ContentRole:
        return note.content;
    case HasTextRole:
        return held.hasText;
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
    case LinkRole:
        return held.link;
    case ShownTextRole:
        return shownTextOf(entry);
    case RichTextRole:
    case SpokenTextRole:
    case TaskItemsRole: {
        const QString shown = shownTextOf(entry);
        if (!NoteMarkup::mayBeFormatted(shown))
            return role == RichTextRole  ? QVariant(QString())
                : role == SpokenTextRole ? QVariant(shown)
                                         : QVariantList();
        const Markup &markup = markupOf(note.id, shown);
        return role == RichTextRole  ? QVariant(markup.rich)
            : role == SpokenTextRole ? QVariant(markup.spoken)
                                     : markup.tasks;
    }
    case IsLongRole:
        return held.isLong;
    case IsExpandedRole:
        return m_revealed.contains(note.id);
    case HasMoreRole: {
        if (!held.isLong)
            return false;
        const auto revealed = m_revealed.constFind(note.id);
        if (revealed == m_revealed.constEnd())
            return true;
        const auto full = m_fullTexts.constFind(note.id);
        const qsizetype length = full != m_fullTexts.constEnd() ? full->size() : note.content.size();
        return *revealed < length || (!entry.listed.textComplete && full == m_fullTexts.constEnd());
    }
    case ReplyCountRole:
        return entry.listed.replyCount;
    case HasLongRunRole: {
        // Of the text shown: a run far into a long note does not change how
        // its first stretch wraps, and scanning megabytes on every draw would.
        const auto revealed = m_revealed.constFind(note.id);
        if (revealed == m_revealed.constEnd())
            return held.collapsedHasLongRun;
        const auto full = m_fullTexts.constFind(note.id);
        return NoteText::hasLongRun(QStringView(full == m_fullTexts.constEnd() ? note.content : *full).left(*revealed));
    }
    case PartsRole: {
        QVariantList parts;
        if (held.hasText)
            parts.append(int(NoteParts::Kind::Text));
        const int attachment = note.attachmentPath ? attachmentTypeValue(note.attachmentType) : -1;
        if (attachment == int(NoteAttachmentType::Image))
            parts.append(int(NoteParts::Kind::Photo));
        else if (attachment == int(NoteAttachmentType::Audio))
            parts.append(int(NoteParts::Kind::Voice));
        if (!held.link.isEmpty())
            parts.append(int(NoteParts::Kind::Link));
        return parts;
    }
    case LoadedRole:
        return true;
    default:
        return {};
    }
}

bool NoteListModel::comesBefore(NoteKey a, NoteKey b) const
{
    return m_scope && m_scope->newestFirst() ? b < a : a < b;
}

int NoteListModel::indexInWindow(qint64 noteId) const
{
    if (m_indexStale) {
        m_index.clear();
        m_index.reserve(m_rows.size());
        for (int i = 0; i < m_rows.size(); ++i)
            m_index.insert(m_rows.at(i).listed.note.id, i);
        m_indexStale = false;
    }
    return m_index.value(noteId, -1);
}

int NoteListModel::rowOf(qint64 noteId) const
{
    const int index = indexInWindow(noteId);
    return index < 0 ? -1 : m_start + index;
}

Note NoteListModel::noteAt(int row) const
{
    return isLoaded(row) ? m_rows.at(row - m_start).listed.note : Note();
}

std::optional<ListedNote> NoteListModel::noteById(qint64 noteId) const
{
    const int index = indexInWindow(noteId);
    if (index < 0)
        return std::nullopt;
    ListedNote listed = m_rows.at(index).listed;
    const auto full = m_fullTexts.constFind(noteId);
    if (full != m_fullTexts.constEnd()) {
        listed.note.content = *full;
        listed.textComplete = true;
    }
    return listed;
}

void NoteListModel::emitRowsChanged(int first, int last, const QList<int> &roles)
{
    first = std::max(first, 0);
    last = std::min(last, m_count - 1);
    if (first <= last)
        Q_EMIT dataChanged(index(first), index(last), roles);
}

void NoteListModel::done()
{
    if (--m_busy > 0)
        return;
    for (PendingAnswer &answer : std::exchange(m_settleWaits, {}))
        answer.give(true);
    Q_EMIT settled();
}

QCoro::Task<> NoteListModel::awaitSettled()
{
    QPointer<NoteListModel> self(this);
    // One answer per wait, shared with the waiter: a signal awaited in a loop
    // could resume a wait that is already over when it fires twice in a row.
    while (self && m_busy > 0) {
        PendingAnswer answer;
        m_settleWaits.append(answer);
        auto settling = answer.wait();
        co_await settling;
    }
}

QCoro::Task<> NoteListModel::show(AppDatabase *database, NoteScope scope)
{
    QPointer<NoteListModel> self(this);
    const quint64 generation = ++m_generation;
    if (m_database != database) {
        disconnect(m_changes);
        m_database = database;
        if (database)
            m_changes = connect(database, &AppDatabase::changed, this, &NoteListModel::apply);
    }
    if (!database)
        co_return;
    const Busy finish(this);
    auto reading = database->readWindow(scope, ListWindow::start(pageSize));
    QList<ListedNote> rows = co_await reading;
    if (!self || generation != m_generation)
        co_return;
    beginResetModel();
    m_scope = scope;
    m_start = 0;
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (ListedNote &listed : rows)
        m_rows.append(rowFrom(std::move(listed)));
    m_indexStale = true;
    const int before = m_count;
    m_count = int(m_rows.size());
    m_countKnown = m_rows.size() < pageSize;
    m_wanted = -1;
    endResetModel();
    if (m_count != before)
        Q_EMIT countChanged();
    if (!m_countKnown)
        readCount(generation);
}

QCoro::Task<> NoteListModel::readCount(quint64 generation)
{
    QPointer<NoteListModel> self(this);
    if (!m_database || !m_scope)
        co_return;
    const Busy finish(this);
    qint64 count = 0;
    try {
        auto counting = m_database->countNotes(*m_scope);
        count = co_await counting;
    } catch (const std::exception &) {
        // The rows read so far stay the list; the next write counts again.
        co_return;
    }
    if (!self || generation != m_generation)
        co_return;
    m_countKnown = true;
    setCount(count);
}

void NoteListModel::setCount(qint64 count)
{
    // Rows still to read come and go at the far end of the list; the window
    // keeps its rows.
    const int wanted = int(std::max<qint64>(count, windowEnd()));
    if (wanted > m_count) {
        beginInsertRows(QModelIndex(), m_count, wanted - 1);
        m_count = wanted;
        endInsertRows();
        Q_EMIT countChanged();
    } else if (wanted < m_count) {
        beginRemoveRows(QModelIndex(), wanted, m_count - 1);
        m_count = wanted;
        endRemoveRows();
        Q_EMIT countChanged();
    }
}

void NoteListModel::want(int row) const
{
    if (!m_scope || !m_database)
        return;
    m_lastAsked = row;
    const bool inside = isLoaded(row);
    const bool nearEdge = (row - m_start < prefetchDistance && m_start > 0)
        || (windowEnd() - row <= prefetchDistance && windowEnd() < m_count);
    if (inside && !nearEdge)
        return;
    m_wanted = row;
    if (m_readScheduled)
        return;
    m_readScheduled = true;
    auto *self = const_cast<NoteListModel *>(this);
    QTimer::singleShot(0, self, [self] {
        self->m_readScheduled = false;
        if (!self->m_reading)
            self->readWanted();
    });
}

QCoro::Task<> NoteListModel::readWanted()
{
    QPointer<NoteListModel> self(this);
    if (!m_scope || !m_database || m_wanted < 0)
        co_return;
    m_reading = true;
    busy();
    struct Done {
        QPointer<NoteListModel> model;
        ~Done()
        {
            if (model) {
                model->m_reading = false;
                model->done();
            }
        }
    } finish{self};
    // Reads until the wanted row is held with room around it, the wish
    // changing as the list scrolls on meanwhile.
    for (int round = 0; round < 64 && self && m_wanted >= 0; ++round) {
        const int row = std::min(m_wanted, m_count - 1);
        if (row < 0)
            break;
        const quint64 generation = m_generation;
        const int end = windowEnd();
        enum class Side { Before, After, Elsewhere } side;
        ListWindow window;
        int expectedStart = 0;
        if (m_rows.isEmpty() || row < m_start - pageSize * 2 || row >= end + pageSize * 2) {
            side = Side::Elsewhere;
            if (row >= m_count - pageSize) {
                const int count = std::min(pageSize, m_count);
                window = ListWindow::end(count);
                expectedStart = m_count - count;
            } else if (row < pageSize) {
                window = ListWindow::start(pageSize);
                expectedStart = 0;
            } else {
                expectedStart = row - pageSize / 2;
                window = ListWindow::at(expectedStart, pageSize, m_count);
            }
        } else if (row < m_start + prefetchDistance && m_start > 0) {
            side = Side::Before;
            const int count = std::min(pageSize, m_start);
            window = ListWindow::before(NoteKey::of(m_rows.constFirst().listed.note), count);
            expectedStart = m_start - count;
        } else if (row >= end - prefetchDistance && end < m_count) {
            side = Side::After;
            window = ListWindow::after(NoteKey::of(m_rows.constLast().listed.note), std::min(pageSize, m_count - end));
            expectedStart = end;
        } else {
            break;
        }
        QList<ListedNote> rows;
        try {
            auto reading = m_database->readWindow(*m_scope, window);
            rows = co_await reading;
        } catch (const std::exception &) {
            break;
        }
        if (!self || generation != m_generation)
            break;
        QList<Row> read;
        read.reserve(rows.size());
        QStringList photos;
        for (ListedNote &listed : rows) {
            if (listed.note.attachmentType
                && attachmentTypeFromName(*listed.note.attachmentType) == NoteAttachmentType::Image
                && listed.note.attachmentPath)
                photos.append(*listed.note.attachmentPath);
            read.append(rowFrom(std::move(listed)));
        }
        // Read ahead of the screen: by the time a bubble is made for one of
        // these rows, its photo's shape is known and its height final.
        AttachmentImageState::readAhead(photos);
        if (side == Side::Elsewhere) {
            const int oldStart = m_start;
            const int oldEnd = windowEnd();
            m_rows = std::move(read);
            m_start = std::clamp(expectedStart, 0, std::max(0, m_count - int(m_rows.size())));
            m_indexStale = true;
            emitRowsChanged(oldStart, oldEnd - 1);
            emitRowsChanged(m_start, windowEnd() - 1);
        } else if (side == Side::Before) {
            // Fewer than asked: the rows before the window are fewer than
            // the list thought; the list's start moves up to meet them.
            const int count = int(read.size());
            const int missing = (m_start - expectedStart) - count;
            m_rows = read + m_rows;
            m_start -= count;
            m_indexStale = true;
            if (missing > 0) {
                beginRemoveRows(QModelIndex(), 0, missing - 1);
                m_start -= missing;
                m_count -= missing;
                endRemoveRows();
                Q_EMIT countChanged();
            }
            emitRowsChanged(m_start, m_start + count - 1);
        } else {
            const int count = int(read.size());
            m_rows += read;
            m_indexStale = true;
            emitRowsChanged(expectedStart, expectedStart + count - 1);
            if (count < window.count) {
                // The list ends here.
                setCount(windowEnd());
            }
        }
        trimAround(row);
        if (m_wanted == row)
            m_wanted = -1;
        // Read on while the wanted row is near an edge that has more beyond.
        if (m_wanted < 0) {
            const bool nearStart = row - m_start < prefetchDistance && m_start > 0;
            const bool nearEnd = windowEnd() - row <= prefetchDistance && windowEnd() < m_count;
            if (!nearStart && !nearEnd)
                break;
            m_wanted = row;
        }
    }
}

void NoteListModel::trimAround(int row)
{
    if (m_rows.size() <= keptRows)
        return;
    const int keepFirst = std::clamp(row - keptRows / 2, m_start, windowEnd() - keptRows);
    const int dropBefore = keepFirst - m_start;
    const int dropAfter = int(m_rows.size()) - dropBefore - keptRows;
    if (dropBefore > 0) {
        const int first = m_start;
        m_rows.remove(0, dropBefore);
        m_start += dropBefore;
        emitRowsChanged(first, first + dropBefore - 1);
    }
    if (dropAfter > 0) {
        const int first = windowEnd() - dropAfter;
        m_rows.remove(m_rows.size() - dropAfter, dropAfter);
        emitRowsChanged(first, first + dropAfter - 1);
    }
    m_indexStale = true;
}

void NoteListModel::removeWindowRow(int index)
{
    const int row = m_start + index;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(index);
    --m_count;
    m_indexStale = true;
    endRemoveRows();
}

bool NoteListModel::insertByKey(QList<ListedNote> notes)
{
    if (notes.isEmpty())
        return true;
    if (m_rows.isEmpty() && m_count > 0)
        return false;
    std::stable_sort(notes.begin(), notes.end(), [this](const ListedNote &a, const ListedNote &b) {
        return comesBefore(NoteKey::of(a.note), NoteKey::of(b.note));
    });
    const auto keyOf = [](const Row &entry) { return NoteKey::of(entry.listed.note); };
    qsizetype next = 0;
    // Where the window's rows that are not new begin.
    int at = 0;
    // Those before the window: shown when the window is at the list's
    // start, counted as rows still to read otherwise.
    qsizetype before = 0;
    if (m_rows.isEmpty())
        before = notes.size();
    else
        while (before < notes.size() && comesBefore(NoteKey::of(notes.at(before).note), keyOf(m_rows.constFirst())))
            ++before;
    if (before > 0) {
        if (m_rows.isEmpty())
            m_start = 0;
        const int row = m_start;
        beginInsertRows(QModelIndex(), row, row + int(before) - 1);
        if (m_start == 0) {
            QList<Row> run;
            run.reserve(before);
            for (qsizetype i = 0; i < before; ++i)
                run.append(rowFrom(notes.at(i)));
            m_rows = run + m_rows;
            at = int(before);
        } else {
            m_start += int(before);
        }
        m_count += int(before);
        endInsertRows();
        next = before;
    }
    // Those within: a run for each gap between held rows.
    while (next < notes.size() && !m_rows.isEmpty()
        && !comesBefore(keyOf(m_rows.constLast()), NoteKey::of(notes.at(next).note))) {
        const NoteKey key = NoteKey::of(notes.at(next).note);
        at = int(std::lower_bound(m_rows.cbegin() + at, m_rows.cend(), key, [this](const Row &entry, NoteKey k) {
            return comesBefore(NoteKey::of(entry.listed.note), k);
        }) - m_rows.cbegin());
        qsizetype end = next + 1;
        while (end < notes.size() && comesBefore(NoteKey::of(notes.at(end).note), keyOf(m_rows.at(at))))
            ++end;
        QList<Row> run;
        run.reserve(end - next);
        for (qsizetype i = next; i < end; ++i)
            run.append(rowFrom(notes.at(i)));
        const int row = m_start + at;
        beginInsertRows(QModelIndex(), row, row + int(run.size()) - 1);
        m_rows.insert(at, run.size(), Row());
        std::move(run.begin(), run.end(), m_rows.begin() + at);
        m_count += int(run.size());
        endInsertRows();
        at += int(end - next);
        next = end;
    }
    // Those after: shown when the window reaches the list's end.
    if (next < notes.size()) {
        const int row = windowEnd();
        const bool inWindow = windowEnd() == m_count;
        const int added = int(notes.size() - next);
        beginInsertRows(QModelIndex(), row, row + added - 1);
        if (inWindow)
            for (qsizetype i = next; i < notes.size(); ++i)
                m_rows.append(rowFrom(notes.at(i)));
        m_count += added;
        endInsertRows();
    }
    m_indexStale = true;
    if (m_rows.size() > keptRows)
        trimAround(std::clamp(m_lastAsked, m_start, windowEnd() - 1));
    return true;
}

bool NoteListModel::removeOutside(NoteKey key)
{
    if (m_rows.isEmpty())
        return false;
    int row = -1;
    if (comesBefore(key, NoteKey::of(m_rows.constFirst().listed.note)) && m_start > 0) {
        row = m_start - 1;
        --m_start;
    } else if (comesBefore(NoteKey::of(m_rows.constLast().listed.note), key) && windowEnd() < m_count) {
        row = windowEnd();
    } else {
        return false;
    }
    beginRemoveRows(QModelIndex(), row, row);
    --m_count;
    endRemoveRows();
    return true;
}

namespace {

Note noteIn(qint64 id, const StoreChanges::Place &place)
{
    Note note;
    note.id = id;
    note.createdAtMs = place.createdAtMs;
    note.stackId = place.stackId;
    note.replyToId = place.replyToId;
    return note;
}

} // namespace

void NoteListModel::apply(const StoreChanges &changes)
{
    if (!m_scope || !m_database || changes.notes.isEmpty())
        return;
    const NoteScope scope = *m_scope;
    const int countBefore = m_count;
    bool lost = !changes.rowsComplete;
    QList<qint64> parents;
    // New notes go in together at the end, or before a later change of
    // one of them.
    QList<ListedNote> coming;
    QSet<qint64> comingIds;
    const auto insertComing = [&] {
        if (!insertByKey(std::exchange(coming, {})))
            lost = true;
        comingIds.clear();
    };
    for (const StoreChanges::NoteChange &change : changes.notes) {
        if (comingIds.contains(change.id))
            insertComing();
        if (lost)
            break;
        if (change.place.replyToId)
            parents.append(*change.place.replyToId);
        if (change.before && change.before->replyToId && change.before->replyToId != change.place.replyToId)
            parents.append(*change.before->replyToId);
        const int index = indexInWindow(change.id);
        const bool wasListed = change.before && scope.contains(noteIn(change.id, *change.before));
        if (change.op == StoreChanges::Op::Deleted) {
            m_revealed.remove(change.id);
            m_fullTexts.remove(change.id);
            if (index >= 0)
                removeWindowRow(index);
            else if (wasListed && !removeOutside(NoteKey::of(noteIn(change.id, *change.before))))
                lost = true;
            continue;
        }
        const auto current = changes.rows.constFind(change.id);
        if (current == changes.rows.constEnd())
            continue; // gone again by the time the rows were read
        const ListedNote &listed = *current;
        const bool listedNow = scope.contains(listed.note);
        m_fullTexts.remove(change.id);
        if (index >= 0) {
            Row &entry = m_rows[index];
            if (listedNow && NoteKey::of(entry.listed.note) == NoteKey::of(listed.note)) {
                entry = rowFrom(listed);
                const int row = m_start + index;
                emitRowsChanged(row, row);
                continue;
            }
            removeWindowRow(index);
            if (listedNow && !insertByKey({listed}))
                lost = true;
            continue;
        }
        // Outside the window: only a note that came, went or moved in the
        // list's order changes its rows.
        if (wasListed && (!listedNow || NoteKey::of(noteIn(change.id, *change.before)) != NoteKey::of(listed.note))) {
            if (!removeOutside(NoteKey::of(noteIn(change.id, *change.before)))) {
                lost = true;
                continue;
            }
        } else if (wasListed) {
            continue;
        }
        if (listedNow) {
            coming.append(listed);
            comingIds.insert(change.id);
        }
    }
    if (!lost)
        insertComing();
    if (m_count != countBefore)
        Q_EMIT countChanged();
    if (lost) {
        reload(m_generation);
        return;
    }
    if (!m_countKnown)
        readCount(m_generation);
    QList<qint64> shownParents;
    for (qint64 parent : std::as_const(parents)) {
        if (indexInWindow(parent) >= 0 && !shownParents.contains(parent))
            shownParents.append(parent);
    }
    if (!shownParents.isEmpty())
        refreshRows(shownParents, m_generation);
}

QCoro::Task<> NoteListModel::refreshRows(QList<qint64> ids, quint64 generation)
{
    QPointer<NoteListModel> self(this);
    if (!m_database)
        co_return;
    const Busy finish(this);
    QList<ListedNote> rows;
    try {
        auto reading = m_database->readListed(ids);
        rows = co_await reading;
    } catch (const std::exception &) {
        co_return;
    }
    if (!self || generation != m_generation)
        co_return;
    for (const ListedNote &listed : std::as_const(rows)) {
        const int index = indexInWindow(listed.note.id);
        if (index < 0)
            continue;
        Row &entry = m_rows[index];
        if (entry.listed == listed)
            continue;
        entry = rowFrom(listed);
        emitRowsChanged(m_start + index, m_start + index);
    }
}

QCoro::Task<> NoteListModel::reload(quint64 generation)
{
    QPointer<NoteListModel> self(this);
    if (!m_database || !m_scope)
        co_return;
    // Later reads find the list as it is now.
    const quint64 reloading = ++m_generation;
    Q_UNUSED(generation);
    const Busy finish(this);
    const NoteScope scope = *m_scope;
    const int start = m_start;
    const int size = std::max<int>(pageSize, int(m_rows.size()));
    qint64 count = 0;
    QList<ListedNote> rows;
    try {
        auto counting = m_database->countNotes(scope);
        count = co_await counting;
        if (!self || reloading != m_generation)
            co_return;
        const int first = int(std::clamp<qint64>(start, 0, std::max<qint64>(0, count - size)));
        auto reading = m_database->readWindow(scope, ListWindow::at(first, size, count));
        rows = co_await reading;
        if (!self || reloading != m_generation)
            co_return;
        beginResetModel();
        m_start = first;
    } catch (const std::exception &) {
        co_return;
    }
    m_rows.clear();
    for (ListedNote &listed : rows)
        m_rows.append(rowFrom(std::move(listed)));
    m_indexStale = true;
    const int before = m_count;
    m_count = int(std::max<qint64>(count, windowEnd()));
    m_countKnown = true;
    endResetModel();
    if (m_count != before)
        Q_EMIT countChanged();
}

void NoteListModel::showMore(qint64 noteId)
{
    const int index = indexInWindow(noteId);
    if (index < 0)
        return;
    const Row &entry = m_rows.at(index);
    const auto revealed = m_revealed.constFind(noteId);
    const qsizetype shown = revealed == m_revealed.constEnd() ? 0 : *revealed;
    const auto full = m_fullTexts.constFind(noteId);
    const qsizetype held = full != m_fullTexts.constEnd() ? full->size() : entry.listed.note.content.size();
    // Past what was read with the window, the whole text is read first; it
    // shows as far as it goes meanwhile.
    if (!entry.listed.textComplete && full == m_fullTexts.constEnd() && shown + NoteText::revealStep > held)
        readFullText(noteId, m_generation);
    const bool wholeHeld = full != m_fullTexts.constEnd() || entry.listed.textComplete;
    m_revealed.insert(noteId, wholeHeld ? std::min(held, shown + NoteText::revealStep) : shown + NoteText::revealStep);
    const int row = m_start + index;
    emitRowsChanged(row, row,
        {ShownTextRole, RichTextRole, SpokenTextRole, TaskItemsRole, IsExpandedRole, HasMoreRole, HasLongRunRole});
}

void NoteListModel::showLess(qint64 noteId)
{
    if (!m_revealed.remove(noteId))
        return;
    const int row = rowOf(noteId);
    if (row >= 0)
        emitRowsChanged(row, row,
            {ShownTextRole, RichTextRole, SpokenTextRole, TaskItemsRole, IsExpandedRole, HasMoreRole, HasLongRunRole});
}

QCoro::Task<> NoteListModel::readFullText(qint64 noteId, quint64 generation)
{
    QPointer<NoteListModel> self(this);
    if (!m_database)
        co_return;
    const Busy finish(this);
    std::optional<Note> note;
    try {
        auto reading = m_database->getNote(noteId);
        note = co_await reading;
    } catch (const std::exception &) {
        co_return;
    }
    if (!self || generation != m_generation || !note)
        co_return;
    m_fullTexts.insert(noteId, note->content);
    const auto revealed = m_revealed.constFind(noteId);
    if (revealed != m_revealed.constEnd())
        m_revealed.insert(noteId, std::min(note->content.size(), *revealed));
    const int row = rowOf(noteId);
    if (row >= 0)
        emitRowsChanged(row, row,
            {ShownTextRole, RichTextRole, SpokenTextRole, TaskItemsRole, IsExpandedRole, HasMoreRole, HasLongRunRole});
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
    emitRowsChanged(m_start, windowEnd() - 1, {StackLabelRole});
}

} // namespace quillery
