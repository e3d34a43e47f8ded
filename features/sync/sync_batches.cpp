// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/sync/sync_batches.h"

#include "data/local/json_format_error.h"
#include "data/local/sqlite_connection.h"
#include "features/sync/revisions.h"
#include "features/sync/sync_documents.h"
#include "features/sync/sync_rows.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <set>

namespace quillery::sync_batches {

namespace {

Q_LOGGING_CATEGORY(lcSyncBatches, "quillery.sync")

using sync_ledger::Kind;
using sync_ledger::Record;

// CouchDB's own default: a longer history is cut there anyway.
constexpr size_t kLongestHistory = 1000;

struct Transaction {
    explicit Transaction(sqlite::Connection &db)
        : db(db)
    {
        db.beforeWrite();
        db.exec("BEGIN IMMEDIATE;");
    }
    ~Transaction()
    {
        if (!done) {
            try {
                db.exec("ROLLBACK;");
            } catch (...) {
                // The rollback of a failed write: the failure itself is what is reported.
            }
        }
    }
    void commit()
    {
        db.exec("COMMIT;");
        done = true;
    }
    sqlite::Connection &db;
    bool done = false;
};

std::string digestOf(const QByteArray &bytes)
{
    return "md5-" + QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toBase64().toStdString();
}

std::optional<std::string> revOf(const Json &leaf)
{
    const auto it = leaf.find("_rev");
    if (it == leaf.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

bool isDeleted(const Json &leaf)
{
    const auto it = leaf.find("_deleted");
    return it != leaf.end() && it->is_boolean() && it->get<bool>();
}

// The hashes before a revision, newest first, from its `_revisions`.
std::vector<std::string> ancestorsOf(const Json &leaf)
{
    std::vector<std::string> ancestors;
    const auto it = leaf.find("_revisions");
    if (it == leaf.end() || !it->is_object())
        return ancestors;
    const auto ids = it->find("ids");
    if (ids == it->end() || !ids->is_array())
        return ancestors;
    for (size_t i = 1; i < ids->size() && ancestors.size() < kLongestHistory; ++i) {
        if ((*ids)[i].is_string())
            ancestors.push_back((*ids)[i].get<std::string>());
    }
    return ancestors;
}

std::optional<qint64> liveRowOf(
    sqlite::Connection &db, Kind kind, const std::optional<std::string> &docId, bool &missing)
{
    missing = false;
    if (!docId)
        return std::nullopt;
    const std::optional<Record> record = sync_ledger::recordOf(db, *docId);
    if (!record || record->kind != kind) {
        // Not here yet: the link is made once it arrives.
        missing = true;
        return std::nullopt;
    }
    // A tombstone: what it pointed at is gone on every machine.
    return record->rowId;
}

std::optional<QString> attachmentPathOf(sqlite::Connection &db, qint64 noteId)
{
    auto read = db.cached("SELECT \"attachment_path\" FROM \"notes\" WHERE \"id\" = ?1;");
    read.bind(1, noteId);
    if (!read.step())
        return std::nullopt;
    return read.optionalText(0);
}

void deleteRow(sqlite::Connection &db, Kind kind, qint64 rowId)
{
    if (kind == Kind::Stack) {
        // The notes leave the stack as its deletion would take them out,
        // without that counting as their change here: the machine that
        // deleted the stack sends those edits itself.
        std::vector<std::pair<std::string, bool>> notes;
        auto members
            = db.cached("SELECT r.\"doc_id\", r.\"pending\" FROM \"notes\" AS n JOIN \"quillery_sync_records\" "
                        "AS r ON r.\"kind\" = 0 AND r.\"row_id\" = n.\"id\" WHERE n.\"stack_id\" = ?1;");
        members.bind(1, rowId);
        while (members.step())
            notes.emplace_back(std::string(members.utf8(0)), members.int64(1) != 0);
        members.reset();
        auto clear = db.cached("UPDATE \"notes\" SET \"stack_id\" = NULL WHERE \"stack_id\" = ?1;");
        clear.bind(1, rowId);
        clear.step();
        for (const auto &[docId, pending] : notes)
            sync_ledger::setPending(db, docId, pending);
    }
    auto drop = db.cached(
        kind == Kind::Stack ? "DELETE FROM \"stacks\" WHERE \"id\" = ?1;" : "DELETE FROM \"notes\" WHERE \"id\" = ?1;");
    drop.bind(1, rowId);
    drop.step();
}

qint64 writeStack(sqlite::Connection &db, const std::optional<qint64> &rowId, const sync_documents::StackBody &stack)
{
    if (rowId) {
        auto update = db.cached("UPDATE \"stacks\" SET \"name\" = ?2, \"created_at\" = ?3 WHERE \"id\" = ?1;");
        update.bind(1, *rowId);
        update.bind(2, stack.name);
        update.bind(3, stack.createdAt);
        update.step();
        if (db.changes() > 0)
            return *rowId;
    }
    auto insert = db.cached("INSERT INTO \"stacks\" (\"name\", \"created_at\") VALUES (?1, ?2);");
    insert.bind(1, stack.name);
    insert.bind(2, stack.createdAt);
    insert.step();
    return db.lastInsertRowId();
}

struct NoteRow {
    QString content;
    qint64 createdAt = 0;
    std::optional<QString> attachmentType;
    std::optional<QString> attachmentPath;
    std::optional<qint64> durationMs;
    std::optional<qint64> stackId;
    std::optional<qint64> replyToId;
};

qint64 writeNote(sqlite::Connection &db, const std::optional<qint64> &rowId, const NoteRow &note)
{
    auto bindAll = [&note](sqlite::Statement &statement) {
        statement.bind(2, note.content);
        statement.bind(3, note.createdAt);
        statement.bind(4, note.attachmentType);
        statement.bind(5, note.attachmentPath);
        statement.bind(6, note.durationMs);
        statement.bind(7, note.stackId);
        statement.bind(8, note.replyToId);
    };
    if (rowId) {
        auto update = db.cached("UPDATE \"notes\" SET \"content\" = ?2, \"created_at\" = ?3, \"attachment_type\" = ?4, "
                                "\"attachment_path\" = ?5, \"attachment_duration_ms\" = ?6, \"stack_id\" = ?7, "
                                "\"reply_to_id\" = ?8 WHERE \"id\" = ?1;");
        update.bind(1, *rowId);
        bindAll(update);
        update.step();
        if (db.changes() > 0)
            return *rowId;
    }
    auto insert = db.cached("INSERT INTO \"notes\" (\"content\", \"created_at\", \"attachment_type\", "
                            "\"attachment_path\", \"attachment_duration_ms\", \"stack_id\", \"reply_to_id\") "
                            "VALUES (?2, ?3, ?4, ?5, ?6, ?7, ?8);");
    bindAll(insert);
    insert.step();
    return db.lastInsertRowId();
}

std::optional<sync_documents::Body> bodyOf(const Json &leaf, const std::string &docId)
{
    try {
        return sync_documents::parse(leaf);
    } catch (const JsonFormatError &error) {
        qCWarning(lcSyncBatches).noquote()
            << "A document from the server is left out:" << docId.c_str() << error.what();
        return std::nullopt;
    }
}

// The links of notes that arrived before what they point at.
void makeLinks(sqlite::Connection &db)
{
    for (const sync_ledger::Link &link : sync_ledger::links(db)) {
        const std::optional<Record> note = sync_ledger::recordOf(db, link.docId);
        if (!note || !note->rowId || note->kind != Kind::Note) {
            sync_ledger::dropLink(db, link.docId);
            continue;
        }
        bool stackMissing = false;
        bool replyMissing = false;
        const std::optional<qint64> stackRow = liveRowOf(db, Kind::Stack, link.stack, stackMissing);
        const std::optional<qint64> replyRow = liveRowOf(db, Kind::Note, link.replyTo, replyMissing);
        if (stackRow) {
            auto update = db.cached("UPDATE \"notes\" SET \"stack_id\" = ?2 WHERE \"id\" = ?1;");
            update.bind(1, *note->rowId);
            update.bind(2, *stackRow);
            update.step();
        }
        if (replyRow && *replyRow != *note->rowId) {
            auto update = db.cached("UPDATE \"notes\" SET \"reply_to_id\" = ?2 WHERE \"id\" = ?1;");
            update.bind(1, *note->rowId);
            update.bind(2, *replyRow);
            update.step();
        }
        // The server's revision has these links already: not a change of ours.
        sync_ledger::setPending(db, link.docId, note->pending);
        sync_ledger::setLink(db,
            sync_ledger::Link{
                link.docId, stackMissing ? link.stack : std::nullopt, replyMissing ? link.replyTo : std::nullopt});
    }
}

// Whether this machine made `revision` from this very body: a revision's
// id is the digest of its parent and its body.
bool unchangedSince(
    const revisions::Revision &revision, const std::vector<std::string> &ancestors, const Json &body, bool deleted)
{
    std::optional<revisions::Revision> parent;
    if (revision.generation > 1) {
        if (ancestors.empty())
            return false;
        parent = revisions::Revision{revision.generation - 1, ancestors.front()};
    }
    return revisions::next(parent, body, deleted).text() == revision.text();
}

} // namespace

std::vector<Outgoing> readPending(sqlite::Connection &db, int limit, qint64 byteBudget, bool inlineAll)
{
    Transaction transaction(db);
    std::vector<Outgoing> batch;
    qint64 bytes = 0;
    for (const Record &record : sync_ledger::pending(db, limit)) {
        if (bytes >= byteBudget && !batch.empty())
            break;
        Outgoing outgoing;
        outgoing.record = record;
        outgoing.record.attachmentKey.reset();
        outgoing.record.attachmentFile.reset();
        outgoing.record.attachmentDigest.reset();
        std::optional<sync_rows::RowDocument> row = sync_rows::read(db, record);
        if (!row && !record.rev) {
            // Gone before it was ever sent: nothing to tell.
            batch.push_back(std::move(outgoing));
            continue;
        }
        QByteArray data;
        std::string key;
        std::string contentType;
        auto *note = row ? std::get_if<sync_documents::NoteBody>(&row->body) : nullptr;
        if (note && note->attachment) {
            const std::string fileName = note->attachment->name;
            if (!row->attachmentFile || !QFileInfo::exists(*row->attachmentFile)) {
                qCWarning(lcSyncBatches).noquote()
                    << "A note's attachment file is gone; it is sent without it:" << record.docId.c_str();
                note->attachment.reset();
            } else {
                // A file that came from elsewhere keeps the key it came under.
                if (record.attachmentFile == fileName && record.attachmentKey)
                    note->attachment->name = *record.attachmentKey;
                key = note->attachment->name;
                contentType = row->contentType;
                outgoing.record.attachmentKey = key;
                outgoing.record.attachmentFile = fileName;
                if (!inlineAll && record.rev && record.attachmentKey == key && record.attachmentDigest) {
                    outgoing.hasStub = true;
                    outgoing.record.attachmentDigest = record.attachmentDigest;
                } else {
                    QFile file(*row->attachmentFile);
                    if (!file.open(QIODevice::ReadOnly)) {
                        qCWarning(lcSyncBatches).noquote()
                            << "A note's attachment cannot be read; it is sent without it:" << record.docId.c_str();
                        note->attachment.reset();
                        outgoing.record.attachmentKey.reset();
                        outgoing.record.attachmentFile.reset();
                    } else {
                        data = file.readAll();
                        outgoing.record.attachmentDigest = digestOf(data);
                        bytes += data.size();
                    }
                }
            }
        }
        const bool deleted = !row;
        const Json body = row ? sync_documents::bodyOf(row->body) : Json::object();
        std::optional<revisions::Revision> parent;
        if (record.rev)
            parent = revisions::Revision::parse(*record.rev);
        revisions::Revision revision = revisions::next(parent, body, deleted);
        std::vector<std::string> ancestors;
        if (parent && unchangedSince(*parent, record.ancestors, body, deleted)) {
            // Sent before and not changed since (a push cut short, or a
            // server that lost its checkpoint): it goes as the revision it
            // was, which a server that has it leaves out.
            revision = *parent;
            ancestors = record.ancestors;
            outgoing.sentBefore = true;
        } else if (parent) {
            ancestors.push_back(parent->hash);
            for (const std::string &hash : record.ancestors) {
                if (ancestors.size() >= kLongestHistory)
                    break;
                ancestors.push_back(hash);
            }
        }
        Json document = {
            {"_id", record.docId}, {"_rev", revision.text()}, {"_revisions", revisions::history(revision, ancestors)}};
        if (deleted) {
            document["_deleted"] = true;
        } else {
            for (const auto &[name, value] : body.items())
                document[name] = value;
            if (!key.empty()) {
                Json attachment = {{"content_type", contentType}};
                if (outgoing.hasStub) {
                    attachment["stub"] = true;
                    attachment["digest"] = *outgoing.record.attachmentDigest;
                } else {
                    attachment["data"] = data.toBase64().toStdString();
                }
                document["_attachments"] = Json{{key, std::move(attachment)}};
            }
        }
        outgoing.record.rev = revision.text();
        outgoing.record.ancestors = std::move(ancestors);
        outgoing.document = std::move(document);
        batch.push_back(std::move(outgoing));
    }
    transaction.commit();
    return batch;
}

int settleSent(sqlite::Connection &db, const std::vector<Outgoing> &sent, const std::string &checkpointKey,
    const std::string &checkpoint)
{
    Transaction transaction(db);
    int settled = 0;
    for (const Outgoing &outgoing : sent) {
        if (outgoing.document.is_null()) {
            sync_ledger::forget(db, outgoing.record.docId);
            ++settled;
        } else if (sync_ledger::settle(db, outgoing.record)) {
            ++settled;
        }
    }
    sync_ledger::setState(db, checkpointKey, checkpoint);
    transaction.commit();
    return settled;
}

void resendAll(sqlite::Connection &db)
{
    db.beforeWrite();
    db.exec("UPDATE \"quillery_sync_records\" SET \"pending\" = 1 WHERE \"rev\" IS NOT NULL AND \"pending\" = 0;");
}

std::optional<size_t> winnerOf(const std::vector<Json> &leaves)
{
    std::vector<revisions::Leaf> candidates;
    for (const Json &leaf : leaves) {
        if (const std::optional<std::string> rev = revOf(leaf))
            candidates.push_back(revisions::Leaf{*rev, isDeleted(leaf)});
    }
    const std::optional<std::string> winner = revisions::winner(candidates);
    if (!winner)
        return std::nullopt;
    for (size_t i = 0; i < leaves.size(); ++i) {
        if (revOf(leaves[i]) == winner)
            return i;
    }
    return std::nullopt;
}

std::optional<WantedAttachment> attachmentToFetch(const Json &winner, const std::optional<Record> &local)
{
    if (isDeleted(winner))
        return std::nullopt;
    std::optional<sync_documents::Body> body;
    try {
        body = sync_documents::parse(winner);
    } catch (const JsonFormatError &) {
        return std::nullopt;
    }
    const auto *note = std::get_if<sync_documents::NoteBody>(&*body);
    if (!note || !note->attachment)
        return std::nullopt;
    const Json &stub = winner["_attachments"][note->attachment->name];
    if (!stub.is_object() || !stub.contains("digest") || !stub["digest"].is_string())
        return std::nullopt;
    WantedAttachment wanted{note->attachment->name, stub["digest"].get<std::string>(),
        stub.value("content_type", std::string("application/octet-stream")), note->attachment->type,
        stub.contains("length") && stub["length"].is_number_integer() ? stub["length"].get<qint64>() : qint64(-1)};
    if (local && local->rowId && local->attachmentKey == wanted.key && local->attachmentDigest == wanted.digest)
        return std::nullopt;
    return wanted;
}

void shareAlikeRecords(sqlite::Connection &db, const std::vector<QString> &texts)
{
    Transaction transaction(db);
    std::vector<std::pair<std::string, std::string>> renames;
    auto stacks = db.cached("SELECT r.\"doc_id\", s.\"name\" FROM \"quillery_sync_records\" AS r JOIN \"stacks\" AS s "
                            "ON r.\"kind\" = 1 AND r.\"row_id\" = s.\"id\" WHERE r.\"rev\" IS NULL ORDER BY s.\"id\";");
    while (stacks.step())
        renames.emplace_back(std::string(stacks.utf8(0)), revisions::uuidFor("stack " + std::string(stacks.utf8(1))));
    stacks.reset();
    for (const QString &text : texts) {
        auto notes = db.cached("SELECT r.\"doc_id\" FROM \"quillery_sync_records\" AS r JOIN \"notes\" AS n "
                               "ON r.\"kind\" = 0 AND r.\"row_id\" = n.\"id\" WHERE r.\"rev\" IS NULL "
                               "AND n.\"content\" = ?1 AND n.\"reply_to_id\" IS NULL ORDER BY n.\"id\" LIMIT 1;");
        notes.bind(1, text);
        if (notes.step())
            renames.emplace_back(std::string(notes.utf8(0)), revisions::uuidFor("note " + text.toStdString()));
    }
    for (const auto &[from, to] : renames) {
        // A second stack of the same name keeps an id of its own.
        if (sync_ledger::recordOf(db, to))
            continue;
        sync_ledger::rename(db, from, to);
    }
    transaction.commit();
}

std::vector<std::optional<Record>> recordsOf(sqlite::Connection &db, const std::vector<std::string> &docIds)
{
    std::vector<std::optional<Record>> records;
    records.reserve(docIds.size());
    for (const std::string &docId : docIds)
        records.push_back(sync_ledger::recordOf(db, docId));
    return records;
}

Applied apply(sqlite::Connection &db, const std::vector<Incoming> &batch, const std::string &checkpointKey,
    const std::string &checkpoint)
{
    Applied applied;
    Transaction transaction(db);
    // Stacks first: the notes of the batch point at them.
    std::vector<const Incoming *> ordered;
    for (const Incoming &incoming : batch)
        ordered.push_back(&incoming);
    auto isStack = [](const Incoming *incoming) {
        const std::optional<size_t> winner = winnerOf(incoming->leaves);
        return winner && incoming->leaves[*winner].value("type", std::string()) == "stack";
    };
    std::stable_partition(ordered.begin(), ordered.end(), isStack);

    // Changed here before the batch: those changes go out first. Read before
    // anything is written, since the batch's own writes mark records too (a
    // stack's deletion clears the stack of its notes, which marks them).
    std::set<std::string> changedHere;
    for (const Incoming &incoming : batch) {
        const std::optional<Record> local = sync_ledger::recordOf(db, incoming.docId);
        if (local && local->pending)
            changedHere.insert(incoming.docId);
    }

    for (const Incoming *incoming : ordered) {
        const std::string &docId = incoming->docId;
        auto unused = [&applied, incoming] {
            if (incoming->attachmentFile)
                applied.unusedFiles.push_back(*incoming->attachmentFile);
        };
        const std::optional<Record> local = sync_ledger::recordOf(db, docId);
        if (changedHere.count(docId)) {
            ++applied.deferred;
            unused();
            continue;
        }
        const std::optional<size_t> winnerIndex = winnerOf(incoming->leaves);
        if (!winnerIndex) {
            unused();
            continue;
        }
        const Json &winner = incoming->leaves[*winnerIndex];
        const std::string winnerRev = *revOf(winner);
        std::vector<const Json *> losers;
        for (size_t i = 0; i < incoming->leaves.size(); ++i) {
            if (i != *winnerIndex && !isDeleted(incoming->leaves[i]) && revOf(incoming->leaves[i]))
                losers.push_back(&incoming->leaves[i]);
        }
        if (local && local->rev == winnerRev && losers.empty()) {
            unused();
            continue;
        }
        Record adopted;
        adopted.docId = docId;
        adopted.rev = winnerRev;
        adopted.ancestors = ancestorsOf(winner);

        if (isDeleted(winner)) {
            if (!local) {
                // Never here: nothing to delete.
                unused();
                continue;
            }
            if (local->rowId) {
                if (local->kind == Kind::Note) {
                    if (std::optional<QString> path = attachmentPathOf(db, *local->rowId))
                        applied.unusedFiles.push_back(*path);
                }
                deleteRow(db, local->kind, *local->rowId);
            }
            adopted.kind = local->kind;
            sync_ledger::adopt(db, adopted);
            ++applied.written;
            unused();
            continue;
        }

        const std::optional<sync_documents::Body> body = bodyOf(winner, docId);
        if (!body) {
            unused();
            continue;
        }
        if (const auto *stack = std::get_if<sync_documents::StackBody>(&*body)) {
            const std::optional<qint64> row
                = local && local->kind == Kind::Stack ? local->rowId : std::optional<qint64>();
            adopted.kind = Kind::Stack;
            adopted.rowId = writeStack(db, row, *stack);
            sync_ledger::adopt(db, adopted);
        } else {
            const auto &note = std::get<sync_documents::NoteBody>(*body);
            const std::optional<qint64> row
                = local && local->kind == Kind::Note ? local->rowId : std::optional<qint64>();
            bool stackMissing = false;
            bool replyMissing = false;
            NoteRow values;
            values.content = note.content;
            values.createdAt = note.createdAt;
            values.stackId = liveRowOf(db, Kind::Stack, note.stack, stackMissing);
            values.replyToId = liveRowOf(db, Kind::Note, note.replyTo, replyMissing);
            if (row && values.replyToId == row)
                values.replyToId.reset();
            const std::optional<QString> oldPath = row ? attachmentPathOf(db, *row) : std::nullopt;
            if (note.attachment) {
                const Json &stub = winner["_attachments"][note.attachment->name];
                const std::string digest = stub.is_object() ? stub.value("digest", std::string()) : std::string();
                std::optional<QString> path;
                if (incoming->attachmentFile && incoming->attachmentDigest == digest) {
                    path = incoming->attachmentFile;
                } else if (local && local->attachmentKey == note.attachment->name && local->attachmentDigest == digest
                    && oldPath) {
                    path = oldPath;
                }
                if (path) {
                    values.attachmentType = note.attachment->type;
                    values.attachmentPath = path;
                    values.durationMs = note.attachment->durationMs;
                    adopted.attachmentKey = note.attachment->name;
                    adopted.attachmentFile = QFileInfo(*path).fileName().toStdString();
                    adopted.attachmentDigest = digest;
                }
            }
            if (oldPath && oldPath != values.attachmentPath)
                applied.unusedFiles.push_back(*oldPath);
            if (incoming->attachmentFile && values.attachmentPath != incoming->attachmentFile)
                applied.unusedFiles.push_back(*incoming->attachmentFile);
            adopted.kind = Kind::Note;
            adopted.rowId = writeNote(db, row, values);
            sync_ledger::adopt(db, adopted);
            sync_ledger::setLink(db,
                sync_ledger::Link{
                    docId, stackMissing ? note.stack : std::nullopt, replyMissing ? note.replyTo : std::nullopt});

            // A losing edit's text is kept as a reply in the note's thread.
            for (const Json *loser : losers) {
                const std::optional<sync_documents::Body> lost = bodyOf(*loser, docId);
                const auto *lostNote = lost ? std::get_if<sync_documents::NoteBody>(&*lost) : nullptr;
                if (!lostNote || lostNote->content == note.content || lostNote->content.trimmed().isEmpty())
                    continue;
                const std::string replyId = revisions::uuidFor(docId + " " + *revOf(*loser));
                if (sync_ledger::recordOf(db, replyId))
                    continue;
                NoteRow reply;
                reply.content = QString::fromUtf8(kLostEditPrefix) + lostNote->content;
                reply.createdAt = note.createdAt;
                reply.stackId = values.stackId;
                reply.replyToId = values.replyToId ? values.replyToId : adopted.rowId;
                Record replyRecord;
                replyRecord.docId = replyId;
                replyRecord.kind = Kind::Note;
                replyRecord.rowId = writeNote(db, std::nullopt, reply);
                replyRecord.pending = true;
                sync_ledger::adopt(db, replyRecord);
                ++applied.conflicts;
            }
        }
        // Every losing leaf is closed with a tombstone, once its text is kept.
        for (const Json *loser : losers) {
            const auto revisionsIt = loser->find("_revisions");
            sync_ledger::addLoser(db,
                sync_ledger::Loser{
                    docId, *revOf(*loser), revisionsIt != loser->end() ? revisionsIt->dump() : std::string("{}")});
        }
        ++applied.written;
    }
    makeLinks(db);
    sync_ledger::setState(db, checkpointKey, checkpoint);
    transaction.commit();
    return applied;
}

} // namespace quillery::sync_batches
