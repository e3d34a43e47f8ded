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
#include <limits>
#include <set>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quillery {

namespace {

Q_LOGGING_CATEGORY(lcIndex, "quillery.search.index")

// Raised when what the index keeps changes shape: an index of another format
// is built again.
constexpr qint64 kFormat = 2;

// A build step ends after this long even with notes left in its batch: the
// user's reads, and quitting, wait behind at most one step.
constexpr qint64 kBuildSliceMs = 15;
// Notes built between two commits of the index.
constexpr qint64 kBuildCommitEvery = 50000;

// A note's key: its creation second above, then whether it is a note rather
// than a reply, then the low bits of its id, so that the index's own order is
// the order hits are listed in and a hit is read from its key alone. Keys
// that do not give their note back (an id past the low bits, a second past
// the bound, a key taken by another note of the same second) are kept in
// "strays".
constexpr int kIdBits = 24;
constexpr qint64 kIdMask = (qint64(1) << kIdBits) - 1;
constexpr qint64 kNoteBit = qint64(1) << kIdBits;
constexpr qint64 kSecondUnit = qint64(1) << (kIdBits + 1);
constexpr qint64 kSecondBound = qint64(1) << 37;

// A phrase asked of the index is at most this many characters: a longer one
// merges the position lists of every trigram in it, which costs more than
// checking the few notes that hold both of its ends.
constexpr size_t kLongestPhrase = 10;

constexpr const char *kCreate = "CREATE TABLE IF NOT EXISTS \"meta\" (\"key\" TEXT PRIMARY KEY, \"value\" INTEGER) "
                                "WITHOUT ROWID;"
                                "CREATE TABLE IF NOT EXISTS \"docs\" (\"note\" INTEGER PRIMARY KEY, "
                                "\"doc\" INTEGER NOT NULL);"
                                "CREATE TABLE IF NOT EXISTS \"strays\" (\"doc\" INTEGER PRIMARY KEY, "
                                "\"note\" INTEGER NOT NULL, \"created\" INTEGER NOT NULL, \"reply\" INTEGER NOT NULL);"
                                // With positions, a phrase of trigrams is a substring: a plain
                                // query's hits need no look at their text.
                                "CREATE VIRTUAL TABLE IF NOT EXISTS \"folded\" USING fts5(\"text\", "
                                "tokenize = 'trigram case_sensitive 1', columnsize = 0);";

struct Decoded {
    qint64 noteId = 0;
    qint64 createdAt = 0;
    bool reply = false;
};

qint64 keyOf(qint64 noteId, qint64 createdAt, bool reply)
{
    const qint64 second = std::clamp(createdAt, -kSecondBound, kSecondBound - 1);
    return second * kSecondUnit + (reply ? 0 : kNoteBit) + (noteId & kIdMask);
}

Decoded decode(qint64 doc)
{
    return {doc & kIdMask, doc >> (kIdBits + 1), (doc & kNoteBit) == 0};
}

std::string utf8Of(const std::u32string &text)
{
    return QString::fromUcs4(text.data(), qsizetype(text.size())).toStdString();
}

std::string phraseOf(const std::u32string &characters)
{
    std::string phrase = "\"";
    for (char c : utf8Of(characters)) {
        phrase += c;
        if (c == '"')
            phrase += '"';
    }
    phrase += '"';
    return phrase;
}

struct Query {
    // Every note the pattern matches, and maybe more; empty for a pattern
    // without three characters in a row.
    std::string expression;
    // Whether it holds the matching notes alone.
    bool exact = false;
};

// The FTS5 query for a pattern: each of its runs of three characters or
// more as a phrase, a long one by its two ends.
Query queryOf(const FoldedLikePattern &pattern)
{
    const std::vector<std::u32string> runs = pattern.literalRuns();
    std::vector<std::u32string> phrases;
    for (const std::u32string &run : runs) {
        if (run.size() < 3)
            continue;
        if (run.size() <= kLongestPhrase) {
            phrases.push_back(run);
            continue;
        }
        phrases.push_back(run.substr(0, kLongestPhrase));
        phrases.push_back(run.substr(run.size() - kLongestPhrase));
    }
    // A pattern of many runs: its first and last ones narrow it down enough.
    if (phrases.size() > 4)
        phrases = {phrases[0], phrases[1], phrases[phrases.size() - 2], phrases.back()};
    Query query;
    for (const std::u32string &phrase : phrases) {
        if (!query.expression.empty())
            query.expression += " AND ";
        query.expression += phraseOf(phrase);
    }
    query.exact = pattern.isPlainSubstring() && runs.size() == 1 && runs.front().size() >= 3
        && runs.front().size() <= kLongestPhrase;
    return query;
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

void SearchIndex::begin(bool building)
{
    if (m_buildOpen)
        return;
    m_db.exec("BEGIN;");
    m_buildOpen = building;
}

void SearchIndex::commit(bool building)
{
    // Within the build's transaction, what else is written goes with it.
    if (m_buildOpen && !building)
        return;
    m_db.exec("COMMIT;");
    m_buildOpen = false;
    m_builtSinceCommit = 0;
    m_committedWatermark = m_watermark;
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
    m_committedWatermark = watermark;
    m_nextId = meta("next").value_or(0);
    m_state = m_nextId < 0 ? State::Built : State::Building;
}

void SearchIndex::reset(sqlite::Connection &notes, qint64 instance)
{
    qCInfo(lcIndex) << "Building the search index anew at" << m_path;
    m_buildOpen = false;
    m_builtSinceCommit = 0;
    m_helperDbs.clear();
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
    m_committedWatermark = m_watermark;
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
    auto unstray = m_db.cached("DELETE FROM \"strays\" WHERE \"doc\" = ?1;");
    unstray.bind(1, doc);
    unstray.step();
    auto forget = m_db.cached("DELETE FROM \"docs\" WHERE \"note\" = ?1;");
    forget.bind(1, noteId);
    forget.step();
}

void SearchIndex::index(qint64 noteId, std::string_view content, qint64 createdAt, bool reply)
{
    qint64 doc = keyOf(noteId, createdAt, reply);
    // Two notes of one second whose ids agree in their low bits: the later
    // takes the next free key, and is a stray.
    // Looked up in the table FTS5 keeps its texts in: a plain key look-up,
    // not a query through the full-text table.
    auto taken = m_db.cached("SELECT 1 FROM \"folded_content\" WHERE \"id\" = ?1;");
    for (;;) {
        taken.bind(1, doc);
        const bool used = taken.step();
        taken.reset();
        if (!used)
            break;
        ++doc;
    }
    const std::string folded = caseFoldedUtf8(content);
    auto insert = m_db.cached("INSERT INTO \"folded\" (\"rowid\", \"text\") VALUES (?1, ?2);");
    insert.bind(1, doc);
    insert.bindUtf8(2, folded);
    insert.step();
    auto remember = m_db.cached("INSERT INTO \"docs\" (\"note\", \"doc\") VALUES (?1, ?2);");
    remember.bind(1, noteId);
    remember.bind(2, doc);
    remember.step();
    const Decoded decoded = decode(doc);
    if (decoded.noteId != noteId || decoded.createdAt != createdAt || decoded.reply != reply) {
        auto stray = m_db.cached(
            "INSERT INTO \"strays\" (\"doc\", \"note\", \"created\", \"reply\") VALUES (?1, ?2, ?3, ?4);");
        stray.bind(1, doc);
        stray.bind(2, noteId);
        stray.bind(3, createdAt);
        stray.bind(4, qint64(reply));
        stray.step();
    }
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
    begin();
    for (qint64 id : ids) {
        unindex(id);
        note.bind(1, id);
        if (note.step())
            index(id, note.utf8(0), note.int64(1), !note.isNull(2));
        note.reset();
    }
    setMeta("watermark", last);
    m_watermark = last;
    commit();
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
    begin(true);
    while ((rest = rows.step())) {
        const qint64 id = rows.int64(0);
        // Never in yet: the log's entries are read in only for the notes
        // the build has passed.
        index(id, rows.utf8(1), rows.int64(2), !rows.isNull(3));
        next = id + 1;
        ++built;
        if (slice.elapsed() >= kBuildSliceMs)
            break;
    }
    rows.reset();
    if (!rest && built < budget)
        next = -1;
    setMeta("next", next);
    m_builtSinceCommit += built;
    // The build keeps its transaction over many slices: each commit makes
    // the full-text table write out and merge what it holds, and a commit
    // per slice made the build take twice as long as one statement would.
    // A crash loses what was not committed, which the next start builds again.
    if (next < 0 || m_builtSinceCommit >= kBuildCommitEvery)
        commit(true);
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
    m_buildOpen = false;
    m_builtSinceCommit = 0;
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
    m_helperDbs.clear();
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
    // As far as the file holds it: the log must keep what a crash would
    // leave the index without.
    if (m_state == State::Building || m_state == State::Built)
        return m_committedWatermark;
    return std::nullopt;
}

std::unordered_map<qint64, SearchIndex::Hit> SearchIndex::strays()
{
    std::unordered_map<qint64, Hit> strays;
    auto kept = m_db.cached("SELECT \"doc\", \"note\", \"created\", \"reply\" FROM \"strays\";");
    while (kept.step())
        strays.emplace(kept.int64(0), Hit{kept.int64(1), kept.int64(2) * 1000, kept.int64(3) != 0});
    return strays;
}

std::vector<qint64> SearchIndex::splitKeys(int parts)
{
    // Keys at even steps between the first and the last id: ids grow with
    // time for notes written here, so the parts share most searches' work
    // evenly; for others they share it less evenly.
    // (Each end in a query of its own: SQLite finds a lone min() or max()
    // at the end of the key, and both together by reading every row.)
    std::vector<qint64> keys;
    auto first = m_db.cached("SELECT min(\"note\") FROM \"docs\";");
    auto last = m_db.cached("SELECT max(\"note\") FROM \"docs\";");
    if (!first.step() || !last.step() || first.isNull(0) || last.isNull(0))
        return keys;
    const qint64 lowest = first.int64(0);
    const qint64 highest = last.int64(0);
    first.reset();
    last.reset();
    auto at = m_db.cached("SELECT \"doc\" FROM \"docs\" WHERE \"note\" >= ?1 ORDER BY \"note\" LIMIT 1;");
    for (int part = parts - 1; part >= 1; --part) {
        at.bind(1, lowest + (highest - lowest) / parts * part);
        if (at.step()) {
            const qint64 key = at.int64(0);
            // Newest first, each once: a span of no keys would only cost a thread.
            if (keys.empty() || key < keys.back())
                keys.push_back(key);
        }
        at.reset();
    }
    return keys;
}

bool SearchIndex::find(const FoldedLikePattern &pattern, const std::function<bool(const Hit &)> &take,
    const std::atomic<bool> *stop, bool whole)
{
    if (m_state != State::Built)
        return false;
    const Query query = queryOf(pattern);
    // A pattern without three characters in a row (an emoji, a letter or
    // two, "50%" of one run) finds nothing by trigram: the index's texts,
    // folded already, are read through instead, in their order and in parts
    // as below. That is still a fraction of folding every note's text again.
    const bool readAll = query.expression.empty();
    const std::unordered_map<qint64, Hit> strayHits = strays();
    const auto hitOf = [&strayHits](qint64 doc) {
        if (const auto stray = strayHits.find(doc); stray != strayHits.end())
            return stray->second;
        const Decoded decoded = decode(doc);
        return Hit{decoded.noteId, decoded.createdAt * 1000, decoded.reply};
    };
    // Matches of keys from `from` down to (not including) `to`, newest first.
    constexpr qint64 newest = std::numeric_limits<qint64>::max();
    constexpr qint64 oldest = std::numeric_limits<qint64>::min();
    const auto scan = [&query, &pattern, stop, readAll](sqlite::Connection &db, qint64 from, qint64 to,
                          const std::atomic<bool> *also, const auto &each) {
        // Read through, the texts come straight from the table FTS5 keeps
        // them in, without its cursor around each row.
        std::string sql = readAll ? "SELECT \"rowid\", \"c0\" FROM \"folded_content\" WHERE 1"
            : query.exact         ? "SELECT \"rowid\" FROM \"folded\" WHERE \"folded\" MATCH ?1"
                                  : "SELECT \"rowid\", \"text\" FROM \"folded\" WHERE \"folded\" MATCH ?1";
        if (from != newest)
            sql += " AND \"rowid\" <= ?2";
        if (to != oldest)
            sql += " AND \"rowid\" > ?3";
        sql += " ORDER BY \"rowid\" DESC;";
        auto statement = db.cached(sql);
        if (!readAll)
            statement.bindUtf8(1, query.expression);
        if (from != newest)
            statement.bind(2, from);
        if (to != oldest)
            statement.bind(3, to);
        qint64 rows = 0;
        while (statement.step()) {
            if ((++rows & 1023) == 0
                && ((stop && stop->load(std::memory_order_relaxed)) || (also && also->load(std::memory_order_relaxed))))
                throw DatabaseError(ErrorKind::DatabaseFailed, "The search was stopped.");
            if ((readAll || !query.exact) && !pattern.matchesFolded(statement.utf8(1)))
                continue;
            if (!each(statement.int64(0)))
                break;
        }
    };

    // A whole list is read in up to four parts at once, each older part on
    // a thread of its own with its own connection to the index (nothing
    // writes it meanwhile: writes to it come from this thread only). The
    // newest part is taken as it is found, the others once it is done.
    const int parts = whole ? std::clamp(int(std::thread::hardware_concurrency()), 1, 4) : 1;
    std::vector<qint64> splits = parts > 1 ? splitKeys(parts) : std::vector<qint64>{};
    try {
        while (m_helperDbs.size() < splits.size()) {
            auto helper = std::make_unique<sqlite::Connection>();
            helper->open(m_path, 2000);
            helper->exec("PRAGMA cache_size = -2048;");
            m_helperDbs.push_back(std::move(helper));
        }
    } catch (const std::exception &error) {
        qCWarning(lcIndex) << "The search reads in one piece:" << error.what();
        m_helperDbs.clear();
        splits.clear();
    }
    struct Part {
        std::vector<qint64> docs;
        std::exception_ptr failed;
        std::thread thread;
    };
    std::vector<Part> older(splits.size());
    std::atomic<bool> leave{false};
    const auto joinAll = [&older] {
        for (Part &part : older) {
            if (part.thread.joinable())
                part.thread.join();
        }
    };
    for (size_t i = 0; i < splits.size(); ++i) {
        const qint64 to = i + 1 < splits.size() ? splits[i + 1] : oldest;
        older[i].thread = std::thread([&, i, to] {
            try {
                scan(*m_helperDbs[i], splits[i], to, &leave, [&older, i](qint64 doc) {
                    older[i].docs.push_back(doc);
                    return true;
                });
            } catch (...) {
                older[i].failed = std::current_exception();
            }
        });
    }
    bool more = true;
    try {
        scan(m_db, newest, splits.empty() ? oldest : splits.front(), nullptr,
            [&](qint64 doc) { return more = take(hitOf(doc)); });
    } catch (...) {
        leave = true;
        joinAll();
        throw;
    }
    if (!more)
        leave = true;
    joinAll();
    if (!more)
        return true;
    for (Part &part : older) {
        if (part.failed)
            std::rethrow_exception(part.failed);
        for (qint64 doc : part.docs) {
            if (!take(hitOf(doc)))
                return true;
        }
    }
    return true;
}

} // namespace quillery
