// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app_export.h"

#include <QString>

#include <atomic>
#include <functional>
#include <optional>

namespace quillery::sqlite {
class Connection;
}

// The notes whose text holds a query, letter case folded for every letter,
// through the search index when it is current and by a scan of the notes
// otherwise (a query without three characters in a row the index could look
// for, an index still being built).
namespace quillery::note_search {

struct Hit {
    qint64 noteId = 0;
    qint64 createdAtMs = 0;
    bool reply = false;
    // The note a reply answers, where the way the hit was found knew it.
    std::optional<qint64> replyToId;
};

enum class Way { Index, Scan };

// The matches of the LIKE pattern (as FoldedLikePattern reads it), newest
// first, notes of one second in no set order, while `take` returns true. A
// set `stop` ends it with an error.
// With `whole`, `take` takes every hit (it may still end the search early).
APP_EXPORT Way find(sqlite::Connection &db, const QString &likePattern, const std::atomic<bool> *stop,
    const std::function<bool(const Hit &)> &take, bool whole = false);

} // namespace quillery::note_search
