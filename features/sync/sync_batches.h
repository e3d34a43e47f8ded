// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/sync/sync_ledger.h"
#include "platform/app_export.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace quillery::sqlite {
class Connection;
}

// The halves of a sync that run on the store's worker: the records changed
// here read as the revisions to send, and a batch of revisions from the
// server written into the notes file in one transaction with the checkpoint
// that says it was taken in.
namespace quillery::sync_batches {

using Json = nlohmann::ordered_json;

// The text a losing edit is kept under, as a reply to the note it lost on.
// The same on every machine, so two machines that settle the same conflict
// write the same reply.
inline constexpr const char *kLostEditPrefix = "Changed on another machine: ";

// A record's next revision as it is sent.
struct APP_EXPORT Outgoing {
    // The record as it will be once the server has the revision (`edits` as
    // read, so a change made meanwhile keeps it pending).
    sync_ledger::Record record;
    Json document;
    // Whether an attachment goes as a stub: the server has its bytes from an
    // earlier revision.
    bool hasStub = false;
    // Sent before as this same revision: the server may have it already. A
    // revision made now is new to every server.
    bool sentBefore = false;
};

// Up to `limit` of the records changed here, as the revisions to send: a
// document with its history, its attachment inline (unless the server has
// those bytes and `inlineAll` is false), or a tombstone. Stops early once the
// attachments read pass `byteBudget`. A record whose file is gone goes without it.
APP_EXPORT std::vector<Outgoing> readPending(sqlite::Connection &db, int limit, qint64 byteBudget, bool inlineAll);
// Records the revisions the server has now, and with them the push's
// checkpoint under `checkpointKey`; how many are settled (a record changed
// again meanwhile stays pending).
APP_EXPORT int settleSent(sqlite::Connection &db, const std::vector<Outgoing> &sent, const std::string &checkpointKey,
    const std::string &checkpoint);
// Every record that has a revision is sent again: the server has lost them,
// or is another one.
APP_EXPORT void resendAll(sqlite::Connection &db);

// One document of a batch from the server: its leaf revisions as read.
struct APP_EXPORT Incoming {
    std::string docId;
    std::vector<Json> leaves;
    // The winner's attachment, fetched into a file of the attachments folder.
    std::optional<QString> attachmentFile;
    std::optional<std::string> attachmentDigest;
};

// The leaf every replica shows, among revisions as read (an index into
// `leaves`); nothing when none is a revision.
APP_EXPORT std::optional<size_t> winnerOf(const std::vector<Json> &leaves);
// The winner's attachment stub (key, digest, content type) when it needs
// fetching: a live note with an attachment whose bytes this record lacks.
struct APP_EXPORT WantedAttachment {
    std::string key;
    std::string digest;
    std::string contentType;
    QString type;
    // The length the stub declares; -1 when it declares none.
    qint64 length = -1;
};
APP_EXPORT std::optional<WantedAttachment> attachmentToFetch(
    const Json &winner, const std::optional<sync_ledger::Record> &local);

struct APP_EXPORT Applied {
    int written = 0;
    int conflicts = 0;
    // Records changed here meanwhile: their change goes out first and the
    // server's is settled with it on a later round.
    int deferred = 0;
    // Fetched files that did not end up in a note, and files of replaced
    // attachments: deleted once the transaction is in.
    std::vector<QString> unusedFiles;
};

// Writes the batch, the links that became possible and the checkpoint
// (`checkpointKey` set to `checkpoint`) in one transaction. A document that
// does not read as a stack or note is left out.
APP_EXPORT Applied apply(sqlite::Connection &db, const std::vector<Incoming> &batch, const std::string &checkpointKey,
    const std::string &checkpoint);

// Gives the records of rows every first start writes alike the same id on
// every machine, so two machines set up apart end with one of each, not
// two: every stack by its name, and each note whose text is one of `texts`
// (the welcome note). Only for records never sent.
APP_EXPORT void shareAlikeRecords(sqlite::Connection &db, const std::vector<QString> &texts);

// The records of these documents, by id.
APP_EXPORT std::vector<std::optional<sync_ledger::Record>> recordsOf(
    sqlite::Connection &db, const std::vector<std::string> &docIds);

} // namespace quillery::sync_batches
