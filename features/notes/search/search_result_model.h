// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/notes/search/search_result.h"
#include "platform/app_export.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace quillery {

// The hits a search page lists, newest first. Each search replaces the whole
// list; rows are built by the view only while they are in sight.
class APP_EXPORT SearchResultModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the search page.")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1, // SearchResultType as an integer: 0 stack, 1 note, 2 reply
        KindLabelRole, // "Stack", "Note" or "Reply"
        IconNameRole, // the glyph of the kind: "folder", "file-text" or "reply"
        TitleRole, // the hit's title
        SubtitleRole, // the context line; empty when there is none
        TimestampRole, // the time as under a bubble
        AccessibleNameRole, // title, kind and subtitle in one line for assistive tools
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setResults(QList<SearchResult> results);
    const QList<SearchResult> &results() const { return m_results; }

    static QString kindLabel(SearchResultType type);

Q_SIGNALS:
    void countChanged();

private:
    QList<SearchResult> m_results;
};

} // namespace quillery
