// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/sync/replicator.h"

#include "data/local/app_database.h"
#include "data/local/sqlite_connection.h"
#include "features/sync/revisions.h"
#include "features/sync/sync_batches.h"
#include "features/sync/sync_ledger.h"
#include "features/sync/sync_rows.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <map>
#include <set>

namespace quillery {

namespace {

Q_LOGGING_CATEGORY(lcReplicator, "quillery.sync")

// Attachments read for one request, at most (one larger file goes alone).
constexpr qint64 kBatchBytes = qint64(16) * 1024 * 1024;
// A checkpoint remembers this many earlier rounds.
constexpr size_t kHistoryLength = 20;
// An attachment larger than this is not taken in.
constexpr qint64 kLargestAttachment = qint64(512) * 1024 * 1024;

constexpr const char *kReplicaKey = "replica";
// Notes given their records in one transaction while sync is set up.
constexpr int kBackfillSlice = 20000;

std::string checkpointKey(const std::string &id)
{
    return "checkpoint:" + id;
}

std::set<std::string> sessionsOf(const Replicator::Json &checkpoint)
{
    std::set<std::string> sessions;
    if (!checkpoint.is_object())
        return sessions;
    if (checkpoint.contains("session_id") && checkpoint["session_id"].is_string())
        sessions.insert(checkpoint["session_id"].get<std::string>());
    if (checkpoint.contains("history") && checkpoint["history"].is_array()) {
        for (const auto &entry : checkpoint["history"]) {
            if (entry.is_object() && entry.contains("session_id") && entry["session_id"].is_string())
                sessions.insert(entry["session_id"].get<std::string>());
        }
    }
    return sessions;
}

// The extension a fetched file is stored with: the key's own when it is a
// plain one, else one for its type; never a path.
QString extensionFor(const std::string &key, const std::string &contentType, const QString &type)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    const QString extension = AttachmentStorage::extensionOf(QString::fromStdString(key));
    if (plain.match(extension).hasMatch())
        return QLatin1Char('.') + extension;
    const QString known = sync_rows::extensionOf(contentType);
    if (!known.isEmpty())
        return known;
    return type == QLatin1String("audio") ? QStringLiteral(".m4a") : QString();
}

} // namespace

Replicator::Replicator(AppDatabase *database, QNetworkAccessManager *network, CouchEndpoint endpoint,
    AttachmentStorage attachments, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_client(network, endpoint)
    , m_endpoint(std::move(endpoint))
    , m_attachments(std::move(attachments))
    , m_session(revisions::newUuid())
{
}

std::string Replicator::replicationId(const char *direction) const
{
    // The server as the user named it, without whoever signs in there.
    const QByteArray server = m_endpoint.server.adjusted(QUrl::RemoveUserInfo | QUrl::StripTrailingSlash).toEncoded();
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(QByteArray::fromStdString(m_replica));
    hash.addData("\n");
    hash.addData(server);
    hash.addData("\n");
    hash.addData(m_endpoint.database.toUtf8());
    hash.addData("\n");
    hash.addData(direction);
    return "quillery-" + hash.result().toHex().toStdString();
}

QCoro::Task<> Replicator::setUp()
{
    QPointer<Replicator> self(this);
    if (!m_database)
        throw SyncError(SyncProblem::ServerFailed, "The store is gone.");
    auto preparing = m_database->write<std::string>(0, [](sqlite::Connection &db) {
        if (!sync_ledger::isInstalled(db))
            sync_ledger::install(db, false);
        if (std::optional<std::string> replica = sync_ledger::state(db, kReplicaKey))
            return *replica;
        const std::string replica = revisions::newUuid();
        sync_ledger::setState(db, kReplicaKey, replica);
        return replica;
    });
    const std::string replica = co_await preparing;
    if (!self || !m_database)
        co_return;
    // The notes written before sync was set up get their records a slice at
    // a time, so that the window's own reads and writes come in between.
    while (true) {
        auto filling = m_database->write<int>(
            0, [](sqlite::Connection &db) { return sync_ledger::backfill(db, kBackfillSlice); });
        const int filled = co_await filling;
        if (!self || !m_database)
            co_return;
        if (filled == 0)
            break;
    }
    if (!m_sharedAlike) {
        auto sharing = m_database->write<bool>(0, [texts = m_sharedTexts](sqlite::Connection &db) {
            sync_batches::shareAlikeRecords(db, texts);
            return true;
        });
        co_await sharing;
        if (!self)
            co_return;
        m_sharedAlike = true;
    }
    m_replica = replica;
    auto welcoming = m_client.serverInfo();
    co_await welcoming;
    if (!self)
        co_return;
    auto reading = m_client.databaseInfo();
    const Json info = co_await reading;
    if (!self)
        co_return;
    m_progress.onServer = info.value("doc_count", qint64(0));
}

QCoro::Task<std::optional<Replicator::Json>> Replicator::agreedCheckpoint(std::string id)
{
    QPointer<Replicator> self(this);
    auto readingRemote = m_client.getLocal(QString::fromStdString(id));
    const std::optional<Json> remote = co_await readingRemote;
    if (!self || !m_database)
        co_return std::nullopt;
    auto readingLocal = m_database->read<std::optional<std::string>>(
        [key = checkpointKey(id)](sqlite::Connection &db) { return sync_ledger::state(db, key); });
    const std::optional<std::string> localText = co_await readingLocal;
    if (!localText || !remote)
        co_return std::nullopt;
    const Json local = Json::parse(*localText, nullptr, false);
    // The two sides kept the same rounds: the server's database is the one
    // this file replicated with (not one made again under the same name).
    // The local copy is written with the batch it follows, so it is the one
    // to go on from.
    const std::set<std::string> localSessions = sessionsOf(local);
    for (const std::string &session : sessionsOf(*remote)) {
        if (localSessions.count(session))
            co_return local;
    }
    co_return std::nullopt;
}

Replicator::Json Replicator::checkpointAfter(const std::optional<Json> &previous, const Json &seq) const
{
    Json history = Json::array();
    history.push_back({{"session_id", m_session}, {"recorded_seq", seq},
        {"end_time", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()}});
    if (previous && previous->contains("history") && (*previous)["history"].is_array()) {
        for (const Json &entry : (*previous)["history"]) {
            if (history.size() >= kHistoryLength)
                break;
            if (entry.is_object() && entry.value("session_id", std::string()) != m_session)
                history.push_back(entry);
        }
    }
    return Json{{"session_id", m_session}, {"source_last_seq", seq}, {"replication_id_version", 3},
        {"history", std::move(history)}};
}

QCoro::Task<> Replicator::saveCheckpoint(std::string id, Json checkpoint)
{
    auto sending = m_client.putLocal(QString::fromStdString(id), checkpoint);
    co_await sending;
}

QCoro::Task<> Replicator::syncOnce()
{
    QPointer<Replicator> self(this);
    m_progress.sent = 0;
    m_progress.received = 0;
    auto preparing = setUp();
    co_await preparing;
    if (!self)
        co_return;
    auto pushing = push();
    co_await pushing;
    if (!self)
        co_return;
    const qint64 conflictsBefore = m_progress.conflicts;
    auto pulling = pull();
    co_await pulling;
    if (!self || m_progress.conflicts == conflictsBefore)
        co_return;
    // Conflict replies made while taking the server's changes in go out now.
    auto pushingAgain = push();
    co_await pushingAgain;
}

QCoro::Task<> Replicator::push()
{
    QPointer<Replicator> self(this);
    const std::string id = replicationId("push");
    auto agreeing = agreedCheckpoint(id);
    std::optional<Json> checkpoint = co_await agreeing;
    if (!self || !m_database)
        co_return;
    // A server without this file's last checkpoint has not seen what was
    // sent before (another server, or one made again): everything goes, and
    // the comparison of revisions leaves out what it has.
    auto counting = m_database->write<qint64>(0, [resend = !checkpoint](sqlite::Connection &db) {
        if (resend)
            sync_batches::resendAll(db);
        return sync_ledger::pendingCount(db);
    });
    m_progress.toSend = co_await counting;
    if (!self || !m_database)
        co_return;
    qint64 sentInRound = checkpoint ? checkpoint->value("source_last_seq", qint64(0)) : 0;
    bool inlineAll = false;
    bool sentAny = false;
    while (true) {
        auto reading = m_database->write<std::vector<sync_batches::Outgoing>>(
            0, [limit = m_batchSize, inlineAll](sqlite::Connection &db) {
                return sync_batches::readPending(db, limit, kBatchBytes, inlineAll);
            });
        std::vector<sync_batches::Outgoing> batch = co_await reading;
        if (!self || !m_database)
            co_return;
        if (batch.empty())
            break;
        // Only a revision sent before may be on the server already; asking
        // of new ones would cost a request per batch of a first push.
        Json asked = Json::object();
        for (const sync_batches::Outgoing &outgoing : batch) {
            if (!outgoing.document.is_null() && outgoing.sentBefore)
                asked[outgoing.record.docId].push_back(*outgoing.record.rev);
        }
        std::set<std::string> missing;
        if (!asked.empty()) {
            auto comparing = m_client.revsDiff(asked);
            const Json diff = co_await comparing;
            if (!self || !m_database)
                co_return;
            for (const auto &[docId, entry] : diff.items()) {
                if (entry.is_object() && entry.contains("missing") && entry["missing"].is_array()) {
                    for (const Json &rev : entry["missing"]) {
                        if (rev.is_string())
                            missing.insert(docId + " " + rev.get<std::string>());
                    }
                }
            }
        }
        Json documents = Json::array();
        bool stubs = false;
        for (const sync_batches::Outgoing &outgoing : batch) {
            if (!outgoing.document.is_null()
                && (!outgoing.sentBefore || missing.count(outgoing.record.docId + " " + *outgoing.record.rev))) {
                documents.push_back(outgoing.document);
                stubs = stubs || outgoing.hasStub;
            }
        }
        if (!documents.empty()) {
            try {
                auto storing = m_client.bulkDocs(std::move(documents));
                co_await storing;
            } catch (const SyncError &error) {
                // The server lacks an attachment a stub points at (its
                // database was compacted, or made again): the batch goes
                // again with the bytes.
                if (!self || !stubs || inlineAll || error.problem() != SyncProblem::ServerFailed)
                    throw;
                qCInfo(lcReplicator) << "Attachments go again in full:" << error.what();
                inlineAll = true;
                continue;
            }
            if (!self || !m_database)
                co_return;
        }
        inlineAll = false;
        // The checkpoint is kept after every batch, here with the batch and
        // then on the server: a push cut short goes on from it, and what it
        // sent is not sent again.
        Json next = checkpointAfter(checkpoint, Json(sentInRound + qint64(batch.size())));
        auto settling = m_database->write<int>(
            0, [batch = std::move(batch), key = checkpointKey(id), text = next.dump()](sqlite::Connection &db) {
                return sync_batches::settleSent(db, batch, key, text);
            });
        const int settled = co_await settling;
        if (!self || !m_database)
            co_return;
        m_progress.sent += settled;
        sentInRound += settled;
        sentAny = true;
        checkpoint = std::move(next);
        auto saving = saveCheckpoint(id, *checkpoint);
        co_await saving;
        if (!self || !m_database)
            co_return;
        Q_EMIT progressed();
        // Every record of the batch changed again while it went out: those
        // changes go next round rather than in a loop that never ends.
        if (settled == 0)
            break;
    }
    if (sentAny || checkpoint)
        co_return;
    auto keeping = keepCheckpoint(id, checkpointAfter(checkpoint, Json(sentInRound)));
    co_await keeping;
}

QCoro::Task<> Replicator::keepCheckpoint(std::string id, Json checkpoint)
{
    QPointer<Replicator> self(this);
    // Here first: a checkpoint the server has and this file lacks would
    // not be agreed on, and everything would go again.
    auto keeping
        = m_database->write<bool>(0, [key = checkpointKey(id), text = checkpoint.dump()](sqlite::Connection &db) {
              sync_ledger::setState(db, key, text);
              return true;
          });
    co_await keeping;
    if (!self)
        co_return;
    auto saving = saveCheckpoint(id, std::move(checkpoint));
    co_await saving;
}

QCoro::Task<> Replicator::fetchAttachment(std::string docId, std::string rev, sync_batches::WantedAttachment wanted,
    std::optional<QString> &file, std::optional<std::string> &fileDigest)
{
    QPointer<Replicator> self(this);
    // Refused by what its stub declares, before a byte is read.
    if (wanted.length < 0 || wanted.length > kLargestAttachment) {
        qCWarning(lcReplicator).noquote() << "An attachment is too large to take in:" << docId.c_str();
        co_return;
    }
    const bool audio = wanted.type == QLatin1String("audio");
    const QString kind = audio ? QStringLiteral("audio") : QStringLiteral("images");
    const QString staged = m_attachments.stagingPath(kind);
    auto removeStaged = qScopeGuard([staged] { QFile::remove(staged); });
    std::optional<std::string> got;
    try {
        auto fetching = m_client.attachment(QString::fromStdString(docId), QString::fromStdString(wanted.key),
            QString::fromStdString(rev), staged, wanted.length);
        got = co_await fetching;
    } catch (const SyncError &error) {
        // One attachment that does not fit its stub is left out; the note and
        // the rest of the round go on.
        if (error.problem() != SyncProblem::AnswerTooLarge)
            throw;
        qCWarning(lcReplicator).noquote() << "An attachment is left out:" << docId.c_str() << error.what();
        co_return;
    }
    if (!self)
        co_return;
    if (!got) {
        qCWarning(lcReplicator).noquote() << "The server has no attachment" << wanted.key.c_str() << "of"
                                          << docId.c_str() << "; the note goes without it";
        co_return;
    }
    if (wanted.digest.rfind("md5-", 0) == 0 && *got != wanted.digest) {
        qCWarning(lcReplicator).noquote()
            << "An attachment does not match its digest; the note goes without it:" << docId.c_str();
        co_return;
    }
    file = m_attachments.adoptStaged(staged, kind, audio ? QStringLiteral("audio_") : QStringLiteral("img_"),
        extensionFor(wanted.key, wanted.contentType, wanted.type));
    removeStaged.dismiss();
    fileDigest = *got;
}

QCoro::Task<std::vector<Replicator::Json>> Replicator::fetchLeaves(std::vector<CouchClient::Wanted> wanted)
{
    QPointer<Replicator> self(this);
    std::vector<Json> leaves;
    std::vector<std::vector<CouchClient::Wanted>> asks{std::move(wanted)};
    while (!asks.empty()) {
        std::vector<CouchClient::Wanted> ask = std::move(asks.back());
        asks.pop_back();
        std::vector<Json> got;
        bool tooLarge = false;
        try {
            auto getting = m_client.bulkGet(ask);
            got = co_await getting;
        } catch (const SyncError &error) {
            if (error.problem() != SyncProblem::AnswerTooLarge)
                throw;
            tooLarge = true;
        }
        if (!self)
            co_return leaves;
        if (!tooLarge) {
            for (Json &leaf : got)
                leaves.push_back(std::move(leaf));
            continue;
        }
        if (ask.size() == 1) {
            qCWarning(lcReplicator).noquote()
                << "A document is too large to read; it is left out:" << ask.front().id.c_str();
            continue;
        }
        // The older half is asked for last, so leaves keep the order asked.
        const auto middle = ask.begin() + std::ptrdiff_t(ask.size() / 2);
        asks.emplace_back(middle, ask.end());
        asks.emplace_back(ask.begin(), middle);
    }
    co_return leaves;
}

QCoro::Task<> Replicator::pull()
{
    QPointer<Replicator> self(this);
    const std::string id = replicationId("pull");
    auto agreeing = agreedCheckpoint(id);
    std::optional<Json> checkpoint = co_await agreeing;
    if (!self || !m_database)
        co_return;
    Json since = checkpoint ? checkpoint->value("source_last_seq", Json()) : Json();
    while (true) {
        auto listing = m_client.changes(since, m_batchSize);
        CouchClient::Changes changes = co_await listing;
        if (!self || !m_database)
            co_return;
        if (changes.results.empty()) {
            since = changes.lastSeq.is_null() ? since : changes.lastSeq;
            break;
        }
        std::vector<std::string> ids;
        for (const CouchClient::Change &change : changes.results)
            ids.push_back(change.id);
        auto looking = m_database->read<std::vector<std::optional<sync_ledger::Record>>>([ids](sqlite::Connection &db) {
            if (!sync_ledger::isInstalled(db))
                return std::vector<std::optional<sync_ledger::Record>>(ids.size());
            return sync_batches::recordsOf(db, ids);
        });
        const std::vector<std::optional<sync_ledger::Record>> records = co_await looking;
        if (!self || !m_database)
            co_return;
        std::vector<CouchClient::Wanted> wanted;
        std::map<std::string, std::optional<sync_ledger::Record>> localOf;
        for (size_t i = 0; i < changes.results.size(); ++i) {
            const CouchClient::Change &change = changes.results[i];
            // The server's own documents (design documents) are not notes.
            if (change.id.empty() || change.id[0] == '_')
                continue;
            const std::optional<sync_ledger::Record> &local = records[i];
            // Changed here meanwhile: that change goes out first, and the
            // two are settled when it comes back.
            if (local && local->pending)
                continue;
            if (change.revs.size() == 1 && local && local->rev == change.revs.front())
                continue;
            localOf[change.id] = local;
            for (const std::string &rev : change.revs)
                wanted.push_back(CouchClient::Wanted{change.id, rev});
        }
        std::vector<sync_batches::Incoming> batch;
        if (!wanted.empty()) {
            auto getting = fetchLeaves(std::move(wanted));
            std::vector<Json> leaves = co_await getting;
            if (!self || !m_database)
                co_return;
            std::map<std::string, size_t> indexOf;
            for (Json &leaf : leaves) {
                const std::string docId = leaf.value("_id", std::string());
                if (!localOf.count(docId))
                    continue;
                auto [at, made] = indexOf.try_emplace(docId, batch.size());
                if (made)
                    batch.push_back(sync_batches::Incoming{docId, {}, std::nullopt, std::nullopt});
                batch[at->second].leaves.push_back(std::move(leaf));
            }
            for (sync_batches::Incoming &incoming : batch) {
                const std::optional<size_t> winner = sync_batches::winnerOf(incoming.leaves);
                if (!winner)
                    continue;
                const Json &leaf = incoming.leaves[*winner];
                const std::optional<sync_batches::WantedAttachment> attachment
                    = sync_batches::attachmentToFetch(leaf, localOf[incoming.docId]);
                if (!attachment)
                    continue;
                auto fetching = fetchAttachment(incoming.docId, leaf.value("_rev", std::string()), *attachment,
                    incoming.attachmentFile, incoming.attachmentDigest);
                co_await fetching;
                if (!self || !m_database)
                    co_return;
            }
        }
        const Json next = checkpointAfter(checkpoint, changes.lastSeq);
        std::vector<QString> fetched;
        for (const sync_batches::Incoming &incoming : batch) {
            if (incoming.attachmentFile)
                fetched.push_back(*incoming.attachmentFile);
        }
        sync_batches::Applied applied;
        try {
            auto applying = m_database->write<sync_batches::Applied>(NotesTable | StacksTable,
                [batch = std::move(batch), key = checkpointKey(id), text = next.dump()](
                    sqlite::Connection &db) { return sync_batches::apply(db, batch, key, text); });
            applied = co_await applying;
        } catch (...) {
            // Nothing of the batch is in the file: neither are its files.
            for (const QString &file : fetched)
                QFile::remove(file);
            throw;
        }
        if (!self || !m_database)
            co_return;
        for (const QString &file : applied.unusedFiles) {
            if (m_attachments.isStoredAttachment(file))
                QFile::remove(file);
        }
        checkpoint = next;
        since = changes.lastSeq;
        m_since = since;
        m_progress.received += qint64(changes.results.size());
        m_progress.conflicts += applied.conflicts;
        Q_EMIT progressed();
        auto closing = closeLosers();
        co_await closing;
        if (!self)
            co_return;
        auto saving = saveCheckpoint(id, next);
        co_await saving;
        if (!self)
            co_return;
        if (int(changes.results.size()) < m_batchSize)
            break;
    }
    m_since = since;
    m_pulledOnce = true;
}

QCoro::Task<> Replicator::closeLosers()
{
    QPointer<Replicator> self(this);
    while (m_database) {
        auto reading = m_database->read<std::vector<sync_ledger::Loser>>(
            [limit = m_batchSize](sqlite::Connection &db) { return sync_ledger::losers(db, limit); });
        const std::vector<sync_ledger::Loser> losers = co_await reading;
        if (!self || !m_database || losers.empty())
            co_return;
        Json documents = Json::array();
        for (const sync_ledger::Loser &loser : losers) {
            const std::optional<revisions::Revision> parent = revisions::Revision::parse(loser.rev);
            if (!parent)
                continue;
            const revisions::Revision tombstone = revisions::next(parent, Json::object(), true);
            std::vector<std::string> ancestors;
            const Json revisionsJson = Json::parse(loser.revisions, nullptr, false);
            if (revisionsJson.is_object() && revisionsJson.contains("ids") && revisionsJson["ids"].is_array()) {
                for (const Json &hash : revisionsJson["ids"]) {
                    if (hash.is_string())
                        ancestors.push_back(hash.get<std::string>());
                }
            }
            if (ancestors.empty() || ancestors.front() != parent->hash)
                ancestors.insert(ancestors.begin(), parent->hash);
            documents.push_back({{"_id", loser.docId}, {"_rev", tombstone.text()},
                {"_revisions", revisions::history(tombstone, ancestors)}, {"_deleted", true}});
        }
        if (!documents.empty()) {
            auto storing = m_client.bulkDocs(std::move(documents));
            co_await storing;
            if (!self || !m_database)
                co_return;
        }
        auto dropping = m_database->write<bool>(0, [losers](sqlite::Connection &db) {
            for (const sync_ledger::Loser &loser : losers)
                sync_ledger::dropLoser(db, loser);
            return true;
        });
        co_await dropping;
        if (!self)
            co_return;
    }
}

QCoro::Task<bool> Replicator::waitForServer(int waitMs)
{
    if (!m_pulledOnce || !m_since)
        co_return true;
    auto listing = m_client.changes(*m_since, 1, waitMs);
    const CouchClient::Changes changes = co_await listing;
    co_return !changes.results.empty();
}

} // namespace quillery
