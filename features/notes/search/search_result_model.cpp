// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/search/search_result_model.h"

#include "features/notes/model/timestamp_formatter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace quillery {

SearchResultModel::~SearchResultModel()
{
    *m_alive = false;
}

int SearchResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_hits.size());
}

QString SearchResultModel::kindLabel(SearchResultType type)
{
    switch (type) {
    case SearchResultType::stack:
        //: The kind of a search hit: a stack of notes (a noun).
        return QCoreApplication::translate("Search", "Stack");
    case SearchResultType::note:
        //: The kind of a search hit: a note (a noun).
        return QCoreApplication::translate("Search", "Note");
    case SearchResultType::reply:
        //: The kind of a search hit: a reply to a note (a noun).
        return QCoreApplication::translate("Search", "Reply");
    }
    return {};
}

bool SearchResultModel::hasTexts(int row) const
{
    return row >= 0 && row < m_hits.size() && m_texts.contains(keyOf(m_hits.at(row)));
}

SearchResult SearchResultModel::resultAt(int row) const
{
    if (row < 0 || row >= m_hits.size())
        return {};
    const SearchHit &hit = m_hits.at(row);
    SearchResult result = SearchResult::of(hit);
    const auto texts = m_texts.constFind(keyOf(hit));
    if (texts != m_texts.constEnd()) {
        result.title = texts->title;
        result.subtitle = texts->subtitle;
        if (!result.parentNoteId)
            result.parentNoteId = texts->parentNoteId;
    }
    return result;
}

QVariant SearchResultModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SearchHit &hit = m_hits.at(index.row());
    switch (role) {
    case KindRole:
        return int(hit.type);
    case KindLabelRole:
        return kindLabel(hit.type);
    case IconNameRole:
        switch (hit.type) {
        case SearchResultType::stack:
            return QStringLiteral("folder");
        case SearchResultType::note:
            return QStringLiteral("file-text");
        case SearchResultType::reply:
            return QStringLiteral("reply");
        }
        return {};
    case TimestampRole:
        return formatTimestamp(QDateTime::fromMSecsSinceEpoch(hit.createdAtMs, Qt::LocalTime));
    case TitleRole:
    case SubtitleRole:
    case AccessibleNameRole:
        break;
    default:
        return {};
    }
    const auto texts = m_texts.constFind(keyOf(hit));
    if (texts == m_texts.constEnd()) {
        want(index.row());
        return role == AccessibleNameRole ? kindLabel(hit.type) : QString();
    }
    if (role == TitleRole)
        return texts->title;
    if (role == SubtitleRole)
        return texts->subtitle.value_or(QString());
    QString name = texts->title + QStringLiteral(", ") + kindLabel(hit.type);
    if (texts->subtitle)
        name += QStringLiteral(", ") + *texts->subtitle;
    return name;
}

QHash<int, QByteArray> SearchResultModel::roleNames() const
{
    return {{KindRole, "kind"}, {KindLabelRole, "kindLabel"}, {IconNameRole, "iconName"}, {TitleRole, "title"},
        {SubtitleRole, "subtitle"}, {TimestampRole, "timestamp"}, {AccessibleNameRole, "accessibleName"}};
}

void SearchResultModel::setResults(const QList<SearchResult> &results)
{
    const bool counted = results.size() != m_hits.size();
    beginResetModel();
    ++m_generation;
    m_hits.clear();
    m_hits.reserve(results.size());
    m_texts.clear();
    for (const SearchResult &result : results) {
        m_hits.append(result.hit());
        m_texts.insert(keyOf(result.hit()), {result.title, result.subtitle, result.parentNoteId});
    }
    m_wanted = -1;
    endResetModel();
    if (counted)
        Q_EMIT countChanged();
}

void SearchResultModel::setHits(QList<SearchHit> hits)
{
    // A hit is the same hit whether or not its reply's note is known yet.
    const bool sameStart = hits.size() >= m_hits.size()
        && std::equal(m_hits.cbegin(), m_hits.cend(), hits.cbegin(), [](const SearchHit &a, const SearchHit &b) {
               return a.type == b.type && a.id == b.id && a.createdAtMs == b.createdAtMs;
           });
    if (!sameStart) {
        QList<SearchResult> none;
        setResults(none);
    }
    if (hits.size() == m_hits.size())
        return;
    beginInsertRows(QModelIndex(), int(m_hits.size()), int(hits.size()) - 1);
    m_hits = std::move(hits);
    endInsertRows();
    Q_EMIT countChanged();
}

void SearchResultModel::want(int row) const
{
    if (!m_reader)
        return;
    m_wanted = row;
    if (m_readScheduled || m_reading)
        return;
    m_readScheduled = true;
    auto *self = const_cast<SearchResultModel *>(this);
    QTimer::singleShot(0, self, [self] {
        self->m_readScheduled = false;
        self->readTexts();
    });
}

QCoro::Task<> SearchResultModel::readTexts()
{
    QPointer<SearchResultModel> self(this);
    const std::shared_ptr<bool> alive = m_alive;
    m_reading = true;
    while (self && m_wanted >= 0 && m_wanted < m_hits.size()) {
        // The rows around the one asked for, the screen's worth above and below.
        const int first = std::max(0, m_wanted - pageSize / 3);
        const int last = std::min(int(m_hits.size()), first + pageSize) - 1;
        m_wanted = -1;
        QList<SearchHit> wanted;
        for (int row = first; row <= last; ++row) {
            if (!m_texts.contains(keyOf(m_hits.at(row))))
                wanted.append(m_hits.at(row));
        }
        if (wanted.isEmpty())
            continue;
        const quint64 generation = m_generation;
        QList<SearchResult> read;
        try {
            auto reading = m_reader(wanted);
            read = co_await reading;
        } catch (const std::exception &) {
            break; // the rows stay without texts; the next draw asks again
        }
        if (!*alive || !self)
            co_return;
        if (generation != m_generation)
            continue;
        if (m_texts.size() + read.size() > keptTexts)
            m_texts.clear();
        for (const SearchResult &result : std::as_const(read))
            m_texts.insert(keyOf(result.hit()), {result.title, result.subtitle, result.parentNoteId});
        Q_EMIT dataChanged(index(first), index(last), {TitleRole, SubtitleRole, AccessibleNameRole});
    }
    if (*alive && self)
        m_reading = false;
}

} // namespace quillery
