// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/views/draft_outbox.h"

#include <algorithm>

namespace quillery {

DraftOutbox::DraftOutbox(QObject *parent)
    : QAbstractListModel(parent)
{
    m_showTimer.setSingleShot(true);
    connect(&m_showTimer, &QTimer::timeout, this, &DraftOutbox::showWaiting);
}

int DraftOutbox::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant DraftOutbox::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case DraftIdRole:
        return entry.id;
    case TextRole:
        return entry.draft.text;
    case AttachmentTypeRole:
        return entry.draft.attachment ? int(entry.draft.attachment->type) : -1;
    case AttachmentPathRole:
        return entry.draft.attachment ? entry.draft.attachment->path : QString();
    case ShownRole:
        return entry.shown;
    case FailedRole:
        return entry.failed;
    default:
        return {};
    }
}

QHash<int, QByteArray> DraftOutbox::roleNames() const
{
    return {{DraftIdRole, "draftId"}, {TextRole, "text"}, {AttachmentTypeRole, "attachmentType"},
        {AttachmentPathRole, "attachmentPath"}, {ShownRole, "shown"}, {FailedRole, "failed"}};
}

bool DraftOutbox::hasShown() const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [](const Entry &entry) { return entry.shown; });
}

int DraftOutbox::rowOf(quint64 draftId) const
{
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row).id == draftId)
            return row;
    }
    return -1;
}

QList<quint64> DraftOutbox::failedIds() const
{
    QList<quint64> ids;
    for (const Entry &entry : m_entries) {
        if (entry.failed)
            ids.append(entry.id);
    }
    return ids;
}

bool DraftOutbox::hasAttachment(quint64 draftId) const
{
    const int row = rowOf(draftId);
    return row >= 0 && m_entries.at(row).draft.attachment.has_value();
}

void DraftOutbox::send(NoteDraft draft)
{
    const int row = int(m_entries.size());
    beginInsertRows({}, row, row);
    const quint64 id = m_nextId++;
    m_entries.append(Entry{id, draft, {}});
    m_entries.last().since.start();
    endInsertRows();
    ++m_sending;
    Q_EMIT countChanged();
    Q_EMIT sendingChanged();
    if (!m_showTimer.isActive())
        m_showTimer.start(waitShownAfterMs);
    deliver(id, std::move(draft));
}

void DraftOutbox::retry(quint64 draftId)
{
    // Sent again, it goes behind what was sent meanwhile, as a new note would.
    if (std::optional<NoteDraft> draft = take(draftId))
        send(std::move(*draft));
}

std::optional<NoteDraft> DraftOutbox::take(quint64 draftId)
{
    const int row = rowOf(draftId);
    if (row < 0 || !m_entries.at(row).failed)
        return std::nullopt;
    NoteDraft draft = m_entries.at(row).draft;
    remove(row);
    return draft;
}

QCoro::Task<> DraftOutbox::deliver(quint64 draftId, NoteDraft draft)
{
    QPointer<DraftOutbox> self(this);
    bool stored = false;
    if (QPointer<DraftReceiver> receiver = m_receiver) {
        auto storing = receiver->storeDraft(std::move(draft));
        stored = co_await storing;
    }
    if (!self)
        co_return;
    --m_sending;
    Q_EMIT sendingChanged();
    const int row = rowOf(draftId);
    if (row < 0)
        co_return;
    if (stored) {
        remove(row);
        co_return;
    }
    setRow(row, true, true);
    Q_EMIT failed(draftId);
}

void DraftOutbox::showWaiting()
{
    int next = -1;
    for (int row = 0; row < m_entries.size(); ++row) {
        Entry &entry = m_entries[row];
        if (entry.shown || entry.failed)
            continue;
        const qint64 left = waitShownAfterMs - entry.since.elapsed();
        if (left <= 0)
            setRow(row, true, false);
        else if (next < 0 || left < next)
            next = int(left);
    }
    if (next >= 0)
        m_showTimer.start(next);
}

void DraftOutbox::setRow(int row, bool shown, bool failedNow)
{
    const bool hadShown = hasShown();
    Entry &entry = m_entries[row];
    entry.shown = shown;
    entry.failed = failedNow;
    const QModelIndex at = index(row);
    Q_EMIT dataChanged(at, at, {ShownRole, FailedRole});
    if (hadShown != hasShown())
        Q_EMIT hasShownChanged();
}

void DraftOutbox::remove(int row)
{
    const bool hadShown = hasShown();
    beginRemoveRows({}, row, row);
    m_entries.removeAt(row);
    endRemoveRows();
    Q_EMIT countChanged();
    if (hadShown != hasShown())
        Q_EMIT hasShownChanged();
}

} // namespace quillery
