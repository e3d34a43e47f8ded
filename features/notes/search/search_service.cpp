// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/notes/search/search_service.h"

#include "features/notes/model/note_markup.h"

#include "data/local/app_database.h"
#include "data/local/database_error.h"
#include "data/local/folded_text.h"
#include "data/local/note_search.h"
#include "features/notes/model/note_text.h"

#include <QCoreApplication>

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

// What a snippet is made from: the text's start, enough for a snippet after
// any usual run of white space; the whole text when that is not enough.
constexpr int kSnippetSource = 4096;

QString likePattern(const QString &query)
{
    return QLatin1Char('%') + query + QLatin1Char('%');
}

QList<SearchHit> stackHits(sqlite::Connection &db, const QString &pattern, const std::atomic<bool> *stop)
{
    db.defineFunction(kFoldedLikeFunction, 3, &foldedLikeFunction);
    auto stacks = db.cached("SELECT \"id\", \"created_at\" FROM \"stacks\" WHERE quillery_like(?1, \"name\", ?2);");
    stacks.bind(1, pattern);
    stacks.bindPointer(2, const_cast<std::atomic<bool> *>(stop), kStopFlagType);
    QList<SearchHit> hits;
    while (stacks.step())
        hits.append({SearchResultType::stack, stacks.int64(0), stacks.int64(1) * 1000, std::nullopt});
    return hits;
}

SearchHit hitOf(const note_search::Hit &found)
{
    return {found.reply ? SearchResultType::reply : SearchResultType::note, found.noteId, found.createdAtMs,
        found.replyToId};
}

// The hits of stacks and notes, in their listed order. With `most`, only the
// first `most`: notes are taken until that many are, and then the rest of
// the last one's second, which may hold notes listed before it.
QList<SearchHit> findHits(sqlite::Connection &db, const QString &query, const std::atomic<bool> *stop,
    std::optional<int> most, bool &complete)
{
    const QString pattern = likePattern(query);
    QList<SearchHit> stacks = stackHits(db, pattern, stop);
    std::sort(stacks.begin(), stacks.end(), &SearchHit::listedBefore);
    QList<SearchHit> notes;
    std::optional<qint64> boundary;
    complete = true;
    note_search::find(
        db, pattern, stop,
        [&](const note_search::Hit &found) {
            if (boundary && found.createdAtMs != *boundary) {
                complete = false;
                return false;
            }
            notes.append(hitOf(found));
            if (most && notes.size() == *most)
                boundary = found.createdAtMs;
            return true;
        },
        !most);
    // The index lists notes in this order already; a scan's notes of one
    // second come in no set order.
    if (!std::is_sorted(notes.begin(), notes.end(), &SearchHit::listedBefore))
        std::sort(notes.begin(), notes.end(), &SearchHit::listedBefore);
    QList<SearchHit> hits;
    if (stacks.isEmpty()) {
        hits = std::move(notes);
    } else {
        hits.resize(stacks.size() + notes.size());
        std::merge(
            stacks.cbegin(), stacks.cend(), notes.cbegin(), notes.cend(), hits.begin(), &SearchHit::listedBefore);
    }
    if (most && hits.size() > *most) {
        hits.resize(*most);
        complete = false;
    }
    return hits;
}

QString snippetOf(sqlite::Connection &db, const sqlite::Statement &row, int textColumn, int lengthColumn, qint64 id)
{
    QString text = row.text(textColumn);
    if (row.int64(lengthColumn) > kSnippetSource && text.trimmed().size() <= SearchResult::snippetLength) {
        auto whole = db.cached("SELECT \"content\" FROM \"notes\" WHERE \"id\" = ?1;");
        whole.bind(1, id);
        if (whole.step())
            text = whole.text(0);
    }
    // Plainly: the words of a formatted note, without its marks.
    return SearchResult::snippet(NoteMarkup::plainText(text));
}

QList<SearchResult> readResultsOf(sqlite::Connection &db, const QList<SearchHit> &hits)
{
    const std::string source = std::to_string(kSnippetSource);
    auto note = db.cached("SELECT substr(n.\"content\", 1, " + source
        + "), length(n.\"content\"), s.\"name\", "
          "p.\"id\", substr(p.\"content\", 1, "
        + source
        + "), length(p.\"content\"), n.\"reply_to_id\" FROM \"notes\" AS n "
          "LEFT JOIN \"stacks\" AS s ON s.\"id\" = n.\"stack_id\" "
          "LEFT JOIN \"notes\" AS p ON p.\"id\" = n.\"reply_to_id\" WHERE n.\"id\" = ?1;");
    auto stack = db.cached("SELECT \"name\" FROM \"stacks\" WHERE \"id\" = ?1;");
    QList<SearchResult> results;
    results.reserve(hits.size());
    for (const SearchHit &hit : hits) {
        SearchResult result = SearchResult::of(hit);
        if (hit.type == SearchResultType::stack) {
            stack.bind(1, hit.id);
            if (stack.step())
                result.title = stack.text(0);
            stack.reset();
        } else {
            note.bind(1, hit.id);
            if (note.step()) {
                result.title = snippetOf(db, note, 0, 1, hit.id);
                if (hit.type == SearchResultType::reply) {
                    if (!result.parentNoteId)
                        result.parentNoteId = note.optionalInt64(6);
                    if (!note.isNull(3))
                        result.subtitle = QCoreApplication::translate("Search", "Reply to: ")
                            + snippetOf(db, note, 4, 5, note.int64(3));
                } else {
                    result.subtitle = note.optionalText(2);
                }
            }
            note.reset();
        }
        results.append(std::move(result));
    }
    return results;
}

} // namespace

SearchService::SearchService(AppDatabase *database)
    : m_database(database)
{
}

template <class T, class Job>
QCoro::Task<std::optional<T>> SearchService::run(QString query, StopFlag stop, Job job)
{
    if (query.trimmed().isEmpty())
        co_return T();
    if (!m_database)
        throw DatabaseError(ErrorKind::DatabaseUnavailable, "The note store is closed.");
    // The job holds the flag, so it outlives a caller that gave up.
    auto reading = m_database->read<std::optional<T>>(
        [query, stop, job = std::move(job)](sqlite::Connection &db) -> std::optional<T> {
            if (stop && stop->load())
                return std::nullopt;
            try {
                return job(db, query, stop.get());
            } catch (const DatabaseError &) {
                if (stop && stop->load())
                    return std::nullopt;
                throw;
            }
        });
    std::optional<T> found = co_await reading;
    if (stop && stop->load())
        co_return std::nullopt;
    co_return found;
}

QCoro::Task<QList<SearchResult>> SearchService::search(QString query)
{
    auto searching = search(std::move(query), nullptr);
    std::optional<QList<SearchResult>> results = co_await searching;
    co_return results ? std::move(*results) : QList<SearchResult>();
}

QCoro::Task<std::optional<QList<SearchResult>>> SearchService::search(QString query, StopFlag stop)
{
    return run<QList<SearchResult>>(std::move(query), std::move(stop),
        [](sqlite::Connection &db, const QString &query, const std::atomic<bool> *stop) {
            bool complete = true;
            return readResultsOf(db, findHits(db, query, stop, std::nullopt, complete));
        });
}

QCoro::Task<std::optional<SearchService::FirstResults>> SearchService::searchFirst(
    QString query, int count, StopFlag stop)
{
    return run<FirstResults>(std::move(query), std::move(stop),
        [count](sqlite::Connection &db, const QString &query, const std::atomic<bool> *stop) {
            FirstResults first;
            first.results = readResultsOf(db, findHits(db, query, stop, count, first.complete));
            return first;
        });
}

QCoro::Task<std::optional<QList<SearchHit>>> SearchService::searchAll(QString query, StopFlag stop)
{
    return run<QList<SearchHit>>(std::move(query), std::move(stop),
        [](sqlite::Connection &db, const QString &query, const std::atomic<bool> *stop) {
            bool complete = true;
            return findHits(db, query, stop, std::nullopt, complete);
        });
}

QCoro::Task<QList<SearchResult>> SearchService::readResults(QList<SearchHit> hits)
{
    if (!m_database)
        throw DatabaseError(ErrorKind::DatabaseUnavailable, "The note store is closed.");
    auto reading = m_database->read<QList<SearchResult>>(
        [hits = std::move(hits)](sqlite::Connection &db) { return readResultsOf(db, hits); });
    co_return co_await reading;
}

} // namespace quillery
