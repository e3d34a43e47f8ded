// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/notes/model/attachment_storage.h"
#include "features/sync/couch_client.h"
#include "features/sync/sync_batches.h"
#include "platform/app_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

class QNetworkAccessManager;

namespace quillery {

class AppDatabase;

// Replicates the notes file with one database of a CouchDB server, both
// ways, as CouchDB's own replicator does: what changed here is sent with its
// revision history (what the server has already is left out), then the
// server's changes since the last checkpoint are taken in, a batch at a time,
// each batch written in one transaction with its checkpoint. Conflicts are
// settled the way every machine settles them: the server's winner stays, a
// losing text is kept as a reply, the losing revision is closed. The network
// waits happen here, on the UI thread, and never hold the store.
class APP_EXPORT Replicator : public QObject {
    Q_OBJECT

public:
    using Json = nlohmann::ordered_json;

    struct Progress {
        qint64 sent = 0;
        // How many were waiting to be sent when the round began.
        qint64 toSend = 0;
        qint64 received = 0;
        // The server's documents (an estimate of what a first sync takes in).
        qint64 onServer = 0;
        qint64 conflicts = 0;
    };

    Replicator(AppDatabase *database, QNetworkAccessManager *network, CouchEndpoint endpoint,
        AttachmentStorage attachments, QObject *parent = nullptr);

    // One round: everything changed here goes out, then everything new on the
    // server comes in. Throws SyncError when the server cannot be used, and
    // the store's errors; what was done before stays done.
    QCoro::Task<> syncOnce();
    // Waits until the server has changes this has not taken in, at most
    // `waitMs` (a longpoll). Whether it has; true before the first round.
    QCoro::Task<bool> waitForServer(int waitMs);

    const Progress &progress() const { return m_progress; }
    // How many documents go in one request (smaller in tests, to see batches).
    void setBatchSize(int size) { m_batchSize = size; }
    // Texts of notes every first start writes (the welcome note): the first
    // sync gives them one id on every machine, like stacks of one name.
    void setSharedTexts(std::vector<QString> texts) { m_sharedTexts = std::move(texts); }

Q_SIGNALS:
    // After every batch either way.
    void progressed();

private:
    QCoro::Task<> setUp();
    QCoro::Task<> push();
    QCoro::Task<> pull();
    QCoro::Task<> closeLosers();
    // Where the last round's checkpoint (local and on the server) lets the
    // replication `id` go on from; nothing for the start.
    QCoro::Task<std::optional<Json>> agreedCheckpoint(std::string id);
    Json checkpointAfter(const std::optional<Json> &previous, const Json &seq) const;
    QCoro::Task<> saveCheckpoint(std::string id, Json checkpoint);
    // Written here, then on the server.
    QCoro::Task<> keepCheckpoint(std::string id, Json checkpoint);
    std::string replicationId(const char *direction) const;
    // The winner's attachment into a file of the attachments folder, checked
    // against its stub's length and digest; nothing in `file` when it is left out.
    // The revisions asked for; an answer too large to read is asked for again
    // in halves, down to one document, which is then left out.
    QCoro::Task<std::vector<Json>> fetchLeaves(std::vector<CouchClient::Wanted> wanted);
    QCoro::Task<> fetchAttachment(std::string docId, std::string rev, sync_batches::WantedAttachment wanted,
        std::optional<QString> &file, std::optional<std::string> &fileDigest);

    QPointer<AppDatabase> m_database;
    CouchClient m_client;
    CouchEndpoint m_endpoint;
    AttachmentStorage m_attachments;
    std::string m_replica;
    std::string m_session;
    std::optional<Json> m_since;
    bool m_pulledOnce = false;
    bool m_sharedAlike = false;
    int m_batchSize = 200;
    std::vector<QString> m_sharedTexts;
    Progress m_progress;
};

} // namespace quillery
