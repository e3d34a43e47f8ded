// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/notes/search/search_hit.h"
#include "features/notes/search/search_result_type.h"
#include "platform/app_export.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <optional>

namespace quillery {

// One search hit, as a result row shows it.
struct APP_EXPORT SearchResult {
    SearchResultType type = SearchResultType::note;
    // The stack's id for a stack, the note's own id for a note or a reply.
    qint64 id = 0;
    // A stack's name as stored; a note's or reply's snippet.
    QString title;
    // The stack's name for a note in a stack; "Reply to: " and the answered
    // note's snippet for a reply; nothing otherwise.
    std::optional<QString> subtitle;
    qint64 createdAtMs = 0;
    // The note a reply answers, also when that note is gone.
    std::optional<qint64> parentNoteId;

    QDateTime createdAt() const { return QDateTime::fromMSecsSinceEpoch(createdAtMs, Qt::LocalTime); }
    SearchHit hit() const { return {type, id, createdAtMs, parentNoteId}; }
    // A hit whose texts are still to be read.
    static SearchResult of(const SearchHit &hit)
    {
        SearchResult result;
        result.type = hit.type;
        result.id = hit.id;
        result.createdAtMs = hit.createdAtMs;
        result.parentNoteId = hit.parentNoteId;
        return result;
    }
    bool operator==(const SearchResult &other) const = default;

    // A text as a result row's title or subtitle shows it: trimmed, and cut
    // to its first 60 UTF-16 units followed by "..." when it is longer.
    static QString snippet(const QString &text);
    static constexpr qsizetype snippetLength = 60;
};

} // namespace quillery

Q_DECLARE_METATYPE(quillery::SearchResult)
