// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/note_search.h"

#include "data/local/folded_text.h"
#include "data/local/search_index.h"
#include "data/local/sqlite_connection.h"

namespace quillery::note_search {

namespace {

// Log entries a search catches up on before it runs; an index further
// behind (another program wrote a great deal) is left to the background and
// the search scans.
constexpr int kCatchUpBudget = 20000;

} // namespace

Way find(sqlite::Connection &db, const QString &likePattern, const std::atomic<bool> *stop,
    const std::function<bool(const Hit &)> &take, bool whole)
{
    const FoldedLikePattern pattern(likePattern);
    // Before the file's opening is finished the index has no log to follow.
    SearchIndex *index = db.hasPendingUpgrade() ? nullptr : db.searchIndex();
    if (index && index->isCurrent(db, kCatchUpBudget)) {
        const bool found = index->find(
            pattern,
            [&take](const SearchIndex::Hit &hit) {
                return take(Hit{hit.noteId, hit.createdAtMs, hit.reply, std::nullopt});
            },
            stop, whole);
        if (found)
            return Way::Index;
    }
    db.defineFunction(kFoldedLikeFunction, 3, &foldedLikeFunction);
    // Newest first along the timeline's index, so the first hits come
    // without reading the whole table when they are common.
    auto statement = db.cached("SELECT \"id\", \"created_at\", \"reply_to_id\" FROM \"notes\" "
                               "WHERE quillery_like(?1, \"content\", ?2) ORDER BY \"created_at\" DESC, \"id\" DESC;");
    statement.bind(1, likePattern);
    statement.bindPointer(2, const_cast<std::atomic<bool> *>(stop), kStopFlagType);
    while (statement.step()) {
        if (!take(Hit{statement.int64(0), statement.int64(1) * 1000, !statement.isNull(2), statement.optionalInt64(2)}))
            break;
    }
    return Way::Scan;
}

} // namespace quillery::note_search
