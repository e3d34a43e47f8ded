// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/search/search_service.h"

#include "data/local/app_database.h"
#include "data/local/database_error.h"
#include "features/notes/model/note_text.h"
#include "features/notes/search/folded_like.h"

#include <algorithm>

namespace quillery {

QString SearchResult::snippet(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() <= snippetLength)
        return trimmed;
    // Never half of a character that takes two UTF-16 units.
    return NoteText::leftWhole(trimmed, snippetLength) + QStringLiteral("...");
}

namespace {

// Stacks, then notes, then replies: the order the kinds are gathered in,
// kept for hits made in the same second.
int kindRank(SearchResultType type)
{
    return int(type);
}

QList<SearchResult> runSearch(sqlite::Connection &db, const QString &query, const std::atomic<bool> *stop)
{
    db.defineFunction(kFoldedLikeFunction, 3, &foldedLikeFunction);
    const QString pattern = QLatin1Char('%') + query + QLatin1Char('%');
    void *stopPointer = const_cast<std::atomic<bool> *>(stop);
    QList<SearchResult> results;

    auto stacks = db.cached("SELECT \"id\", \"name\", \"created_at\" FROM \"stacks\" "
                            "WHERE quillery_like(?1, \"name\", ?2);");
    stacks.bind(1, pattern);
    stacks.bindPointer(2, stopPointer, kStopFlagType);
    while (stacks.step())
        results.append({SearchResultType::stack, stacks.int64(0), stacks.text(1), std::nullopt, stacks.int64(2) * 1000,
            std::nullopt});

    // Notes and replies in one scan of the table. The stack's name and the
    // answered note are looked up only for the rows that match, since the
    // joins come after the match in the plan.
    auto notes = db.cached("SELECT n.\"id\", n.\"content\", n.\"created_at\", n.\"reply_to_id\", "
                           "s.\"name\", p.\"id\", p.\"content\" FROM \"notes\" AS n "
                           "LEFT JOIN \"stacks\" AS s ON s.\"id\" = n.\"stack_id\" "
                           "LEFT JOIN \"notes\" AS p ON p.\"id\" = n.\"reply_to_id\" "
                           "WHERE quillery_like(?1, n.\"content\", ?2);");
    notes.bind(1, pattern);
    notes.bindPointer(2, stopPointer, kStopFlagType);
    while (notes.step()) {
        SearchResult hit;
        hit.id = notes.int64(0);
        hit.title = SearchResult::snippet(notes.text(1));
        hit.createdAtMs = notes.int64(2) * 1000;
        hit.parentNoteId = notes.optionalInt64(3);
        if (hit.parentNoteId) {
            hit.type = SearchResultType::reply;
            if (!notes.isNull(5))
                hit.subtitle = QStringLiteral("Reply to: ") + SearchResult::snippet(notes.text(6));
        } else {
            hit.type = SearchResultType::note;
            hit.subtitle = notes.optionalText(4);
        }
        results.append(std::move(hit));
    }

    std::sort(results.begin(), results.end(), [](const SearchResult &a, const SearchResult &b) {
        if (a.createdAtMs != b.createdAtMs)
            return a.createdAtMs > b.createdAtMs;
        if (a.type != b.type)
            return kindRank(a.type) < kindRank(b.type);
        return a.id > b.id;
    });
    return results;
}

} // namespace

SearchService::SearchService(AppDatabase *database)
    : m_database(database)
{
}

QCoro::Task<QList<SearchResult>> SearchService::search(QString query)
{
    auto searching = search(std::move(query), nullptr);
    std::optional<QList<SearchResult>> results = co_await searching;
    co_return results ? std::move(*results) : QList<SearchResult>();
}

QCoro::Task<std::optional<QList<SearchResult>>> SearchService::search(QString query, StopFlag stop)
{
    if (query.trimmed().isEmpty())
        co_return QList<SearchResult>();
    if (!m_database)
        throw DatabaseError(ErrorKind::DatabaseUnavailable, "The note store is closed.");
    // The job holds the flag, so it outlives a caller that gave up.
    auto reading = m_database->read<std::optional<QList<SearchResult>>>(
        [query, stop](sqlite::Connection &db) -> std::optional<QList<SearchResult>> {
            if (stop && stop->load())
                return std::nullopt;
            try {
                return runSearch(db, query, stop.get());
            } catch (const DatabaseError &) {
                if (stop && stop->load())
                    return std::nullopt;
                throw;
            }
        });
    std::optional<QList<SearchResult>> results = co_await reading;
    if (stop && stop->load())
        co_return std::nullopt;
    co_return results;
}

} // namespace quillery
