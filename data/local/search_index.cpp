// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/local/search_index.h"

#include "data/local/database_error.h"
#include "data/local/folded_text.h"
#include "data/local/list_queries.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>

#include <sqlite3.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace quillery {

namespace {

Q_LOGGING_CATEGORY(lcIndex, "quillery.search.index")

// Raised when what the index keeps changes shape: an index of another format
// is built again.
constexpr qint64 kFormat = 1;

// A build step ends after this long even with notes left in its batch: the
// user's reads, and quitting, wait behind at most one step.
constexpr qint64 kBuildSliceMs = 15;

// A note's key: its creation second above, the low bits of its id below,
// so that the index's own order is the timeline's. Seconds beyond ±2^38
// (eight thousand years) are held at the bound.
constexpr int kIdBits = 24;
constexpr qint64 kSecondBound = qint64(1) << 38;

// Trigrams asked of the index for one search: enough to narrow it down,
// few enough that a long query does not merge dozens of long lists.
constexpr size_t kMostTrigrams = 12;

constexpr const char *kCreate = "CREATE TABLE IF NOT EXISTS \"meta\" (\"key\" TEXT PRIMARY KEY, \"value\" INTEGER) "
                                "WITHOUT ROWID;"
                                "CREATE TABLE IF NOT EXISTS \"docs\" (\"note\" INTEGER PRIMARY KEY, "
                                "\"doc\" INTEGER NOT NULL);"
                                // Positions are left out (detail=none): every hit is checked
                                // against its folded text anyway, and they would triple the file.
                                "CREATE VIRTUAL TABLE IF NOT EXISTS \"folded\" USING fts5(\"text\", "
                                "\"note\" UNINDEXED, \"created\" UNINDEXED, \"reply_to\" UNINDEXED, "
                                "tokenize = 'trigram case_sensitive 1', detail = none, columnsize = 0);";

std::string utf8Of(const std::u32string &text)
{
    return QString::fromUcs4(text.data(), qsizetype(text.size())).toStdString();
}

// The FTS5 query that holds every note the pattern can match: each of its
// runs of three characters or more, by its trigrams; none for a pattern
// without such a run.
std::string matchExpression(const FoldedLikePattern &pattern)
{
    std::vector<std::u32string> trigrams;
    std::set<std::u32string> seen;
    for (const std::u32string &run : pattern.literalRuns()) {
        if (run.size() < 3)
            continue;
        // Spread over the run: its ends and evenly between, not the first dozen.
        const size_t count = run.size() - 2;
        const size_t take = std::min(count, kMostTrigrams);
        for (size_t i = 0; i < take; ++i) {
            const size_t at = take == 1 ? 0 : i * (count - 1) / (take - 1);
            std::u32string trigram = run.substr(at, 3);
            if (seen.insert(trigram).second)
                trigrams.push_back(std::move(trigram));
        }
    }
    if (trigrams.size() > kMostTrigrams) {
        std::vector<std::u32string> spread;
        for (size_t i = 0; i < kMostTrigrams; ++i)
            spread.push_back(trigrams[i * (trigrams.size() - 1) / (kMostTrigrams - 1)]);
        trigrams = std::move(spread);
    }
    std::string expression;
    for (const std::u32string &trigram : trigrams) {
        if (!expression.empty())
            expression += " AND ";
        expression += '"';
        for (char c : utf8Of(trigram)) {
            expression += c;
            if (c == '"')
                expression += '"';
        }
        expression += '"';
    }
    return expression;
}

bool isBusy(const std::exception &error)
{
    const auto *failure = dynamic_cast<const AppError *>(&error);
    return failure && failure->kind() == ErrorKind::DatabaseLocked;
}

} // namespace

SearchIndex::SearchIndex(QString path)
    : m_path(std::move(path))
{
}

SearchIndex::~SearchIndex() = default;

void SearchIndex::removeFiles(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

void SearchIndex::setMeta(const char *key, qint64 value)
{
    auto statement = m_db.cached("INSERT OR REPLACE INTO \"meta\" (\"key\", \"value\") VALUES (?1, ?2);");
    statement.bindUtf8(1, key);
    statement.bind(2, value);
    statement.step();
}

void SearchIndex::open(sqlite::Connection &notes)
{
    m_db.open(m_path, 2000);
    // A cache: a crash may lose its last batch, which the log gives again,
    // but never leaves it broken.
    m_db.exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA cache_size = -2048;");
    m_db.exec(kCreate);
    auto meta = [this](const char *key) -> std::optional<qint64> {
        auto statement = m_db.cached("SELECT \"value\" FROM \"meta\" WHERE \"key\" = ?1;");
        statement.bindUtf8(1, key);
        return statement.step() ? statement.optionalInt64(0) : std::nullopt;
    };
    auto logged
        = notes.cached("SELECT \"row_id\" FROM \"quillery_changes\" WHERE \"kind\" = 2 ORDER BY \"seq\" LIMIT 1;");
    qint64 instance = 0;
    const bool hasInstance = logged.step();
    if (hasInstance)
        instance = logged.int64(0);
    logged.reset();
    if (!hasInstance) {
        // The log's instance tells this notes file from any other (a backup
        // put in its place, another user's) that left an index here.
        notes.beforeWrite();
        notes.exec("INSERT INTO \"quillery_changes\" (\"kind\", \"row_id\", \"op\") VALUES (2, random(), 0);");
        auto made
            = notes.cached("SELECT \"row_id\" FROM \"quillery_changes\" WHERE \"kind\" = 2 ORDER BY \"seq\" LIMIT 1;");
        made.step();
        instance = made.int64(0);
    }
    auto first = notes.cached("SELECT min(\"seq\") FROM \"quillery_changes\" WHERE \"kind\" <> 2;");
    first.step();
    const std::optional<qint64> firstEntry = first.optionalInt64(0);
    first.reset();
    const qint64 lastEntry = list_queries::lastChange(notes);

    const std::optional<qint64> format = meta("format");
    const std::optional<qint64> kept = meta("instance");
    const qint64 watermark = meta("watermark").value_or(-1);
    // Entries the index needs that the log no longer holds, or an index
    // ahead of the log: it follows another file, or the file went back.
    const bool follows = format == kFormat && kept == std::optional<qint64>(instance) && watermark >= 0
        && watermark <= lastEntry && (!firstEntry || watermark >= *firstEntry - 1);
    if (!follows) {
        reset(notes, instance);
        return;
    }
    m_watermark = watermark;
    m_nextId = meta("next").value_or(0);
    m_state = m_nextId < 0 ? State::Built : State::Building;
}

void SearchIndex::reset(sqlite::Connection &notes, qint64 instance)
{
    qCInfo(lcIndex) << "Building the search index anew at" << m_path;
    m_db.close();
    removeFiles(m_path);
    m_db.open(m_path, 2000);
    m_db.exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA cache_size = -2048;");
    m_db.exec(kCreate);
    m_watermark = list_queries::lastChange(notes);
    m_nextId = 0;
    m_db.exec("BEGIN;");
    setMeta("format", kFormat);
    setMeta("instance", instance);
    setMeta("watermark", m_watermark);
    setMeta("next", m_nextId);
    m_db.exec("COMMIT;");
    m_state = State::Building;
    m_countChecked = false;
}

void SearchIndex::unindex(qint64 noteId)
{
    auto find = m_db.cached("SELECT \"doc\" FROM \"docs\" WHERE \"note\" = ?1;");
    find.bind(1, noteId);
    if (!find.step())
        return;
    const qint64 doc = find.int64(0);
    find.reset();
    auto drop = m_db.cached("DELETE FROM \"folded\" WHERE \"rowid\" = ?1;");
    drop.bind(1, doc);
    drop.step();
    auto forget = m_db.cached("DELETE FROM \"docs\" WHERE \"note\" = ?1;");
    forget.bind(1, noteId);
    forget.step();
}

void SearchIndex::index(qint64 noteId, std::string_view content, qint64 createdAt, std::optional<qint64> replyToId)
{
    const qint64 second = std::clamp(createdAt, -kSecondBound, kSecondBound - 1);
    qint64 doc = second * (qint64(1) << kIdBits) + (noteId & ((qint64(1) << kIdBits) - 1));
    // Two notes of one second whose ids agree in their low bits: the later
    // takes the next free key (the search sorts hits of one second anyway).
    auto taken = m_db.cached("SELECT 1 FROM \"folded\" WHERE \"rowid\" = ?1;");
    for (;;) {
        taken.bind(1, doc);
        const bool used = taken.step();
        taken.reset();
        if (!used)
            break;
        ++doc;
    }
    const std::string folded = caseFoldedUtf8(content);
    auto insert = m_db.cached("INSERT INTO \"folded\" (\"rowid\", \"text\", \"note\", \"created\", \"reply_to\") "
                              "VALUES (?1, ?2, ?3, ?4, ?5);");
    insert.bind(1, doc);
    insert.bindUtf8(2, folded);
    insert.bind(3, noteId);
    insert.bind(4, createdAt);
    insert.bind(5, replyToId);
    insert.step();
    auto remember = m_db.cached("INSERT INTO \"docs\" (\"note\", \"doc\") VALUES (?1, ?2);");
    remember.bind(1, noteId);
    remember.bind(2, doc);
    remember.step();
}

qint64 SearchIndex::catchUp(sqlite::Connection &notes, int budget)
{
    auto entries = notes.cached(
        "SELECT \"seq\", \"kind\", \"row_id\" FROM \"quillery_changes\" WHERE \"seq\" > ?1 ORDER BY \"seq\" LIMIT ?2;");
    entries.bind(1, m_watermark);
    entries.bind(2, budget);
    std::vector<qint64> ids;
    std::set<qint64> seen;
    qint64 last = m_watermark;
    qint64 read = 0;
    while (entries.step()) {
        ++read;
        last = entries.int64(0);
        const qint64 id = entries.int64(2);
        // Notes the build has not reached yet are read when it does.
        if (entries.int64(1) == 0 && (m_state == State::Built || id < m_nextId) && seen.insert(id).second)
            ids.push_back(id);
    }
    entries.reset();
    if (read == 0)
        return 0;
    auto note = notes.cached("SELECT \"content\", \"created_at\", \"reply_to_id\" FROM \"notes\" WHERE \"id\" = ?1;");
    m_db.exec("BEGIN;");
    for (qint64 id : ids) {
        unindex(id);
        note.bind(1, id);
        if (note.step())
            index(id, note.utf8(0), note.int64(1), note.optionalInt64(2));
        note.reset();
    }
    setMeta("watermark", last);
    m_db.exec("COMMIT;");
    m_watermark = last;
    return read;
}

int SearchIndex::buildSome(sqlite::Connection &notes, int budget)
{
    auto rows = notes.cached("SELECT \"id\", \"content\", \"created_at\", \"reply_to_id\" FROM \"notes\" "
                             "WHERE \"id\" >= ?1 ORDER BY \"id\" LIMIT ?2;");
    rows.bind(1, m_nextId);
    rows.bind(2, budget);
    int built = 0;
    qint64 next = m_nextId;
    bool rest = true;
    QElapsedTimer slice;
    slice.start();
    m_db.exec("BEGIN;");
    while ((rest = rows.step())) {
        const qint64 id = rows.int64(0);
        unindex(id);
        index(id, rows.utf8(1), rows.int64(2), rows.optionalInt64(3));
        next = id + 1;
        ++built;
        if (slice.elapsed() >= kBuildSliceMs)
            break;
    }
    rows.reset();
    if (!rest && built < budget)
        next = -1;
    setMeta("next", next);
    m_db.exec("COMMIT;");
    m_nextId = next;
    if (next < 0) {
        m_state = State::Built;
        qCInfo(lcIndex) << "The search index is built";
    }
    return built;
}

bool SearchIndex::countsAgree(sqlite::Connection &notes)
{
    // Notes that came or went while the triggers were missing (another
    // program dropped them, the file was copied back without them) leave
    // the counts apart.
    auto counted = notes.cached("SELECT count(*) FROM \"notes\";");
    counted.step();
    const qint64 noteCount = counted.int64(0);
    counted.reset();
    auto indexed = m_db.cached("SELECT count(*) FROM \"docs\";");
    indexed.step();
    return indexed.int64(0) == noteCount;
}

void SearchIndex::fail(const std::exception &error)
{
    if (!sqlite3_get_autocommit(m_db.handle()) && m_db.isOpen()) {
        try {
            m_db.exec("ROLLBACK;");
        } catch (...) {
        }
    }
    if (isBusy(error)) {
        // Another program holds the notes file: the next step tries again.
        return;
    }
    qCWarning(lcIndex) << "The search index is set aside:" << error.what();
    m_db.close();
    removeFiles(m_path);
    m_state = State::Unusable;
}

bool SearchIndex::advance(sqlite::Connection &notes, int budget, bool build)
{
    if (m_state == State::Unusable)
        return false;
    try {
        if (m_state == State::Closed)
            open(notes);
        const qint64 caughtUp = catchUp(notes, budget);
        if (caughtUp >= budget)
            return true;
        if (!build)
            return m_state == State::Building;
        if (m_state == State::Building) {
            buildSome(notes, budget - int(caughtUp));
            return true;
        }
        if (!m_countChecked) {
            m_countChecked = true;
            if (!countsAgree(notes)) {
                qCInfo(lcIndex) << "The search index lost count of the notes";
                auto logged = notes.cached(
                    "SELECT \"row_id\" FROM \"quillery_changes\" WHERE \"kind\" = 2 ORDER BY \"seq\" LIMIT 1;");
                logged.step();
                const qint64 instance = logged.int64(0);
                logged.reset();
                reset(notes, instance);
                m_countChecked = true;
                return true;
            }
        }
        return false;
    } catch (const std::exception &error) {
        fail(error);
        return false;
    }
}

bool SearchIndex::isCurrent(sqlite::Connection &notes, int budget)
{
    if (m_state == State::Unusable)
        return false;
    try {
        if (m_state == State::Closed)
            open(notes);
        if (m_state != State::Built)
            return false;
        catchUp(notes, budget);
        return m_state == State::Built && m_watermark == list_queries::lastChange(notes);
    } catch (const std::exception &error) {
        fail(error);
        return false;
    }
}

std::optional<qint64> SearchIndex::readUpTo() const
{
    if (m_state == State::Building || m_state == State::Built)
        return m_watermark;
    return std::nullopt;
}

bool SearchIndex::find(
    const FoldedLikePattern &pattern, const std::function<bool(const Hit &)> &take, const std::atomic<bool> *stop)
{
    if (m_state != State::Built)
        return false;
    const std::string expression = matchExpression(pattern);
    if (expression.empty())
        return false;
    // A single run of three characters is found exactly by its trigram;
    // anything longer is checked against the text.
    const std::vector<std::u32string> runs = pattern.literalRuns();
    const bool exact = pattern.isPlainSubstring() && runs.size() == 1 && runs.front().size() == 3;
    auto statement = m_db.cached(exact ? "SELECT \"created\", \"note\", \"reply_to\" FROM \"folded\" "
                                         "WHERE \"folded\" MATCH ?1 ORDER BY \"rowid\" DESC;"
                                       : "SELECT \"created\", \"note\", \"reply_to\", \"text\" FROM \"folded\" "
                                         "WHERE \"folded\" MATCH ?1 ORDER BY \"rowid\" DESC;");
    statement.bindUtf8(1, expression);
    qint64 rows = 0;
    while (statement.step()) {
        if ((++rows & 255) == 0 && stop && stop->load(std::memory_order_relaxed))
            throw DatabaseError(ErrorKind::DatabaseFailed, "The search was stopped.");
        if (!exact && !pattern.matches(statement.utf8(3)))
            continue;
        Hit hit;
        hit.noteId = statement.int64(1);
        hit.createdAtMs = statement.int64(0) * 1000;
        hit.replyToId = statement.optionalInt64(2);
        if (!take(hit))
            break;
    }
    return true;
}

} // namespace quillery
