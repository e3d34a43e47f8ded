// SPDX-License-Identifier: GPL-3.0-or-later
// A server that sends what no honest one would: documents nested a hundred
// thousand deep, answers larger than sync reads at once, attachments that are
// too large, longer than they say, missing or not what their digest says,
// names that climb out of the folder, times past the year 9999, a redirect.
// Each time the program goes on: the good note arrives, the bad one is left
// out or comes without its attachment, or the round stops with a true reason.
#include "data/local/app_database.h"
#include "features/notes/model/attachment_storage.h"
#include "features/sync/replicator.h"
#include "tests/support/test_support.h"
#include "tests/support/web_server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace quillery;
using namespace quillery::test;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char *kGoodId = "6f0e3a52-4c1b-4d8e-9a47-2b1c0d3e4f50";
constexpr const char *kBadId = "7a1f4b63-5d2c-4e9f-8b58-3c2d1e4f5a61";

Json note(const char *id, const std::string &content)
{
    return {{"_id", id}, {"_rev", "1-aaaa"}, {"_revisions", {{"start", 1}, {"ids", {"aaaa"}}}}, {"type", "note"},
        {"content", content}, {"created_at", 1767225600}, {"stack", nullptr}, {"reply_to", nullptr}};
}

// A note with a photo whose stub declares `length` bytes and this digest.
Json photoNote(const char *id, const std::string &name, qint64 length, const std::string &digest)
{
    Json doc = note(id, "with a photo");
    doc["attachment"] = {{"type", "image"}, {"name", name}};
    doc["_attachments"]
        = {{name, {{"content_type", "image/png"}, {"stub", true}, {"digest", digest}, {"length", length}}}};
    return doc;
}

std::string md5Of(const QByteArray &bytes)
{
    return "md5-" + QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toBase64().toStdString();
}

// Text of JSON nested `depth` arrays deep, built without a JSON library
// (whose own writer would recurse as deep).
std::string nested(int depth)
{
    return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
}

// Just enough of CouchDB's replication calls for one database, answered from
// what the test put there, with the hostile parts the test asks for.
class ScriptedCouch {
public:
    // The raw text of each document as _bulk_get sends it.
    QList<QPair<QByteArray, QByteArray>> documents; // id, JSON text
    QHash<QString, QByteArray> attachments; // "/db/id/name" -> bytes
    QByteArray changesPadding; // added to the _changes answer
    QString redirectChangesTo;
    QStringList requested;

    ScriptedCouch()
    {
        m_server.route(QStringLiteral("/<arg>"), [this](const QUrl &rest, const QHttpServerRequest &request) {
            return answer(QLatin1Char('/') + rest.path(), request);
        });
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }

private:
    static QHttpServerResponse json(
        const QByteArray &body, QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok)
    {
        return QHttpServerResponse("application/json", body, status);
    }

    QHttpServerResponse answer(const QString &path, const QHttpServerRequest &request)
    {
        requested.append(path);
        using Status = QHttpServerResponse::StatusCode;
        if (path == QLatin1String("/"))
            return json(R"({"couchdb":"Welcome","version":"3.3.3"})");
        if (path == QLatin1String("/db"))
            return json(R"({"db_name":"db","update_seq":"1","doc_count":2})");
        if (path.startsWith(QLatin1String("/db/_local/"))) {
            if (request.method() == QHttpServerRequest::Method::Put)
                return json(R"({"ok":true,"id":"x","rev":"0-1"})", Status::Created);
            return json(R"({"error":"not_found","reason":"missing"})", Status::NotFound);
        }
        if (path == QLatin1String("/db/_changes")) {
            if (!redirectChangesTo.isEmpty()) {
                QHttpServerResponse moved(Status::Found);
                moved.addHeader("Location", redirectChangesTo.toUtf8());
                return moved;
            }
            if (request.query().queryItemValue(QStringLiteral("since")) == QLatin1String("1"))
                return json(R"({"results":[],"last_seq":"1"})");
            QByteArray body = R"({"results":[)";
            for (qsizetype i = 0; i < documents.size(); ++i) {
                body += (i ? "," : "") + QByteArray(R"({"seq":"1","id":")") + documents[i].first
                    + R"(","changes":[{"rev":"1-aaaa"}]})";
            }
            body += R"(],"last_seq":"1")" + changesPadding + "}";
            return json(body);
        }
        if (path == QLatin1String("/db/_bulk_get")) {
            const Json asked = Json::parse(request.body().toStdString(), nullptr, false);
            QByteArray body = R"({"results":[)";
            bool first = true;
            for (const auto &[id, text] : documents) {
                bool wanted = false;
                for (const Json &doc : asked.value("docs", Json::array()))
                    wanted = wanted || doc.value("id", std::string()) == id.toStdString();
                if (!wanted)
                    continue;
                body += (first ? "" : ",") + QByteArray(R"({"id":")") + id + R"(","docs":[{"ok":)" + text + "}]}";
                first = false;
            }
            return json(body + "]}");
        }
        if (path == QLatin1String("/db/_revs_diff"))
            return json("{}");
        if (path == QLatin1String("/db/_bulk_docs"))
            return json("[]", Status::Created);
        const auto found = attachments.constFind(path);
        if (found != attachments.constEnd())
            return QHttpServerResponse("image/png", *found);
        return json(R"({"error":"not_found","reason":"missing"})", Status::NotFound);
    }

    QHttpServer m_server;
    quint16 m_port = 0;
};

QByteArray textOf(const Json &doc)
{
    return QByteArray::fromStdString(doc.dump());
}

} // namespace

class TestSyncHostile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aHostileServerLeavesTheProgramRunningWithATrueStatus_data()
    {
        QTest::addColumn<QString>("hostile");
        QTest::addColumn<bool>("roundEnds"); // else: its problem
        QTest::addColumn<int>("problem");
        QTest::addColumn<bool>("goodArrives");
        QTest::addColumn<bool>("badArrives");
        QTest::addColumn<bool>("photoKept");
        using P = SyncProblem;
        QTest::newRow("nested 100,000 deep") << "deep" << true << 0 << true << false << false;
        QTest::newRow("a document over the answer's cap") << "huge document" << true << 0 << true << false << false;
        QTest::newRow("changes over the answer's cap")
            << "huge changes" << false << int(P::AnswerTooLarge) << false << false << false;
        QTest::newRow("an attachment declared over the cap") << "huge attachment" << true << 0 << true << true << false;
        QTest::newRow("an attachment longer than declared") << "long attachment" << true << 0 << true << true << false;
        QTest::newRow("an attachment the server lacks") << "missing attachment" << true << 0 << true << true << false;
        QTest::newRow("a wrong digest") << "bad digest" << true << 0 << true << true << false;
        QTest::newRow("a name that climbs out") << "climbing name" << true << 0 << true << true << true;
        QTest::newRow("the year 99999") << "far future" << true << 0 << true << false << false;
        QTest::newRow("a redirect") << "redirect" << false << int(P::ServerFailed) << false << false << false;
        QTest::newRow("an honest photo") << "honest photo" << true << 0 << true << true << true;
    }

    void aHostileServerLeavesTheProgramRunningWithATrueStatus()
    {
        QFETCH(QString, hostile);
        QFETCH(bool, roundEnds);
        QFETCH(int, problem);
        QFETCH(bool, goodArrives);
        QFETCH(bool, badArrives);
        QFETCH(bool, photoKept);

        ScriptedCouch server;
        TestWebServer elsewhere;
        server.documents.append({kGoodId, textOf(note(kGoodId, "the good note"))});
        const QByteArray photo = QByteArray(2048, 'p');
        const QString attachmentPath = QStringLiteral("/db/%1/photo.png").arg(QLatin1String(kBadId));
        QByteArray bad;
        if (hostile == QLatin1String("deep")) {
            std::string text = note(kBadId, "the bad note").dump();
            text.insert(text.size() - 1, ",\"extra\":" + nested(100000));
            bad = QByteArray::fromStdString(text);
        } else if (hostile == QLatin1String("huge document")) {
            bad = textOf(note(kBadId, std::string(size_t(CouchClient::largestAnswer) + 1024, 'x')));
        } else if (hostile == QLatin1String("huge changes")) {
            bad = textOf(note(kBadId, "the bad note"));
            server.changesPadding = ",\"pad\":\"" + QByteArray(CouchClient::largestAnswer + 1024, 'x') + "\"";
        } else if (hostile == QLatin1String("huge attachment")) {
            bad = textOf(photoNote(kBadId, "photo.png", qint64(600) * 1024 * 1024, md5Of(photo)));
            server.attachments.insert(attachmentPath, photo);
        } else if (hostile == QLatin1String("long attachment")) {
            bad = textOf(photoNote(kBadId, "photo.png", 100, md5Of(photo.left(100))));
            server.attachments.insert(attachmentPath, photo);
        } else if (hostile == QLatin1String("missing attachment")) {
            bad = textOf(photoNote(kBadId, "photo.png", photo.size(), md5Of(photo)));
        } else if (hostile == QLatin1String("bad digest")) {
            bad = textOf(photoNote(kBadId, "photo.png", photo.size(), md5Of("something else")));
            server.attachments.insert(attachmentPath, photo);
        } else if (hostile == QLatin1String("climbing name")) {
            bad = textOf(photoNote(kBadId, "../../x.png", photo.size(), md5Of(photo)));
            server.attachments.insert(QStringLiteral("/db/%1/..%2F..%2Fx.png").arg(QLatin1String(kBadId)), photo);
            server.attachments.insert(QStringLiteral("/db/%1/../../x.png").arg(QLatin1String(kBadId)), photo);
        } else if (hostile == QLatin1String("far future")) {
            Json doc = note(kBadId, "the bad note");
            doc["created_at"] = qint64(3093527980800); // the year 99999
            bad = textOf(doc);
        } else if (hostile == QLatin1String("redirect")) {
            bad = textOf(note(kBadId, "the bad note"));
            server.redirectChangesTo = elsewhere.url(QStringLiteral("/db/_changes")).toString();
        } else {
            bad = textOf(photoNote(kBadId, "photo.png", photo.size(), md5Of(photo)));
            server.attachments.insert(attachmentPath, photo);
        }
        server.documents.append({kBadId, bad});

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("home/quillery.sqlite"));
        QDir().mkpath(dir.filePath(QStringLiteral("home")));
        AppDatabase db(AppDatabase::connectionTo([file] { return file; }));
        await(db.hasAnyNotes());
        QNetworkAccessManager network;
        const AttachmentStorage storage(dir.filePath(QStringLiteral("home/attachments")));
        Replicator replicator(&db, &network, CouchEndpoint{server.url(), QStringLiteral("db"), {}, {}}, storage);

        std::optional<SyncProblem> met;
        try {
            await(replicator.syncOnce());
        } catch (const SyncError &error) {
            met = error.problem();
            qInfo("sync stopped: %s", error.what());
        }
        if (roundEnds)
            QCOMPARE(met, std::nullopt);
        else
            QCOMPARE(met, std::optional<SyncProblem>(SyncProblem(problem)));

        const QList<Note> notes = await(db.getAllNotesDesc());
        const auto holding = [&](const QString &text) {
            return std::find_if(notes.begin(), notes.end(), [&](const Note &n) { return n.content == text; });
        };
        QCOMPARE(holding(QStringLiteral("the good note")) != notes.end(), goodArrives);
        const QString badText = hostile.contains(QLatin1String("attachment")) || hostile == QLatin1String("bad digest")
                || hostile == QLatin1String("climbing name") || hostile == QLatin1String("honest photo")
            ? QStringLiteral("with a photo")
            : QStringLiteral("the bad note");
        const auto badNote = holding(badText);
        QCOMPARE(badNote != notes.end(), badArrives);
        if (badNote != notes.end()) {
            QCOMPARE(badNote->attachmentPath.has_value(), photoKept);
            if (photoKept) {
                QFile kept(*badNote->attachmentPath);
                QVERIFY(kept.open(QIODevice::ReadOnly));
                QCOMPARE(kept.readAll(), photo);
                QVERIFY(storage.isStoredAttachment(*badNote->attachmentPath));
            }
        }
        // Nothing was written outside the attachments folder and the notes
        // file, and no half-read download was left behind.
        QDirIterator every(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (every.hasNext()) {
            const QString path = every.next();
            QVERIFY2(path.startsWith(dir.filePath(QStringLiteral("home/"))), qPrintable(path));
            QVERIFY2(!path.endsWith(QLatin1String(".part")), qPrintable(path));
        }
        if (hostile == QLatin1String("huge attachment"))
            QVERIFY(!server.requested.contains(attachmentPath));
        QVERIFY(elsewhere.requests.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSyncHostile)
#include "tst_sync_hostile.moc"
