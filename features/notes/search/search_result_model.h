// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/notes/search/search_hit.h"
#include "features/notes/search/search_result.h"
#include "platform/app_export.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>

namespace quillery {

// The hits a search page lists, newest first. It holds every hit, but the
// texts (title and context) only of the rows near the screen, read as they
// come into sight: a query that most of a million notes match costs a few
// bytes per hit. A search's first hits arrive with their texts, the rest
// after them as new rows below.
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
        TitleRole, // the hit's title; empty until read
        SubtitleRole, // the context line; empty when there is none
        TimestampRole, // the time as under a bubble
        AccessibleNameRole, // title, kind and subtitle in one line for assistive tools
    };
    Q_ENUM(Role)

    // Reads the texts of hits (the search service's readResults).
    using Reader = std::function<QCoro::Task<QList<SearchResult>>(QList<SearchHit>)>;
    // Rows read at a time, and the texts kept at most.
    static constexpr int pageSize = 60;
    static constexpr int keptTexts = 600;

    using QAbstractListModel::QAbstractListModel;
    ~SearchResultModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setReader(Reader reader) { m_reader = std::move(reader); }
    // A new list, with the texts of those of its hits that have them.
    void setResults(const QList<SearchResult> &results);
    // Every hit of the search whose first results are shown: rows that are
    // the same stay, the others follow (or the list starts over when the
    // first differ).
    void setHits(QList<SearchHit> hits);

    const QList<SearchHit> &hits() const { return m_hits; }
    // The hit of a row, with its texts when they have been read.
    SearchResult resultAt(int row) const;
    bool hasTexts(int row) const;

    static QString kindLabel(SearchResultType type);

Q_SIGNALS:
    void countChanged();

private:
    struct Texts {
        QString title;
        std::optional<QString> subtitle;
        // A reply's note, where the list of all hits did not say it.
        std::optional<qint64> parentNoteId;
    };
    static qint64 keyOf(const SearchHit &hit) { return hit.id * 4 + int(hit.type); }
    void want(int row) const;
    QCoro::Task<> readTexts();

    QList<SearchHit> m_hits;
    QHash<qint64, Texts> m_texts;
    Reader m_reader;
    mutable int m_wanted = -1;
    mutable bool m_readScheduled = false;
    bool m_reading = false;
    // A new list makes a read for the old one stale.
    quint64 m_generation = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quillery
