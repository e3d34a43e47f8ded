// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/notes/search/search_result_type.h"
#include "platform/app_export.h"

#include <QtGlobal>

#include <optional>

namespace quillery {

// A search hit as the list of all hits keeps it: what it is and where it
// leads, without the texts a row shows (those are read for the rows in
// sight), so that a query most notes match costs a few bytes per note.
struct APP_EXPORT SearchHit {
    SearchResultType type = SearchResultType::note;
    // The stack's id for a stack, the note's own id for a note or a reply.
    qint64 id = 0;
    qint64 createdAtMs = 0;
    // The note a reply answers, also when that note is gone.
    std::optional<qint64> parentNoteId;

    bool operator==(const SearchHit &other) const = default;

    // The order hits are listed in: newest first; of one second, stacks,
    // then notes, then replies, each the newest id first.
    static bool listedBefore(const SearchHit &a, const SearchHit &b)
    {
        if (a.createdAtMs != b.createdAtMs)
            return a.createdAtMs > b.createdAtMs;
        if (a.type != b.type)
            return int(a.type) < int(b.type);
        return a.id > b.id;
    }
};

} // namespace quillery
