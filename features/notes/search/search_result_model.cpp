// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/search/search_result_model.h"

#include "features/notes/model/timestamp_formatter.h"

namespace quillery {

int SearchResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_results.size());
}

QString SearchResultModel::kindLabel(SearchResultType type)
{
    switch (type) {
    case SearchResultType::stack:
        return QStringLiteral("Stack");
    case SearchResultType::note:
        return QStringLiteral("Note");
    case SearchResultType::reply:
        return QStringLiteral("Reply");
    }
    return {};
}

QVariant SearchResultModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SearchResult &hit = m_results.at(index.row());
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
    case TitleRole:
        return hit.title;
    case SubtitleRole:
        return hit.subtitle.value_or(QString());
    case TimestampRole:
        return formatTimestamp(hit.createdAt());
    case AccessibleNameRole: {
        QString name = hit.title + QStringLiteral(", ") + kindLabel(hit.type);
        if (hit.subtitle)
            name += QStringLiteral(", ") + *hit.subtitle;
        return name;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> SearchResultModel::roleNames() const
{
    return {{KindRole, "kind"}, {KindLabelRole, "kindLabel"}, {IconNameRole, "iconName"}, {TitleRole, "title"},
        {SubtitleRole, "subtitle"}, {TimestampRole, "timestamp"}, {AccessibleNameRole, "accessibleName"}};
}

void SearchResultModel::setResults(QList<SearchResult> results)
{
    const bool counted = results.size() != m_results.size();
    beginResetModel();
    m_results = std::move(results);
    endResetModel();
    if (counted)
        Q_EMIT countChanged();
}

} // namespace quillery
