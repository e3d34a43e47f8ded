// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/local/sqlite_connection.h"
#include "platform/app_export.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quillery {

class FoldedLikePattern;

// The notes' texts in their full case folding, indexed by every run of three
// characters (an FTS5 trigram table), in a file of its own beside the notes
// file. The notes file keeps no part of it: another program that writes the
// notes leaves the index behind, and the file's change log, kept by triggers
// that are SQLite's alone, says what it has to read again. A file the index
// cannot follow (another notes file, a log that lost entries it needed, an
// index of another format) is found by the log's instance and its first
// entry, and the index is built again, a batch of notes at a time, while the
// search scans the notes as before.
//
// A note's entry is keyed by its place in the search's list (its creation
// second, note or reply, then its id), so the index hands out its hits in
// their listed order, the first screenful of them needs no more than it
// shows, and a hit is known by its key without a read of the row. The
// trigrams keep their positions: a query without wildcards is a phrase, and
// its hits need no check against their text. Used on the store's
// worker thread only; a failure of its own file drops the index, never the
// notes.
class APP_EXPORT SearchIndex {
public:
    // The index's file; it is opened with the first step.
    explicit SearchIndex(QString path);
    ~SearchIndex();
    SearchIndex(const SearchIndex &) = delete;
    SearchIndex &operator=(const SearchIndex &) = delete;

    // Brings the index nearer to the notes: first the changes logged since
    // it last was, then (with `build`, while it is being built) the next
    // notes by id; at most `budget` of either. Returns whether more remains.
    bool advance(sqlite::Connection &notes, int budget, bool build = true);
    // Whether the index holds every note as the file has it now, after
    // catching up on at most `budget` logged changes.
    bool isCurrent(sqlite::Connection &notes, int budget);
    // The log entries the index has read; those after it it still needs.
    std::optional<qint64> readUpTo() const;

    struct Hit {
        qint64 noteId = 0;
        qint64 createdAtMs = 0;
        bool reply = false;
    };
    // The notes whose text matches, newest first, and of one second notes
    // before replies, the newest id first (but for ids past 2^24), while
    // `take` returns true. Only when the
    // pattern has a run of three characters the index can look for; false
    // (and nothing taken) otherwise. A set `stop` ends the search with
    // SQLITE_INTERRUPT's error.
    // With `whole`, the caller takes every hit, and the index reads them
    // on two threads.
    bool find(const FoldedLikePattern &pattern, const std::function<bool(const Hit &)> &take,
        const std::atomic<bool> *stop, bool whole = false);

    // The index's files, as they are named beside `path`.
    static void removeFiles(const QString &path);

private:
    enum class State { Closed, Building, Built, Unusable };

    void open(sqlite::Connection &notes);
    void reset(sqlite::Connection &notes, qint64 instance);
    qint64 catchUp(sqlite::Connection &notes, int budget);
    int buildSome(sqlite::Connection &notes, int budget);
    bool countsAgree(sqlite::Connection &notes);
    void index(qint64 noteId, std::string_view content, qint64 createdAt, bool reply);
    void unindex(qint64 noteId);
    void setMeta(const char *key, qint64 value);
    std::unordered_map<qint64, Hit> strays();
    // Keys that cut the index into `parts` spans of note ids, newest first.
    std::vector<qint64> splitKeys(int parts);
    void fail(const std::exception &error);

    QString m_path;
    sqlite::Connection m_db;
    // For the older parts of a whole list's hits, one each.
    std::vector<std::unique_ptr<sqlite::Connection>> m_helperDbs;
    State m_state = State::Closed;
    qint64 m_watermark = 0;
    qint64 m_committedWatermark = 0;
    // The build's progress: notes with a smaller id are indexed.
    qint64 m_nextId = 0;
    bool m_countChecked = false;
    // A transaction begun by the build, kept over its slices.
    bool m_buildOpen = false;
    qint64 m_builtSinceCommit = 0;
    void begin(bool building = false);
    void commit(bool building = false);
};

} // namespace quillery
