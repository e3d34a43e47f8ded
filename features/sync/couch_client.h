// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/sync/sync_error.h"
#include "platform/app_export.h"

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace quillery {

// Where a sync goes: the server, its database, and who signs in.
struct APP_EXPORT CouchEndpoint {
    QUrl server;
    QString database;
    QString user;
    QString password;

    // Whether sync may use the address: https, or http to this machine alone
    // (a password sent in the clear is read by anyone on the way).
    static bool isAllowed(const QUrl &server);
};

// The calls of the CouchDB replication protocol, against one database of a
// server that speaks it. Every call throws SyncError when it cannot be made or
// the server refuses it; the password goes in each request's header and in no
// log. Used on the thread of the network manager it is given.
class APP_EXPORT CouchClient {
public:
    using Json = nlohmann::ordered_json;

    CouchClient(QNetworkAccessManager *network, CouchEndpoint endpoint);

    // The server's welcome; tells whether it speaks the protocol at all.
    QCoro::Task<Json> serverInfo();
    // The database's own figures ("update_seq", "doc_count"); DatabaseMissing
    // when there is none.
    QCoro::Task<Json> databaseInfo();

    // A document kept out of replication (a checkpoint); nothing when there is none.
    QCoro::Task<std::optional<Json>> getLocal(QString id);
    // Writes it over whatever revision is there.
    QCoro::Task<> putLocal(QString id, Json document);

    struct Change {
        std::string id;
        Json seq;
        // Every leaf revision of the document (style=all_docs).
        std::vector<std::string> revs;
        bool deleted = false;
    };
    struct Changes {
        std::vector<Change> results;
        Json lastSeq;
    };
    // The changes after `since` (nothing for the start), at most `limit`. With
    // `waitMs`, a longpoll: the server answers once there is one, or after
    // that long with none.
    QCoro::Task<Changes> changes(Json since, int limit, std::optional<int> waitMs = std::nullopt);

    // Of the revisions given per document id, those the database lacks
    // (`{"id": {"missing": [...]}}`).
    QCoro::Task<Json> revsDiff(Json revisions);
    // Stores documents with their revision histories as they are
    // (new_edits=false): how a replicator copies revisions made elsewhere.
    // A document the server refused is a SyncError: the batch is sent again.
    QCoro::Task<> bulkDocs(Json documents);
    struct Wanted {
        std::string id;
        std::string rev;
    };
    // Those revisions with their histories (`_revisions`), in one request;
    // attachments come as stubs (their digest and length), to be read one
    // by one. A revision the database lacks is left out.
    QCoro::Task<std::vector<Json>> bulkGet(std::vector<Wanted> wanted);
    // One attachment of a revision, written to `into` as it arrives, at most
    // `length` bytes (the length its stub declares): more, and the read stops.
    // Yields the bytes' MD5 in CouchDB's form ("md5-" and base64); nothing
    // when the server has no such attachment.
    QCoro::Task<std::optional<std::string>> attachment(
        QString id, QString name, QString rev, QString into, qint64 length);
    // The given revisions of a document with their histories (`_revisions`)
    // and their attachments inline; a revision the database lacks is left out.
    QCoro::Task<std::vector<Json>> openRevs(QString id, std::vector<std::string> revs);

    // The request's path for a document id, every reserved character escaped.
    static QString documentPath(const QString &id);

    // The most one answer of JSON may hold; a larger one is refused while it
    // arrives (AnswerTooLarge), so a server cannot fill the memory.
    static constexpr qint64 largestAnswer = qint64(64) * 1024 * 1024;
    // Values nested deeper than this are not read. A document that holds
    // one is left out (see bulkGet); elsewhere the value is dropped.
    static constexpr int deepestValue = 48;

    // Parses an answer of the server, dropping values nested deeper than
    // deepestValue. An object at `documentDepth` that held one is replaced by
    // {"_id", "_rev", "_quillery_unread": reason}, which no reader takes.
    static Json parseAnswer(const QByteArray &body, int documentDepth = -1);

private:
    struct Response {
        int status = 0;
        QByteArray body;
    };
    // Takes each part of the body as it arrives; false stops the read.
    using Sink = std::function<bool(const QByteArray &part)>;
    QCoro::Task<Response> send(QByteArray verb, QString path, QUrlQuery query, std::optional<QByteArray> body,
        int timeoutMs, bool inDatabase = true, bool json = true, Sink sink = {});
    QUrl urlOf(const QString &path, const QUrlQuery &query, bool inDatabase) const;
    [[noreturn]] void fail(const Response &response, const char *what) const;

    QPointer<QNetworkAccessManager> m_network;
    CouchEndpoint m_endpoint;
    // The revision of each checkpoint this client wrote last.
    QHash<QString, QString> m_localRevs;
};

} // namespace quillery
