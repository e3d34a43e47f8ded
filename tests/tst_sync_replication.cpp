// SPDX-License-Identifier: GPL-3.0-or-later
// Two notes files as two machines, replicating through a real
// CouchDB-compatible server on this machine: what one makes reaches the
// other (stacks, threads, photos and voice notes byte for byte), edits made
// on both sides while apart end in the same notes on both with the losing
// text kept, deletions travel, a sync cut short goes on without duplicates,
// and the failures a user can meet come back as what they are.
#include "data/local/app_database.h"
#include "data/local/sqlite_connection.h"
#include "features/notes/model/attachment_storage.h"
#include "features/sync/replicator.h"
#include "features/sync/sync_batches.h"
#include "features/sync/sync_ledger.h"
#include "tests/support/couch_server.h"
#include "tests/support/sqlite_fixture.h"
#include "tests/support/test_support.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace quillery;
using namespace quillery::test;
using Json = nlohmann::ordered_json;

namespace {

// One machine: its notes file, its attachments folder, and its replicator.
struct Machine {
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<Replicator> replicator;

    Machine(QNetworkAccessManager *network, const CouchEndpoint &endpoint, int batchSize = 200)
    {
        file = dir.filePath(QStringLiteral("quillery.sqlite"));
        const QString path = file;
        db = std::make_unique<AppDatabase>(AppDatabase::connectionTo([path] { return path; }));
        await(db->hasAnyNotes());
        replicator = std::make_unique<Replicator>(db.get(), network, endpoint, storage());
        replicator->setBatchSize(batchSize);
    }
    AttachmentStorage storage() const { return AttachmentStorage(dir.filePath(QStringLiteral("attachments"))); }
    void sync() { await(replicator->syncOnce()); }

    // A file of the attachments folder with these bytes.
    QString store(const QString &kind, const QString &name, const QByteArray &bytes) const
    {
        const QString path = QDir(storage().ensureSubDir(kind)).filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            throw std::runtime_error("could not write an attachment");
        return path;
    }

    // Every note as a line that names it by what it holds, never by its row
    // id: its text, time, stack, thread, attachment and the attachment's bytes.
    QStringList picture() const
    {
        const QList<Note> notes = await(db->getAllNotesDesc());
        QHash<qint64, QString> stackNames;
        for (const NoteStack &stack : await(db->getAllStacks()))
            stackNames.insert(stack.id, stack.name);
        QHash<qint64, QString> contentOf;
        for (const Note &note : notes)
            contentOf.insert(note.id, note.content);
        QStringList lines;
        for (const Note &note : notes) {
            QString bytes;
            if (note.attachmentPath) {
                QFile in(*note.attachmentPath);
                bytes = in.open(QIODevice::ReadOnly)
                    ? QString::fromLatin1(QCryptographicHash::hash(in.readAll(), QCryptographicHash::Sha256).toHex())
                    : QStringLiteral("missing file");
            }
            lines << QStringLiteral("%1 | %2 | stack %3 | reply to %4 | %5 %6 %7")
                         .arg(note.content)
                         .arg(note.createdAtMs)
                         .arg(note.stackId ? stackNames.value(*note.stackId, QStringLiteral("?")) : QString())
                         .arg(note.replyToId ? contentOf.value(*note.replyToId, QStringLiteral("?")) : QString())
                         .arg(note.attachmentType.value_or(QString()))
                         .arg(bytes)
                         .arg(note.attachmentDurationMs ? QString::number(*note.attachmentDurationMs) : QString());
        }
        lines.sort();
        return lines;
    }
    QStringList stackNames() const
    {
        QStringList names;
        for (const NoteStack &stack : await(db->getAllStacks()))
            names << stack.name;
        names.sort();
        return names;
    }
    std::optional<qint64> idOf(const QString &content) const
    {
        for (const Note &note : await(db->getAllNotesDesc())) {
            if (note.content == content)
                return note.id;
        }
        return std::nullopt;
    }
    qint64 pendingCount() const
    {
        return await(db->read<qint64>([](sqlite::Connection &c) { return sync_ledger::pendingCount(c); }));
    }
};

QByteArray photoBytes()
{
    // Noise, so the picture is as large as a real one and compresses little.
    QImage image(640, 480, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// A short voice note as the recorder writes one (AAC in MP4), or nothing
// without GStreamer's encoder.
QByteArray voiceBytes(const QString &folder)
{
    const QString launch = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (launch.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(QStringLiteral("voice.m4a"));
    QProcess encoder;
    encoder.start(launch,
        {QStringLiteral("-q"), QStringLiteral("audiotestsrc"), QStringLiteral("num-buffers=30"), QStringLiteral("!"),
            QStringLiteral("audioconvert"), QStringLiteral("!"), QStringLiteral("avenc_aac"), QStringLiteral("!"),
            QStringLiteral("mp4mux"), QStringLiteral("!"), QStringLiteral("filesink"),
            QStringLiteral("location=") + path});
    if (!encoder.waitForFinished(60000) || encoder.exitCode() != 0)
        return {};
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace

class TestSyncReplication : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CouchServer> m_server;
    QNetworkAccessManager m_network;
    int m_round = 0;
    QString m_database;

    CouchEndpoint endpoint() const { return {m_server->url(), m_database, {}, {}}; }
    Json serverDocument(const QString &id, const QString &query = {}) const
    {
        QByteArray body;
        m_server->request("GET", QLatin1Char('/') + m_database + QLatin1Char('/') + id + query, {}, {}, &body);
        return Json::parse(body.toStdString(), nullptr, false);
    }
    // One sync of the file in a process of its own, in batches of ten,
    // killed once it has told of `killAfter` batches (never when 0):
    // "killed", "done", or what it wrote on standard error.
    QString syncInAChild(const QString &file, int killAfter) const
    {
        QProcess child;
        child.start(
            QStringLiteral(QUILLERY_SYNC_CHILD), {file, m_server->url().toString(), m_database, QStringLiteral("10")});
        if (!child.waitForStarted())
            return QStringLiteral("not started");
        QByteArray said;
        while (child.state() == QProcess::Running) {
            child.waitForReadyRead(30000);
            said += child.readAllStandardOutput();
            if (killAfter > 0 && said.count("batch\n") >= killAfter) {
                child.kill();
                child.waitForFinished();
                return QStringLiteral("killed");
            }
        }
        said += child.readAllStandardOutput();
        return said.contains("done") ? QStringLiteral("done") : QString::fromUtf8(child.readAllStandardError());
    }
    static SyncProblem problemOf(Machine &machine)
    {
        try {
            machine.sync();
        } catch (const SyncError &error) {
            return error.problem();
        }
        throw std::runtime_error("The sync did not fail");
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_server = std::make_unique<CouchServer>();
        QVERIFY2(m_server->isRunning(), qPrintable(m_server->failure()));
    }
    void init()
    {
        m_database = QStringLiteral("notes-%1").arg(++m_round);
        QCOMPARE(m_server->request("PUT", QLatin1Char('/') + m_database), 201);
    }

    void whatOneMachineMakesReachesTheOther()
    {
        Machine a(&m_network, endpoint());
        Machine b(&m_network, endpoint());
        const QByteArray photo = photoBytes();
        const QByteArray voice = voiceBytes(a.dir.path());
        const qint64 garden = await(a.db->createStack(QStringLiteral("Garden")));
        await(a.db->createStack(QStringLiteral("Empty stack")));
        AppDatabase::NoteFields inStack;
        inStack.stackId = garden;
        const qint64 note = await(a.db->addNote(QStringLiteral("Plant the basil"), inStack));
        AppDatabase::NoteFields reply;
        reply.replyToId = note;
        reply.stackId = garden;
        await(a.db->addNote(QStringLiteral("Done, by the window"), reply));
        AppDatabase::NoteFields withPhoto;
        withPhoto.attachmentType = QStringLiteral("image");
        withPhoto.attachmentPath = a.store(QStringLiteral("images"), QStringLiteral("img_1.jpg"), photo);
        await(a.db->addNote(QStringLiteral("The tomatoes, today"), withPhoto));
        if (!voice.isEmpty()) {
            AppDatabase::NoteFields withVoice;
            withVoice.attachmentType = QStringLiteral("audio");
            withVoice.attachmentPath = a.store(QStringLiteral("audio"), QStringLiteral("audio_1.m4a"), voice);
            withVoice.attachmentDurationMs = 680;
            await(a.db->addNote(QString(), withVoice));
        }
        // Text no program of ours wrote: another one, while Quillery was closed.
        a.sync();
        RawDatabase(a.file).exec(QStringLiteral("INSERT INTO notes (content, created_at) VALUES ('From a script', 5)"));

        a.sync();
        b.sync();
        QCOMPARE(b.picture(), a.picture());
        QCOMPARE(b.stackNames(), a.stackNames());
        QVERIFY(b.idOf(QStringLiteral("From a script")));
        // The bytes themselves, not only their hash, as a user would open them.
        const Note received = await(b.db->getNote(*b.idOf(QStringLiteral("The tomatoes, today")))).value();
        QFile file(received.attachmentPath.value());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), photo);
        QVERIFY(b.storage().isStoredAttachment(file.fileName()));

        // Back the other way, and nothing doubles on either side however
        // often they sync. The photo's note changes its text only: the
        // server has the bytes, so they go as a stub and arrive unchanged.
        auto keepingAll = [](const Note &note) {
            return AppDatabase::NoteFields{
                note.attachmentType, note.attachmentPath, note.attachmentDurationMs, note.stackId, note.replyToId};
        };
        const Note basil = await(b.db->getNote(*b.idOf(QStringLiteral("Plant the basil")))).value();
        await(b.db->updateNote(basil.id, QStringLiteral("Plant the basil and the thyme"), keepingAll(basil)));
        await(b.db->addNote(QStringLiteral("Made on the laptop")));
        await(b.db->updateNote(received.id, QStringLiteral("The tomatoes, ripe"), keepingAll(received)));
        b.sync();
        a.sync();
        b.sync();
        a.sync();
        QCOMPARE(a.picture(), b.picture());
        QVERIFY(a.idOf(QStringLiteral("Made on the laptop")));
        QVERIFY(a.idOf(QStringLiteral("Plant the basil and the thyme")));
        const Note ripe = await(a.db->getNote(*a.idOf(QStringLiteral("The tomatoes, ripe")))).value();
        QFile ripeFile(ripe.attachmentPath.value());
        QVERIFY(ripeFile.open(QIODevice::ReadOnly));
        QCOMPARE(ripeFile.readAll(), photo);
        QCOMPARE(a.pendingCount(), 0);
        QCOMPARE(b.pendingCount(), 0);
        const int notes = voice.isEmpty() ? 5 : 6;
        QCOMPARE(await(a.db->getAllNotesDesc()).size(), notes);
        QCOMPARE(await(b.db->getAllNotesDesc()).size(), notes);
        // One file per attachment on each side: none left behind by the edit.
        const int files = voice.isEmpty() ? 1 : 2;
        for (Machine *machine : {&a, &b}) {
            int found = 0;
            for (const QString &kind : {QStringLiteral("images"), QStringLiteral("audio")})
                found += int(QDir(machine->storage().ensureSubDir(kind)).entryList(QDir::Files).size());
            QCOMPARE(found, files);
        }
    }

    void editsMadeApartConvergeWithTheLosingTextKept()
    {
        Machine a(&m_network, endpoint());
        Machine b(&m_network, endpoint());
        const qint64 note = await(a.db->addNote(QStringLiteral("Buy milk")));
        const qint64 gone = await(a.db->addNote(QStringLiteral("Call the plumber")));
        a.sync();
        b.sync();
        const qint64 noteOnB = *b.idOf(QStringLiteral("Buy milk"));
        const qint64 goneOnB = *b.idOf(QStringLiteral("Call the plumber"));

        // Apart: both edit one note; one deletes a note the other edits.
        await(a.db->updateNote(note, QStringLiteral("Buy oat milk"), {}));
        await(b.db->updateNote(noteOnB, QStringLiteral("Buy milk and bread"), {}));
        await(a.db->deleteNote(gone));
        await(b.db->updateNote(goneOnB, QStringLiteral("Call the plumber on Monday"), {}));

        a.sync();
        b.sync();
        a.sync();
        b.sync();
        QCOMPARE(a.picture(), b.picture());
        // One of the two texts won; the other is a reply to it, once.
        const QStringList texts = {QStringLiteral("Buy oat milk"), QStringLiteral("Buy milk and bread")};
        const bool aWon = a.idOf(texts[0]).has_value();
        const QString winner = texts[aWon ? 0 : 1];
        const QString loser = texts[aWon ? 1 : 0];
        QVERIFY(a.idOf(winner));
        QVERIFY(!a.idOf(loser));
        const QString kept = QString::fromUtf8(sync_batches::kLostEditPrefix) + loser;
        const std::optional<qint64> keptId = a.idOf(kept);
        QVERIFY2(keptId, qPrintable(a.picture().join(QLatin1Char('\n'))));
        QCOMPARE(await(a.db->getNote(*keptId))->replyToId, a.idOf(winner));
        QCOMPARE(a.picture().filter(kept).size(), 1);
        // The deleted note came back with the edit.
        QVERIFY(a.idOf(QStringLiteral("Call the plumber on Monday")));
        QVERIFY(b.idOf(QStringLiteral("Call the plumber on Monday")));
        // The server keeps no open conflict.
        QByteArray body;
        m_server->request("GET", QLatin1Char('/') + m_database + QStringLiteral("/_all_docs"), {}, {}, &body);
        const Json all = Json::parse(body.toStdString());
        for (const Json &row : all["rows"]) {
            const Json doc = serverDocument(
                QString::fromStdString(row["id"].get<std::string>()), QStringLiteral("?conflicts=true"));
            QVERIFY2(!doc.contains("_conflicts"), doc.dump().c_str());
        }
        QCOMPARE(a.pendingCount(), 0);
        QCOMPARE(b.pendingCount(), 0);
    }

    void twoFirstStartsEndWithOneStarterStackAndWelcome()
    {
        const QString welcome = QStringLiteral("Welcome! Write below.");
        Machine a(&m_network, endpoint());
        Machine b(&m_network, endpoint());
        for (Machine *machine : {&a, &b}) {
            machine->replicator->setSharedTexts({welcome});
            await(machine->db->createStack(QStringLiteral("Quick ideas")));
            await(machine->db->addNote(welcome));
        }
        await(b.db->createStack(QStringLiteral("Laptop only")));
        a.sync();
        b.sync();
        a.sync();
        QCOMPARE(a.stackNames(), QStringList({QStringLiteral("Laptop only"), QStringLiteral("Quick ideas")}));
        QCOMPARE(b.stackNames(), a.stackNames());
        QCOMPARE(a.picture(), b.picture());
        QCOMPARE(a.picture().size(), 1);
        QCOMPARE(a.pendingCount(), 0);
        QCOMPARE(b.pendingCount(), 0);
    }

    void aDeletionTravels()
    {
        // One document a batch: the stack's deletion and its note's come
        // in apart, in either order.
        Machine a(&m_network, endpoint(), 1);
        Machine b(&m_network, endpoint());
        const qint64 stack = await(a.db->createStack(QStringLiteral("Errands")));
        AppDatabase::NoteFields inStack;
        inStack.stackId = stack;
        const qint64 note = await(a.db->addNote(QStringLiteral("Post the letter"), inStack));
        AppDatabase::NoteFields reply;
        reply.replyToId = note;
        await(a.db->addNote(QStringLiteral("Stamps are in the drawer"), reply));
        await(a.db->addNote(QStringLiteral("Stays")));
        a.sync();
        b.sync();
        QCOMPARE(b.picture().size(), 3);

        await(b.db->deleteNote(*b.idOf(QStringLiteral("Post the letter"))));
        await(b.db->deleteStack(await(b.db->getAllStacks()).front().id));
        b.sync();
        a.sync();
        QCOMPARE(a.picture(), b.picture());
        QCOMPARE(a.picture().size(), 1);
        QVERIFY(a.stackNames().isEmpty());
        // The server has tombstones for both, so a third machine never sees them.
        Machine c(&m_network, endpoint());
        c.sync();
        QCOMPARE(c.picture(), a.picture());
        QVERIFY(c.stackNames().isEmpty());
    }

    void aSyncCutShortGoesOnWithoutDuplicates()
    {
        Machine a(&m_network, endpoint(), 10);
        for (int i = 0; i < 45; ++i)
            await(a.db->addNote(QStringLiteral("Note %1").arg(i)));
        a.sync();

        // The replicator is dropped after its first batch, as a quit would
        // leave it; a new one takes over from the checkpoint.
        Machine b(&m_network, endpoint(), 10);
        int batches = 0;
        QObject::connect(b.replicator.get(), &Replicator::progressed, b.replicator.get(), [&batches, &b] {
            if (++batches == 2)
                b.replicator.release()->deleteLater();
        });
        await(b.replicator->syncOnce());
        QVERIFY(!b.replicator);
        const qsizetype early = b.picture().size();
        QVERIFY2(early > 0 && early < 45, qPrintable(QString::number(early)));
        b.replicator = std::make_unique<Replicator>(b.db.get(), &m_network, endpoint(), b.storage());
        b.replicator->setBatchSize(10);
        b.sync();
        QCOMPARE(b.picture(), a.picture());
        // The second start read from where the first stopped.
        QVERIFY(b.replicator->progress().received < 45);
    }

    void aSyncKilledAtAnyMomentGoesOnWithoutLossOrDuplicates()
    {
        Machine a(&m_network, endpoint());
        for (int i = 0; i < 120; ++i)
            await(a.db->addNote(QStringLiteral("From the desktop %1").arg(i)));
        a.sync();
        Machine b(&m_network, endpoint());
        for (int i = 0; i < 80; ++i)
            await(b.db->addNote(QStringLiteral("From the laptop %1").arg(i)));
        // The other process has the file to itself, as a second start would.
        b.replicator.reset();
        b.db.reset();

        auto runChild = [&](int killAfter) { return syncInAChild(b.file, killAfter); };
        // Each start goes on where the last was killed: while sending (8
        // batches of its own), at the turn to taking the server's in, and
        // twice while taking them in (12 batches).
        for (const int killAfter : {3, 5, 3, 4})
            QCOMPARE(runChild(killAfter), QStringLiteral("killed"));
        QCOMPARE(runChild(0), QStringLiteral("done"));

        b.db = std::make_unique<AppDatabase>(AppDatabase::connectionTo([file = b.file] { return file; }));
        b.replicator = std::make_unique<Replicator>(b.db.get(), &m_network, endpoint(), b.storage());
        b.sync();
        a.sync();
        QCOMPARE(b.picture().size(), 200);
        QCOMPARE(a.picture(), b.picture());
        QByteArray body;
        m_server->request("GET", QLatin1Char('/') + m_database, {}, {}, &body);
        QVERIFY2(body.contains("\"doc_count\":200"), body.constData());
        QCOMPARE(a.pendingCount(), 0);
        QCOMPARE(b.pendingCount(), 0);
    }

    // A first push killed part way goes on from its last batch: no record
    // reaches the server twice, so no other machine takes it in twice.
    void aFirstPushKilledPartWaySendsNothingTwice()
    {
        QString file;
        QTemporaryDir dir;
        {
            Machine b(&m_network, endpoint());
            for (int i = 0; i < 60; ++i)
                await(b.db->addNote(QStringLiteral("From the laptop %1").arg(i)));
            file = b.file;
            // Kept beyond the machine's folder: the child has it to itself.
            QVERIFY(QFile::copy(file, dir.filePath(QStringLiteral("quillery.sqlite"))));
            file = dir.filePath(QStringLiteral("quillery.sqlite"));
        }
        auto runChild = [&](int killAfter) { return syncInAChild(file, killAfter); };
        for (int kill = 0; kill < 3; ++kill)
            QCOMPARE(runChild(2), QStringLiteral("killed"));
        QCOMPARE(runChild(0), QStringLiteral("done"));

        const Json all = serverDocument(QStringLiteral("_all_docs"));
        QVERIFY(all.contains("rows"));
        QVERIFY(all["rows"].size() >= 60);
        QStringList resent;
        for (const Json &row : all["rows"]) {
            const std::string rev = row["value"]["rev"].get<std::string>();
            if (rev.rfind("1-", 0) != 0)
                resent << QString::fromStdString(row["id"].get<std::string>() + " " + rev);
        }
        QVERIFY2(resent.isEmpty(), qPrintable(resent.join(QStringLiteral(", "))));
    }

    void aServerThatGoesAwayLeavesTheStoreWhole()
    {
        auto server = std::make_unique<CouchServer>();
        QVERIFY(server->isRunning());
        QCOMPARE(server->request("PUT", QStringLiteral("/notes")), 201);
        const CouchEndpoint there{server->url(), QStringLiteral("notes"), {}, {}};
        Machine a(&m_network, there, 5);
        for (int i = 0; i < 30; ++i)
            await(a.db->addNote(QStringLiteral("Note %1").arg(i)));
        QObject::connect(
            a.replicator.get(), &Replicator::progressed, a.replicator.get(), [&server] { server->kill(); });
        QCOMPARE(problemOf(a), SyncProblem::ServerUnreachable);
        // What went out before is settled, the rest still waits, and the
        // file reads as ever.
        const qint64 waiting = a.pendingCount();
        QVERIFY2(waiting > 0 && waiting < 30, qPrintable(QString::number(waiting)));
        QCOMPARE(await(a.db->getAllNotesDesc()).size(), 30);

        // Against a server that lost everything (a new one in its place), the
        // whole file goes again.
        auto fresh = std::make_unique<CouchServer>();
        QCOMPARE(fresh->request("PUT", QStringLiteral("/notes")), 201);
        a.replicator = std::make_unique<Replicator>(
            a.db.get(), &m_network, CouchEndpoint{fresh->url(), QStringLiteral("notes"), {}, {}}, a.storage());
        a.sync();
        QCOMPARE(a.pendingCount(), 0);
        QByteArray body;
        fresh->request("GET", QStringLiteral("/notes"), {}, {}, &body);
        QCOMPARE(Json::parse(body.toStdString())["doc_count"].get<int>(), 30);
    }

    void theFailuresAUserMeetsAreNamed()
    {
        auto guarded = std::make_unique<CouchServer>();
        QVERIFY(guarded->isRunning());
        QVERIFY(guarded->addAdmin(QStringLiteral("anna"), QStringLiteral("right horse")));
        QCOMPARE(guarded->request("PUT", QStringLiteral("/notes"), {}, "anna:right horse"), 201);
        const QUrl url = guarded->url();

        Machine wrong(&m_network, {url, QStringLiteral("notes"), QStringLiteral("anna"), QStringLiteral("wrong")});
        QCOMPARE(problemOf(wrong), SyncProblem::WrongPassword);
        Machine missing(
            &m_network, {url, QStringLiteral("elsewhere"), QStringLiteral("anna"), QStringLiteral("right horse")});
        QCOMPARE(problemOf(missing), SyncProblem::DatabaseMissing);
        QUrl closed(QStringLiteral("http://127.0.0.1"));
        closed.setPort(closedPort());
        Machine unreachable(&m_network, {closed, QStringLiteral("notes"), {}, {}});
        QCOMPARE(problemOf(unreachable), SyncProblem::ServerUnreachable);
        Machine plain(&m_network, {QUrl(QStringLiteral("http://192.168.1.20:5984")), QStringLiteral("notes"), {}, {}});
        QCOMPARE(problemOf(plain), SyncProblem::AddressNotAllowed);

        // With the right password it goes through, and nothing of it is in the file.
        Machine right(
            &m_network, {url, QStringLiteral("notes"), QStringLiteral("anna"), QStringLiteral("right horse")});
        await(right.db->addNote(QStringLiteral("Signed in")));
        right.sync();
        QCOMPARE(right.pendingCount(), 0);
        QFile file(right.file);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("right horse"));
    }

    void theNotesFileStaysAsItWas()
    {
        Machine a(&m_network, endpoint());
        await(a.db->addNote(QStringLiteral("Kept as schema 4")));
        a.sync();
        const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (sqlite3.isEmpty())
            QSKIP("no sqlite3 program");
        QProcess shell;
        shell.start(sqlite3,
            {a.file,
                QStringLiteral("PRAGMA user_version; PRAGMA integrity_check; SELECT content "
                               "FROM notes; SELECT count(*) FROM quillery_sync_records;")});
        QVERIFY(shell.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            QStringList(
                {QStringLiteral("4"), QStringLiteral("ok"), QStringLiteral("Kept as schema 4"), QStringLiteral("1")}));
        QCOMPARE(RawDatabase(a.file).scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'notes'")),
            QVariant(QStringLiteral(
                "CREATE TABLE \"notes\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, \"content\" TEXT NOT "
                "NULL, \"created_at\" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS "
                "INTEGER)), \"attachment_type\" TEXT NULL, \"attachment_path\" TEXT NULL, \"attachment_duration_ms\" "
                "INTEGER NULL, \"stack_id\" INTEGER NULL REFERENCES stacks (id) ON DELETE SET NULL, \"reply_to_id\" "
                "INTEGER NULL REFERENCES notes (id) ON DELETE CASCADE)")));
    }
};

QTEST_GUILESS_MAIN(TestSyncReplication)
#include "tst_sync_replication.moc"
